// The worker that retries the control arrays whose members could not all be taken over at load
// time.
#include "widgets/arrays/EventSetThread.h"

#include "widgets/arrays/ArrCtrl.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace rowquill {

namespace {

// The pending list, the worker and the one lock over them.
struct PendingState {
    std::mutex lock;
    std::condition_variable wake; // a check is done, or the worker is told to stop
    std::vector<TArCntrl*> arrays;
    bool stop = false;
    std::unique_ptr<TEventSetThread> worker;

    // Tells the worker to stop and waits for it; the arrays stay listed.
    void Stop() {
        std::unique_ptr<TEventSetThread> running;
        {
            std::lock_guard<std::mutex> guard(lock);
            running = std::move(worker);
        }
        running.reset();
    }
    // At the program's end the worker is stopped and joined before the list goes.
    ~PendingState() { Stop(); }
};

// At namespace scope so that the worker, stopped from its destructor, can still reach it.
PendingState gState;

PendingState& State() {
    return gState;
}

// One synchronised check, shared between the worker and the call queued on the UI thread.
struct Check {
    bool done = false;
    bool cancelled = false;
};

// After a full pass over the list without success the worker rests this long before the next,
// so an array that stays pending does not keep the UI thread busy.
constexpr auto kRestAfterPass = std::chrono::milliseconds(20);

} // namespace

TEventSetThread::TEventSetThread() : thread_([this] { Execute(); }) {}

TEventSetThread::~TEventSetThread() {
    Terminate();
    if (thread_.joinable())
        thread_.join();
}

void TEventSetThread::Terminate() {
    PendingState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.stop = true;
    }
    s.wake.notify_all();
}

void TEventSetThread::Execute() {
    PendingState& s = State();
    int i = 0;
    bool anyDoneThisPass = false;
    std::unique_lock<std::mutex> guard(s.lock);
    while (!s.stop && !s.arrays.empty()) {
        if (i >= static_cast<int>(s.arrays.size())) {
            i = 0;
            if (!anyDoneThisPass) {
                s.wake.wait_for(guard, kRestAfterPass, [&] { return s.stop; });
                if (s.stop)
                    break;
            }
            anyDoneThisPass = false;
        }
        CheckIndex = i;
        auto check = std::make_shared<Check>();
        // The check runs on the UI thread; the lock is not held while it is queued or runs.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            break;
        const int index = i;
        guard.unlock();
        QMetaObject::invokeMethod(
            app,
            [this, check, index] {
                PendingState& st = State();
                TArCntrl* array = nullptr;
                {
                    std::lock_guard<std::mutex> g(st.lock);
                    if (check->cancelled || st.stop)
                        return;
                    if (index < static_cast<int>(st.arrays.size()))
                        array = st.arrays[static_cast<std::size_t>(index)];
                }
                // Arrays are destroyed on this thread and leave the list first, so `array`
                // is alive here.
                const bool result = array && array->EventSetAll();
                {
                    std::lock_guard<std::mutex> g(st.lock);
                    CheckResult = result;
                    if (result) {
                        auto it = std::find(st.arrays.begin(), st.arrays.end(), array);
                        if (it != st.arrays.end())
                            st.arrays.erase(it);
                    }
                    check->done = true;
                }
                st.wake.notify_all();
            },
            Qt::QueuedConnection);
        guard.lock();
        s.wake.wait(guard, [&] { return check->done || s.stop; });
        if (!check->done) {
            check->cancelled = true;
            break;
        }
        if (CheckResult)
            anyDoneThisPass = true;
        else
            ++i;
    }
    finished_ = true;
}

void AddPendingArray(TArCntrl* array) {
    PendingState& s = State();
    std::unique_ptr<TEventSetThread> finished;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (std::find(s.arrays.begin(), s.arrays.end(), array) == s.arrays.end())
            s.arrays.push_back(array);
        if (s.worker && !s.worker->Finished())
            return;
        finished = std::move(s.worker);
    }
    // A worker that ran out of work is joined before the next one starts (outside the lock:
    // its last steps may still take it).
    finished.reset();
    static const bool stopsWithTheApplication = [] {
        // The worker must be gone before Qt's globals are: stop it when the application ends.
        qAddPostRoutine(&StopEventThread);
        return true;
    }();
    (void)stopsWithTheApplication;
    std::lock_guard<std::mutex> guard(s.lock);
    s.stop = false;
    s.worker = std::make_unique<TEventSetThread>();
}

void RemovePendingArray(TArCntrl* array) {
    PendingState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = std::find(s.arrays.begin(), s.arrays.end(), array);
    if (it != s.arrays.end())
        s.arrays.erase(it);
}

bool IsPendingArray(const TArCntrl* array) {
    PendingState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return std::find(s.arrays.begin(), s.arrays.end(), array) != s.arrays.end();
}

int PendingArrayCount() {
    PendingState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return static_cast<int>(s.arrays.size());
}

void StopEventThread() {
    State().Stop();
}

bool EventThreadRunning() {
    PendingState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.worker && !s.worker->Finished();
}

} // namespace rowquill
