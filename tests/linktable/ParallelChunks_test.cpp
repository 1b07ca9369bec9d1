// The two-halves helpers: every index is worked exactly once, a failure in either half reaches
// the caller after both halves are done, and work started beside the caller gives its result or
// its failure and is waited for before it goes away.
#include "linktable/ParallelChunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rowquill {
namespace {

TEST(ForEachChunk, WorksEveryIndexOnce) {
    for (const int count : {0, 1, 2, 7, 8, 9, 1001}) {
        std::vector<int> seen(static_cast<std::size_t>(count), 0);
        forEachChunk(count, 8, [&](int begin, int end) {
            for (int i = begin; i < end; ++i)
                ++seen[static_cast<std::size_t>(i)];
        });
        EXPECT_EQ(seen, std::vector<int>(static_cast<std::size_t>(count), 1)) << count;
    }
}

TEST(ForEachChunk, AFailureInEitherHalfReachesTheCaller) {
    for (const int failing : {0, 999}) {
        std::vector<int> seen(1000, 0);
        EXPECT_THROW(forEachChunk(1000, 8,
                                  [&](int begin, int end) {
                                      for (int i = begin; i < end; ++i) {
                                          if (i == failing)
                                              throw std::runtime_error("failed");
                                          ++seen[static_cast<std::size_t>(i)];
                                      }
                                  }),
                     std::runtime_error)
            << failing;
    }
}

TEST(StartBeside, GivesTheResultOrTheFailure) {
    auto later = startBeside([] { return std::string("done"); });
    EXPECT_EQ(later.get(), "done");
    auto failing = startBeside([]() -> int { throw std::runtime_error("failed"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
}

TEST(StartBeside, WorkNeverAskedForIsWaitedForBeforeItGoesAway) {
    std::atomic<bool> done{false};
    {
        // The work outlasts the scope by far unless the scope waits for it.
        auto later = startBeside([&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
            return 0;
        });
    }
    EXPECT_TRUE(done.load());
}

} // namespace
} // namespace rowquill
