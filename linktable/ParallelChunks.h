#pragma once

#include "platform/text/ThreadBeside.h"

#include <exception>
#include <system_error>
#include <thread>

namespace rowquill {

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
        second = startThreadBeside([&] {
            try {
                work(middle, count);
            } catch (...) {
                secondFailure = std::current_exception();
            }
        });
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
