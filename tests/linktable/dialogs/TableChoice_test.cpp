/*
 * Tests the dialog that picks one link table from the candidates a scan found. The dialog is given
 * the table of tables (a mark in column 0 and two texts in columns 5 and 6) and the indices of the
 * candidate rows, and shows one grid row per candidate with a Yes/No mark in column 0. OK stores a
 * choice in the static ChosenTable and Cancel leaves it as it was. The last test runs the dialog
 * through LinkDocument's onChooseTable callback and checks that the row picked opens the same
 * table as naming it in the open options.
 */
#include "linktable/LinkDocument.h"
#include "linktable/dialogs/TableChoice.h"
#include "tests/QtTestApplication.h"

#include "platform/text/CodePage.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace rowquill {
namespace {

// The dialog is given Encoding::ShiftJis, so the table's cells must hold Shift JIS bytes and not
// UTF-8.
std::string sjis(const char* utf8) {
    std::string out;
    fromUtf8(utf8, Encoding::ShiftJis, out);
    return out;
}

// The table of tables after a scan: the marked rows are the candidates.
StringTable tables(const std::vector<bool>& candidate) {
    // Seven columns, one row per table. The row number is appended to both texts so a test can
    // tell which table a grid row shows; for row 2 the texts are "first 2" and "二番目 2".
    StringTable t(7, static_cast<int>(candidate.size()));
    for (int r = 0; r < t.rowCount(); ++r) {
        t.setCell(0, r, sjis(candidate[r] ? "○" : "×"));
        t.setCell(5, r, "first " + std::to_string(r));
        t.setCell(6, r, sjis("二番目 ") + std::to_string(r));
    }
    return t;
}

class TableChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        rowquill::testing::ensureApplication();
        // The static keeps its value across tests, so it is reset to a value no choice gives; the
        // Cancel test relies on still seeing it afterwards.
        TfTableChoice::ChosenTable = -7;
    }
    // Shows the dialog as LoadDocument does, with one row per candidate.
    void make(const std::vector<bool>& candidate, int candidates) {
        grid = tables(candidate);
        // Holds the indices of the candidate rows; {true, false, true} gives {0, 2}.
        std::vector<int> listed;
        for (std::size_t t = 0; t < candidate.size(); ++t)
            if (candidate[t])
                listed.push_back(static_cast<int>(t));
        dialog = std::make_unique<TfTableChoice>(grid, listed, Encoding::ShiftJis);
        dialog->ComboGrid1->SetRowCount(candidates);
        dialog->show();
        // Lets the shown dialog lay itself out before tests read cell rectangles or click.
        QCoreApplication::processEvents();
    }
    // Clicks the centre of the cell's rectangle, given in viewport coordinates.
    void press(int col, int row) {
        QTest::mouseClick(dialog->ComboGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          dialog->ComboGrid1->CellRect(col, row).center());
    }
    // Reads the stored mark value ("Yes", "No" or empty) from column 0, not the drawn text.
    std::string mark(int row) const { return dialog->ComboGrid1->Cells(0, row); }

    StringTable grid;
    std::unique_ptr<TfTableChoice> dialog;
};

TEST_F(TableChoiceTest, ListsTheCandidatesWithTheFirstChosen) {
    // Table 1 is not a candidate, so grid row 1 shows table 2, hence "二番目 2" at column 2.
    make({true, false, true}, 2);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("リンクテーブル選択"));
    EXPECT_TRUE(dialog->Prompt->text().contains(QString::fromUtf8("選び")));
    EXPECT_EQ(dialog->ComboGrid1->RowCount(), 2);
    EXPECT_EQ(dialog->ComboGrid1->CellText(1, 0), QStringLiteral("first 0"));
    EXPECT_EQ(dialog->ComboGrid1->CellText(2, 1), QString::fromUtf8("二番目 2"));
    EXPECT_EQ(mark(0), "Yes");
    EXPECT_EQ(mark(1), "No");
    dialog->BitBtn1->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(TfTableChoice::ChosenTable, 0);
}

TEST_F(TableChoiceTest, OnlyAPressInTheMarkColumnMovesTheMark) {
    make({true, true, true}, 3);
    // Clicks in the text columns leave the mark on row 0; only the click in column 0 moves it, to
    // row 2.
    press(1, 2);
    press(2, 1);
    EXPECT_EQ(mark(0), "Yes");
    press(0, 2);
    EXPECT_EQ(mark(0), "No");
    EXPECT_EQ(mark(1), "No");
    EXPECT_EQ(mark(2), "Yes");
    dialog->BitBtn1->click();
    EXPECT_EQ(TfTableChoice::ChosenTable, 2);
}

TEST_F(TableChoiceTest, OnlyMarkCellsCanBeSelected) {
    make({true, true}, 2);
    // Focus is refused in a text column and accepted in the mark column, which then becomes the
    // current column.
    EXPECT_FALSE(dialog->ComboGrid1->FocusCell(1, 1));
    EXPECT_TRUE(dialog->ComboGrid1->FocusCell(0, 1));
    EXPECT_EQ(dialog->ComboGrid1->Col(), 0);
}

TEST_F(TableChoiceTest, AFourthCandidateStartsUnmarkedAndOkStillTakesTheFirst) {
    make({true, true, true, true}, 4);
    // Only the first three rows get a mark; the fourth is blank, but its texts are still filled
    // in.
    EXPECT_EQ(mark(3), "");
    EXPECT_EQ(dialog->ComboGrid1->CellText(1, 3), QStringLiteral("first 3"));
    dialog->BitBtn1->click();
    EXPECT_EQ(TfTableChoice::ChosenTable, 0);
}

// Four candidates fit without scrolling, each with its row count and reading beside its texts.
TEST_F(TableChoiceTest, FourCandidatesFitWithTheirRowCountsAndReadings) {
    make({true, true, true, true}, 4);
    // A count of -1 leaves the cell empty. Otherwise the count is shown with one of two reading
    // words picked by the flag: 12 with true gives "12 行・手書き" and 40 with false gives "40 行・標準".
    dialog->ShowCandidateFacts({12, 3, -1, 40}, {true, true, false, false});
    EXPECT_EQ(dialog->ComboGrid1->CellText(3, 0), QString::fromUtf8("12 行・手書き"));
    EXPECT_EQ(dialog->ComboGrid1->CellText(3, 3), QString::fromUtf8("40 行・標準"));
    EXPECT_TRUE(dialog->ComboGrid1->CellText(3, 2).isEmpty()) << "unknown: nothing said";
    // The last cell must lie inside the viewport, and the buttons must sit below the grid and
    // inside the dialog, so nothing needs scrolling.
    const QRect last = dialog->ComboGrid1->CellRect(3, 3);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_LE(last.bottom(), dialog->ComboGrid1->viewport()->height());
    EXPECT_LE(last.right(), dialog->ComboGrid1->viewport()->width());
    EXPECT_GE(dialog->BitBtn1->y(), dialog->ComboGrid1->geometry().bottom());
    EXPECT_LE(dialog->BitBtn2->geometry().bottom(), dialog->height());
}

TEST_F(TableChoiceTest, CancelLeavesTheLastChoice) {
    make({true, true}, 2);
    press(0, 1);
    dialog->BitBtn2->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(TfTableChoice::ChosenTable, -7);
}

// A candidate nested in a layout table is numbered after the tables the scan of lines lists, and
// stands before them in the page: the dialog lists the candidates in the order the choice takes
// them, so that the row chosen is the table opened, as `--table N` opens table N.
TEST_F(TableChoiceTest, TheTableChosenIsTheTableOpened) {
    // The first table is only a layout table whose cell holds a nested link table; a second link
    // table follows it.
    const std::string page = "<table><tr><td>menu</td><td>\n"
                             "<table>\n"
                             "<tr><td><a href=\"http://n1/\">Nested</a></td></tr>"
                             "<tr><td><a href=\"http://n2/\">N2</a></td></tr>\n"
                             "</table>\n"
                             "</td></tr></table>\n"
                             "<table>\n"
                             "<tr><td><a href=\"http://o1/\">Outer</a></td></tr>"
                             "<tr><td><a href=\"http://o2/\">O2</a></td></tr>\n"
                             "</table>\n";
    for (int row = 0; row < 2; ++row) {
        LinkDocument doc;
        std::vector<int> offered;
        std::string listed;
        // Stands in for the application's handler: it shows the dialog for the offered candidates,
        // marks grid row `row`, records that row's column-1 text, and returns the choice that OK
        // stores.
        doc.onChooseTable = [&](const std::vector<int>& candidates) {
            offered = candidates;
            TfTableChoice choice(doc.tables(), candidates, doc.encoding());
            choice.ComboGrid1->SetRowCount(static_cast<int>(candidates.size()));
            choice.show();
            QCoreApplication::processEvents();
            QTest::mouseClick(choice.ComboGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                              choice.ComboGrid1->CellRect(0, row).center());
            listed = choice.ComboGrid1->Cells(1, row);
            choice.BitBtn1->click();
            return TfTableChoice::ChosenTable;
        };
        ASSERT_TRUE(doc.openText(page, "page.html", {}).ok());
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
        // The table the document opened is the candidate at the grid row that was marked.
        EXPECT_EQ(doc.tableIndex(), offered[static_cast<std::size_t>(row)]);
        EXPECT_EQ(doc.rows().cell(1, 1), listed) << "row " << row;

        LinkDocument named;
        LinkDocument::OpenOptions options;
        // Opening by number, as `--table N` does, must give the same first cell as the choice made
        // in the dialog.
        options.table = doc.tableIndex();
        ASSERT_TRUE(named.openText(page, "page.html", options).ok());
        EXPECT_EQ(named.rows().cell(1, 1), listed) << "--table " << doc.tableIndex();
    }
}

} // namespace
} // namespace rowquill
