// The two-halves helper: every index is worked exactly once, and a failure in either half
// reaches the caller after both halves are done.
#include "linktable/ParallelChunks.h"

#include <gtest/gtest.h>

#include <stdexcept>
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

} // namespace
} // namespace rowquill
