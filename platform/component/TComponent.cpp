// TComponent: the component base (owner, name, owned components, free notification, loading and
// designing states).
#include "platform/component/TComponent.h"

#include "platform/component/ComponentErrors.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>

namespace rowquill {

namespace {

// Accepts ASCII letters and underscore anywhere, and digits after the first character. "Btn1"
// passes; "1Btn", "" and any non-ASCII character fail.
bool IsIdentifier(const QString& name) {
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

// Removes only the first match.
void EraseOne(std::vector<TComponent*>& list, TComponent* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

} // namespace

// The owner is given this component from the base constructor, so the owner's
// Notification(opInsert) runs before the derived constructor has run.
TComponent::TComponent(QObject* self, TComponent* owner) : self_(self) {
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // The flag is set first, so the handlers called below can see IsDestroying and leave this
    // object alone.
    state_ |= csDestroying;
    // Those who asked are told first, while the owner still lists this component.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        // The link is dropped on both sides before the other is told.
        EraseOne(other->freeNotifies_, this);
        other->Notification(this, TOperation::opRemove);
    }
    // What this component owns goes with it; each removes itself from the list.
    while (!components_.empty())
        delete components_.back();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::SetName(const QString& name) {
    // Setting the same name again skips every check.
    if (name == name_)
        return;
    if (!name.isEmpty()) {
        if (!IsIdentifier(name))
            throw EComponentError(
                QStringLiteral("'%1' は有効なコンポーネント名ではありません").arg(name));
        if (owner_) {
            // FindComponent ignores case, so "Button1" clashes with a sibling named "button1".
            TComponent* same = owner_->FindComponent(name);
            if (same && same != this)
                throw EComponentError(
                    QStringLiteral("%1 という名前のコンポーネントは既に存在します").arg(name));
        }
    }
    name_ = name;
    // The QObject's name follows the component's name, and is cleared with it.
    if (self_)
        self_->setObjectName(name);
}

TComponent* TComponent::FindComponent(const QString& name) const {
    if (name.isEmpty())
        return nullptr;
    for (TComponent* c : components_)
        if (c->name_.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    // Inserting into the present owner does nothing, so a component is never listed twice.
    if (!component || component->owner_ == this)
        return;
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (!component || component->owner_ != this)
        return;
    // Handlers are told while the component is still listed and still owned.
    Notification(component, TOperation::opRemove);
    EraseOne(components_, component);
    component->owner_ = nullptr;
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this)
        return;
    // The link is recorded on both sides without duplicates, so one destructor removes exactly one
    // entry from each list.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
    if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
        component->freeNotifies_.end())
        component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component)
        return;
    EraseOne(freeNotifies_, component);
    EraseOne(component->freeNotifies_, this);
}

void TComponent::Unlink(TComponent* component) {
    EraseOne(freeNotifies_, component);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == TOperation::opRemove)
        Unlink(component);
    // A copy: a handler may remove components from the list.
    const std::vector<TComponent*> owned = components_;
    // Each copied entry is checked to be still listed before it is told, and the component
    // concerned is skipped.
    for (TComponent* c : owned)
        if (c != component &&
            std::find(components_.begin(), components_.end(), c) != components_.end())
            c->Notification(component, operation);
}

void TComponent::SetLoading(bool loading) {
    if (loading)
        state_ |= csLoading;
    else
        state_ &= ~csLoading;
    for (TComponent* c : components_)
        c->SetLoading(loading);
}

void TComponent::SetDesigning(bool designing) {
    if (designing)
        state_ |= csDesigning;
    else
        state_ &= ~csDesigning;
    for (TComponent* c : components_)
        c->SetDesigning(designing);
}

void TComponent::Loaded() {
    state_ &= ~csLoading;
}

// Only the low 16 bits of each value are kept: left -1 is stored as 0xFFFF and DesignLeft reads it
// back as -1, while left 70000 wraps to 4464.
void TComponent::SetDesignPosition(int left, int top) {
    DesignInfo = static_cast<std::int32_t>((static_cast<std::uint32_t>(top & 0xFFFF) << 16) |
                                           static_cast<std::uint32_t>(left & 0xFFFF));
}

QString TComponent::ClassName() const {
    return self_ ? PlainClassName(self_->metaObject()) : QStringLiteral("TComponent");
}

TComponent* AsComponent(QObject* object) {
    return dynamic_cast<TComponent*>(object);
}

QString PlainClassName(const QMetaObject* meta) {
    if (!meta)
        return {};
    QString name = QString::fromLatin1(meta->className());
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    // Keeps only the part after the last "::".
    return colon < 0 ? name : name.mid(colon + 2);
}

void BeginLoading(TComponent* root) {
    if (root)
        root->SetLoading(true);
}

void FinishLoading(TComponent* root) {
    if (!root)
        return;
    const int count = root->ComponentCount();
    // The direct owned components are collected first, so Loaded overrides that add or remove
    // components do not disturb the loop; the root is told last.
    std::vector<TComponent*> owned;
    for (int i = 0; i < count; ++i)
        owned.push_back(root->Components(i));
    for (TComponent* c : owned)
        c->Loaded();
    root->Loaded();
}

} // namespace rowquill
