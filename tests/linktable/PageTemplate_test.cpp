/*
 * Checks that NewPageLines builds a nineteen-line page, with the title and heading passed through
 * unescaped and the heading centred only on request, and that such a page opens as an empty link
 * table, takes one row, and saves as the same lines with that row's lines inside the table.
 */
#include "linktable/PageTemplate.h"

#include "EngineTesting.h"

#include <gtest/gtest.h>

namespace rowquill::testing {
namespace {

TEST(NewPageLines, NineteenLinesWithTitleHeadingAndCentring) {
    // The title keeps its "<b>" as given, and the third argument true wraps the heading in CENTER
    // tags.
    const auto lines = NewPageLines("My <b>links", "Heading", true);
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    EXPECT_EQ(lines[4], "<TITLE>My <b>links</TITLE>");
    EXPECT_EQ(lines[7], "<CENTER><H1>Heading</H1></CENTER>");
    EXPECT_EQ(lines[10], "<TABLE BORDER=\"0\" ALIGN=\"center\" WIDTH=\"80%\" CELLPADDING=\"5\">");
    // The table opens and closes on adjacent lines with no rows between them.
    EXPECT_EQ(lines[11], "</TABLE>");
    EXPECT_EQ(lines[12], "<BR>");
    EXPECT_EQ(lines[18], "</HTML>");
    // The comment lines are Shift-JIS: the first Japanese character is "こ" (0x82 0xB1).
    EXPECT_EQ(lines[8].substr(0, 7), "<!-- \x82\xb1");
    const auto plain = NewPageLines("", "", false, false);
    EXPECT_EQ(plain[4], "<TITLE></TITLE>");
    EXPECT_EQ(plain[7], "<H1></H1>");
    EXPECT_EQ(plain[8],
              "<!-- ここから下は、Rowquillの管理区域です。手作業で編集しないでください。-->");
    EXPECT_EQ(
        plain[16],
        "<!-- "
        "ここより上は、Rowquillの管理区域です。手作業で編集した場合、正常動作は保証しません。-->");
}

TEST(NewPageLines, LoadsAsAnEmptyLinkTableAndTakesARow) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page(NewPageLines("T", "H", false))));
    EXPECT_EQ(e.TableIndex, 0);
    EXPECT_EQ(e.TrGrid.cell(0, 1), "1");
    EXPECT_EQ(e.TrGrid.cell(1, 1), "0");
    EXPECT_EQ(e.LinkGrid.rowCount(), 2);
    // Add a row as a capture does: blank row at the end, then its cells, shown.
    e.onQuestion = [](const std::string&) { return true; };
    const int r = e.Insert2(1);
    e.SetLinkCell(0, r, "http://x/");
    e.SetLinkCell(1, r, "X");
    const std::string saved = save(e);
    LinkTableEngine again;
    ASSERT_TRUE(open(again, saved));
    EXPECT_EQ(shownRows(again), (std::vector<Row>{{"http://x/", "X", ""}}));
    auto lines = NewPageLines("T", "H", false);
    auto row = writerRow("http://x/", "X", "");
    // The row's lines go at index 11, just before "</TABLE>", which is what the saved page must
    // then equal.
    lines.insert(lines.begin() + 11, row.begin(), row.end());
    EXPECT_EQ(saved, page(lines));
}

} // namespace
} // namespace rowquill::testing
