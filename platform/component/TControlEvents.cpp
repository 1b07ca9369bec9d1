// TControlEvents: the events a control publishes, and the dispatch of Qt's input events to them.
#include "platform/component/TControlEvents.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace rowquill {

// Each Qt modifier or held button sets one flag; ssDouble is never set here. For example, Shift
// and Ctrl with the left button held give 1|4|8 = 13.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s.bits |= ssShift;
    if (modifiers & Qt::AltModifier)
        s.bits |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s.bits |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s.bits |= ssLeft;
    if (buttons & Qt::RightButton)
        s.bits |= ssRight;
    if (buttons & Qt::MiddleButton)
        s.bits |= ssMiddle;
    return s;
}

namespace {

// Only the left, right and middle buttons map. Any other button returns false and leaves `button`
// unchanged, so the caller raises no mouse event for it.
bool ButtonOf(Qt::MouseButton qt, TMouseButton& button) {
    switch (qt) {
    case Qt::LeftButton:
        button = mbLeft;
        return true;
    case Qt::RightButton:
        button = mbRight;
        return true;
    case Qt::MiddleButton:
        button = mbMiddle;
        return true;
    default:
        return false;
    }
}

// Handlers are called without a check, since an empty TEvent does nothing when called. The result
// is always empty, so the control still handles all mouse input itself.
DispatchResult MouseEvent(QWidget* control, TControlEvents& ev, QMouseEvent* e,
                          bool clickOnRelease) {
    const QPoint p = e->position().toPoint();
    TMouseButton button{};
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (ButtonOf(e->button(), button))
            ev.OnMouseDown(control, button, ShiftStateOf(e->modifiers(), e->buttons()), p.x(),
                           p.y());
        break;
    // A double click raises OnDblClick only, with no OnMouseDown for that press.
    case QEvent::MouseButtonDblClick:
        ev.OnDblClick(control);
        break;
    case QEvent::MouseButtonRelease:
        if (ButtonOf(e->button(), button)) {
            ev.OnMouseUp(control, button, ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
            // OnMouseUp comes first. OnClick needs the release point inside the control's rect, so
            // a press dragged off the control and released outside gives no click.
            if (clickOnRelease && button == mbLeft && control->rect().contains(p))
                ev.OnClick(control);
        }
        break;
    case QEvent::MouseMove:
        ev.OnMouseMove(control, ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
        break;
    default:
        break;
    }
    return {};
}

// A Qt key without a virtual code (0) raises neither OnKeyDown nor OnKeyUp, but it can still raise
// OnKeyPress. A handler that sets the key to 0 consumes the event.
DispatchResult KeyEvent(QWidget* control, TControlEvents& ev, QKeyEvent* e) {
    DispatchResult result;
    Word key{VirtualKeyOf(e->key())};
    if (e->type() == QEvent::KeyRelease) {
        if (ev.OnKeyUp && key.value != 0) {
            ev.OnKeyUp(control, key, ShiftStateOf(e->modifiers()));
            result.consumed = key.value == 0;
        }
        return result;
    }
    if (ev.OnKeyDown && key.value != 0) {
        ev.OnKeyDown(control, key, ShiftStateOf(e->modifiers()));
        // The key was swallowed, so OnKeyPress is skipped and the control never sees the press.
        if (key.value == 0) {
            result.consumed = true;
            return result;
        }
    }
    // Only text of exactly one UTF-16 unit is offered, so empty text or a surrogate pair raises no
    // OnKeyPress. Nulling the character consumes the press; changing it reports the new character
    // in `typed`.
    if (ev.OnKeyPress && e->text().size() == 1) {
        const QChar typed = e->text().at(0);
        QChar ch = typed;
        ev.OnKeyPress(control, ch);
        if (ch.isNull())
            result.consumed = true;
        else if (ch != typed)
            result.typed = ch;
    }
    return result;
}

// QDragEnterEvent derives from QDragMoveEvent, so one cast serves both types. `accept` starts
// false, so the handler must set it for the proposed action to be taken. Without OnDragOver the
// event passes on untouched.
DispatchResult DragEvent(QWidget* control, TControlEvents& ev, QEvent* e) {
    DispatchResult result;
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        if (!ev.OnDragOver)
            return result;
        auto* move = static_cast<QDragMoveEvent*>(e);
        const QPoint p = move->position().toPoint();
        bool accept = false;
        ev.OnDragOver(control, move->source(), p.x(), p.y(),
                      e->type() == QEvent::DragEnter ? dsDragEnter : dsDragMove, accept);
        if (accept)
            move->acceptProposedAction();
        else
            move->ignore();
        result.consumed = true;
        return result;
    }
    case QEvent::DragLeave: {
        if (!ev.OnDragOver)
            return result;
        bool accept = false;
        // A leave carries no source or position, so the handler gets null and -1, -1.
        ev.OnDragOver(control, nullptr, -1, -1, dsDragLeave, accept);
        result.consumed = true;
        return result;
    }
    case QEvent::Drop: {
        if (!ev.OnDragDrop)
            return result;
        auto* drop = static_cast<QDropEvent*>(e);
        const QPoint p = drop->position().toPoint();
        ev.OnDragDrop(control, drop->source(), p.x(), p.y());
        // Once OnDragDrop is set, the drop is accepted whatever the handler did.
        drop->acceptProposedAction();
        result.consumed = true;
        return result;
    }
    default:
        return result;
    }
}

} // namespace

// Qt's digit and letter keys share their ASCII values and are returned as they are. F1..F12 count
// up from 112, so F5 gives 112 + 4 = 116; F13 and above fall to 0.
unsigned short VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<unsigned short>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return static_cast<unsigned short>(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and gets Tab's code.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

// The casts rely on the event's type alone. Focus events always reach OnEnter or OnExit and are
// never consumed. Types not listed pass through unconsumed.
DispatchResult DispatchControlEvent(QWidget* control, TControlEvents& events, QEvent* event,
                                    bool clickOnRelease) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return MouseEvent(control, events, static_cast<QMouseEvent*>(event), clickOnRelease);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(control, events, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        events.OnEnter(control);
        return {};
    case QEvent::FocusOut:
        events.OnExit(control);
        return {};
    case QEvent::ContextMenu: {
        if (!events.OnContextPopup)
            return {};
        bool handled = false;
        // `handled` starts false, so the event is consumed only when the handler sets it;
        // otherwise the control's own context-menu handling runs.
        events.OnContextPopup(control, static_cast<QContextMenuEvent*>(event)->pos(), handled);
        return {handled, {}};
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return DragEvent(control, events, event);
    default:
        return {};
    }
}

} // namespace rowquill
