#pragma once

// The control arrays (unit ArrCtrl): TArCntrl and its windowed kinds, one handler with an index for
// the events of several controls, over a TCntrls collection of members.
#include "platform/component/TCollection.h"
#include "platform/component/TComponent.h"
#include "platform/component/TEvent.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace rowquill {

// One member of a control array: the control (not owned) and whether its events have been
// taken over.
class TCntrlItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    QPointer<QWidget> Cntrl;
    bool EventSeted = false;
    // Copies Cntrl only.
    void Assign(const TCollectionItem& source) override;
};

// The members of a control array, in index order.
class TCntrls : public TCollection {
public:
    TCntrls();
    TCntrlItem* Add() { return static_cast<TCntrlItem*>(TCollection::Add()); }
    TCntrlItem* Items(int index) const {
        return static_cast<TCntrlItem*>(TCollection::Items(index));
    }
};

// A non-visual component gathering controls of one class into an indexed array. It takes over
// the members' events (each member event whose handler "E" + its name the array publishes) and
// raises its own events instead, with the member as sender and its index. Lives on the UI thread.
// A form built in code sets one up as its reading would: BeginLoading(form), AddCntrl for each
// member in index order, SetNumOfArry(count), then FinishLoading(form), which calls Loaded.
class TArCntrl : public QObject, public TComponent {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TArCntrl(QObject* owner = nullptr);
    ~TArCntrl() override;

    int NumOfArry() const { return numOfArry_; }
    // Outside loading, growing creates, names, places and adds members and shrinking destroys
    // the members beyond the new count (even controls placed by hand).
    void SetNumOfArry(int value);
    TCntrls& Collection() { return collection_; }
    const TCntrls& Collection() const { return collection_; }
    QWidget* ArryParent() const { return arryParent_; }
    // None means the array's owner. Outside loading, the members owned by the parent's owner or
    // by the parent itself are moved onto it.
    void SetArryParent(QWidget* parent);
    TComponentClass CntrlClass() const { return cntrlClass_; }

    // The member at `index` when 0 <= index < NumOfArry, otherwise none.
    QWidget* Members(int index) const;
    // The first item holding `control`, among all items; -1 when none.
    int IndexOfCntrl(const QObject* control) const;
    // Appends `control` and answers its index. Throws EInvalidOperation (class name +
    // " オブジェクトは受け入れられません") when AcceptCntrl refuses it; the array is then
    // unchanged.
    virtual int AddCntrl(QWidget* control);
    virtual bool AcceptCntrl(const QWidget* control) const;
    // Gives the member its events back and drops it from the array (the control stays).
    void DeleteCntrl(int index);
    // A new control of CntrlClass owned by `owner`; none when the class cannot be made.
    virtual QWidget* CreateCntrl(int index, TComponent* owner);
    // Takes over `control`'s events; false for no control.
    virtual bool EventSet(QWidget* control);
    // Clears `control`'s events that the array took over.
    virtual void EventReset(QWidget* control);
    // EventSet for every item not yet set; false when any of them failed.
    bool EventSetAll();

    // Takes over the members' events, or leaves the array to the worker that retries it.
    void Loaded() override;

    TAryNotifyEvent OnClick;
    TAryNotifyEvent OnDblClick;
    TAryDragOverEvent OnDragOver;
    TAryDragDropEvent OnDragDrop;
    TAryEndDragEvent OnEndDrag;
    TAryMouseEvent OnMouseDown;
    TAryMouseMoveEvent OnMouseMove;
    TAryMouseEvent OnMouseUp;
    TAryStartDockEvent OnStartDock;
    TAryEndDockEvent OnEndDock;
    TAryContextPopupEvent OnContextPopup;
    TArStartDragEvent OnStartDrag;

    // The handlers put on the members' events, found by name.
    Q_INVOKABLE virtual void EOnClick(QObject* Sender);
    Q_INVOKABLE virtual void EOnDblClick(QObject* Sender);
    Q_INVOKABLE virtual void EOnDragOver(QObject* Sender, QObject* Source, int X, int Y,
                                         TDragState State, bool& Accept);
    Q_INVOKABLE virtual void EOnDragDrop(QObject* Sender, QObject* Source, int X, int Y);
    Q_INVOKABLE virtual void EOnEndDrag(QObject* Sender, QObject* Target, int X, int Y);
    Q_INVOKABLE virtual void EOnMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift,
                                          int X, int Y);
    Q_INVOKABLE virtual void EOnMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    Q_INVOKABLE virtual void EOnMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift,
                                        int X, int Y);
    Q_INVOKABLE virtual void EOnStartDock(QObject* Sender, TDragDockObject*& DragObject);
    Q_INVOKABLE virtual void EOnEndDock(QObject* Sender, QObject* Target, int X, int Y);
    Q_INVOKABLE virtual void EOnContextPopup(QObject* Sender, QPoint MousePos, bool& Handled);
    Q_INVOKABLE virtual void EOnStartDrag(QObject* Sender, TDragObject*& DragObject);

protected:
    TArCntrl(QObject* owner, TComponentClass cntrlClass);
    void Notification(TComponent* component, TOperation operation) override;

private:
    void DeleteItem(int index, bool giveEventsBack);
    // Frees the item of a plain (non-component) member being destroyed.
    void DropDestroyedPlainMember(const QObject* gone);
    void Grow(int to);
    void Shrink(int to);
    TComponent* OwnerForNewMembers() const;

    int numOfArry_ = 0;
    TCntrls collection_;
    QPointer<QWidget> arryParent_;
    TComponentClass cntrlClass_;
};

// An array of windowed controls: adds the key and focus events.
class TArWinCtrl : public TArCntrl {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TArWinCtrl(QObject* owner = nullptr);

    TAryKeyEvent OnKeyDown;
    TAryKeyEvent OnKeyUp;
    TAryKeyPressEvent OnKeyPress;
    TAryNotifyEvent OnEnter;
    TAryNotifyEvent OnExit;

    Q_INVOKABLE virtual void EOnKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    Q_INVOKABLE virtual void EOnKeyPress(QObject* Sender, QChar& Key);
    Q_INVOKABLE virtual void EOnKeyUp(QObject* Sender, Word& Key, TShiftState Shift);
    Q_INVOKABLE virtual void EOnEnter(QObject* Sender);
    Q_INVOKABLE virtual void EOnExit(QObject* Sender);

protected:
    TArWinCtrl(QObject* owner, TComponentClass cntrlClass);
};

// An array of windowed controls with a change event.
class TArSub1 : public TArWinCtrl {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TArSub1(QObject* owner = nullptr);

    TAryNotifyEvent OnChange;

    Q_INVOKABLE virtual void EOnChange(QObject* Sender);

protected:
    TArSub1(QObject* owner, TComponentClass cntrlClass);
};

} // namespace rowquill
