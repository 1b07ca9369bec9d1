#pragma once

// The worker that retries the control arrays whose members could not all be taken over at load
// time.
#include <atomic>
#include <thread>

namespace rowquill {

class TArCntrl;

// The worker that retries the arrays whose members could not all be taken over at load time.
// It never touches a control: each check runs EventSetAll of one pending array on the UI
// thread and waits for it. Stops when no array is pending or when told to.
class TEventSetThread {
public:
    TEventSetThread();
    // Tells the worker to stop and waits for it.
    ~TEventSetThread();
    TEventSetThread(const TEventSetThread&) = delete;
    TEventSetThread& operator=(const TEventSetThread&) = delete;

    void Terminate();
    bool Finished() const { return finished_.load(); }

    // The index of the array being checked and the answer of its check (written under the
    // pending list's lock).
    int CheckIndex = 0;
    bool CheckResult = false;

private:
    void Execute();

    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// The arrays waiting for the worker. Every function takes the list's one lock.
// Appends `array` (once) and starts the worker when none runs. UI thread only.
void AddPendingArray(TArCntrl* array);
// Takes `array` off the list; it is never checked afterwards. UI thread only.
void RemovePendingArray(TArCntrl* array);
bool IsPendingArray(const TArCntrl* array);
int PendingArrayCount();
// Tells the worker to stop and waits for it; the list keeps its arrays. Also runs when the
// program ends. UI thread only.
void StopEventThread();
// Whether a worker is running now.
bool EventThreadRunning();

} // namespace rowquill
