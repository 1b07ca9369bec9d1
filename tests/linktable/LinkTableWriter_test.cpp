// Storing rows into the tokens and rebuilding the link table's lines.
#include "linktable/LinkTableEngine.h"

#include "EngineTesting.h"

#include <gtest/gtest.h>

namespace rowquill::testing {
namespace {

// Lines placed before and after the rows, so the table does not start on the page's first line.
const std::vector<std::string> kHead{"<HTML>", "<BODY>", "<TABLE BORDER=\"0\">"};
const std::vector<std::string> kTail{"</TABLE>", "</BODY>", "</HTML>"};

// With nothing edited, each page, with its mixed "\r", "\n" and "\r\n" endings and even no final
// ending, saves to its exact bytes. Saving a second time gives the same result.
TEST(WriteTable, WriterLayoutAndPagesWithoutShownRowsComeBackByteForByte) {
    const std::string pages[] = {
        page(concat(
            {kHead, writerRow("http://a/", "A", "d"), writerRow("https://b/", "", ""), kTail})),
        // Mixed endings outside and inside the table, no final line ending.
        "<P>\n<TABLE>\r<TR><TD>x<TD>y</TR>\n<TR><TD>z</TR>\r\n</TABLE>\rend",
        page({"<TABLE>", "<TR><TD><A HREF=\"rel\">r</A><TD>d</TR>", "</TABLE>"}, "\n"),
        page({"<TABLE>", "</TABLE>"}),
    };
    for (const std::string& p : pages) {
        LinkTableEngine e;
        ASSERT_TRUE(open(e, p));
        const std::string once = save(e);
        EXPECT_EQ(once, p);
        EXPECT_EQ(save(e), once);
    }
}

// All five rows are shown, including the relative one, because the last row's address is absolute.
TEST(WriteTable, RowsTheUserDidNotChangeComeBackAsRead) {
    // Layouts other than the writer's: attributes, markup in the cells, text after an inline
    // tag, lower-case tags, blanks between tags.
    const std::vector<std::string> rows{
        "<TR><TD><A HREF=\"http://a/\" TARGET=\"_blank\">a</A></TD><TD>d</TD></TR>",
        "<TR><TD><B><A HREF=\"http://b/\">b</A></B></TD><TD><IMG SRC=\"x.gif\"> new!</TD></TR>",
        "<tr> <td><a href=\"http://c/\">c</a></td> <td>text <i>then</i> more</td> </tr>",
        "<TR><TD><A HREF=\"rel.html\">r</A><TD>e</TR>",
        "<TR><TD><A HREF=\"http://e/\">e</A></TD><TD></TD></TR>",
    };
    const std::string p = page(concat({kHead, rows, kTail}));
    LinkTableEngine e;
    ASSERT_TRUE(open(e, p));
    ASSERT_EQ(e.shownRowCount(), 5);
    EXPECT_EQ(save(e), p);
    // A cell typed over with its own text is no change, a typed cell rewrites its row alone. A
    // cell set through the engine rewrites the row whatever the text.
    e.TypeLinkCell(2, 1, "d");
    e.TypeLinkCell(1, 3, "C");
    e.SetLinkCell(1, 5, "e");
    const std::string saved = save(e);
    const std::vector<std::string> expected = concat({{rows[0], rows[1]},
                                                      writerRow("http://c/", "C", "text "),
                                                      {rows[3]},
                                                      writerRow("http://e/", "e", "")});
    EXPECT_EQ(saved, page(concat({kHead, expected, kTail})));
    EXPECT_EQ(save(e), saved);
}

// A cell typed over and then typed back to its text leaves its row as the page has it, in any
// layout and in any column; a row stored since it was read comes back as stored.
TEST(WriteTable, ACellTypedAwayAndBackLeavesItsRowAsRead) {
    // Three shapes of row: attributes, lower case with markup, and a relative row.
    const std::vector<std::string> rows{
        "<TR><TD><A HREF=\"http://a/\" TARGET=\"_blank\">a</A></TD><TD>d</TD></TR>",
        "<tr> <td><a href=\"http://c/\">c</a></td> <td>text <i>then</i> more</td> </tr>",
        "<TR><TD><A HREF=\"rel.html\">r</A><TD>e</TR>",
    };
    const std::string p = page(concat({kHead, rows, kTail}));
    // For every row and column, typing away and back to the read text must restore the page
    // exactly.
    for (int k = 1; k <= 3; ++k) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE("row " + std::to_string(k) + " column " + std::to_string(c));
            LinkTableEngine e;
            ASSERT_TRUE(open(e, p));
            const std::string read = e.LinkGrid.cell(c, k);
            e.TypeLinkCell(c, k, "typed");
            e.TypeLinkCell(c, k, "again");
            e.TypeLinkCell(c, k, read);
            EXPECT_EQ(save(e), p);
            // Stored in the writer's layout, the row then stands as stored (the third row, whose
            // first cell has no end tag, is never stored over).
            if (k == 3)
                continue;
            // Column 2 is set to a new value, so this save differs from the page. A later round
            // trip back to "stored" must then reproduce this stored form, not the page.
            e.TypeLinkCell(2, k, "stored");
            const std::string stored = save(e);
            EXPECT_NE(stored, p);
            e.TypeLinkCell(2, k, "away");
            e.TypeLinkCell(2, k, "stored");
            EXPECT_EQ(save(e), stored);
        }
    }
}

// After editRowEvery rewrites each row, one-line rows come out in the writer's layout. They read
// back to the same rows, and that output saves to itself.
TEST(WriteTable, OneLineRowsGetTheEightLineLayout) {
    LinkTableEngine e;
    ASSERT_TRUE(
        open(e, page({"<TABLE>", "<TR><TD><A HREF=\"http://a/\">Title</A></TD><TD>Desc</TD></TR>",
                      "<TR><TD><A HREF=\"http://b/\"></A></TD><TD></TD></TR>", "</TABLE>"})));
    editEveryRow(e);
    const std::string saved = save(e);
    EXPECT_EQ(saved, page(concat({{"<TABLE>"},
                                  writerRow("http://a/", "Title", "Desc"),
                                  writerRow("http://b/", "", ""),
                                  {"</TABLE>"}})));
    // The rewritten page reads back to the same rows and saves to itself.
    LinkTableEngine again;
    ASSERT_TRUE(open(again, saved));
    EXPECT_EQ(shownRows(again), shownRows(e));
    EXPECT_EQ(save(again), saved);
}

// Quotes are written as typed, and an empty description is written as an empty cell.
TEST(WriteTable, EditedCellsAreWrittenUnescaped) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page(concat({kHead, writerRow("http://a/", "A", "d"), kTail}))));
    e.SetLinkCell(1, 1, "say \"hi\"");
    e.SetLinkCell(2, 1, "");
    EXPECT_EQ(save(e), page(concat({kHead, writerRow("http://a/", "say \"hi\"", ""), kTail})));
}

// In the TITLE attribute ">" is escaped to "&gt;", while the link text keeps "a>b". Both read back
// as "a>b".
TEST(WriteTable, TitleWithGreaterThanSurvivesAReread) {
    LinkTableEngine e;
    ASSERT_TRUE(
        open(e, page({"<TABLE>", "<TR><TD><A HREF=\"http://a/\">a>b</A><TD>d</TR>", "</TABLE>"})));
    editEveryRow(e);
    const std::string saved = save(e);
    EXPECT_NE(saved.find("<A HREF=\"http://a/\" TITLE=\"a&gt;b\">a>b</A>"), std::string::npos);
    LinkTableEngine again;
    ASSERT_TRUE(open(again, saved));
    EXPECT_EQ(shownRows(again), (std::vector<Row>{{"http://a/", "a>b", "d"}}));
}

// The "</TABLE>" typed into a cell ends up inside row 1. The rows and closing lines are not
// repeated, and a second save matches the first.
TEST(WriteTable, TableEndTypedIntoACellNeverDuplicatesLines) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page(concat({kHead, writerRow("http://a/", "A", "d"),
                                     writerRow("http://b/", "B", "e"), kTail}))));
    e.SetLinkCell(2, 1, "</TABLE>");
    const std::string once = save(e);
    EXPECT_EQ(once, page(concat({kHead, writerRow("http://a/", "A", "</TABLE>"),
                                 writerRow("http://b/", "B", "e"), kTail})));
    EXPECT_EQ(save(e), once);
}

// Text sharing a line with "<TABLE>" or "</TABLE>" stays on that line when the row between is
// rewritten.
TEST(WriteTable, TextAroundTheTableTagsStaysOnItsLines) {
    const std::string p =
        page({"before<TABLE>", "<TR><TD><A HREF=\"http://a/\">t</A><TD>d</TR>", "</TABLE>after"});
    LinkTableEngine e;
    ASSERT_TRUE(open(e, p));
    editEveryRow(e);
    EXPECT_EQ(
        save(e),
        page(concat({{"before<TABLE>"}, writerRow("http://a/", "t", "d"), {"</TABLE>after"}})));
}

// Each rewritten row replaces only its own token range. The blanks before the first "<TR>" remain
// as their own line. The trailing row, sharing row f's line, is moved to its own line unchanged,
// trailing blanks included.
TEST(WriteTable, RowsOfOtherShapesReplaceOnlyTheirOwnTokens) {
    // Extra markup, blanks between tags, a row without "</TR>" that ends where the next row
    // begins, and a trailing row sharing that row's line.
    const std::string p = page({
        "<TABLE>",
        "  <TR> <TD><B>b</B><A HREF=\"http://a/\">t</A></TD> <TD><I>x</I>d</TD></TR>",
        "<TR><TD><A HREF=\"http://c/\">c</A><TD>e",
        "<TR><TD><A HREF=\"http://f/\">f</A><TD>g</TR><TR><TD>rest<TD>r</TR>  ",
        "</TABLE>",
    });
    LinkTableEngine e;
    ASSERT_TRUE(open(e, p));
    ASSERT_EQ(shownRows(e),
              (std::vector<Row>{
                  {"http://a/", "b", "x"}, {"http://c/", "c", "e"}, {"http://f/", "f", "g"}}));
    editEveryRow(e);
    const std::string saved = save(e);
    EXPECT_EQ(saved, page(concat({{"<TABLE>", "  "},
                                  writerRow("http://a/", "b", "x"),
                                  writerRow("http://c/", "c", "e"),
                                  writerRow("http://f/", "f", "g"),
                                  {"<TR><TD>rest<TD>r</TR>  ", "</TABLE>"}})));
    LinkTableEngine again;
    ASSERT_TRUE(open(again, saved));
    EXPECT_EQ(shownRows(again), shownRows(e));
    EXPECT_EQ(save(e), saved);
}

// The row runs on to "</TABLE>" on the same line. The rewrite stops before that tag, so "</TABLE>
// tail" stays a line of its own and the table stays closed on reread.
TEST(WriteTable, RowWithoutCloseNeverTakesTheTableEnd) {
    const std::string p =
        page({"<TABLE>", "<TR><TD><A HREF=\"http://a/\">t</A><TD>d</TABLE> tail"});
    LinkTableEngine e;
    ASSERT_TRUE(open(e, p));
    ASSERT_EQ(e.shownRowCount(), 1);
    editEveryRow(e);
    const std::string saved = save(e);
    EXPECT_EQ(saved,
              page(concat({{"<TABLE>"}, writerRow("http://a/", "t", "d"), {"</TABLE> tail"}})));
    LinkTableEngine again;
    ASSERT_TRUE(open(again, saved));
    EXPECT_EQ(shownRows(again), shownRows(e));
}

// The untouched row after row 1 on the same line keeps all its tokens, moved to a line of its own.
TEST(WriteTable, RowEndingTheLineBeforeMoreTokensKeepsThemAll) {
    const std::string p =
        page({"<TABLE>", "<TR><TD><A HREF=\"http://a/\">t</A><TD>d</TR><TR><TD>u<TD>v</TR>",
              "</TABLE>"});
    LinkTableEngine e;
    ASSERT_TRUE(open(e, p));
    editEveryRow(e);
    const std::string saved = save(e);
    EXPECT_EQ(saved, page(concat({{"<TABLE>"},
                                  writerRow("http://a/", "t", "d"),
                                  {"<TR><TD>u<TD>v</TR>", "</TABLE>"}})));
}

// An untouched row whose tag spans lines is written back with its own "\r\n" and "\n". The page's
// missing final line ending is kept.
TEST(WriteTable, TagsOverLinesAreWrittenWithTheirLineBreaks) {
    const std::string p = "<TABLE>\r\n<TR><TD><A HREF=\"http://a/\">t</A><TD>d</TR>\r\n"
                          "<TR><TD><IMG\r\nalt=\"x\nz\">w<TD>v</TR>\n</TABLE>";
    LinkTableEngine e;
    ASSERT_TRUE(open(e, p));
    editEveryRow(e);
    EXPECT_EQ(save(e), page(concat({{"<TABLE>"}, writerRow("http://a/", "t", "d")})) +
                           "<TR><TD><IMG\r\nalt=\"x\nz\">w<TD>v</TR>\n</TABLE>");
}

// Opens table t as the command-line tool's --table does: split it and read its rows.
void openTable(LinkTableEngine& e, const std::string& bytes, int t) {
    // Load also runs FindTables, so TableGrid is filled before t is checked against it.
    ASSERT_TRUE(e.Load(bytes));
    ASSERT_LT(t, e.TableGrid.rowCount());
    ASSERT_TRUE(e.OpenTable(t));
}

// Start line and column of every table FindTables records, and whether it is closed (rows
// written in the writer's layout may move a table's end).
std::vector<std::string> tableLines(const LinkTableEngine& e) {
    // One string per table, as "line:column", with " open" appended when its EndLine is empty.
    std::vector<std::string> out;
    for (int t = 0; t < e.TableGrid.rowCount(); ++t)
        out.push_back(e.TableGrid.cell(LinkTableEngine::StartLine, t) + ":" +
                      e.TableGrid.cell(LinkTableEngine::StartCol, t) +
                      (e.TableGrid.cell(LinkTableEngine::EndLine, t).empty() ? " open" : ""));
    return out;
}

// In each case the table's own tags sit where a row could reach them: inside an anchor, on a row's
// line, or past a row without "</TR>". Once every row is rewritten, a reread must find the same
// tables at the same places and the same rows, and both engines must save the same bytes.
TEST(WriteTable, TheTablesOwnTagsAreNeverReplacedByARow) {
    struct Case {
        const char* name;
        std::string page;
        int table;
    };
    const Case cases[] = {
        {"opening tag after the row's <TR> on its line",
         "<TABLE>\n<TR><TD><TABLE><TR><TD>x</TD></TR>\n</TABLE></TD></TR>\n<TR><TD><TABLE>\n"
         "<TR><TD><A HREF=\"http://a/\">A</A></TD><TD>a</TD></TR>\n"
         "<TR><TD><A HREF=\"http://b/\">B</A></TD><TD>b</TD></TR>\n</TABLE></TD></TR>\n</TABLE>\n",
         1},
        {"opening tag inside an anchor tag",
         "<P>x</P>\n<TR><TD><A HREF=\"http://c/\" x<TABLE>C</A></TD><TD>d</TD></TR>\n</TABLE>\n",
         0},
        {"closing tag inside an anchor tag", "<TABLE>\n<TR><TD><A HREF=\"http://a/</TABLE\">", 0},
        {"closing tag inside an anchor tag before more rows",
         "<TABLE>\n<TR><TD><A HREF=\"http://a/\">a</A><TD>b</TR>\n"
         "<TR><TD><A HREF=\"http://c/</TABLE\">c</A><TD>d</TR>\n",
         0},
        {"rows before the opening tag on the table's first line",
         "<P><TR><TD><A HREF=\"http://a/\">a</A></TD><TD>b</TD></TR><TABLE>\n"
         "<TR><TD><A HREF=\"http://c/\">c</A></TD><TD>d</TD></TR>\n</TABLE>\n",
         0},
        {"a row without </TR> running past the closing tag",
         "<TABLE>\n<TR><TD><A HREF=\"http://a/\">a</A></TD><TD>b</TD></TR>\n<TR>\n"
         "</TABLE> tail<TR><TD><A HREF=\"http://c/\">c</A></TD><TD>d</TD></TR>\n",
         0},
        {"rows after the closing tag on the table's last line",
         "<TABLE>\n<TR><TD><A HREF=\"http://a/\">a</A></TD><TD>b</TD></TR>\n"
         "</TABLE><TR><TD><A HREF=\"http://c/\">c</A></TD><TD>d</TD></TR>\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkTableEngine e;
        openTable(e, c.page, c.table);
        const std::vector<Row> rows = shownRows(e);
        const std::vector<std::string> tables = tableLines(e);
        editEveryRow(e);
        const std::string once = save(e);

        LinkTableEngine again;
        openTable(again, once, c.table);
        EXPECT_EQ(tableLines(again), tables);
        EXPECT_EQ(shownRows(again), rows);
        EXPECT_EQ(save(again), once);
        EXPECT_EQ(save(e), once);
    }
}

// An anchor text that looks like an address never replaces the row's own HREF. A reread gives the
// same three rows, with the relative and mailto addresses intact.
TEST(WriteTable, ATitleThatIsAnAddressNeverBecomesTheRowsAddress) {
    const std::string page =
        "<TABLE>\n<TR><TD><A HREF=\"page.html\">http://example.com/</A></TD><TD>d</TD></TR>\n"
        "<TR><TD><A HREF=\"mailto:a@b\">HTTPS://x/</A></TD><TD>e</TD></TR>\n"
        "<TR><TD><A HREF=\"http://a/\">http://a/</A></TD><TD>f</TD></TR>\n</TABLE>\n";
    LinkTableEngine e;
    openTable(e, page, 0);
    const std::vector<Row> rows = shownRows(e);
    ASSERT_EQ(rows.size(), 3u);
    editEveryRow(e);
    const std::string once = save(e);
    // The row whose own address is absolute keeps the plain layout.
    EXPECT_NE(once.find("<A HREF=\"http://a/\" TITLE=\"http://a/\">http://a/</A>"),
              std::string::npos);
    LinkTableEngine again;
    openTable(again, once, 0);
    EXPECT_EQ(shownRows(again), rows);
    EXPECT_EQ(save(again), once);
}

// FindTables is run again before each save, after the edit. A save to a missing directory fails
// and fills error, yet the document in memory already holds the rewritten row. A save into the
// temp directory then writes exactly those bytes.
TEST(SaveDocument, WritesAtomicallyAndReportsFailure) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page(concat({kHead, writerRow("http://a/", "A", "d"), kTail}))));
    e.SetLinkCell(1, 1, "B");
    e.FindTables();
    std::string error;
    EXPECT_FALSE(e.SaveDocument("/nonexistent-dir/x.html", error));
    EXPECT_FALSE(error.empty());
    // The text in memory already holds the rewritten table.
    EXPECT_NE(e.document.toBytes().find("TITLE=\"B\">B</A>"), std::string::npos);
    const std::string path = ::testing::TempDir() + "/rowquill-save.html";
    e.FindTables();
    ASSERT_TRUE(e.SaveDocument(path, error)) << error;
    std::string back;
    ASSERT_TRUE(readWholeFile(path, back, error));
    EXPECT_EQ(back, e.document.toBytes());
}

// Row 0 of TagGrid is where StoreRow starts writing. With the template flag set, it writes ten
// blank tokens with no line. The empty title token lands at column 21, just after the 20-character
// anchor tag.
TEST(StoreRow, WritesTheTemplateOrTheGridRow) {
    LinkTableEngine e;
    LinkTableEngineTestAccess::TagGrid(e).setRowCount(10);
    e.StoreRow(0, 1, true);
    EXPECT_EQ(tokens(e), (std::vector<std::string>{
                             "<TR>@:1", "<TD>@:1", "<A HREF=\"\" TITLE=\"\">@:1", "@:21", "</A>@:1",
                             "</TD>@:1", "<TD>@:1", "<BR>@:1", "</TD>@:1", "</TR>@:1"}));
    e.SetLinkCell(0, 1, "http://x/");
    e.SetLinkCell(1, 1, "T");
    e.SetLinkCell(2, 1, "D");
    // Without the flag, LinkGrid row 1 fills the anchor. The 30-character tag puts title "T" at
    // column 31, and the description "D" becomes token 7.
    e.StoreRow(0, 1, false);
    EXPECT_EQ(e.TagGrid.cell(0, 2), "<A HREF=\"http://x/\" TITLE=\"T\">");
    EXPECT_EQ(e.TagGrid.cell(2, 3), "31");
    EXPECT_EQ(e.TagGrid.cell(2, 4), "2");
    EXPECT_EQ(e.TagGrid.cell(0, 7), "D");
}

} // namespace
} // namespace rowquill::testing
