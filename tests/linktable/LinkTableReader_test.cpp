// Reading link rows from the link table's tokens.
#include "linktable/LinkTableEngine.h"

#include "EngineTesting.h"

#include <gtest/gtest.h>

#include <functional>

namespace rowquill::testing {
namespace {

// Lines placed inside the table, the rows expected to be shown, and the LinkGrid row that trails
// them.
struct ReadCase {
    const char* name;
    std::vector<std::string> rows; // table lines between <TABLE> and </TABLE>
    std::vector<Row> shown;
    Row trailing; // title and description of the trailing row (address always empty)
};

class ReadLinkRowsCases : public ::testing::TestWithParam<ReadCase> {};

// LinkGrid's last row is the trailing row: empty address, holding the first row after the last
// shown one, or all empty when none is left.
TEST_P(ReadLinkRowsCases, ShowsRowsUpToTheLastAddressAndATrailingRow) {
    const ReadCase& c = GetParam();
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page(concat({{"<TABLE>"}, c.rows, {"</TABLE>"}}))));
    EXPECT_EQ(shownRows(e), c.shown);
    const int t = e.LinkGrid.rowCount() - 1;
    EXPECT_EQ((Row{e.LinkGrid.cell(0, t), e.LinkGrid.cell(1, t), e.LinkGrid.cell(2, t)}),
              c.trailing);
}

// An anchor tag with an absolute address, shared by several cases.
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
        ReadCase{"RowsWithoutCloseEndWhereTheNextRowBegins",
                 {"<TR><TD>" + A + "1</A><TD>d1", "<TR><TD>" + A + "2</A><TD>d2</TR>",
                  "<tr><td>" + A + "3</A><td>d3<tr><td>" + A + "4</A><td>d4"},
                 {{"http://a/", "1", "d1"},
                  {"http://a/", "2", "d2"},
                  {"http://a/", "3", "d3"},
                  {"http://a/", "4", "d4"}},
                 {}},
        ReadCase{"LowerCaseAnchorsKeepEveryAddress",
                 {"<tr><td><a href=\"rel.html\">r</a><td>d1</tr>",
                  "<tr><td><a href='single.html'>s</a><td>d2</tr>",
                  "<tr><td><a href=unquoted.html>u</a><td>d3</tr>",
                  "<tr><td><a target=_blank href=\"mailto:x@y\">m</a><td>d4</tr>",
                  "<tr><td><a href=\"http://a/\">a</a><td>d5</tr>"},
                 {{"rel.html", "r", "d1"},
                  {"single.html", "s", "d2"},
                  {"unquoted.html", "u", "d3"},
                  {"mailto:x@y", "m", "d4"},
                  {"http://a/", "a", "d5"}},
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

// TrGrid row k holds the first and last token index of link row k. Token 0 is "<TABLE>". Row 1
// spans "<TR>" through "</TR>", tokens 1 to 8. Each six-token row that follows makes row 4 end at
// 26. Only row 1 has an absolute address, so one row is shown.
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

// With no rows, row 1 marks an empty range: it starts just after the opening tag and ends one
// token before it. The leading blanks token shifts this from 1/0 to 2/1. LinkGrid still holds row
// 0 and the trailing row.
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

// A "<TR>" that is the very last token opens no row, so the range stays at the empty one.
TEST(ReadLinkRows, LastTokenTrStartsNoRow) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page({"<TABLE>", "</TABLE><TR>"})));
    EXPECT_EQ(e.shownRowCount(), 0);
    EXPECT_EQ(e.TrGrid.cell(0, 1), "1");
}

// A page with no edits saves unchanged. Deleting row 2, inserting before the trailing row and
// filling the new row 2 rewrites only the rows between the table's own tags.
TEST(ReadLinkRows, RowsOutsideTheTablesOwnTagsAreNotLinkRows) {
    // A row before "<TABLE" on the table's first line and one after "</TABLE>" on its last line
    // stand outside the table: not listed, and inserting, deleting and saving leave them be.
    const std::string outside = "<TR><TD><A HREF=\"http://out/\">o</A><TD>x</TR>";
    const std::string p =
        page({"<P>" + outside + "<TABLE>", "<TR><TD><A HREF=\"http://a/\">a</A><TD>d</TR>",
              "<TR><TD><A HREF=\"http://b/\">b</A><TD>e</TR>", "</TABLE>" + outside});
    LinkTableEngine e;
    ASSERT_TRUE(open(e, p));
    EXPECT_EQ(shownRows(e), (std::vector<Row>{{"http://a/", "a", "d"}, {"http://b/", "b", "e"}}));
    EXPECT_EQ(save(e), p);

    ASSERT_TRUE(e.Delete2(2));
    e.Insert2(e.LinkGrid.rowCount() - 1);
    e.SetLinkRow(2, "http://n/", "n", "f");
    const std::string saved = save(e);
    // The first saved line, up to its "\n", still carries the outside row before "<TABLE>".
    EXPECT_EQ(saved.substr(0, saved.find('\n')), "<P>" + outside + "<TABLE>\r");
    EXPECT_TRUE(saved.ends_with("</TABLE>" + outside + "\r\n"));
    LinkTableEngine again;
    ASSERT_TRUE(open(again, saved));
    EXPECT_EQ(shownRows(again),
              (std::vector<Row>{{"http://a/", "a", "d"}, {"http://n/", "n", "f"}}));
}

// A row without "</TR>" ends where the next "<TR>" begins, so each of these rows can be changed
// alone. Row c's line must come back byte for byte after every edit.
TEST(ReadLinkRows, RowsWithoutCloseAreEditedAddedAndDeletedOneByOne) {
    const std::string p = page({"<TABLE>", "<TR><TD><A HREF=\"http://a/\">a</A><TD>d",
                                "<TR><TD><A HREF=\"http://b/\">b</A><TD>e",
                                "<TR><TD><A HREF=\"http://c/\">c</A><TD>f", "</TABLE>"});
    struct Case {
        const char* name;
        std::function<void(LinkTableEngine&)> edit;
        std::vector<Row> after;
    };
    const Case cases[] = {
        {"nothing",
         [](LinkTableEngine&) {},
         {{"http://a/", "a", "d"}, {"http://b/", "b", "e"}, {"http://c/", "c", "f"}}},
        {"add at the end",
         [](LinkTableEngine& e) {
             // Inserting at the trailing row's index puts the new row after the last shown one.
             // The index returned is the row to fill.
             const int k = e.Insert2(e.LinkGrid.rowCount() - 1);
             e.SetLinkRow(k, "http://n/", "n", "g");
         },
         {{"http://a/", "a", "d"},
          {"http://b/", "b", "e"},
          {"http://c/", "c", "f"},
          {"http://n/", "n", "g"}}},
        {"delete the middle row",
         [](LinkTableEngine& e) { ASSERT_TRUE(e.Delete2(2)); },
         {{"http://a/", "a", "d"}, {"http://c/", "c", "f"}}},
        {"edit the first row",
         [](LinkTableEngine& e) { e.SetLinkCell(1, 1, "A"); },
         {{"http://a/", "A", "d"}, {"http://b/", "b", "e"}, {"http://c/", "c", "f"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkTableEngine e;
        ASSERT_TRUE(open(e, p));
        c.edit(e);
        const std::string saved = save(e);
        LinkTableEngine again;
        ASSERT_TRUE(open(again, saved));
        EXPECT_EQ(shownRows(again), c.after);
        // Rows not touched keep their lines.
        EXPECT_NE(saved.find("<TR><TD><A HREF=\"http://c/\">c</A><TD>f\r\n"), std::string::npos);
    }
}

// An address broken over lines is shown with its "\r\n" or "\n" removed. The page still saves
// unchanged until a row is edited.
TEST(ReadLinkRows, AnAddressOverLinesIsShownWithoutItsLineBreak) {
    const std::string p = "<TABLE>\r\n<TR><TD><A HREF=\"http://a/\r\nlong/\"\r\nTARGET=x>t</A>"
                          "<TD>d</TR>\r\n<TR><TD><a\nhref=\"rel\npage.html\">r</a><TD>e</TR>\r\n"
                          "<TR><TD><A HREF=\"http://b/\">b</A><TD>f</TR>\r\n</TABLE>\r\n";
    LinkTableEngine e;
    ASSERT_TRUE(open(e, p));
    EXPECT_EQ(shownRows(e), (std::vector<Row>{{"http://a/long/", "t", "d"},
                                              {"relpage.html", "r", "e"},
                                              {"http://b/", "b", "f"}}));
    // The page keeps its bytes until the row is edited.
    EXPECT_EQ(save(e), p);
    // Editing row 1's description rewrites that row with the joined address. Row 2 keeps its
    // broken address bytes.
    e.SetLinkCell(2, 1, "D");
    const std::string saved = save(e);
    EXPECT_NE(saved.find("<A HREF=\"http://a/long/\" TITLE=\"t\">t</A>"), std::string::npos);
    EXPECT_NE(saved.find("<a\nhref=\"rel\npage.html\">"), std::string::npos);
}

} // namespace
} // namespace rowquill::testing
