// The control arrays (unit ArrCtrl): TArCntrl and its windowed kinds, one handler with an index for
// the events of several controls, over a TCntrls collection of members.
#include "widgets/arrays/ArrCtrl.h"

#include "platform/component/ComponentErrors.h"
#include "widgets/arrays/EventSetThread.h"

#include "platform/component/TForm.h"

#include <QMetaProperty>

#include <algorithm>

namespace rowquill {

namespace {

// Appended to the refused control's class name (or "nil") in AddCntrl's error.
const QString kRefused = QStringLiteral(" オブジェクトは受け入れられません");

QByteArray HandlerName(const QMetaProperty& property) {
    // The array's handler for an event property: for a property OnClick this gives "EOnClick", the
    // name of one of the Q_INVOKABLE methods below.
    return QByteArray("E").append(property.name());
}

} // namespace

void TCntrlItem::Assign(const TCollectionItem& source) {
    // Only the control is copied; the target keeps its own EventSeted flag.
    if (const auto* item = dynamic_cast<const TCntrlItem*>(&source))
        Cntrl = item->Cntrl;
}

// The factory makes TCntrlItem items, which the static casts in TCntrls::Add and Items rely on.
TCntrls::TCntrls() : TCollection([](TCollection* c) { return std::make_unique<TCntrlItem>(c); }) {}

TArCntrl::TArCntrl(QObject* owner) : TArCntrl(owner, &QWidget::staticMetaObject) {}

TArCntrl::TArCntrl(QObject* owner, TComponentClass cntrlClass)
    : QObject(), TComponent(this, AsComponent(owner)), cntrlClass_(cntrlClass) {}

TArCntrl::~TArCntrl() {
    // Taken off the pending list first, so the worker that retries EventSetAll never reaches a
    // destroyed array.
    RemovePendingArray(this);
    // Every member gets its events back, also items beyond NumOfArry that were taken over
    // while loading: their handlers would otherwise point at this array.
    for (int i = 0; i < collection_.Count(); ++i)
        if (QWidget* member = collection_.Items(i)->Cntrl)
            EventReset(member);
    collection_.Clear();
}

QWidget* TArCntrl::Members(int index) const {
    // Items beyond numOfArry_, added while loading before the count was set, are not members.
    if (index < 0 || index >= numOfArry_ || index >= collection_.Count())
        return nullptr;
    return collection_.Items(index)->Cntrl;
}

int TArCntrl::IndexOfCntrl(const QObject* control) const {
    if (!control)
        return -1;
    // Searches every item, not only the first numOfArry_, so an index at or past NumOfArry can be
    // returned.
    for (int i = 0; i < collection_.Count(); ++i) {
        const QWidget* member = collection_.Items(i)->Cntrl.data();
        if (member && static_cast<const QObject*>(member) == control)
            return i;
    }
    return -1;
}

bool TArCntrl::AcceptCntrl(const QWidget* control) const {
    if (!control || !cntrlClass_)
        return false;
    const QMetaObject* cls = control->metaObject();
    // Inheritance in either direction is accepted: with cntrlClass_ set to QWidget any widget
    // passes, and a base class of cntrlClass_ passes too.
    return cls->inherits(cntrlClass_) || cntrlClass_->inherits(cls);
}

int TArCntrl::AddCntrl(QWidget* control) {
    // Refused before anything changes, so a throw leaves the array as it was.
    if (!AcceptCntrl(control))
        throw EInvalidOperation(
            (control ? PlainClassName(control->metaObject()) : QStringLiteral("nil")) + kRefused);
    EventSet(control);
    TCntrlItem* item = collection_.Add();
    item->Cntrl = control;
    // While loading, the count comes later from SetNumOfArry; three AddCntrl calls during loading
    // leave numOfArry_ at 0 until SetNumOfArry(3).
    if (!IsLoading())
        ++numOfArry_;
    // A component says when it goes (Notification); a plain widget is watched as it dies, so its
    // item is freed and the members after it move down all the same.
    if (!AsComponent(control))
        connect(control, &QObject::destroyed, this,
                [this](QObject* gone) { DropDestroyedPlainMember(gone); });
    return collection_.Count() - 1;
}

void TArCntrl::DropDestroyedPlainMember(const QObject* gone) {
    // A widget's destroyed() comes before its guarded pointers are cleared, an object's after.
    for (int i = std::min(numOfArry_, collection_.Count()) - 1; i >= 0; --i) {
        const QObject* member = collection_.Items(i)->Cntrl.data();
        if (!member || member == gone) {
            // The widget is dying, so its events are not given back.
            DeleteItem(i, false);
            break;
        }
    }
}

void TArCntrl::DeleteCntrl(int index) {
    DeleteItem(index, true);
}

void TArCntrl::DeleteItem(int index, bool giveEventsBack) {
    // Indexes outside the members are silently ignored, and the count is then left as it was.
    if (index < 0 || index >= numOfArry_ || index >= collection_.Count())
        return;
    if (QWidget* member = collection_.Items(index)->Cntrl; member && giveEventsBack)
        EventReset(member);
    // Deleting shifts every later item down one place, so later members' indexes drop by one.
    collection_.Delete(index);
    --numOfArry_;
}

QWidget* TArCntrl::CreateCntrl(int index, TComponent* owner) {
    (void)index;
    if (!cntrlClass_)
        return nullptr;
    // newInstance needs a Q_INVOKABLE constructor taking a QObject*; without one it returns null
    // and no control is made.
    QObject* made = cntrlClass_->newInstance(Q_ARG(QObject*, owner ? owner->Self() : nullptr));
    auto* control = qobject_cast<QWidget*>(made);
    // An object that is made but is not a widget is deleted, and null is returned.
    if (made && !control)
        delete made;
    if (control)
        control->resize(control->sizeHint()); // not the size of a window of its own
    return control;
}

bool TArCntrl::EventSet(QWidget* control) {
    if (!control)
        return false;
    // Registering for free notification makes Notification(opRemove) arrive when this component
    // member goes.
    if (TComponent* component = AsComponent(control))
        FreeNotification(component);
    const QMetaObject* meta = control->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!IsEventProperty(property))
            continue;
        // An invalid handler means the array publishes no "E" method for this event, and the
        // control's handler is left as it is.
        const QVariant handler = BindHandler(property, this, HandlerName(property).constData());
        if (handler.isValid())
            property.write(control, handler);
    }
    // True even when no event was bound; false only for a null control.
    return true;
}

void TArCntrl::EventReset(QWidget* control) {
    if (!control)
        return;
    const QMetaObject* meta = control->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!IsEventProperty(property))
            continue;
        // NoHandler is written only for events the array has a handler for; other events are left
        // alone.
        if (BindHandler(property, this, HandlerName(property).constData()).isValid())
            property.write(control, NoHandler(property));
    }
}

bool TArCntrl::EventSetAll() {
    bool all = true;
    for (int i = 0; i < collection_.Count(); ++i) {
        TCntrlItem* item = collection_.Items(i);
        // Items already set are skipped, so a retry after a partial failure redoes nothing.
        if (item->EventSeted)
            continue;
        // Members answers null for items beyond numOfArry_ or for controls already gone, making
        // EventSet fail and the result false.
        if (EventSet(Members(i)))
            item->EventSeted = true;
        else
            all = false;
    }
    return all;
}

void TArCntrl::Loaded() {
    TComponent::Loaded();
    // When some member could not take the handlers, the array is handed to the worker that retries
    // EventSetAll later.
    if (!EventSetAll())
        AddPendingArray(this);
}

void TArCntrl::Notification(TComponent* component, TOperation operation) {
    if (operation == TOperation::opRemove && component) {
        const QObject* gone = component->Self();
        for (int i = 0; i < numOfArry_ && i < collection_.Count(); ++i) {
            if (static_cast<const QObject*>(collection_.Items(i)->Cntrl.data()) == gone) {
                // The control is being destroyed: its events are not touched any more.
                DeleteItem(i, !component->IsDestroying());
                break;
            }
        }
        // Forgets the parent when it is the component going, so arryParent_ never keeps a removed
        // component.
        if (component->Self() == static_cast<const QObject*>(arryParent_.data()))
            arryParent_ = nullptr;
    }
    TComponent::Notification(component, operation);
}

namespace {

// The owner of a parent control: its own owner, or for a plain Qt widget the nearest component
// among its ancestors (the form that holds it).
TComponent* OwnerOfParent(QWidget* parent) {
    if (!parent)
        return nullptr;
    if (TComponent* component = AsComponent(parent))
        return component->Owner();
    for (QWidget* w = parent->parentWidget(); w; w = w->parentWidget())
        if (TComponent* component = AsComponent(w))
            return component;
    return nullptr;
}

} // namespace

TComponent* TArCntrl::OwnerForNewMembers() const {
    TComponent* parentComponent = AsComponent(arryParent_);
    TComponent* parentOwner = OwnerOfParent(arryParent_);
    // New members go to the array's owner when it also owns the parent, to the parent itself when
    // it is a form, and otherwise to the parent's owner, which may be none.
    if (Owner() && Owner() == parentOwner)
        return Owner();
    if (parentComponent && qobject_cast<const TForm*>(arryParent_.data()))
        return parentComponent;
    return parentOwner;
}

void TArCntrl::SetNumOfArry(int value) {
    // Negative counts clamp to 0.
    if (value < 0)
        value = 0;
    if (IsLoading()) {
        // During loading only the number is stored; the members were already added by AddCntrl.
        numOfArry_ = value;
        return;
    }
    if (value == numOfArry_)
        return;
    // With no parent yet, the owner's widget becomes the parent before members are made.
    if (!arryParent_ && Owner())
        SetArryParent(qobject_cast<QWidget*>(Owner()->Self()));
    if (value > numOfArry_)
        Grow(value);
    else
        Shrink(value);
}

void TArCntrl::Grow(int to) {
    TComponent* owner = OwnerForNewMembers();
    int x, y;
    // With no members, Members(-1) is null and placement starts from the design position;
    // otherwise each new control sits 15 right and 30 down from the one before, so a last member
    // at (100,40) puts the next at (115,70).
    if (QWidget* last = Members(numOfArry_ - 1)) {
        x = last->x();
        y = last->y();
    } else {
        x = DesignLeft() + 15;
        y = DesignTop() - 30;
    }
    for (int n = numOfArry_ + 1; n <= to; ++n) {
        QWidget* control = CreateCntrl(n, owner);
        if (!control)
            break;
        if (TComponent* component = AsComponent(control)) {
            // Tries Name_n, then Name_n+1 and onward, until SetName stops throwing; for an array
            // "Arr" growing from 2, a taken "Arr_3" leads to "Arr_4".
            for (int k = n;; ++k) {
                try {
                    component->SetName(QStringLiteral("%1_%2").arg(Name()).arg(k));
                    break;
                } catch (const EComponentError&) {
                }
            }
        }
        if (arryParent_) {
            const QSize client = arryParent_->contentsRect().size();
            // A control that would pass the parent's client area restarts that coordinate, so it
            // lands at 30 down or 15 right.
            if (client.height() < y + 30 + control->height())
                y = 0;
            if (client.width() < x + 15 + control->width())
                x = 0;
        }
        control->move(x + 15, y + 30);
        // Reads the position back so the next control is placed from this one.
        x = control->x();
        y = control->y();
        EventSet(control);
        control->setParent(arryParent_);
        // Shown only with a parent, so an unparented control does not appear as a window of its
        // own.
        if (arryParent_)
            control->show();
        try {
            AddCntrl(control);
        } catch (const EInvalidOperation&) {
            // A refused control is deleted and growing stops, leaving the count at the members
            // actually added.
            delete control;
            break;
        }
    }
}

void TArCntrl::Shrink(int to) {
    // Works from the last member down so the indexes still to delete do not shift.
    for (int i = numOfArry_ - 1; i >= to; --i) {
        QPointer<QWidget> member = Members(i);
        DeleteCntrl(i);
        // The guarded pointer is null if the control is already gone, and deleting null does
        // nothing.
        delete member.data();
    }
    // Sets the count to `to` even where an index had no item and DeleteItem returned without
    // decrementing.
    numOfArry_ = to;
}

void TArCntrl::SetArryParent(QWidget* parent) {
    // No parent means the owner's widget; with neither, the parent becomes none.
    if (!parent && Owner())
        parent = qobject_cast<QWidget*>(Owner()->Self());
    if (parent == arryParent_)
        return;
    if (!IsLoading() && parent) {
        TComponent* parentComponent = AsComponent(parent);
        TComponent* parentOwner = OwnerOfParent(parent);
        for (int i = 0; i < numOfArry_; ++i) {
            QWidget* member = Members(i);
            TComponent* memberComponent = AsComponent(member);
            if (!memberComponent)
                continue;
            TComponent* memberOwner = memberComponent->Owner();
            // Only members owned by the parent's owner or by the parent itself move; setParent
            // hides a widget, so its earlier visibility is restored.
            if ((memberOwner && memberOwner == parentOwner) ||
                (parentComponent && memberOwner == parentComponent)) {
                const bool shown = !member->isHidden();
                member->setParent(parent);
                member->setVisible(shown);
            }
        }
    }
    if (arryParent_)
        arryParent_->update();
    arryParent_ = parent;
    if (TComponent* parentComponent = AsComponent(parent))
        FreeNotification(parentComponent);
    if (arryParent_)
        arryParent_->update();
}

namespace {

// Raises the array's event when it is assigned, with the member's index after the sender.
template <class Event, class... Args>
void Raise(const TArCntrl& array, const Event& event, QObject* sender, Args&&... args) {
    if (event)
        event(sender, array.IndexOfCntrl(sender), std::forward<Args>(args)...);
}

} // namespace

void TArCntrl::EOnClick(QObject* Sender) {
    Raise(*this, OnClick, Sender);
}
void TArCntrl::EOnDblClick(QObject* Sender) {
    Raise(*this, OnDblClick, Sender);
}
void TArCntrl::EOnDragOver(QObject* Sender, QObject* Source, int X, int Y, TDragState State,
                           bool& Accept) {
    Raise(*this, OnDragOver, Sender, Source, X, Y, State, Accept);
}
void TArCntrl::EOnDragDrop(QObject* Sender, QObject* Source, int X, int Y) {
    Raise(*this, OnDragDrop, Sender, Source, X, Y);
}
void TArCntrl::EOnEndDrag(QObject* Sender, QObject* Target, int X, int Y) {
    Raise(*this, OnEndDrag, Sender, Target, X, Y);
}
void TArCntrl::EOnMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Raise(*this, OnMouseDown, Sender, Button, Shift, X, Y);
}
void TArCntrl::EOnMouseMove(QObject* Sender, TShiftState Shift, int X, int Y) {
    Raise(*this, OnMouseMove, Sender, Shift, X, Y);
}
void TArCntrl::EOnMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Raise(*this, OnMouseUp, Sender, Button, Shift, X, Y);
}
void TArCntrl::EOnStartDock(QObject* Sender, TDragDockObject*& DragObject) {
    Raise(*this, OnStartDock, Sender, DragObject);
}
void TArCntrl::EOnEndDock(QObject* Sender, QObject* Target, int X, int Y) {
    Raise(*this, OnEndDock, Sender, Target, X, Y);
}
void TArCntrl::EOnContextPopup(QObject* Sender, QPoint MousePos, bool& Handled) {
    // The array itself is the sender of this one.
    if (OnContextPopup)
        OnContextPopup(this, IndexOfCntrl(Sender), MousePos, Handled);
}
void TArCntrl::EOnStartDrag(QObject* Sender, TDragObject*& DragObject) {
    Raise(*this, OnStartDrag, Sender, DragObject);
}

// Without a class, any widget is accepted.
TArWinCtrl::TArWinCtrl(QObject* owner) : TArWinCtrl(owner, &QWidget::staticMetaObject) {}
TArWinCtrl::TArWinCtrl(QObject* owner, TComponentClass cntrlClass) : TArCntrl(owner, cntrlClass) {}

void TArWinCtrl::EOnKeyDown(QObject* Sender, Word& Key, TShiftState Shift) {
    // Key is passed by reference, so the array's handler can change it.
    Raise(*this, OnKeyDown, Sender, Key, Shift);
}
void TArWinCtrl::EOnKeyPress(QObject* Sender, QChar& Key) {
    Raise(*this, OnKeyPress, Sender, Key);
}
void TArWinCtrl::EOnKeyUp(QObject* Sender, Word& Key, TShiftState Shift) {
    Raise(*this, OnKeyUp, Sender, Key, Shift);
}
void TArWinCtrl::EOnEnter(QObject* Sender) {
    Raise(*this, OnEnter, Sender);
}
void TArWinCtrl::EOnExit(QObject* Sender) {
    Raise(*this, OnExit, Sender);
}

TArSub1::TArSub1(QObject* owner) : TArSub1(owner, &QWidget::staticMetaObject) {}
TArSub1::TArSub1(QObject* owner, TComponentClass cntrlClass) : TArWinCtrl(owner, cntrlClass) {}

void TArSub1::EOnChange(QObject* Sender) {
    Raise(*this, OnChange, Sender);
}

} // namespace rowquill
