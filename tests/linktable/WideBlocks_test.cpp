#include "linktable/TableSplitter.h"
#include "linktable/WideBlocks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace rowquill;

namespace {

// The check fed tag by tag over the tags of text[0, size) that begin before `end`: a "<" begins a
// tag when the last "<" or ">" before it is a ">" (or there is none and the text does not begin
// inside a tag). Stops at the tag that fails the check. Leaves `inTag` telling whether `end` lies
// inside a tag.
bool checkTagByTag(std::string_view text, std::size_t end, bool& inTag, LinkTableCheck& check) {
    const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '>') {
            inTag = false;
        } else if (text[i] == '<') {
            if (!inTag && i + 4 <= text.size() && lower(text[i + 1]) == 't' &&
                (lower(text[i + 2]) == 'r' || lower(text[i + 2]) == 'd') && text[i + 3] == '>') {
                const bool tr = lower(text[i + 2]) == 'r';
                check.see(tr, !tr);
                if (check.failed())
                    return false;
            }
            inTag = true;
        }
    }
    return true;
}

std::string randomTagText(std::mt19937& rng) {
    static const char* const pieces[] = {
        "<TR>",         "<tr>", "<TD>",       "<td>", "<Td>",  "<TR",   "<",    ">",     "x",
        "xxxxxxxxxxxx", "\n",   "<A HREF=\"", "\">",  "</TD>", "</TR>", "<tD>", "<TDX>", " "};
    // Rows of a regular length most of the time, so that long runs of the check pass.
    std::string text;
    const std::size_t length = 64 + rng() % 700;
    while (text.size() < length) {
        if (rng() % 4 != 0) {
            text += "<TR><TD>" + std::string(rng() % 70, 'a') + "<TD>" +
                    std::string(rng() % 30, 'b') + "\n";
            continue;
        }
        text += pieces[rng() % (sizeof pieces / sizeof *pieces)];
    }
    return text;
}

} // namespace

// The wide loops that go on with the check themselves count as a check fed tag by tag: from a
// fresh check and from one under way, from inside a tag and outside one, up to the very end of
// the bytes they were given (the bytes after them, which would complete a tag, are not looked
// at).
TEST(WideBlocks, CheckOfRowAndCellTagsCountsAsTheTagByTagCheck) {
    using Loop = bool (*)(const char*, std::size_t, std::size_t&, bool&, CheckCounts&);
    wideblocks::limitWidth(wideblocks::Width::SixtyFour);
    std::vector<std::pair<const char*, Loop>> loops;
    if (wideblocks::width() >= wideblocks::Width::ThirtyTwo)
        loops.emplace_back("wide", wideblocks::checkRowAndCellTags);
    if (wideblocks::width() >= wideblocks::Width::SixtyFour)
        loops.emplace_back("wider", wideblocks::checkRowAndCellTagsWider);
    if (loops.empty())
        GTEST_SKIP() << "this processor has no wide vector steps";
    std::mt19937 rng(20261217);
    int failedChecks = 0, passedChecks = 0;
    for (int iteration = 0; iteration < 4000; ++iteration) {
        std::string text = randomTagText(rng);
        if (iteration % 5 == 0)
            text += "<T"; // a tag that only the bytes past the end would complete
        const std::size_t size = text.size();
        const std::string padded = text + "R><TD><TR>";
        LinkTableCheck start;
        if (iteration % 2 == 1) {
            start.see(true, false);
            start.see(false, true);
        }
        const bool startInTag = iteration % 4 >= 2;
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration << "\n" << text);
        for (const auto& [name, loop] : loops) {
            SCOPED_TRACE(name);
            CheckCounts wide = start.counts();
            std::size_t at = 0;
            bool wideInTag = startInTag;
            const bool wideDone = loop(padded.data(), size, at, wideInTag, wide);

            LinkTableCheck narrow = start;
            bool narrowInTag = startInTag;
            const bool narrowDone = checkTagByTag(std::string_view(padded).substr(0, size),
                                                  wideDone ? at : size, narrowInTag, narrow);
            ASSERT_EQ(wideDone, narrowDone);
            ASSERT_TRUE(LinkTableCheck(wide) == narrow);
            if (wideDone) {
                ASSERT_EQ(at % 64, 0u);
                ASSERT_GT(at + 67, size);
                ASSERT_EQ(wideInTag, narrowInTag);
                ++passedChecks;
            } else {
                ++failedChecks;
            }
        }
    }
    EXPECT_GT(failedChecks, 400);
    EXPECT_GT(passedChecks, 400);
}
