#pragma once

#include "linkcheck/LinkChecker.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace rowquill {

// One link check running on a thread of its own, so that the window's event loop goes on. Its
// results and its end are handed to the callbacks on the thread that made it (through that
// thread's event loop). Destroying it cancels the check and waits for the thread, which ends at
// once; nothing is handed over after that.
class TLinkCheckRun {
public:
    using ResultHandler = std::function<void(std::size_t index, const LinkResult& result)>;
    // `completed` is false when the check was cancelled.
    using FinishHandler = std::function<void(bool completed)>;

    TLinkCheckRun(LinkCheckOptions options, std::vector<std::string> addresses,
                  ResultHandler onResult, FinishHandler onFinished);
    ~TLinkCheckRun();
    TLinkCheckRun(const TLinkCheckRun&) = delete;
    TLinkCheckRun& operator=(const TLinkCheckRun&) = delete;

    // Stops the check; no result or end is handed over afterwards.
    void cancel();

private:
    // Receives the posted calls; the calls still queued for it go when it is destroyed.
    QObject receiver_;
    ResultHandler onResult_;
    FinishHandler onFinished_;
    LinkChecker checker_;
    std::vector<std::string> addresses_;
    std::thread thread_;
    bool cancelled_ = false;
};

} // namespace rowquill
