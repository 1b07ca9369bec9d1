#pragma once

// TControlEvents: the events a control publishes, and the dispatch of Qt's input events to them.
#include "platform/component/TEvent.h"

#include <Qt>

class QEvent;
class QWidget;

namespace rowquill {

// The events the program's controls publish. A control class inherits this, publishes the
// fields it offers as Q_PROPERTY(... MEMBER ...) and passes its Qt events to
// DispatchControlEvent. Handlers run on the UI thread, the control as sender.
struct TControlEvents {
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnChange;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;
    TStartDockEvent OnStartDock;
    TEndDockEvent OnEndDock;
    TContextPopupEvent OnContextPopup;
};

// What DispatchControlEvent did with a Qt event.
struct DispatchResult {
    bool consumed = false; // the control must not handle the event any further
    QChar typed;           // for a key press: the character a handler put in place of the typed
                           // one (null when unchanged)
};

// Raises the control's events for a Qt event: mouse buttons and moves, double clicks, keys
// (OnKeyDown and OnKeyUp with virtual key codes, OnKeyPress with the typed character), focus
// (OnEnter, OnExit), the context menu and drags over and onto the control. With
// `clickOnRelease` a left-button release inside the control also raises OnClick (for controls
// without a click signal of their own). A key set to 0 by a handler is dropped.
DispatchResult DispatchControlEvent(QWidget* control, TControlEvents& events, QEvent* event,
                                    bool clickOnRelease);

// The shift state of keyboard modifiers and pressed mouse buttons.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});

// The virtual key code of a Qt key (letters and digits as their ASCII capitals), 0 for keys
// without one.
unsigned short VirtualKeyOf(int qtKey);

} // namespace rowquill
