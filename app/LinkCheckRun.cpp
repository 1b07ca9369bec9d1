/*
 * Runs the checker on a thread started in the constructor and posts each result, then the end, to
 * receiver_'s thread, where the callbacks run. cancelled_ is tested only when a posted call runs
 * there, so cancel() on that thread silences every later call, even calls already queued.
 */
#include "app/LinkCheckRun.h"

#include <QMetaObject>

namespace rowquill {

TLinkCheckRun::TLinkCheckRun(LinkCheckOptions options, std::vector<std::string> addresses,
                             ResultHandler onResult, FinishHandler onFinished)
    : onResult_(std::move(onResult)), onFinished_(std::move(onFinished)),
      checker_(std::move(options)), addresses_(std::move(addresses)) {
    thread_ = std::thread([this] {
        const bool completed = checker_.run(addresses_, [this](std::size_t i, const LinkResult& r) {
            QMetaObject::invokeMethod(
                &receiver_,
                [this, i, r] {
                    if (!cancelled_)
                        onResult_(i, r);
                },
                Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            &receiver_,
            [this, completed] {
                if (!cancelled_)
                    onFinished_(completed);
            },
            Qt::QueuedConnection);
    });
}

TLinkCheckRun::~TLinkCheckRun() {
    cancel();
    // Joining here keeps the thread from outliving checker_ and addresses_, which it reads until
    // run returns.
    thread_.join();
}

void TLinkCheckRun::cancel() {
    cancelled_ = true;
    checker_.cancel();
}

} // namespace rowquill
