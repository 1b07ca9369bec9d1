#include "linktable/DocumentText.h"

#include <gtest/gtest.h>

#include <random>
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

// The bytes the lines and endings stand for, one line at a time.
std::string joined(const DocumentText& d) {
    std::string out;
    for (int i = 0; i < d.lineCount(); ++i) {
        out.append(d.line(i));
        out.append(rowquill::endingBytes(d.ending(i)));
    }
    return out;
}

// A change of a few lines leaves the buffer read where it is: views into the other lines and
// copies of the text taken before keep their bytes, however many changes follow.
TEST(DocumentText, FewLinesChangeInPlaceAndEarlierCopiesKeepTheirBytes) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += "row " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
    DocumentText d;
    d.load(bytes);
    const auto base = d.bytes();
    const std::string_view kept = d.line(4000);
    const DocumentText before = d;
    d.replaceLines(10, 2, [](LineWriter& w) {
        w.append("ten");
        w.endLine(LineEnding::CRLF);
        w.append("eleven\rtwelve");
        w.endLine(LineEnding::None);
    });
    EXPECT_EQ(d.bytes(), base) << "the buffer read is not copied for a few lines";
    EXPECT_EQ(kept, "row 4000");
    EXPECT_EQ(d.line(11), "eleven");
    EXPECT_EQ(d.ending(11), LineEnding::CR);
    EXPECT_EQ(d.line(12), "twelve");
    EXPECT_EQ(d.lineCount(), 5001);
    EXPECT_EQ(d.toBytes(), joined(d));
    EXPECT_EQ(before.toBytes(), bytes);

    // Changes go on until their room is used up; then the text is rebuilt in one buffer.
    std::vector<DocumentText> copies;
    std::vector<std::string> copyBytes;
    for (int round = 0; round < 400; ++round) {
        const int at = (round * 37) % (d.lineCount() - 3);
        d.replaceLines(at, 1 + round % 3, [round](LineWriter& w) {
            for (int k = 0; k <= round % 4; ++k) {
                w.append("changed " + std::to_string(round) + "." + std::to_string(k));
                w.endLine(k % 2 ? LineEnding::LF : LineEnding::None);
            }
        });
        if (round % 50 == 0) {
            copies.push_back(d);
            copyBytes.push_back(d.toBytes());
        }
        ASSERT_EQ(d.toBytes(), joined(d)) << round;
    }
    EXPECT_NE(d.bytes(), base) << "rebuilt once the room ran out";
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(copies[i].toBytes(), copyBytes[i]) << i;
    DocumentText again;
    again.load(d.toBytes());
    EXPECT_EQ(linesOf(again), linesOf(d));
}

// Random changes of every size, made to a text that has changed before and to a fresh text of
// the same bytes, give the same bytes, which read back as the same lines.
TEST(DocumentText, RandomChangesMatchTheSameChangesOfAFreshText) {
    std::mt19937 random(19);
    const char* const pieces[] = {"a", "<TD>", "", "x\r", "\ny", "\r\n", "long line of text"};
    const LineEnding endings[] = {LineEnding::None, LineEnding::LF, LineEnding::CRLF,
                                  LineEnding::CR};
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "line " + std::to_string(i) + (i % 7 ? "\r\n" : (i % 2 ? "\r" : "\n"));
    DocumentText d;
    d.load(bytes);
    for (int round = 0; round < 300; ++round) {
        const std::string start = d.toBytes();
        const int n = d.lineCount();
        const int first = n ? static_cast<int>(random() % static_cast<unsigned>(n + 1)) : 0;
        // Mostly a few lines; now and then most of the text.
        const int count = round % 25 == 0 ? n : static_cast<int>(random() % 4);
        const int written = static_cast<int>(random() % (round % 25 == 0 ? 2000 : 4));
        std::vector<std::pair<std::string, LineEnding>> lines;
        for (int k = 0; k < written; ++k)
            lines.emplace_back(pieces[random() % std::size(pieces)], endings[random() % 4]);
        auto produce = [&lines](LineWriter& w) {
            for (const auto& [text, ending] : lines) {
                w.append(text);
                w.endLine(ending);
            }
        };
        DocumentText fresh;
        fresh.load(start);
        fresh.setUsualEnding(d.usualEnding());
        fresh.replaceLines(first, count, produce);
        d.replaceLines(first, count, produce);
        ASSERT_EQ(d.toBytes(), fresh.toBytes()) << round;
        ASSERT_EQ(d.toBytes(), joined(d)) << round;
        ASSERT_EQ(linesOf(d), linesOf(fresh)) << round;
        if (round % 10 == 0)
            d.deleteLines(first, count);
    }
}

} // namespace
