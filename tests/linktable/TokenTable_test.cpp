// The token table: string-table cell semantics over numeric lines and positions, texts viewed in
// borrowed bytes, and the engine's saves on tables large enough to be checked on two processors.
#include "linktable/TokenTable.h"

#include "EngineTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace rowquill::testing {
namespace {

struct CellCase {
    int col;
    std::string text;
    long long number; // as read with default -7
};

// Every text written to a line or position cell reads back as written; numbers are read from it
// as a string table reads them.
TEST(TokenTable, LineAndPositionCellsReadBackAsWritten) {
    const CellCase cases[] = {
        {TokenTable::Line, "0", 0},
        {TokenTable::Line, "12", 12},
        {TokenTable::Col, "-3", -3},
        {TokenTable::Col, "2147483647", 2147483647},
        {TokenTable::Line, "-2147483647", -2147483647},
        {TokenTable::Line, "-2147483648", -2147483648LL},
        {TokenTable::Line, "2147483648", 2147483648LL},
        {TokenTable::Col, "007", 7},
        {TokenTable::Col, "+1", 1},
        {TokenTable::Line, "-0", 0},
        {TokenTable::Line, "12x", -7},
        {TokenTable::Col, "", -7},
    };
    TokenTable t;
    t.setRowCount(1);
    for (const CellCase& c : cases) {
        t.setCell(c.col, 0, c.text);
        EXPECT_EQ(t.cell(c.col, 0), c.text) << c.text;
        EXPECT_EQ(t.number(c.col, 0, -7), c.number) << c.text;
        EXPECT_EQ(t.isEmpty(c.col, 0), c.text.empty()) << c.text;
    }
    for (long long v : {0LL, -1LL, 2147483647LL, -2147483647LL, -2147483648LL, 5000000000LL}) {
        t.setNumber(TokenTable::Col, 0, v);
        EXPECT_EQ(t.cell(TokenTable::Col, 0), std::to_string(v));
        EXPECT_EQ(t.number(TokenTable::Col, 0), v);
    }
}

TEST(TokenTable, NeverSetAndOutsideCellsReadEmpty) {
    TokenTable t;
    t.setRowCount(2);
    for (int col : {0, 1, 2}) {
        EXPECT_EQ(t.cell(col, 1), "");
        EXPECT_EQ(t.number(col, 1, 9), 9);
        EXPECT_EQ(t.cell(col, -1), "");
        EXPECT_EQ(t.cell(col, 50), "");
    }
    EXPECT_EQ(t.cell(3, 0), "");
    t.setCell(3, 0, "ignored");
    t.setCell(0, -1, "ignored");
    EXPECT_EQ(t.rowCount(), 2);
}

// Rows inserted and deleted move every column alike, texts kept apart from numbers included.
TEST(TokenTable, InsertAndDeleteMoveEveryColumn) {
    TokenTable t;
    for (int i = 0; i < 4; ++i)
        t.appendToken("token " + std::to_string(i), i, i + 1);
    t.setCell(TokenTable::Line, 2, "two");
    t.insertRows(1, 2);
    ASSERT_EQ(t.rowCount(), 6);
    EXPECT_EQ(t.cell(0, 1), "");
    EXPECT_EQ(t.cell(1, 2), "");
    EXPECT_EQ(t.cell(0, 3), "token 1");
    EXPECT_EQ(t.cell(1, 4), "two");
    EXPECT_EQ(t.cell(2, 5), "4");
    t.deleteRows(0, 4);
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.cell(0, 0), "token 2");
    EXPECT_EQ(t.cell(1, 0), "two");
    EXPECT_EQ(t.cell(2, 1), "4");
    t.setRowCount(1);
    t.setRowCount(2);
    EXPECT_EQ(t.cell(0, 1), "");
    EXPECT_EQ(t.cell(2, 1), "");
}

TEST(TokenTable, AppendedRowsCopyTextsAndEmptyCells) {
    TokenTable from;
    from.appendToken("<TR>", 3, 1);
    from.appendToken("a text longer than seven bytes", TokenTable::kUnset, 5);
    from.setCell(TokenTable::Col, 1, "x1");
    TokenTable to;
    to.appendRowFrom(from, 0);
    to.appendRowFrom(from, 1);
    EXPECT_EQ(to.cell(0, 0) + "@" + to.cell(1, 0) + ":" + to.cell(2, 0), "<TR>@3:1");
    EXPECT_EQ(to.cell(0, 1) + "@" + to.cell(1, 1) + ":" + to.cell(2, 1),
              "a text longer than seven bytes@:x1");
}

// A table that took over the rows of a second one (as the halves of a split do) reads and changes
// as the same table filled by copying them: random overwrites, appends, inserts, deletes, cuts,
// copies and a new source of borrowed bytes, compared cell by cell after every step.
TEST(TokenTable, RowsTakenOverBehaveAsRowsCopied) {
    const auto page = std::make_shared<const std::string>(
        "<TR><TD>a text longer than seven bytes</TD><TD>another long text of the page</TD></TR>");
    const std::string_view bytes(*page);
    std::mt19937 rng(20261217);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto token = [&] {
        const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(bytes.size()) - 1));
        return bytes.substr(at, 1 + static_cast<std::size_t>(pick(30)));
    };
    const auto fill = [&](TokenTable& t, int rows) {
        t.borrowFrom(page);
        for (int i = 0; i < rows; ++i)
            t.appendToken(token(), pick(50), 1 + pick(40));
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::mt19937 seeds(static_cast<unsigned>(round));
        TokenTable first, second;
        rng.seed(seeds());
        fill(first, pick(40));
        fill(second, 1 + pick(40));
        if (round % 5 == 0)
            second.setCell(TokenTable::Text, 0, "copied into the arena, longer than seven");
        TokenTable copied = first;
        copied.appendTable(second);
        TokenTable taken = first;
        taken.appendTable(std::move(second));
        EXPECT_EQ(second.rowCount(), 0);
        for (int step = 0; step < 12; ++step) {
            const int n = taken.rowCount();
            const int row = pick(n + 3);
            const std::string text(token());
            const int kind = pick(9);
            for (TokenTable* t : {&copied, &taken}) {
                switch (kind) {
                case 0: t->setCell(TokenTable::Text, row, text); break;
                case 1: t->setNumber(TokenTable::Line, row, row * 7); break;
                case 2: t->setCell(TokenTable::Col, row, "x" + text); break;
                case 3: t->appendToken(text, row, 1); break;
                case 4: t->insertRows(row, 1 + row % 3); break;
                case 5: t->deleteRows(row, 1 + row % 4); break;
                case 6: t->setRowCount(row); break;
                case 7: *t = TokenTable(*t); break;
                case 8: t->borrowFrom(std::make_shared<const std::string>("other bytes")); break;
                }
            }
            ASSERT_EQ(taken.rowCount(), copied.rowCount()) << "step " << step << " kind " << kind;
            for (int r = 0; r < copied.rowCount() + 2; ++r)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(taken.cell(c, r), copied.cell(c, r))
                        << "step " << step << " kind " << kind << " row " << r << " col " << c;
        }
    }
}

// Texts appended from borrowed bytes stay readable after their owner lets them go, and taking
// other bytes turns the old views into copies.
TEST(TokenTable, BorrowedTextsOutliveTheirOwnerAndSurviveANewSource) {
    auto first = std::make_shared<const std::string>("<TD>a long text in the page</TD>");
    TokenTable t;
    t.borrowFrom(first);
    const std::string_view whole(*first);
    t.appendToken(whole.substr(0, 4), 0, 1);
    t.appendToken(whole.substr(4, 23), 0, 5);
    std::weak_ptr<const std::string> watch = first;
    first.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(t.cell(0, 1), "a long text in the page");
    t.borrowFrom(std::make_shared<const std::string>("other bytes altogether"));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(t.cell(0, 0), "<TD>");
    EXPECT_EQ(t.cell(0, 1), "a long text in the page");
    t.clear();
    EXPECT_EQ(t.rowCount(), 0);
    EXPECT_EQ(t.borrowed(), nullptr);
}

// After a save rebuilds the table's lines, the document's old bytes are gone from it; the tokens
// and the link grid still read their texts, and the next save uses them.
TEST(TokenTable, TokensAndCellsStayReadableWhenTheDocumentIsRebuilt) {
    LinkTableEngine e;
    ASSERT_TRUE(open(e, page(concat({{"<TABLE>"},
                                     {"<TR><TD><A HREF=\"http://a/\">old title</A>"},
                                     {"<TD>a description</TD></TR>"},
                                     writerRow("http://b/", "second", "two"),
                                     {"</TABLE>"}}))));
    ASSERT_EQ(e.shownRowCount(), 2);
    const std::string first = save(e);
    EXPECT_EQ(e.LinkGrid.cell(1, 1), "old title");
    EXPECT_EQ(e.LinkGrid.cell(2, 2), "two");
    e.SetLinkCell(1, 2, "changed");
    const std::string second = save(e);
    EXPECT_NE(first, second);
    LinkTableEngine reread;
    ASSERT_TRUE(open(reread, second));
    EXPECT_EQ(shownRows(reread), (std::vector<Row>{{"http://a/", "old title", "a description"},
                                                   {"http://b/", "changed", "two"}}));
}

// A page in the writer's layout with thousands of rows: its rows are checked for saving in two
// halves at once. Unchanged it comes back byte for byte; with rows changed in either half,
// exactly those rows are rewritten.
TEST(TokenTable, LargeTablesSaveAsSmallOnesDo) {
    const int rows = 9000;
    auto build = [&](int changedA, int changedB) {
        std::vector<std::string> lines{"<HTML><BODY>", "<TABLE>"};
        for (int i = 0; i < rows; ++i) {
            const std::string title = i == changedA || i == changedB ? "new " + std::to_string(i)
                                                                     : "title " + std::to_string(i);
            for (auto& l : writerRow("http://example.jp/" + std::to_string(i) + "/", title,
                                     "description " + std::to_string(i)))
                lines.push_back(l);
        }
        lines.push_back("</TABLE>");
        lines.push_back("</BODY></HTML>");
        return page(lines);
    };
    const std::string original = build(-1, -1);
    LinkTableEngine e;
    ASSERT_TRUE(open(e, original));
    ASSERT_EQ(e.shownRowCount(), rows);
    EXPECT_TRUE(e.IsLinkTable());
    EXPECT_EQ(save(e), original);
    e.SetLinkCell(1, 11, "new 10");
    e.SetLinkCell(1, rows - 4, "new " + std::to_string(rows - 5));
    EXPECT_EQ(save(e), build(10, rows - 5));
    EXPECT_EQ(save(e), build(10, rows - 5));
}

} // namespace
} // namespace rowquill::testing
