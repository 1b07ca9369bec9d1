#pragma once

// TComponent: the component base (owner, name, owned components, free notification, loading and
// designing states).
#include <QString>

#include <cstdint>
#include <vector>

class QMetaObject;
class QObject;

namespace rowquill {

enum class TOperation { opInsert, opRemove };

// Flags of TComponent::ComponentState.
enum TComponentStateFlag : unsigned {
    csLoading = 1u << 0,    // stored properties are being set; Loaded clears it
    csDesigning = 1u << 1,  // the component is being edited in a form designer
    csDestroying = 1u << 2, // the destructor has begun: do not touch the object any more
};

// A class reference: the meta-object of a Qt class. "Inherits from" is QMetaObject::inherits.
using TComponentClass = const QMetaObject*;

// The component base mixed into the program's QObject and QWidget classes: an owner that
// destroys what it owns, a name unique within the owner, free notification when another
// component goes, the loading and designing states and a design-time position.
// The most derived class passes itself as `self` so the component knows its QObject even
// while it is being destroyed.
class TComponent {
public:
    TComponent(QObject* self, TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    QObject* Self() const { return self_; }
    TComponent* Owner() const { return owner_; }

    const QString& Name() const { return name_; }
    // Throws EComponentError when `name` is not empty and either is not an identifier or is
    // already the name of another component of the same owner; the name is then unchanged.
    void SetName(const QString& name);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    // The owned component of that name (ASCII case ignored), or none.
    TComponent* FindComponent(const QString& name) const;
    // Takes `component` over from its present owner (if any).
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // `component` is told through Notification(this, opRemove) when this one is destroyed.
    // The link goes both ways: whichever of the two goes first unlinks itself.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    unsigned ComponentState() const { return state_; }
    bool IsLoading() const { return (state_ & csLoading) != 0; }
    bool IsDesigning() const { return (state_ & csDesigning) != 0; }
    bool IsDestroying() const { return (state_ & csDestroying) != 0; }
    // Sets or clears csLoading here and in every owned component.
    void SetLoading(bool loading);
    void SetDesigning(bool designing);

    // Called once the stored properties of the form holding the component have been set; the
    // base clears csLoading. FinishLoading calls it for a form and what it owns.
    virtual void Loaded();

    // Design-time position of a non-visual component: left in the low 16 bits, top in the high.
    std::int32_t DesignInfo = 0;
    int DesignLeft() const { return static_cast<std::int16_t>(DesignInfo & 0xFFFF); }
    int DesignTop() const { return static_cast<std::int16_t>((DesignInfo >> 16) & 0xFFFF); }
    void SetDesignPosition(int left, int top);

    int Tag = 0;

    // The class name as the user reads it: the Qt class name without its namespace.
    QString ClassName() const;

protected:
    // `component` is being inserted into or removed from the owner, or (opRemove) a component
    // this one asked FreeNotification of is being destroyed. The base passes the news on to
    // the owned components. Overrides must not touch `component` when it IsDestroying().
    virtual void Notification(TComponent* component, TOperation operation);

private:
    void Unlink(TComponent* component);

    QObject* self_;
    TComponent* owner_ = nullptr;
    QString name_;
    unsigned state_ = 0;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
};

// The component behind a QObject, or none.
TComponent* AsComponent(QObject* object);
// The Qt class name without its namespace ("rowquill::TEdit" -> "TEdit").
QString PlainClassName(const QMetaObject* meta);

// Marks `root` and everything it owns as loading.
void BeginLoading(TComponent* root);
// Calls Loaded on everything `root` owns, then on `root`: the end of reading a form.
void FinishLoading(TComponent* root);

} // namespace rowquill
