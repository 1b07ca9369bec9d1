// Edits of hand-written rows as text changes mapped onto their markup: the bytes written, the
// edits refused, what reads back, rows deleted and added; then the same over every table of the
// real pages.
#include "linktable/HandRowEdit.h"
#include "linktable/LinkDocument.h"
#include "tests/support/HandEditProperties.h"
#include "tests/support/RealPages.h"

#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rowquill {
namespace {

// Opens `bytes` as a document named "page.html". It answers every table choice with 0 and drops
// every message, so opening never waits on a caller. The assert stops the case if the page does
// not open.
void openPage(LinkDocument& doc, const std::string& bytes) {
    doc.onChooseTable = [](const std::vector<int>&) { return 0; };
    // Messages from opening are dropped here; the edit test installs its own collector only after
    // opening, so what it collects comes from the edit alone.
    doc.onMessage = [](const std::string&) {};
    ASSERT_TRUE(doc.openText(bytes, "page.html", {}).ok());
}

// A page of one table around the rows given.
std::string tableOf(const std::string& rows) {
    // Every expectation is built with this same wrapper, so an edit must leave the table tags and
    // their newlines byte for byte as they were; for example, tableOf("<tr></tr>") gives
    // "<table>\n<tr></tr>\n</table>\n".
    return "<table>\n" + rows + "\n</table>\n";
}

// One cell edit: a label for the failure trace, the rows of a one-table page, the cell to change,
// the text typed into it, and the expected markup of all the rows after the edit.
struct CellEditCase {
    const char* what;
    const char* rows;
    // Rows count from 1. As the cases use them, column 0 holds the address, 1 the title and 2 the
    // description.
    int row, col;
    const char* text;
    // The rows after the edit; null when the edit is refused (nothing written).
    const char* after;
    // What the cell reads back as, when not the text itself.
    const char* readsBack = nullptr;
};

// Each expected `after` is the whole row markup, so a case fails on any byte written outside the
// changed part. The two cases with a null `after` are edits that must be refused.
const CellEditCase kCellEdits[] = {
    {"appending to a description of several links goes after its last text",
     "<tr><td><a href=\"http://a.example/\">A</a> or <a href=\"http://b.example/\">B site</a>"
     "</td></tr>",
     1, 2, "or B site renamed",
     "<tr><td><a href=\"http://a.example/\">A</a> or <a href=\"http://b.example/\">B site "
     "renamed</a></td></tr>"},
    {"a word inside an inline tag changes there",
     "<tr><td class=x><a href=\"http://a/\">A</a></td><td>and <b>bold</b> text</td></tr>", 1, 2,
     "and bolder text",
     "<tr><td class=x><a href=\"http://a/\">A</a></td><td>and <b>bolder</b> text</td></tr>"},
    {"a word deleted goes with its blank",
     "<tr><td class=x><a href=\"http://a/\">A</a></td><td>one two  three</td></tr>", 1, 2,
     "one three", "<tr><td class=x><a href=\"http://a/\">A</a></td><td>one three</td></tr>"},
    {"two changes far apart are made apart, each in its own link",
     "<tr><th><a href=\"http://a/\">A</a></th><td>* <a href=\"http://r/\">RANG</a><br>* "
     "<a href=\"http://s/\">SOUL\n BRAND</a><br>* end</td></tr>",
     1, 2, "* RANG2 * SOUL * end",
     "<tr><th><a href=\"http://a/\">A</a></th><td>* <a href=\"http://r/\">RANG2</a><br>* "
     "<a href=\"http://s/\">SOUL</a><br>* end</td></tr>"},
    {"a word of another link changes in that link, which keeps its address",
     "<tr><td><a href=\"http://a/\">A</a> or <a href=\"http://b/\">B site</a></td></tr>", 1, 2,
     "or Z site",
     "<tr><td><a href=\"http://a/\">A</a> or <a href=\"http://b/\">Z site</a></td></tr>"},
    {"appending to a title over three lines keeps its lines",
     "<tr><td><a href=\"http://a/\">Alpha\n  beta\n  gamma</a></td></tr>", 1, 1,
     "Alpha beta gamma qz",
     "<tr><td><a href=\"http://a/\">Alpha\n  beta\n  gamma qz</a></td></tr>"},
    {"a line break inside a title stays where it is",
     "<tr><td><a href=\"http://a/\">One<BR>two</a></td></tr>", 1, 1, "One two qz",
     "<tr><td><a href=\"http://a/\">One<BR>two qz</a></td></tr>"},
    {"a change over several runs replaces what it spans and keeps the tags between",
     "<tr><th><a href=\"http://a/\">A</a></th><td>Gamma<br>Gamma</td></tr>", 1, 2, "Alpha",
     "<tr><th><a href=\"http://a/\">A</a></th><td>Alpha<br></td></tr>"},
    {"the gap a tag makes goes only with the text after it",
     "<tr><th><a href=\"http://a/\">A</a></th><td>x<br>y</td></tr>", 1, 2, "xy",
     "<tr><th><a href=\"http://a/\">A</a></th><td>xy<br></td></tr>"},
    {"an emptied title reads back empty, the text after its link stays the description",
     "<tr><td><a href=\"http://b/\">B</a> see more</td></tr>", 1, 1, "",
     "<tr><td><a href=\"http://b/\"></a> see more</td></tr>"},
    {"an emptied image title empties the alt",
     "<tr><td><a href=\"http://b/\"><img src=b.gif alt=\"Bee\"></a></td></tr>", 1, 1, "",
     "<tr><td><a href=\"http://b/\"><img src=b.gif alt=\"\"></a></td></tr>"},
    {"a quote in a title is written as it is and reads back as a quote",
     "<tr><td><a href=\"http://a/\">Tom</a></td></tr>", 1, 1, "Tom \"T\"",
     "<tr><td><a href=\"http://a/\">Tom \"T\"</a></td></tr>"},
    {"references show as a browser shows them; new text gets the references it needs",
     "<tr><th><a href=\"http://a/\">Tom &amp; Jerry&nbsp;</a></th><td>a &lt; b</td></tr>", 1, 2,
     "a < b & c < d",
     "<tr><th><a href=\"http://a/\">Tom &amp; Jerry&nbsp;</a></th><td>a &lt; b & c &lt; d</td>"
     "</tr>"},
    {"a typed reference is text", "<tr><th><a href=\"http://a/\">A</a></th><td>x</td></tr>", 1, 2,
     "x &amp;", "<tr><th><a href=\"http://a/\">A</a></th><td>x &amp;amp;</td></tr>"},
    {"an address changes only where it differs, its references kept",
     "<tr><td><a href=\"http://c/?a=1&amp;b=2\">C</a></td></tr>", 1, 0, "http://c/?a=1&b=3",
     "<tr><td><a href=\"http://c/?a=1&amp;b=3\">C</a></td></tr>"},
    {"blanks typed around a title are not written", "<tr><td><a href=\"http://a/\">A</a></td></tr>",
     1, 1, "  A  b ", "<tr><td><a href=\"http://a/\">A b</a></td></tr>", "A b"},
    {"the writer's layout holds the title twice and both change",
     "<TR>\n<TD>\n<A HREF=\"mailto:a@example.jp\" TITLE=\"Mail\">Mail</A>\n</TD>\n<TD>\nx\n</TD>"
     "\n</TR>",
     1, 1, "Mail qz",
     "<TR>\n<TD>\n<A HREF=\"mailto:a@example.jp\" TITLE=\"Mail qz\">Mail qz</A>\n</TD>\n<TD>\nx\n"
     "</TD>\n</TR>"},
    {"a description of a row without a link or title would read as its title",
     "<tr><th><a href=\"http://a/\">A</a></th></tr><tr><td>&nbsp;</td></tr>"
     "<tr><th><a href=\"http://c/\">C</a></th></tr>",
     2, 2, "NEWDESC", nullptr},
    {"an address for a title around a nested table has no place",
     "<tr><th><a href=\"http://a/\">A</a></th></tr>"
     "<tr><td>x<table><tr><td>m</td></tr></table>y</td></tr>"
     "<tr><th><a href=\"http://c/\">C</a></th></tr>",
     2, 0, "http://x/", nullptr},
    {"a description beside a heading cell takes a cell of its own that spans nothing",
     "<tr><td COLSPAN=2 bgcolor=\"#fc0\">Head</td></tr>"
     "<tr><th><a href=\"http://a/\">A</a></th><td>x</td></tr>",
     1, 2, "qz",
     "<tr><td COLSPAN=2 bgcolor=\"#fc0\">Head</td><td bgcolor=\"#fc0\">qz</td></tr>"
     "<tr><th><a href=\"http://a/\">A</a></th><td>x</td></tr>"},
    {"a row without a link takes one around its title",
     "<tr><th><a href=\"http://a/\">A</a></th></tr><tr><td><b>Head</b> x</td></tr>"
     "<tr><th><a href=\"http://c/\">C</a></th></tr>",
     2, 0, "http://h/",
     "<tr><th><a href=\"http://a/\">A</a></th></tr><tr><td><a href=\"http://h/\"><b>Head</b> x"
     "</a></td></tr><tr><th><a href=\"http://c/\">C</a></th></tr>"},
};

// For each case the cell is set, and then one of two outcomes is checked. A refused edit leaves
// the page unchanged and unmodified, with exactly one message. An accepted edit must give the
// expected bytes, read back in memory, and read back again after the saved text is reopened.
TEST(HandRowEdit, AnEditWritesOnlyTheChangedMiddleOrIsRefused) {
    for (const CellEditCase& c : kCellEdits) {
        SCOPED_TRACE(c.what);
        const std::string page = tableOf(c.rows);
        LinkDocument doc;
        openPage(doc, page);
        // Requires the hand-row reading of the page, since the expected bytes belong to that path.
        // An assert here ends the whole loop at the first case that is read otherwise.
        ASSERT_TRUE(doc.engine().HandReading());
        std::vector<std::string> told;
        // Replaces the silent handler from openPage, so `told` holds only what setCell says.
        doc.onMessage = [&told](const std::string& m) { told.push_back(m); };
        const bool done = doc.setCell(c.col, c.row, c.text);
        if (!c.after) {
            EXPECT_FALSE(done);
            EXPECT_EQ(doc.text(), page) << "a refused edit writes nothing";
            // A refusal must be told exactly once, and the message told is the same text that
            // refusal() returns.
            EXPECT_EQ(told, std::vector<std::string>{doc.refusal()});
            EXPECT_FALSE(doc.refusal().empty());
            EXPECT_FALSE(doc.modified());
            continue;
        }
        EXPECT_TRUE(done) << doc.refusal();
        EXPECT_EQ(doc.text(), tableOf(c.after));
        // Most cases read back the typed text. For example, "  A  b " is written and read back as
        // "A b", because blanks typed around and between the words are not kept.
        const std::string shown = c.readsBack ? c.readsBack : c.text;
        EXPECT_EQ(doc.rows().cell(c.col, c.row), shown);
        // Reopening the saved text checks the markup itself, not only the state of the edited
        // document.
        LinkDocument back;
        openPage(back, doc.text());
        EXPECT_EQ(back.rows().cell(c.col, c.row), shown) << "reads back";
    }
}

// Each case deletes one row. When `named` is empty the row must go and the count drops by one.
// Otherwise the page stays byte for byte as it was, the count stays, and the refusal must name
// each thing the row holds that its cells do not show.
TEST(HandRowEdit, ARowHoldingWhatItsCellsDoNotShowIsNotDeleted) {
    const struct {
        const char* what;
        const char* rows;
        int row;
        std::vector<std::string> named; // in the message; empty: the row is deleted
    } cases[] = {
        {"other links",
         "<tr><td><a href=\"http://a/\">A</a> or <a href=\"http://b/\">B</a></td>",
         1,
         {"http://b/"}},
        {"a nested menu table in a row shown empty",
         "<tr><td><a href=\"http://a/\">A</a></td></tr>"
         "<tr><td><table><tr><td>menu</td></tr></table></td></tr>"
         "<tr><td><a href=\"http://c/\">C</a></td></tr>",
         2,
         {LinkTableEngine::kHiddenTablesLabel}},
        {"a number before the link",
         "<tr><td>17</td><td><a href=\"http://a/\">A</a></td></tr>",
         1,
         {"17"}},
        {"a banner and its name to one address",
         "<tr><td><a href=\"http://a/\"><img src=a.gif></a> <a href=\"http://a/\">A</a></td>"
         "<td>d</td></tr><tr><td><a href=\"http://b/\">B</a></td></tr>",
         1,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = tableOf(c.rows);
        LinkDocument doc;
        openPage(doc, page);
        const int rows = doc.rowCount();
        const bool done = doc.deleteRow(c.row);
        if (c.named.empty()) {
            EXPECT_TRUE(done) << doc.refusal();
            EXPECT_EQ(doc.rowCount(), rows - 1);
            continue;
        }
        EXPECT_FALSE(done);
        EXPECT_EQ(doc.text(), page);
        EXPECT_EQ(doc.rowCount(), rows);
        for (const std::string& n : c.named)
            EXPECT_NE(doc.refusal().find(n), std::string::npos) << doc.refusal();
    }
}

// A row inserted at 1 must land at index 1. It is then filled with address, title and description,
// and the text saved before the untouched model rows must be exactly the opening tag, the new row
// and a newline. In the first case, for example, the model's "1" becomes an empty cell.
TEST(HandRowEdit, ANewRowCopiesItsModelsMarkupWithoutItsOtherTexts) {
    const struct {
        const char* what;
        const char* rows;
        const char* added;
    } cases[] = {
        {"a numbered list gets no copied number",
         "<tr><td>1</td><td><a href=\"http://a/\">A</a></td><td>d</td></tr>",
         "<tr><td></td><td><a href=\"http://n/\">New</a></td><td>nd</td></tr>"},
        {"a page number after the description is the description's",
         "<tr><td class=x><a href=\"http://a/\">A</a></td><td>P65 d</td></tr>",
         "<tr><td class=x><a href=\"http://n/\">New</a></td><td>nd</td></tr>"},
        {"a writer's-layout row carries its own title in TITLE",
         "<TR>\n<TD>\n<A HREF=\"mailto:x@example.jp\" TITLE=\"\">Mail</A>\n</TD>\n<TD>\n<BR>\n"
         "</TD>\n</TR>",
         "<TR>\n<TD>\n<A HREF=\"http://n/\" TITLE=\"New\">New</A>\n</TD>\n<TD>nd\n<BR>\n</TD>\n"
         "</TR>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkDocument doc;
        openPage(doc, tableOf(c.rows));
        ASSERT_EQ(doc.insertRow(1), 1);
        ASSERT_TRUE(doc.setRow(1, "http://n/", "New", "nd")) << doc.refusal();
        const std::string saved = doc.text();
        // find locates the original rows, which must still stand unchanged after the new row. If
        // they are not found, substr takes the whole text and the comparison fails.
        EXPECT_EQ(saved.substr(0, saved.find(c.rows)), "<table>\n" + std::string(c.added) + "\n");
    }
}

// Reads the file in binary mode so the bytes match the disk, with no newline translation; the
// properties compare edits against these bytes.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every table the real pages offer, several rows of each.
TEST(HandRowEdit, RealPagesKeepWhatIsNotEdited) {
    // Without real pages the test is skipped rather than passing over nothing.
    const auto files = testing::realPageFiles();
    if (files.empty())
        GTEST_SKIP() << "no real pages beside the project";
    for (const auto& file : files) {
        const std::string bytes = readFile(file.string());
        LinkDocument tables;
        // Files that do not open as a list of tables are passed over.
        if (!tables.openTables(file.string()).ok())
            continue;
        tables.checkTables();
        // Each row of tables() stands for one table of the page. Only those whose Mark view equals
        // markLink() are edited.
        for (int t = 0; t < tables.tables().rowCount(); ++t) {
            if (tables.tables().view(LinkTableEngine::Mark, t) != tables.markLink())
                continue;
            LinkDocument::OpenOptions options;
            options.table = t;
            // The properties open the page's bytes at table `t` and report, through the calls
            // below, whatever an edit changed besides the edited part.
            const testing::EditProperties properties(bytes, options);
            const int n = properties.rowCount();
            // Samples the first, second, middle and last rows, drops those past the end, then
            // drops adjacent repeats. For n=1, {1,2,1,1} becomes {1}; for n=3, {1,2,2,3} becomes
            // {1,2,3}; for n=2 the list stays {1,2,1,2}, since unique drops only repeats that
            // stand side by side.
            std::vector<int> rows{1, 2, (n + 1) / 2, n};
            rows.erase(std::remove_if(rows.begin(), rows.end(), [n](int k) { return k > n; }),
                       rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            for (const int k : rows) {
                SCOPED_TRACE(file.filename().string() + " table " + std::to_string(t) + " row " +
                             std::to_string(k));
                // Each property returns an empty string when it holds and a description otherwise.
                // The calls append to the title (column 1) and to the description (column 2), then
                // empty the title and delete the row.
                EXPECT_EQ(properties.append(k, 1, "qz7"), "");
                EXPECT_EQ(properties.append(k, 2, "qz7"), "");
                EXPECT_EQ(properties.emptyTitle(k), "");
                EXPECT_EQ(properties.deleteRow(k), "");
            }
        }
    }
}

} // namespace
} // namespace rowquill
