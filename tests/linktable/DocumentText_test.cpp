#include "linktable/DocumentText.h"

#include <gtest/gtest.h>

#include <vector>

using rowquill::DocumentText;
using rowquill::LineEnding;
using rowquill::LineWriter;

namespace {

std::vector<std::string> linesOf(const DocumentText& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.lineCount(); ++i)
        out.emplace_back(d.line(i));
    return out;
}

struct SplitCase {
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<LineEnding> endings;
    LineEnding usual;
};

class DocumentTextSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DocumentTextSplit, LinesEndingsAndBytesComeBack) {
    const SplitCase& c = GetParam();
    DocumentText d;
    ASSERT_TRUE(d.load(c.bytes));
    EXPECT_EQ(linesOf(d), c.lines);
    for (int i = 0; i < d.lineCount(); ++i)
        EXPECT_EQ(d.ending(i), c.endings[static_cast<std::size_t>(i)]) << "line " << i;
    EXPECT_EQ(d.usualEnding(), c.usual);
    EXPECT_EQ(d.toBytes(), c.bytes);
    EXPECT_EQ(d.byteSize(), c.bytes.size());
}

using E = LineEnding;
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentTextSplit,
    ::testing::Values(SplitCase{"", {}, {}, E::CRLF}, SplitCase{"a", {"a"}, {E::None}, E::CRLF},
                      SplitCase{"a\n", {"a"}, {E::LF}, E::LF},
                      SplitCase{"a\r\nb", {"a", "b"}, {E::CRLF, E::None}, E::CRLF},
                      SplitCase{"a\rb\r", {"a", "b"}, {E::CR, E::CR}, E::CR},
                      SplitCase{"\n\n", {"", ""}, {E::LF, E::LF}, E::LF},
                      SplitCase{"x\r\r\ny\n\rz",
                                {"x", "", "y", "", "z"},
                                {E::CR, E::CRLF, E::LF, E::CR, E::None},
                                E::CR},
                      SplitCase{"a\nb\nc\r\n", {"a", "b", "c"}, {E::LF, E::LF, E::CRLF}, E::LF},
                      // Form feeds, NUL bytes and Shift-JIS trail bytes such as 0x85 break no line.
                      SplitCase{std::string("p\x0cq\0r\x81\x85s\n", 9),
                                {std::string("p\x0cq\0r\x81\x85s", 8)},
                                {E::LF},
                                E::LF}));

TEST(DocumentText, DeleteAndInsertKeepOtherLinesByteForByte) {
    DocumentText d;
    d.load("one\r\ntwo\nthree\rfour");
    d.deleteLines(1, 2);
    EXPECT_EQ(d.toBytes(), "one\r\nfour");
    d.insertLines(1, {"x", "y"});
    EXPECT_EQ(d.toBytes(), "one\r\nx\r\ny\r\nfour");
    // Deleting the last line moves the missing final ending to the new last line.
    d.deleteLines(3, 1);
    EXPECT_EQ(d.toBytes(), "one\r\nx\r\ny");
    // Appending after a last line without ending gives that line the usual ending.
    d.insertLines(3, {"z"});
    EXPECT_EQ(d.toBytes(), "one\r\nx\r\ny\r\nz\r\n");
    d.deleteLines(-5, 100);
    EXPECT_EQ(d.lineCount(), 0);
}

TEST(DocumentText, ReplaceLinesSplitsWrittenBreaksAndKeepsMissingFinalEnding) {
    DocumentText d;
    d.load("head\nold1\nold2");
    d.replaceLines(1, 2, [](LineWriter& w) {
        w.append("a\r");
        w.append("\nb<x\ry>");
        w.endLine(LineEnding::LF);
        w.append("last");
        w.endLine(LineEnding::None);
    });
    ASSERT_EQ(d.lineCount(), 5);
    EXPECT_EQ(d.line(1), "a");
    EXPECT_EQ(d.ending(1), LineEnding::CRLF);
    EXPECT_EQ(d.line(2), "b<x");
    EXPECT_EQ(d.ending(2), LineEnding::CR);
    EXPECT_EQ(d.toBytes(), "head\na\r\nb<x\ry>\nlast");
    // Reading the written bytes back gives the same lines.
    DocumentText again;
    again.load(d.toBytes());
    EXPECT_EQ(linesOf(again), linesOf(d));
}

TEST(DocumentText, ARebuiltCrLineNeverSwallowsTheEmptyLfLineAfterIt) {
    DocumentText d;
    d.load("a\rb\rc\rT\n\nz\r");
    ASSERT_EQ(d.usualEnding(), LineEnding::CR);
    d.replaceLines(3, 1, [](LineWriter& w) {
        w.append("U");
        w.endLine(LineEnding::None);
    });
    DocumentText again;
    again.load(d.toBytes());
    EXPECT_EQ(again.lineCount(), 6);
    EXPECT_EQ(linesOf(again), linesOf(d));
}

TEST(DocumentText, ManyEditsStayLinearAndCompact) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    DocumentText d;
    d.load(bytes);
    for (int i = 0; i < 50; ++i) {
        d.deleteLines(100, 300);
        std::vector<std::string> back;
        for (int j = 0; j < 300; ++j)
            back.push_back("line " + std::to_string(100 + j));
        d.insertLines(100, back);
    }
    EXPECT_EQ(d.toBytes(), bytes);
}

} // namespace
