#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWindow;

namespace rowquill {

// Passes on the activations of the application that the user makes. Closing one of the
// program's own boxes gives the application its focus back, which the window system reports as
// an activation too; after a question asked on activation, the next activation passes only once
// the user has left the application from a window still shown (and so has come back).
class TActivationGate : public QObject {
public:
    // `activated` runs on each activation that passes and returns true when it asked the user.
    TActivationGate(std::function<bool()> activated, QObject* parent);

    // Runs on a change of the application's state (connected to the application's signal).
    void StateChanged(Qt::ApplicationState state);
    // Runs when the focus goes to another window of the application (nullptr: none of them).
    void FocusWindowChanged(QWindow* window);

private:
    std::function<bool()> activated_;
    QPointer<QWindow> lastFocus_;
    bool running_ = false;
    bool waitingForLeave_ = false;
};

} // namespace rowquill
