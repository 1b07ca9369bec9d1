#include "linktable/CellBlock.h"

#include <gtest/gtest.h>

namespace rowquill {
namespace {

TEST(CellBlockTest, PastedTextSplitsIntoLinesAndTabbedCells) {
    struct Case {
        const char* name;
        std::string text;
        CellBlock block;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one address", "http://a/", {{"http://a/"}}},
        {"addresses, one a line", "http://a/\nhttp://b/\n", {{"http://a/"}, {"http://b/"}}},
        {"address and title",
         "http://a/\tAlpha\r\nhttp://b/\tBeta\r\n",
         {{"http://a/", "Alpha"}, {"http://b/", "Beta"}}},
        {"old Mac line ends", "a\rb\r", {{"a"}, {"b"}}},
        {"ragged lines", "a\tb\tc\nd\n", {{"a", "b", "c"}, {"d"}}},
        {"empty cells kept", "\tb\t\n", {{"", "b", ""}}},
        {"blank line between", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"blank lines after", "a\n\n\r\n", {{"a"}}},
        {"blanks are text", "  a  \t b ", {{"  a  ", " b "}}},
        {"Japanese", "http://例え.jp/\t例のサイト", {{"http://例え.jp/", "例のサイト"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseCellBlock(c.text), c.block);
    }
}

TEST(CellBlockTest, CopiedCellsReadBackAsTheSameRectangle) {
    const CellBlock block = {{"http://a/", "Alpha", ""}, {"", "two\tparts", "line\r\nbreak"}};
    const std::string text = CellBlockText(block);
    EXPECT_EQ(text, "http://a/\tAlpha\t\n\ttwo parts\tline  break\n");
    const CellBlock back = ParseCellBlock(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], block[0]);
    EXPECT_EQ(back[1], (std::vector<std::string>{"", "two parts", "line  break"}));
    EXPECT_EQ(CellBlockText({}), "");
}

} // namespace
} // namespace rowquill
