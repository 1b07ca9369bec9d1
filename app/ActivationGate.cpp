#include "app/ActivationGate.h"

#include <QGuiApplication>
#include <QWindow>

namespace rowquill {

TActivationGate::TActivationGate(std::function<bool()> activated, QObject* parent)
    : QObject(parent), activated_(std::move(activated)) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &TActivationGate::StateChanged);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &TActivationGate::FocusWindowChanged);
    lastFocus_ = QGuiApplication::focusWindow();
}

void TActivationGate::FocusWindowChanged(QWindow* window) {
    if (window)
        lastFocus_ = window;
}

void TActivationGate::StateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) {
        // A box that closes has gone (or is hidden) by the time the application loses its
        // focus; the user leaves from a window that stays on the screen.
        if (!running_ && lastFocus_ && lastFocus_->isVisible())
            waitingForLeave_ = false;
        return;
    }
    // The question's own box is open: its comings and goings are no activations of the user's.
    if (running_ || waitingForLeave_)
        return;
    running_ = true;
    const bool asked = activated_();
    running_ = false;
    waitingForLeave_ = asked;
}

} // namespace rowquill
