#pragma once

#include "platform/text/ThreadBeside.h"

#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <type_traits>

namespace rowquill {

// The result of work started on a thread of its own, beside the caller. get() waits for it (or,
// when no thread could be had, does the work then) and gives it, or throws what the work threw.
// The thread is waited for before this goes away, since the work may use what the caller holds.
template <typename Result> class Beside {
public:
    template <typename Work> explicit Beside(const Work& work) : task_(work) {
        result_ = task_.get_future();
        try {
            thread_ = std::thread([this] { task_(); });
            moveBesideCaller(thread_);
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

// Calls work(begin, end) over [0, count) in two halves at once, the second on a thread of its
// own, when `count` reaches `threshold` and the machine has a second processor; otherwise (or
// when no thread can be started) in one call. `work` must only read what the other half reads,
// and write only its own half's results. An exception from either half reaches the caller once
// both halves are done.
template <typename Work> void forEachChunk(int count, int threshold, Work&& work) {
    if (count < threshold || count < 2 || std::thread::hardware_concurrency() < 2) {
        work(0, count);
        return;
    }
    const int middle = count / 2;
    std::exception_ptr secondFailure;
    std::thread second;
    try {
        second = std::thread([&] {
            try {
                work(middle, count);
            } catch (...) {
                secondFailure = std::current_exception();
            }
        });
        moveBesideCaller(second);
    } catch (const std::system_error&) {
        // No thread to be had (a process or memory limit): one call does it all.
        work(0, count);
        return;
    }
    try {
        work(0, middle);
    } catch (...) {
        second.join();
        throw;
    }
    second.join();
    if (secondFailure)
        std::rethrow_exception(secondFailure);
}

} // namespace rowquill
