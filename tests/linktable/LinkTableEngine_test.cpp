// Finding tables, splitting them into tokens, the link-table check and the choice of the table.
#include "linktable/LinkTableEngine.h"

#include "EngineTesting.h"

#include <gtest/gtest.h>

namespace rowquill::testing {
namespace {

// PosFrom(needle, text, start) returns the one-based position of the first match at or after
// start, or 0 when there is none. For example, "b" in "abcb" from 3 is found at 4, and from 5 the
// search starts past the end and gives 0. CopyFrom returns the tail from a one-based position, and
// the empty string once that position is past the end.
TEST(PosFromCopyFrom, OneBasedPositions) {
    EXPECT_EQ(PosFrom("b", "abcb", 1), 2);
    EXPECT_EQ(PosFrom("b", "abcb", 3), 4);
    EXPECT_EQ(PosFrom("b", "abcb", 5), 0);
    EXPECT_EQ(PosFrom("x", "abcb", 1), 0);
    EXPECT_EQ(PosFrom("a", "", 1), 0);
    EXPECT_EQ(CopyFrom("abcd", 3), "cd");
    EXPECT_EQ(CopyFrom("abcd", 1), "abcd");
    EXPECT_EQ(CopyFrom("abcd", 9), "");
}

// One page given as its lines, whether Load reports a closed table, and the four position columns
// expected for each table FindTables records, in document order.
struct FindCase {
    const char* name;
    std::vector<std::string> lines;
    bool result;
    // StartLine, StartCol, EndLine, EndCol per table ("" when unset)
    std::vector<std::vector<std::string>> tables;
};

class FindTablesCases : public ::testing::TestWithParam<FindCase> {};

// Reads columns StartLine through EndCol as one contiguous, ascending range of TableGrid. Every
// recorded table starts with markFound in its Mark column, so the link mark can only come from a
// later choice.
TEST_P(FindTablesCases, RecordsTablesAsScanned) {
    const FindCase& c = GetParam();
    LinkTableEngine e;
    EXPECT_EQ(e.Load(page(c.lines)), c.result);
    ASSERT_EQ(e.TableGrid.rowCount(), static_cast<int>(c.tables.size()));
    for (int t = 0; t < e.TableGrid.rowCount(); ++t) {
        std::vector<std::string> got;
        for (int col = LinkTableEngine::StartLine; col <= LinkTableEngine::EndCol; ++col)
            got.push_back(e.TableGrid.cell(col, t));
        EXPECT_EQ(got, c.tables[static_cast<std::size_t>(t)]) << "table " << t;
        EXPECT_EQ(e.TableGrid.cell(LinkTableEngine::Mark, t), e.markFound());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindTablesCases,
    ::testing::Values(
        FindCase{"NoTable", {"<html>", "<tab le>", "</html>"}, false, {}},
        FindCase{"LowerCaseWithAttributes",
                 {"x", "  <table border=1>", "</Table>"},
                 true,
                 {{"1", "3", "2", "1"}}},
        FindCase{"LongerTagName", {"<TABLEAU>", "</TABLE>"}, true, {{"0", "1", "1", "1"}}},
        FindCase{"OneLineTableEndsOnNextTableLine",
                 {"<TABLE><TR></TR></TABLE>", "x", "<TABLE></TABLE>"},
                 true,
                 {{"0", "1", "2", "8"}}},
        FindCase{"UnclosedOnly", {"<TABLE>", "<TR>"}, false, {{"0", "1", "", ""}}},
        FindCase{"NestedEndsAtInner",
                 {"<TABLE>", "<TABLE>", "</TABLE>", "</TABLE>", "<TABLE>", "</TABLE>"},
                 true,
                 {{"0", "1", "2", "1"}, {"4", "1", "5", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitTable, TokensCarryLineAndPositionAndJoinBack) {
    LinkTableEngine e;
    ASSERT_TRUE(e.Load(page({"<P>", "<P>", "<P>", "<P>", "<P>", "  <TABLE>x", "", "  <TD>abc</TD>",
                             "a>b<B><I>", "<TR>tail</TABLE> after"})));
    ASSERT_TRUE(e.SplitTable(0));
    EXPECT_EQ(tokens(e), (std::vector<std::string>{"  @5:1", "<TABLE>@5:3", "x@5:10", "@6:1",
                                                   "  @7:1", "<TD>@7:3", "abc@7:7", "</TD>@7:10",
                                                   "a>b@8:1", "<B>@8:4", "<I>@8:7", "<TR>@9:1",
                                                   "tail@9:5", "</TABLE>@9:9", " after@9:17"}));
}

TEST(SplitTable, TagsOverLinesAndLessThanInsideTagsStayWhole) {
    LinkTableEngine e;
    ASSERT_TRUE(
        e.Load(std::string("<TABLE>\r\n<IMG alt=\"a<b\"><A\r\nHREF=x\n>t</A>\r\n</TABLE>\r\n")));
    ASSERT_TRUE(e.SplitTable(0));
    EXPECT_EQ(tokens(e), (std::vector<std::string>{"<TABLE>@0:1", "<IMG alt=\"a<b\">@1:1",
                                                   "<A\r\nHREF=x\n>@1:16", "t@3:2", "</A>@3:3",
                                                   "</TABLE>@4:1"}));
}

// An unclosed table, an index past TableGrid, and an end line beyond the document are all refused
// without a message.
TEST(SplitTable, RefusesMissingOrStaleLinesAndLinesWithoutTags) {
    LinkTableEngine e;
    std::vector<std::string> messages;
    e.onMessage = [&](const std::string& m) { messages.push_back(m); };
    ASSERT_TRUE(e.Load(page({"<TABLE>", "</TABLE>", "<TABLE>"})));
    EXPECT_FALSE(e.SplitTable(1)); // never closed
    EXPECT_FALSE(e.SplitTable(7)); // no such table
    // Leaves table 0 pointing past the three-line document.
    LinkTableEngineTestAccess::TableGrid(e).setNumber(LinkTableEngine::EndLine, 0, 99);
    EXPECT_FALSE(e.SplitTable(0));
    EXPECT_TRUE(messages.empty());
    LinkTableEngineTestAccess::document(e).load(page({"plain", "</TABLE>"}));
    LinkTableEngineTestAccess::TableGrid(e).setNumber(LinkTableEngine::EndLine, 0, 1);
    EXPECT_FALSE(e.SplitTable(0));
    EXPECT_EQ(messages, std::vector<std::string>{LinkTableEngine::kParseErrorMessage});
}

// One table body placed on the single line between "<TABLE>" and "</TABLE>", and whether
// IsLinkTable should accept it.
struct CheckCase {
    const char* name;
    std::string body; // between <TABLE> and </TABLE>, one line
    bool passes;
};

class IsLinkTableCases : public ::testing::TestWithParam<CheckCase> {};

// Each row except the last must hold exactly two cells, and at least one such row must exist. Only
// bare "<TR>" and "<TD>", in either case, are counted. In TwoTwoThree the three-cell last row is
// ignored. A single row leaves nothing to check and fails, and a tag with attributes is not
// counted, which breaks the two-cell count.
TEST_P(IsLinkTableCases, CountsCellsOfEveryRowButTheLast) {
    LinkTableEngine e;
    ASSERT_TRUE(e.Load(page({"<TABLE>", GetParam().body, "</TABLE>"})));
    ASSERT_TRUE(e.SplitTable(0));
    EXPECT_EQ(e.IsLinkTable(), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsLinkTableCases,
    ::testing::Values(CheckCase{"TwoRowsOfTwo", "<TR><TD>a<TD>b<TR><TD>c<TD>d", true},
                      CheckCase{"LowerCase", "<tr><td>a</td><td>b</td></tr><tr></tr>", true},
                      CheckCase{"OneRow", "<TR><TD>a<TD>b</TR>", false},
                      CheckCase{"TwoTwoThree", "<TR><TD><TD><TR><TD><TD><TR><TD><TD><TD>", true},
                      CheckCase{"ThreeCells", "<TR><TD><TD><TD><TR>", false},
                      CheckCase{"AttributesOnTr", "<TR class=a><TD><TD><TR class=b><TD><TD>",
                                false},
                      CheckCase{"AttributesOnTd", "<TR><TD width=1><TD><TR><TD><TD>", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Blank text and inline tags such as "<B>" are skipped to reach the first text of each cell.
TEST(ReadFirstRow, TakesTheFirstTextOfCellsOneAndTwo) {
    LinkTableEngine e;
    ASSERT_TRUE(e.Load(
        page({"<TABLE>", "<TR><TD>  <B>first</B><TD>second</TR><TR><TD>x<TD>y", "</TABLE>"})));
    ASSERT_TRUE(e.SplitTable(0));
    e.ReadFirstRow(0);
    EXPECT_EQ(e.TableGrid.cell(LinkTableEngine::FirstCell, 0), "first");
    EXPECT_EQ(e.TableGrid.cell(LinkTableEngine::SecondCell, 0), "second");

    std::vector<std::string> messages;
    e.onMessage = [&](const std::string& m) { messages.push_back(m); };
    // The only "<TR>" stands after "</TABLE>" as the last token, so the table has no first row and
    // kNoTrMessage is sent.
    ASSERT_TRUE(e.Load(page({"<TABLE>", "</TABLE><TR>"})));
    ASSERT_TRUE(e.SplitTable(0));
    e.ReadFirstRow(0);
    EXPECT_EQ(messages, std::vector<std::string>{LinkTableEngine::kNoTrMessage});
}

// Two rows of two cells, so it passes IsLinkTable. The caller's text becomes its first cell and
// "d" its second.
std::vector<std::string> linkTable(const std::string& first) {
    return {"<TABLE>", "<TR><TD>" + first + "<TD>d</TR>", "<TR><TD>x<TD>y</TR>", "</TABLE>"};
}
// A single row with a single cell, which IsLinkTable rejects.
std::vector<std::string> layoutTable() {
    return {"<TABLE>", "<TR><TD>menu</TR>", "</TABLE>"};
}

// The table list's marks are in the page's code page; one that cannot hold "○" shows "o".
TEST(ChooseLinkTable, MarksAreInThePagesCodePage) {
    // The charset named in the page's META tag, and the exact bytes markLink and markFound must
    // return for it.
    struct Case {
        const char* charset;
        const char* link;
        const char* found;
    } cases[] = {
        {"x-sjis", "\x81\x9B", "\x81\x7E"},
        {"big5", "\xA1\xB3", "\xA1\xD1"},
        {"windows-1252", "o", "\xD7"},
        {"utf-8", "○", "×"},
    };
    // Each case starts a fresh engine, so each charset is read from its own page.
    for (const Case& c : cases) {
        LinkTableEngine e;
        ASSERT_TRUE(e.Load(std::string("<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; "
                                       "charset=") +
                           c.charset + "\">\n<TABLE>\n</TABLE>\n"));
        EXPECT_EQ(e.markLink(), c.link) << c.charset;
        EXPECT_EQ(e.markFound(), c.found) << c.charset;
    }
}

TEST(ChooseLinkTable, AsksAmongSeveralCandidatesInDocumentOrder) {
    LinkTableEngine e;
    std::vector<int> offered;
    e.onChooseTable = [&](const std::vector<int>& c) {
        offered = c;
        return 1;
    };
    ASSERT_TRUE(
        e.Load(page(concat({layoutTable(), linkTable("one"), layoutTable(), linkTable("three")}))));
    ASSERT_TRUE(e.ChooseLinkTable());
    EXPECT_EQ(offered, (std::vector<int>{1, 3}));
    EXPECT_EQ(e.TableIndex, 3);
    EXPECT_EQ(e.TableGrid.cell(LinkTableEngine::Mark, 1), e.markLink());
    EXPECT_EQ(e.TableGrid.cell(LinkTableEngine::Mark, 2), e.markFound());
    EXPECT_EQ(e.TableGrid.cell(LinkTableEngine::FirstCell, 3), "three");
    EXPECT_EQ(e.TableGrid.cell(LinkTableEngine::SecondCell, 3), "d");
    EXPECT_EQ(e.TagGrid.cell(0, 1), "<TR>");
    EXPECT_EQ(e.TagGrid.cell(1, 1), "11");

    // A negative answer cancels the choice, and ChooseLinkTable returns false.
    e.onChooseTable = [](const std::vector<int>&) { return -1; };
    ASSERT_TRUE(e.Load(page(concat({linkTable("a"), linkTable("b")}))));
    EXPECT_FALSE(e.ChooseLinkTable());
}

// With one candidate it is taken without calling onChooseTable. With none, table 0 is used, also
// without asking.
TEST(ChooseLinkTable, TakesTheOnlyCandidateElseTableZero) {
    LinkTableEngine e;
    bool asked = false;
    e.onChooseTable = [&](const std::vector<int>&) {
        asked = true;
        return 0;
    };
    ASSERT_TRUE(open(e, page(concat({layoutTable(), layoutTable(), linkTable("x")}))));
    EXPECT_EQ(e.TableIndex, 2);
    ASSERT_TRUE(open(e, page(concat({layoutTable(), layoutTable()}))));
    EXPECT_EQ(e.TableIndex, 0);
    EXPECT_FALSE(asked);
}

} // namespace
} // namespace rowquill::testing
