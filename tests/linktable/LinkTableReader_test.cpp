// Reading link rows from the link table's tokens.
#include "linktable/LinkTableEngine.h"

#include "EngineTesting.h"

#include <gtest/gtest.h>

namespace rowquill::testing {
namespace {

struct ReadCase {
    const char* name;
    std::vector<std::string> rows; // table lines between <TABLE> and </TABLE>
    std::vector<Row> shown;
    Row trailing; // title and description of the trailing row (address always empty)
};

class ReadLinkRowsCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLinkRowsCases, ShowsRowsUpToTheLastAddressAndATrailingRow) {
    const ReadCase& c = GetParam();
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page(concat({{"<TABLE>"}, c.rows, {"</TABLE>"}}))));
    EXPECT_EQ(shownRows(e), c.shown);
    const int t = e.LinkGrid.rowCount() - 1;
    EXPECT_EQ((Row{e.LinkGrid.cell(0, t), e.LinkGrid.cell(1, t), e.LinkGrid.cell(2, t)}),
              c.trailing);
}

const std::string A = "<A HREF=\"http://a/\">";
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLinkRowsCases,
    ::testing::Values(
        ReadCase{"WriterLayout",
                 concat({writerRow("http://a/", "T", "D"), writerRow("https://b/", "", "")}),
                 {{"http://a/", "T", "D"}, {"https://b/", "", ""}},
                 {}},
        ReadCase{"CapitalsKept",
                 {"<TR><TD><a href=\"HTTP://X/Y\">t</a><TD>d</TR>"},
                 {{"HTTP://X/Y", "t", "d"}},
                 {}},
        ReadCase{"FourRowsTwoWithAddresses",
                 {"<TR><TD>" + A + "1</A><TD>d1</TR>", "<TR><TD>" + A + "2</A><TD>d2</TR>",
                  "<TR><TD><A HREF=\"rel.html\">3</A><TD>d3</TR>", "<TR><TD>4<TD>d4</TR>"},
                 {{"http://a/", "1", "d1"}, {"http://a/", "2", "d2"}},
                 {"", "3", "d3"}},
        ReadCase{"RelativeBeforeAbsoluteKeepsItsAddress",
                 {"<TR><TD><A HREF='rel.html'>r</A><TD>d</TR>",
                  "<TR><TD><A HREF=mailto:x@y>m</A><TD>d</TR>", "<TR><TD>" + A + "a</A><TD>d</TR>"},
                 {{"rel.html", "r", "d"}, {"mailto:x@y", "m", "d"}, {"http://a/", "a", "d"}},
                 {}},
        ReadCase{"AllRelativeShowsNothing",
                 {"<TR><TD><A HREF=\"a.html\">a</A><TD>d</TR>",
                  "<TR><TD><A HREF=\"b.html\">b</A><TD>d</TR>"},
                 {},
                 {"", "a", "d"}},
        ReadCase{"BoldBeforeAnchorIsTheTitle",
                 {"<TR><TD><B>bold</B>" + A + "t</A><TD>d</TR>"},
                 {{"http://a/", "bold", "d"}},
                 {}},
        ReadCase{"EmptyFirstCell",
                 {"<TR><TD>" + A + "</A><TD>desc</TR>"},
                 {{"http://a/", "", "desc"}},
                 {}},
        ReadCase{"NoClosingQuote",
                 {"<TR><TD><A HREF=\"http://open>t</A><TD>d</TR>"},
                 {},
                 {"", "t", "d"}},
        ReadCase{"RowWithoutCloseSwallowsTheNext",
                 {"<TR><TD>" + A + "1</A><TD>d1", "<TR><TD>" + A + "2</A><TD>d2</TR>"},
                 {{"http://a/", "1", "d1"}},
                 {}},
        ReadCase{"BlanksBeforeFirstCellAreNotRead",
                 {"<TR><TD>" + A + "1</A><TD></TR>", "<TR>  <TD>" + A + "2</A><TD>d2</TR>"},
                 {{"http://a/", "1", ""}, {"http://a/", "2", "d2"}},
                 {}},
        ReadCase{"IndentedAnchorLineIsNotTheTitle",
                 {"<TR><TD>", "    " + A + "title</A></TD>", "  <TD>", "    desc", "</TD></TR>"},
                 {{"http://a/", "title", "    desc"}},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLinkRows, RecordsTokenRangesOfEveryRow) {
    LinkTableEngine e;
    ASSERT_TRUE(open(
        e, page({"<TABLE>", "<TR><TD><A HREF=\"http://a/\">1</A><TD>d</TR>", "<TR><TD>2<TD>d</TR>",
                 "<TR><TD>3<TD>d</TR>", "<TR><TD>4<TD>d</TR>", "</TABLE>"})));
    ASSERT_EQ(e.TrGrid.rowCount(), 5);
    EXPECT_EQ(e.TrGrid.number(0, 1), 1);
    EXPECT_EQ(e.TrGrid.number(1, 1), 8);
    EXPECT_EQ(e.TrGrid.number(0, 2), 9);
    EXPECT_EQ(e.TrGrid.number(1, 4), 26);
    EXPECT_EQ(e.shownRowCount(), 1);
}

TEST(ReadLinkRows, TableWithoutRowsPointsRightAfterTheOpeningTag) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page({"<TABLE BORDER=\"0\">", "</TABLE>"})));
    EXPECT_EQ(e.TrGrid.cell(0, 1), "1");
    EXPECT_EQ(e.TrGrid.cell(1, 1), "0");
    EXPECT_EQ(e.LinkGrid.rowCount(), 2);
    // Also when blanks stand before the opening tag.
    ASSERT_TRUE(open(e, page({"  <TABLE>", "</TABLE>"})));
    EXPECT_EQ(e.TrGrid.cell(0, 1), "2");
    EXPECT_EQ(e.TrGrid.cell(1, 1), "1");
}

TEST(ReadLinkRows, LastTokenTrStartsNoRow) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page({"<TABLE>", "</TABLE><TR>"})));
    EXPECT_EQ(e.shownRowCount(), 0);
    EXPECT_EQ(e.TrGrid.cell(0, 1), "1");
}

} // namespace
} // namespace rowquill::testing
