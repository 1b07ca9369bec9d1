// TEvent: the single-handler event types of the controls, their argument types, and binding a
// handler to an event by its name.
#include "platform/component/TEvent.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>

#include <array>
#include <memory>

namespace rowquill {

namespace {

// How to bind one event type to a method found by name.
struct EventBinder {
    QMetaType type;
    const char* parameters; // as the handlers declare them
    QVariant (*bind)(QObject* target, int methodIndex);
    QVariant (*none)();
};

template <class E> struct BinderFor;

template <class Tag, class... Args> struct BinderFor<TEvent<Tag, Args...>> {
    using Event = TEvent<Tag, Args...>;
    static QVariant Bind(QObject* target, int methodIndex) {
        QPointer<QObject> guard(target);
        return QVariant::fromValue(Event([guard, methodIndex](Args... args) {
            if (!guard)
                return;
            // A meta-call takes the address of each argument; a var argument's address is
            // that of the caller's variable, so the handler's change reaches the caller.
            void* argv[] = {nullptr,
                            const_cast<void*>(static_cast<const void*>(std::addressof(args)))...};
            QMetaObject::metacall(guard.data(), QMetaObject::InvokeMetaMethod, methodIndex, argv);
        }));
    }
    static QVariant None() { return QVariant::fromValue(Event()); }
    static EventBinder Make(const char* parameters) {
        return {QMetaType::fromType<Event>(), parameters, &Bind, &None};
    }
};

const std::array<EventBinder, 12>& Binders() {
    static const std::array<EventBinder, 12> binders = {
        BinderFor<TNotifyEvent>::Make("QObject*"),
        BinderFor<TMouseEvent>::Make("QObject*,TMouseButton,TShiftState,int,int"),
        BinderFor<TMouseMoveEvent>::Make("QObject*,TShiftState,int,int"),
        BinderFor<TKeyEvent>::Make("QObject*,Word&,TShiftState"),
        BinderFor<TKeyPressEvent>::Make("QObject*,QChar&"),
        BinderFor<TDragOverEvent>::Make("QObject*,QObject*,int,int,TDragState,bool&"),
        BinderFor<TDragDropEvent>::Make("QObject*,QObject*,int,int"),
        BinderFor<TEndDragEvent>::Make("QObject*,QObject*,int,int"),
        BinderFor<TStartDockEvent>::Make("QObject*,TDragDockObject*&"),
        BinderFor<TEndDockEvent>::Make("QObject*,QObject*,int,int"),
        BinderFor<TContextPopupEvent>::Make("QObject*,QPoint,bool&"),
        BinderFor<TStartDragEvent>::Make("QObject*,TDragObject*&"),
    };
    return binders;
}

const EventBinder* BinderOf(const QMetaProperty& property) {
    for (const EventBinder& b : Binders())
        if (b.type == property.metaType())
            return &b;
    return nullptr;
}

} // namespace

bool IsEventProperty(const QMetaProperty& property) {
    return BinderOf(property) != nullptr;
}

QVariant BindHandler(const QMetaProperty& property, QObject* target, const char* methodName) {
    const EventBinder* binder = BinderOf(property);
    if (!binder || !target)
        return {};
    const QByteArray signature = QMetaObject::normalizedSignature(
        QByteArray(methodName).append('(').append(binder->parameters).append(')').constData());
    const int index = target->metaObject()->indexOfMethod(signature.constData());
    if (index < 0)
        return {};
    return binder->bind(target, index);
}

QVariant NoHandler(const QMetaProperty& property) {
    const EventBinder* binder = BinderOf(property);
    return binder ? binder->none() : QVariant();
}

} // namespace rowquill
