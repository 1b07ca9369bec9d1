/*
 * Joins a QLineEdit to the component tree and to the control event fields. Each field is published
 * as a MEMBER property, so a handler can be bound to it by name through the meta-object system.
 * The event override hands every Qt event to DispatchControlEvent, with a click raised on
 * left-button release. It stops when a handler consumed the event and otherwise lets QLineEdit
 * handle it. textChanged raises OnChange.
 */
#pragma once

// TEdit: a one-line edit that publishes the events of a windowed control and OnChange.
#include "platform/component/TComponent.h"
#include "platform/component/TControlEvents.h"

#include <QLineEdit>

namespace rowquill {

// A one-line edit with the events of a windowed control and OnChange when its text changes.
class TEdit : public QLineEdit, public TComponent, public TControlEvents {
    Q_OBJECT
    Q_PROPERTY(rowquill::TNotifyEvent OnChange MEMBER OnChange)
    Q_PROPERTY(rowquill::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(rowquill::TNotifyEvent OnDblClick MEMBER OnDblClick)
    Q_PROPERTY(rowquill::TDragDropEvent OnDragDrop MEMBER OnDragDrop)
    Q_PROPERTY(rowquill::TDragOverEvent OnDragOver MEMBER OnDragOver)
    Q_PROPERTY(rowquill::TEndDragEvent OnEndDrag MEMBER OnEndDrag)
    Q_PROPERTY(rowquill::TStartDragEvent OnStartDrag MEMBER OnStartDrag)
    Q_PROPERTY(rowquill::TNotifyEvent OnEnter MEMBER OnEnter)
    Q_PROPERTY(rowquill::TNotifyEvent OnExit MEMBER OnExit)
    Q_PROPERTY(rowquill::TKeyEvent OnKeyDown MEMBER OnKeyDown)
    Q_PROPERTY(rowquill::TKeyPressEvent OnKeyPress MEMBER OnKeyPress)
    Q_PROPERTY(rowquill::TKeyEvent OnKeyUp MEMBER OnKeyUp)
    Q_PROPERTY(rowquill::TMouseEvent OnMouseDown MEMBER OnMouseDown)
    Q_PROPERTY(rowquill::TMouseMoveEvent OnMouseMove MEMBER OnMouseMove)
    Q_PROPERTY(rowquill::TMouseEvent OnMouseUp MEMBER OnMouseUp)
    Q_PROPERTY(rowquill::TStartDockEvent OnStartDock MEMBER OnStartDock)
    Q_PROPERTY(rowquill::TEndDockEvent OnEndDock MEMBER OnEndDock)
    Q_PROPERTY(rowquill::TContextPopupEvent OnContextPopup MEMBER OnContextPopup)
public:
    // Q_INVOKABLE lets the meta-object system create the edit; the edit starts without a parent
    // widget.
    Q_INVOKABLE explicit TEdit(QObject* owner = nullptr);
    TEdit(TComponent* owner, QWidget* parent);

protected:
    // A replaced key character is sent on to QLineEdit as a new key event with key code 0 and the
    // new text.
    bool event(QEvent* event) override;

private:
    void Init();
};

} // namespace rowquill
