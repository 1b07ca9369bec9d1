#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>

namespace rowquill {

// Lets `thread`, just started for one part of a piece of work split to run at once, run on any
// processor this process may use except the one the caller runs on. A scheduler that packs work
// onto few processors would otherwise queue a thread started for a millisecond of work behind
// the thread that started it, and the parts would run one after the other. Does nothing where
// the process may use only one processor or its processors cannot be told.
// The thread must not have ended: the system would move the caller instead. startThreadBeside
// sees to that.
void moveBesideCaller(std::thread& thread);

// Starts `work` on a thread of its own, moved beside the caller before it begins. Throws
// std::system_error, as std::thread does, when no thread can be had.
template <typename Work> std::thread startThreadBeside(Work work) {
    auto moved = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([moved, work = std::move(work)]() mutable {
        moved->wait(false);
        work();
    });
    moveBesideCaller(thread);
    moved->store(true);
    moved->notify_one();
    return thread;
}

// The result of work started on a thread of its own, beside the caller. get() waits for it (or,
// when no thread could be had, does the work then) and gives it, or throws what the work threw.
// The thread is waited for before this goes away, since the work may use what the caller holds.
template <typename Result> class Beside {
public:
    template <typename Work> explicit Beside(const Work& work) : task_(work) {
        result_ = task_.get_future();
        try {
            thread_ = startThreadBeside([this] { task_(); });
        } catch (const std::system_error&) {
            // No thread to be had (a process or memory limit): get() does the work.
        }
    }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    ~Beside() {
        if (thread_.joinable())
            thread_.join();
    }

    // Asked for once.
    Result get() {
        if (thread_.joinable())
            thread_.join();
        else
            task_();
        return result_.get();
    }

private:
    std::packaged_task<Result()> task_;
    std::future<Result> result_;
    std::thread thread_;
};

// Starts `work` beside the caller; see Beside.
template <typename Work> Beside<std::invoke_result_t<const Work&>> startBeside(const Work& work) {
    return Beside<std::invoke_result_t<const Work&>>(work);
}

} // namespace rowquill
