// The engine's row insertion and deletion: Insert2 and Delete2 on the grid and the tokens together.
#include "linktable/LinkTableEngine.h"

#include "EngineTesting.h"

#include <gtest/gtest.h>

namespace rowquill::testing {
namespace {

std::string fiveRowPage() {
    std::vector<std::vector<std::string>> parts{{"<TABLE>"}};
    for (int i = 1; i <= 5; ++i)
        parts.push_back(writerRow("http://h/" + std::to_string(i), "t" + std::to_string(i), "d"));
    parts.push_back({"</TABLE>"});
    return page(concat(parts));
}

TEST(Insert2, BlankRowBeforeARowIsSavedWithEmptyCells) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, fiveRowPage()));
    EXPECT_EQ(e.Insert2(0), -1);
    EXPECT_EQ(e.Insert2(9), -1);
    EXPECT_EQ(e.shownRowCount(), 5);
    EXPECT_EQ(e.Insert2(2), 2);
    ASSERT_EQ(e.shownRowCount(), 6);
    EXPECT_EQ(shownRows(e)[1], (Row{"", "", ""}));
    EXPECT_EQ(shownRows(e)[2].title, "t2");
    const std::string saved = save(e);
    EXPECT_NE(saved.find(page(concat({writerRow("http://h/1", "t1", "d"), writerRow("", "", ""),
                                      writerRow("http://h/2", "t2", "d")}))),
              std::string::npos);
}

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

TEST(Insert2, IntoATableWithoutRowsGoesAfterTheOpeningTag) {
    LinkTableEngine e;
    e.onQuestion = [](const std::string&) { return true; };
    ASSERT_TRUE(open(e, page({"<P>", "  <TABLE>", "</TABLE>"})));
    e.Insert2(1);
    EXPECT_EQ(e.LinkGrid.cell(0, 0), "");
    EXPECT_EQ(e.TagGrid.cell(0, 2), "<TR>");
    // The grid grew by the answered row, so the blank row shows and is stored from the grid.
    EXPECT_EQ(e.shownRowCount(), 1);
    EXPECT_EQ(save(e), page({"<P>", "  <TABLE>", "<TR>", "<TD>", "<A HREF=\"\" TITLE=\"\">", "</A>",
                             "</TD>", "<TD>", "", "</TD>", "</TR>", "</TABLE>"}));
}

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
    EXPECT_EQ(e.LinkGrid.rowCount(), 2);
    EXPECT_EQ(save(e), page({"<TABLE>", "</TABLE>"}));
}

TEST(Insert2, RereadPutsBackTheStoredValuesUnlessRowsAreStoredFirst) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, fiveRowPage()));
    e.SetLinkCell(1, 3, "typed");
    e.Insert2(1);
    EXPECT_EQ(e.LinkGrid.cell(1, 4), "t3");

    ASSERT_TRUE(open(e, fiveRowPage()));
    e.SetLinkCell(1, 3, "typed");
    e.StoreShownRows();
    e.Insert2(1);
    EXPECT_EQ(e.LinkGrid.cell(1, 4), "typed");
    e.Delete2(1);
    EXPECT_EQ(e.LinkGrid.cell(1, 3), "typed");
}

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
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(e.TagGrid.cell(0, static_cast<int>(e.TrGrid.number(0, k))), "<TR>") << k;
        EXPECT_EQ(e.TagGrid.cell(0, static_cast<int>(e.TrGrid.number(1, k))), "</TR>") << k;
    }
    e.Delete2(2);
    EXPECT_EQ(shownRows(e), (std::vector<Row>{{"http://a/", "A", "x"}, {"http://c/", "C", "z"}}));
}

} // namespace
} // namespace rowquill::testing
