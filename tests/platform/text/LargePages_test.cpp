#include "platform/text/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using rowquill::LargeVector;

// A vector growing from small blocks into mapped ones and shrinking back must keep every
// entry, whichever way each block was obtained and given back.
TEST(LargePages, VectorKeepsItsEntriesAcrossSmallAndLargeBlocks) {
    LargeVector<std::uint64_t> v;
    const std::size_t n = 3 * rowquill::kLargeBlockBytes / sizeof(std::uint64_t) + 5;
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(i * 7);
    ASSERT_GE(v.capacity() * sizeof(std::uint64_t), rowquill::kLargeBlockBytes);
    if (rowquill::kMapsLargeBlocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % (std::uintptr_t{1} << 21), 0u);
    }
    for (std::size_t i = 0; i < n; i += 4099)
        ASSERT_EQ(v[i], i * 7);
    EXPECT_EQ(v.back(), (n - 1) * 7);

    LargeVector<std::uint64_t> copy = v;
    v.resize(10);
    v.shrink_to_fit();
    EXPECT_EQ(v[9], 63u);
    EXPECT_EQ(copy[n - 1], (n - 1) * 7);
}

TEST(LargePages, AdviceOnOrdinaryBuffersChangesNothing) {
    std::string s;
    rowquill::reserveWithLargePages(s, 5u << 20);
    EXPECT_GE(s.capacity(), 5u << 20);
    s.assign(5u << 20, 'x');
    EXPECT_EQ(s[(5u << 20) - 1], 'x');
    rowquill::preferLargePages(nullptr, 1u << 30);
    rowquill::preferLargePages(s.data(), 3);
}
