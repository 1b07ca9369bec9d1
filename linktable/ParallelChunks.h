#pragma once

#include <algorithm>
#include <thread>

namespace rowquill {

// Calls work(begin, end) over [0, count) in two halves at once, the second on a thread of its
// own, when `count` reaches `threshold` and the machine has a second processor; otherwise in one
// call. `work` must only read what the other half reads, and write only its own half's results.
template <typename Work>
void forEachChunk(int count, int threshold, Work&& work) {
    if (count < threshold || count < 2 || std::thread::hardware_concurrency() < 2) {
        work(0, count);
        return;
    }
    const int middle = count / 2;
    std::thread second([&] { work(middle, count); });
    work(0, middle);
    second.join();
}

} // namespace rowquill
