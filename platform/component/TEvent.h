#pragma once

// TEvent: the single-handler event types of the controls, their argument types, and binding a
// handler to an event by its name.
#include <QMetaType>
#include <QPoint>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QObject;
class QMetaMethod;
class QMetaProperty;

namespace rowquill {

// The event argument types of the controls.
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
// A set of TShiftStateFlag values.
struct TShiftState {
    unsigned bits = 0;
    bool has(TShiftStateFlag flag) const { return (bits & flag) != 0; }
    bool operator==(const TShiftState&) const = default;
};
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// A virtual key code (Return 13, Escape 27, A..Z as their capitals...).
struct Word {
    unsigned short value = 0;
    bool operator==(const Word&) const = default;
};
class TDragObject;
class TDragDockObject;

// A single-handler event: a reference to one function (usually a method bound to an object),
// or none. Copies refer to the same handler; two events are equal when they do.
template <class Tag, class... Args> class TEvent {
public:
    using Function = std::function<void(Args...)>;
    TEvent() = default;
    // An event is assigned straight from a handler (a lambda, a bound method...).
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEvent> &&
                                                std::is_invocable_v<F&, Args...>>>
    TEvent(F&& handler) { // NOLINT(google-explicit-constructor)
        Function function(std::forward<F>(handler));
        if (function)
            function_ = std::make_shared<const Function>(std::move(function));
    }

    explicit operator bool() const { return function_ != nullptr; }
    void operator()(Args... args) const {
        if (function_)
            (*function_)(std::forward<Args>(args)...);
    }
    bool operator==(const TEvent& other) const { return function_ == other.function_; }

private:
    std::shared_ptr<const Function> function_;
};

// The controls' own events (the sender first).
struct NotifyTag;
struct MouseTag;
struct MouseMoveTag;
struct KeyTag;
struct KeyPressTag;
struct DragOverTag;
struct DragDropTag;
struct EndDragTag;
struct StartDockTag;
struct EndDockTag;
struct ContextPopupTag;
struct StartDragTag;
using TNotifyEvent = TEvent<NotifyTag, QObject*>;
using TMouseEvent = TEvent<MouseTag, QObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<MouseMoveTag, QObject*, TShiftState, int, int>;
using TKeyEvent = TEvent<KeyTag, QObject*, Word&, TShiftState>;
using TKeyPressEvent = TEvent<KeyPressTag, QObject*, QChar&>;
using TDragOverEvent = TEvent<DragOverTag, QObject*, QObject*, int, int, TDragState, bool&>;
using TDragDropEvent = TEvent<DragDropTag, QObject*, QObject*, int, int>;
using TEndDragEvent = TEvent<EndDragTag, QObject*, QObject*, int, int>;
using TStartDockEvent = TEvent<StartDockTag, QObject*, TDragDockObject*&>;
using TEndDockEvent = TEvent<EndDockTag, QObject*, QObject*, int, int>;
using TContextPopupEvent = TEvent<ContextPopupTag, QObject*, QPoint, bool&>;
using TStartDragEvent = TEvent<StartDragTag, QObject*, TDragObject*&>;

// The events of a control array: the member as sender, then its index, then the arguments of
// the member's own event.
using TAryNotifyEvent = TEvent<NotifyTag, QObject*, int>;
using TAryMouseEvent = TEvent<MouseTag, QObject*, int, TMouseButton, TShiftState, int, int>;
using TAryMouseMoveEvent = TEvent<MouseMoveTag, QObject*, int, TShiftState, int, int>;
using TAryKeyEvent = TEvent<KeyTag, QObject*, int, Word&, TShiftState>;
using TAryKeyPressEvent = TEvent<KeyPressTag, QObject*, int, QChar&>;
using TAryDragOverEvent = TEvent<DragOverTag, QObject*, int, QObject*, int, int, TDragState, bool&>;
using TAryDragDropEvent = TEvent<DragDropTag, QObject*, int, QObject*, int, int>;
using TAryEndDragEvent = TEvent<EndDragTag, QObject*, int, QObject*, int, int>;
using TAryStartDockEvent = TEvent<StartDockTag, QObject*, int, TDragDockObject*&>;
using TAryEndDockEvent = TEvent<EndDockTag, QObject*, int, QObject*, int, int>;
using TAryContextPopupEvent = TEvent<ContextPopupTag, QObject*, int, QPoint, bool&>;
using TArStartDragEvent = TEvent<StartDragTag, QObject*, int, TDragObject*&>;

// Finding handlers by name. Each published event type is known with the parameter list its
// handlers are declared with; a handler named "E" + the event's name with exactly that list is
// bound to the event.

// True when `property` holds one of the controls' event types.
bool IsEventProperty(const QMetaProperty& property);
// The event value that calls `target`'s method `methodName` (a Q_INVOKABLE method with the
// parameters of `property`'s event type); an invalid QVariant when there is no such method.
// The event does nothing once `target` is gone.
QVariant BindHandler(const QMetaProperty& property, QObject* target, const char* methodName);
// A value of `property`'s event type that holds no handler.
QVariant NoHandler(const QMetaProperty& property);

} // namespace rowquill

Q_DECLARE_METATYPE(rowquill::TNotifyEvent)
Q_DECLARE_METATYPE(rowquill::TMouseEvent)
Q_DECLARE_METATYPE(rowquill::TMouseMoveEvent)
Q_DECLARE_METATYPE(rowquill::TKeyEvent)
Q_DECLARE_METATYPE(rowquill::TKeyPressEvent)
Q_DECLARE_METATYPE(rowquill::TDragOverEvent)
Q_DECLARE_METATYPE(rowquill::TDragDropEvent)
Q_DECLARE_METATYPE(rowquill::TEndDragEvent)
Q_DECLARE_METATYPE(rowquill::TStartDockEvent)
Q_DECLARE_METATYPE(rowquill::TEndDockEvent)
Q_DECLARE_METATYPE(rowquill::TContextPopupEvent)
Q_DECLARE_METATYPE(rowquill::TStartDragEvent)
