// The engine's row insertion, deletion and moving: Insert2, Delete2 and MoveRow on the grid and the
// tokens together.
#include "linktable/LinkTableEngine.h"

#include "EngineTesting.h"
#include "linktable/LinkDocument.h"
#include "linktable/PageTemplate.h"
#include "tests/support/RealPages.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace rowquill::testing {
namespace {

std::string fiveRowPage() {
    std::vector<std::vector<std::string>> parts{{"<TABLE>"}};
    for (int i = 1; i <= 5; ++i)
        parts.push_back(writerRow("http://h/" + std::to_string(i), "t" + std::to_string(i), "d"));
    parts.push_back({"</TABLE>"});
    return page(concat(parts));
}

// Shown rows are numbered from 1, and row 6 of this page is the trailing row; Insert2 returns the
// number of the new blank row, or -1 when it refuses.
TEST(Insert2, BlankRowBeforeARowIsSavedWithEmptyCells) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, fiveRowPage()));
    // Row 0 is before the first link row and row 9 is past the trailing row, so both are refused
    // and the count stays 5.
    EXPECT_EQ(e.Insert2(0), -1);
    EXPECT_EQ(e.Insert2(9), -1);
    EXPECT_EQ(e.shownRowCount(), 5);
    EXPECT_EQ(e.Insert2(2), 2);
    ASSERT_EQ(e.shownRowCount(), 6);
    // shownRows gives a vector counted from 0, so index 1 is shown row 2, the new blank row, and
    // index 2 is the old row 2 pushed down.
    EXPECT_EQ(shownRows(e)[1], (Row{"", "", ""}));
    EXPECT_EQ(shownRows(e)[2].title, "t2");
    // The saved page must hold row 1, the blank row and the old row 2 in that order, so the blank
    // row was written between them as a writer-layout row with empty cells.
    const std::string saved = save(e);
    EXPECT_NE(saved.find(page(concat({writerRow("http://h/1", "t1", "d"), writerRow("", "", ""),
                                      writerRow("http://h/2", "t2", "d")}))),
              std::string::npos);
}

// Inserting at row 6, the trailing row of a five-row table, asks the add-below question once; with
// either answer the shown count stays 5.
TEST(Insert2, AtTheTrailingRowGoesAfterTheLastRowWhateverTheAnswer) {
    for (bool yes : {true, false}) {
        LinkTableEngine e;
        std::vector<std::string> questions;
        e.onQuestion = [&](const std::string& q) {
            questions.push_back(q);
            return yes;
        };
        ASSERT_TRUE(open(e, fiveRowPage()));
        e.Insert2(6);
        EXPECT_EQ(questions, std::vector<std::string>{LinkTableEngine::kAddBelowQuestion});
        // With either answer no sixth row is shown, and the saved bytes end with the empty
        // template row after t5, its description a "<BR>".
        EXPECT_EQ(e.shownRowCount(), 5);
        // The trailing row is not stored: the template is written, "<BR>" and all.
        const std::string saved = save(e);
        EXPECT_NE(
            saved.find("t5</A>\r\n</TD>\r\n<TD>\r\nd\r\n</TD>\r\n</TR>\r\n<TR>\r\n<TD>\r\n"
                       "<A HREF=\"\" TITLE=\"\">\r\n</A>\r\n</TD>\r\n<TD>\r\n<BR>\r\n</TD>\r\n"
                       "</TR>\r\n</TABLE>"),
            std::string::npos)
            << saved;
    }
}

// A table with no link rows has only the trailing row, so Insert2(1) lands there and the question
// is answered yes.
TEST(Insert2, IntoATableWithoutRowsGoesAfterTheOpeningTag) {
    LinkTableEngine e;
    e.onQuestion = [](const std::string&) { return true; };
    ASSERT_TRUE(open(e, page({"<P>", "  <TABLE>", "</TABLE>"})));
    e.Insert2(1);
    EXPECT_EQ(e.LinkGrid.cell(0, 0), "");
    // Token 2 is the one after "<P>" and the opening table tag, so the new row's "<TR>" goes
    // straight after the opening tag.
    EXPECT_EQ(e.TagGrid.cell(0, 2), "<TR>");
    // The grid grew by the answered row, so the blank row shows and is stored from the grid.
    EXPECT_EQ(e.shownRowCount(), 1);
    // Unlike the template in the test above, a row stored from the grid writes its empty
    // description as an empty line, not as "<BR>".
    EXPECT_EQ(save(e), page({"<P>", "  <TABLE>", "<TR>", "<TD>", "<A HREF=\"\" TITLE=\"\">", "</A>",
                             "</TD>", "<TD>", "", "</TD>", "</TR>", "</TABLE>"}));
}

// With two link rows, row 3 is the trailing row and row 0 is no link row, so Delete2 refuses both
// and changes nothing.
TEST(Delete2, RemovesTheRowsTokensAndRefusesTheTrailingRow) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page(concat({{"<TABLE>"},
                                     writerRow("http://a/", "A", "x"),
                                     writerRow("http://b/", "B", "y"),
                                     {"</TABLE>"}}))));
    EXPECT_FALSE(e.Delete2(3));
    EXPECT_FALSE(e.Delete2(0));
    EXPECT_TRUE(e.Delete2(1));
    EXPECT_EQ(shownRows(e), (std::vector<Row>{{"http://b/", "B", "y"}}));
    EXPECT_EQ(save(e), page(concat({{"<TABLE>"}, writerRow("http://b/", "B", "y"), {"</TABLE>"}})));
    EXPECT_TRUE(e.Delete2(1));
    // After both link rows are deleted the grid still has two rows: row 0 and the trailing row.
    // The saved table is empty.
    EXPECT_EQ(e.LinkGrid.rowCount(), 2);
    EXPECT_EQ(save(e), page({"<TABLE>", "</TABLE>"}));
}

// Reopening with the same engine starts over from the page bytes, so the two halves of this test
// share no state.
TEST(Insert2, RereadPutsBackTheStoredValuesUnlessRowsAreStoredFirst) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, fiveRowPage()));
    e.SetLinkCell(1, 3, "typed");
    e.Insert2(1);
    // The typed title was never stored, so the shift caused by Insert2 rebuilds row 4 from the
    // stored tokens, shows "t3" and loses "typed".
    EXPECT_EQ(e.LinkGrid.cell(1, 4), "t3");

    ASSERT_TRUE(open(e, fiveRowPage()));
    e.SetLinkCell(1, 3, "typed");
    // Storing the shown rows first writes "typed" into the tokens, so the rebuilt row 4 keeps it,
    // and deleting row 1 brings it back to row 3.
    e.StoreShownRows();
    e.Insert2(1);
    EXPECT_EQ(e.LinkGrid.cell(1, 4), "typed");
    e.Delete2(1);
    EXPECT_EQ(e.LinkGrid.cell(1, 3), "typed");
}

// A row with an empty title takes nine tokens, and storing title "A" into row 1 makes that row
// longer, which shifts the token positions of the rows after it.
TEST(Insert2, StoringRowsOfOtherSizesKeepsTokenRangesInStep) {
    LinkTableEngine e;
    // Nine-token rows (empty titles) change size when stored.
    ASSERT_TRUE(open(e, page(concat({{"<TABLE>"},
                                     writerRow("http://a/", "", "x"),
                                     writerRow("http://b/", "", "y"),
                                     writerRow("http://c/", "C", "z"),
                                     {"</TABLE>"}}))));
    e.SetLinkCell(1, 1, "A");
    e.StoreShownRows();
    // For each row k, column 0 of TrGrid must still give the index of its "<TR>" token and column
    // 1 the index of its "</TR>" token after the resize.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(e.TagGrid.cell(0, static_cast<int>(e.TrGrid.number(0, k))), "<TR>") << k;
        EXPECT_EQ(e.TagGrid.cell(0, static_cast<int>(e.TrGrid.number(1, k))), "</TR>") << k;
    }
    // Deleting row 2 after the resize removes the b row and nothing else, which it could not do if
    // its token range had gone stale.
    e.Delete2(2);
    EXPECT_EQ(shownRows(e), (std::vector<Row>{{"http://a/", "A", "x"}, {"http://c/", "C", "z"}}));
}

// Moving a row: it trades places with its neighbour, both keeping their bytes.
TEST(MoveRow, TheRowAndItsNeighbourTradePlacesWithTheirOwnBytes) {
    const std::string writerRows[3] = {
        "<TR>\r\n<TD>\r\n<A HREF=\"http://a/\" TITLE=\"A\">A</A>\r\n</TD>\r\n<TD>\r\none\r\n</TD>"
        "\r\n</TR>\r\n",
        "<TR>\r\n<TD>\r\n<A HREF=\"http://b/\" TITLE=\"B\">B</A>\r\n</TD>\r\n<TD>\r\ntwo\r\n</TD>"
        "\r\n</TR>\r\n",
        "<TR>\r\n<TD>\r\n<A HREF=\"http://c/\" TITLE=\"C\">C</A>\r\n</TD>\r\n<TD>\r\n\r\n</TD>"
        "\r\n</TR>\r\n"};
    // Rows of their own layout: extra attributes, lower case with markup inside cells, and a last
    // row that closes neither of its cells.
    const std::string ownRows[3] = {
        "<TR><TD><A HREF=\"http://a/\" TARGET=\"_blank\">a</A></TD><TD>d</TD></TR>\n",
        "<tr> <td><b><a href=\"http://b/\">b</a></b></td> <td>x <i>y</i></td> </tr>\n",
        "<TR><TD><A HREF=\"rel.html\">r</A><TD>e</TR>\n"};
    const std::string indentedRows[3] = {
        "  <TR><TD><A HREF=\"http://a/\">a</A></TD><TD>1</TD></TR>\n",
        "  <TR><TD><A HREF=\"http://b/\">b</A></TD><TD>2</TD></TR>\n",
        "  <TR><TD><A HREF=\"http://c/\">c</A></TD><TD>3</TD></TR>\n"};
    // Hand-written rows with unquoted attributes and no closing row tag; handPage puts a heading
    // row before them.
    const std::string handRows[3] = {
        "<tr><td class=a><a href=\"http://a/\" target=_blank><b>Alpha</b></a></td><td>one</td>",
        "<tr><td class=a><a href=http://b/>B<i>eta</i></a></td><td>two</td>",
        "<tr><td class=a><a href=http://c/>Gamma</a></td><td>three</td>"};
    // Writes the rows in the given order between table tags using the given line ending, so a
    // case's before and after pages differ only in the order of two rows.
    const auto designPage = [](const std::string(&rows)[3], const int(&order)[3], const char* eol) {
        std::string s = std::string("<HTML>") + eol + "<TABLE>" + eol;
        for (int i : order)
            s += rows[i];
        return s + "</TABLE>" + eol + "</HTML>" + eol;
    };
    const auto handPage = [&handRows](const int(&order)[3]) {
        std::string s = "<html>\n<table class=links>\n  <tr><th>Site</th><th>Note</th></tr>\n";
        for (int i : order)
            s += "  " + handRows[i] + "\n";
        return s + "</table>\n</html>\n";
    };
    // Worked example: in the hand-written case the heading is row 1, Alpha row 2, Beta row 3 and
    // Gamma row 4, so moving row 4 up trades Gamma with Beta, giving order {0, 2, 1}.
    const struct Case {
        const char* name;
        std::string before;
        int row, delta;
        std::string after;
    } cases[] = {
        {"writer's layout, up", designPage(writerRows, {0, 1, 2}, "\r\n"), 3, -1,
         designPage(writerRows, {0, 2, 1}, "\r\n")},
        {"rows of their own layout, down", designPage(ownRows, {0, 1, 2}, "\n"), 1, 1,
         designPage(ownRows, {1, 0, 2}, "\n")},
        {"indented rows, down", designPage(indentedRows, {0, 1, 2}, "\n"), 2, 1,
         designPage(indentedRows, {0, 2, 1}, "\n")},
        // The hand-written reading shows the heading row as a row of its own.
        {"hand-written rows, up", handPage({0, 1, 2}), 4, -1, handPage({0, 2, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkDocument d;
        ASSERT_TRUE(d.openText(c.before, "page.html", {}).ok());
        const int shown = d.rowCount();
        const int other = c.row + c.delta;
        // The moved row's three cells are kept so they can be checked at its new number after the
        // move.
        const std::string moved[3] = {d.rows().cell(0, c.row), d.rows().cell(1, c.row),
                                      d.rows().cell(2, c.row)};
        // moveRow returns the row's new number, row plus delta; the row count stays the same.
        EXPECT_EQ(d.moveRow(c.row, c.delta), other);
        EXPECT_EQ(d.rowCount(), shown);
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(d.rows().cell(col, other), moved[col]);
        EXPECT_EQ(d.text(), c.after);
        // Moving back by the opposite delta must give back the page byte for byte, not just the
        // same cells.
        EXPECT_EQ(d.moveRow(other, -c.delta), c.row);
        EXPECT_EQ(d.text(), c.before) << "moved back";
        ASSERT_TRUE(d.undo());
        EXPECT_EQ(d.text(), c.after);
        ASSERT_TRUE(d.undo());
        EXPECT_EQ(d.text(), c.before);
        // After both moves are undone the stack still counts both steps, and the next redo is the
        // first move, whose kind follows the sign of its delta.
        EXPECT_EQ(d.undoStack().count(), 2);
        EXPECT_EQ(d.redoKind(), c.delta < 0 ? EditKind::MoveUp : EditKind::MoveDown);
    }
}

// Runs the move on each real page beside the checkout that opens and has at least three link rows,
// and skips the rest.
TEST(MoveRow, RealPagesReadBackWithTheTwoRowsTradedAndComeBackWhenMovedBack) {
    int checked = 0;
    for (const std::filesystem::path& file : realPageFiles()) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        LinkDocument d;
        if (!d.openText(bytes, "page.html", {}).ok() || d.rowCount() < 3)
            continue;
        const auto rowsOf = [](const LinkDocument& doc) {
            std::vector<Row> rows;
            for (int k = 1; k <= doc.rowCount(); ++k)
                rows.push_back(
                    {doc.rows().cell(0, k), doc.rows().cell(1, k), doc.rows().cell(2, k)});
            return rows;
        };
        // The vector counts from 0, so swapping indices 1 and 2 is what moving shown row 2 down to
        // row 3 should give.
        std::vector<Row> expected = rowsOf(d);
        std::swap(expected[1], expected[2]);
        ASSERT_EQ(d.moveRow(2, 1), 3);
        const std::string moved = d.text();
        LinkDocument again;
        LinkDocument::OpenOptions options;
        // Reopening names the same table so the moved bytes are read from the table that was
        // edited, not from whichever table an open would choose.
        options.table = d.tableIndex();
        ASSERT_TRUE(again.openText(moved, "moved.html", options).ok());
        EXPECT_EQ(rowsOf(again), expected);
        // Moving a row only reorders bytes, so the page keeps its size; moving it back must
        // restore the bytes exactly.
        EXPECT_EQ(moved.size(), bytes.size()) << "the same bytes, in another order";
        ASSERT_EQ(d.moveRow(3, -1), 2);
        EXPECT_EQ(d.text(), bytes);
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no real pages beside the checkout";
}

// Each pair is refused: row 1 up and row 5 down leave the link rows, 6 is the trailing row, 0 is
// no link row, and a delta of 2 or 0 names no neighbour.
TEST(MoveRow, NothingMovesPastTheFirstOrLastLinkRow) {
    LinkDocument d;
    ASSERT_TRUE(d.openText(fiveRowPage(), "page.html", {}).ok());
    const std::string before = d.text();
    for (const auto& [row, delta] :
         std::vector<std::pair<int, int>>{{1, -1}, {5, 1}, {6, -1}, {0, 1}, {3, 2}, {3, 0}})
        EXPECT_EQ(d.moveRow(row, delta), -1) << row << " by " << delta;
    EXPECT_EQ(d.text(), before);
    EXPECT_FALSE(d.canUndo());
    EXPECT_FALSE(d.modified());
}

// A title typed into row 2 goes with it to row 3, and the saved text shows the h/3 row followed by
// the h/2 row with "typed".
TEST(MoveRow, ATypedRowMovesWithItsEdit) {
    LinkDocument d;
    ASSERT_TRUE(d.openText(fiveRowPage(), "page.html", {}).ok());
    d.setCell(1, 2, "typed");
    EXPECT_EQ(d.moveRow(2, 1), 3);
    EXPECT_EQ(d.rows().cell(1, 3), "typed");
    EXPECT_EQ(d.rows().cell(1, 2), "t3");
    EXPECT_NE(d.text().find(page(concat(
                  {writerRow("http://h/3", "t3", "d"), writerRow("http://h/2", "typed", "d")}))),
              std::string::npos);
}

// Appending rows in one batch and one at a time, inside one change that first types over a row
// as a paste does: what the page and its history show after each.
struct AppendOutcome {
    // Each field captures the page at one moment: after the change, after its undo, and after the
    // redo.
    std::vector<Row> rows;
    int gridRows = 0;
    bool modified = false;
    int steps = 0;
    std::string text;
    std::vector<Row> undoneRows;
    std::string undoneText;
    bool undoneModified = true;
    std::vector<Row> redoneRows;
    std::string redoneText;
    bool redoneModified = false;
};

// Opens the page, types over row 1's description inside a Paste change as a paste would, then
// appends the rows either in one appendRows call or one appendRow call each, and records what
// follows.
AppendOutcome appendToPage(const std::string& bytes, bool onDemand,
                           const std::vector<std::array<std::string, 3>>& rows, bool batch) {
    const auto shown = [](const LinkDocument& d) {
        std::vector<Row> out;
        for (int k = 1; k <= d.rowCount(); ++k)
            out.push_back({d.rows().cell(0, k), d.rows().cell(1, k), d.rows().cell(2, k)});
        return out;
    };
    LinkDocument d;
    LinkDocument::OpenOptions options;
    options.cellsOnDemand = onDemand;
    EXPECT_TRUE(d.openText(bytes, "page.html", options).ok());
    // beginChange and endChange group the typing and all the appends into one undo step, which the
    // test checks as steps == 1.
    d.beginChange(EditKind::Paste);
    // A page without link rows has no row 1 to type over, so only the appends happen.
    if (d.rowCount() >= 1)
        d.setCell(2, 1, "pasted over");
    if (batch) {
        // appendRows returns the number of the first row it added, one past the last existing link
        // row.
        const int first = d.rowCount() + 1;
        EXPECT_EQ(d.appendRows(rows), first);
    } else
        for (const auto& row : rows)
            d.appendRow(row[0], row[1], row[2]);
    d.endChange();
    AppendOutcome o;
    o.rows = shown(d);
    o.gridRows = d.rows().rowCount();
    o.modified = d.modified();
    o.steps = d.undoStack().count();
    o.text = d.text();
    EXPECT_TRUE(d.undo());
    o.undoneRows = shown(d);
    o.undoneText = d.text();
    o.undoneModified = d.modified();
    EXPECT_TRUE(d.redo());
    o.redoneRows = shown(d);
    o.redoneText = d.text();
    o.redoneModified = d.modified();
    return o;
}

// Rows appended in one batch give the very grid, bytes, undo and redo that appending them one by
// one gives, on pages of both readings and on a table without rows.
TEST(AppendRows, OneBatchGivesWhatAppendingOneByOneGives) {
    // The writer's new page is built from NewPageLines joined with CRLF, so it has no link rows.
    std::string newPage;
    for (const std::string& line : NewPageLines("Links", "Links", false))
        newPage += line + "\r\n";
    const std::string handWritten =
        "<html><body>\n<table class=links>\n  <tr><th>Site</th><th>Note</th></tr>\n"
        "  <tr><td class=a><a href=\"http://a/\" target=_blank><b>Alpha</b></a></td>"
        "<td><font size=2>first</font></td>\n"
        "  <tr><td class=a><a href=http://b/>B<i>eta</i></a></td><td>second</td>\n"
        "</table>\n</body></html>\n";
    const struct Case {
        const char* name;
        std::string page;
        bool onDemand;
    } cases[] = {
        {"the writer's new page", newPage, false},
        {"rows in the writer's layout", fiveRowPage(), false},
        {"rows in the writer's layout, cells read on demand", fiveRowPage(), true},
        {"hand-written, lower case and no </tr>", handWritten, false},
        {"a table without rows", page({"<HTML>", "<TABLE>", "</TABLE>", "</HTML>"}), false},
    };
    // The rows include ones without an address, an all-empty row and a title holding ">", and each
    // must come back as given.
    const std::vector<std::array<std::string, 3>> rows = {
        {"http://x.example/1", "One", ""},
        {"", "", "only a description"},
        {"https://x.example/2", "Two: >2", "second"},
        {"", "", ""},
        {"http://x.example/3", "", "third"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppendOutcome one = appendToPage(c.page, c.onDemand, rows, true);
        const AppendOutcome each = appendToPage(c.page, c.onDemand, rows, false);
        // The last rows.size() shown rows must be the appended rows in order, whatever rows the
        // page held before.
        ASSERT_GE(one.rows.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(one.rows[one.rows.size() - rows.size() + i],
                      (Row{rows[i][0], rows[i][1], rows[i][2]}))
                << i;
        EXPECT_EQ(one.steps, 1);
        EXPECT_TRUE(one.modified);
        EXPECT_NE(one.text.find("http://x.example/3"), std::string::npos);
        // Undoing the single step must restore the page exactly as read and clear the modified
        // flag.
        EXPECT_EQ(one.undoneText, c.page) << "undone, the page as read";
        EXPECT_FALSE(one.undoneModified);

        // Batch and one-by-one appends must agree at every captured moment, not just in the final
        // text.
        EXPECT_EQ(one.rows, each.rows);
        EXPECT_EQ(one.gridRows, each.gridRows);
        EXPECT_EQ(one.modified, each.modified);
        EXPECT_EQ(one.steps, each.steps);
        EXPECT_EQ(one.text, each.text);
        EXPECT_EQ(one.undoneRows, each.undoneRows);
        EXPECT_EQ(one.undoneText, each.undoneText);
        EXPECT_EQ(one.undoneModified, each.undoneModified);
        EXPECT_EQ(one.redoneRows, each.redoneRows);
        EXPECT_EQ(one.redoneText, each.redoneText);
        EXPECT_EQ(one.redoneModified, each.redoneModified);
    }
}

// Every cell given goes in as given, whichever row of the batch it is in: an address that is no
// absolute one, a title of blanks. No rows make no step.
TEST(AppendRows, EveryRowKeepsItsCellsAsGiven) {
    LinkDocument d;
    ASSERT_TRUE(d.openText(fiveRowPage(), "page.html", {}).ok());
    // An empty batch returns -1 and adds no undo step, so the page stays unmodified.
    EXPECT_EQ(d.appendRows({}), -1);
    EXPECT_FALSE(d.canUndo());
    EXPECT_FALSE(d.modified());

    const std::vector<std::array<std::string, 3>> rows = {
        {"rel.html", "Relative", ""}, {"http://x/", "  ", "blank title"}, {"../up.html", "Up", ""}};
    // Five link rows already exist, so the first appended row is 6 and the three new rows bring
    // the count to 8.
    EXPECT_EQ(d.appendRows(rows), 6);
    EXPECT_EQ(d.rowCount(), 8);
    for (int i = 0; i < 3; ++i)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(d.rows().cell(col, 6 + i), rows[i][col]) << i << "," << col;
    // The new rows follow the h/5 row in the writer's layout, with the relative addresses and the
    // title of two blanks written as given.
    EXPECT_NE(
        d.text().find(page(concat(
            {writerRow("http://h/5", "t5", "d"), writerRow("rel.html", "Relative", ""),
             writerRow("http://x/", "  ", "blank title"), writerRow("../up.html", "Up", "")}))),
        std::string::npos);
    // The batch is recorded as an Append step.
    EXPECT_EQ(d.undoKind(), EditKind::Append);
}

} // namespace
} // namespace rowquill::testing
