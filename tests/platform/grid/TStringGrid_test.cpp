/*
 * Tests the grid's navigation, selection, scrolling, mouse handling, column sizing, table sharing,
 * row insertion and deletion, and drawing. It works on the shown 5-column by 50-row window from
 * GridFixture, whose cells hold "c,r" text. NavigationTable checks each key through
 * NavigationTarget and then through a real key click, so both paths must agree. The table tests
 * attach a StringTable as either shared (written through) or viewed (read only, edits handed to
 * StoreCell). The paint tests render the viewport to an image and compare pixels with palette
 * colours.
 */
#include "platform/grid/TStringGrid.h"

#include "GridTestSupport.h"

#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rowquill {
namespace {

using testing::GridFixture;
using testing::TestGrid;

class StringGridTest : public GridFixture {};

struct NavCase {
    const char* name;
    TGridOptions extraOptions;
    TGridCoord from;
    int key;
    Qt::KeyboardModifiers mods;
    TGridCoord expected; // Y of -1: the page size below the start row
};

TEST_F(StringGridTest, NavigationTable) {
    // The page size depends on the window height, so it is read at run time and the page-down row
    // is worked out from it. ASSERT_GT keeps the clamping cases meaningful.
    const int page = grid->VisibleRowCount();
    ASSERT_GT(page, 2);
    const NavCase cases[] = {
        {"down", 0, {2, 5}, Qt::Key_Down, Qt::NoModifier, {2, 6}},
        {"up", 0, {2, 5}, Qt::Key_Up, Qt::NoModifier, {2, 4}},
        {"up stops below the fixed row", 0, {2, 1}, Qt::Key_Up, Qt::NoModifier, {2, 1}},
        {"left stops at the fixed column", 0, {1, 5}, Qt::Key_Left, Qt::NoModifier, {1, 5}},
        {"right stops at the last column", 0, {4, 5}, Qt::Key_Right, Qt::NoModifier, {4, 5}},
        {"down stops at the last row", 0, {2, 49}, Qt::Key_Down, Qt::NoModifier, {2, 49}},
        {"home", 0, {3, 7}, Qt::Key_Home, Qt::NoModifier, {1, 7}},
        {"end", 0, {2, 7}, Qt::Key_End, Qt::NoModifier, {4, 7}},
        {"ctrl home", 0, {3, 7}, Qt::Key_Home, Qt::ControlModifier, {1, 1}},
        {"ctrl end", 0, {2, 7}, Qt::Key_End, Qt::ControlModifier, {4, 49}},
        {"row select home", goRowSelect, {1, 7}, Qt::Key_Home, Qt::NoModifier, {1, 1}},
        {"row select end", goRowSelect, {1, 7}, Qt::Key_End, Qt::NoModifier, {1, 49}},
        {"page down", 0, {2, 3}, Qt::Key_PageDown, Qt::NoModifier, {2, 3 + page}},
        {"page up clamps", 0, {2, 3}, Qt::Key_PageUp, Qt::NoModifier, {2, 1}},
        {"page down clamps", 0, {2, 48}, Qt::Key_PageDown, Qt::NoModifier, {2, 49}},
        {"tab", goTabs, {2, 3}, Qt::Key_Tab, Qt::NoModifier, {3, 3}},
        {"tab wraps", goTabs, {4, 3}, Qt::Key_Tab, Qt::NoModifier, {1, 4}},
        {"tab at the last cell", goTabs, {4, 49}, Qt::Key_Tab, Qt::NoModifier, {4, 49}},
        {"backtab wraps", goTabs, {1, 4}, Qt::Key_Backtab, Qt::ShiftModifier, {4, 3}},
        {"backtab at the first cell", goTabs, {1, 1}, Qt::Key_Backtab, Qt::ShiftModifier, {1, 1}},
    };
    for (const NavCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Options and scroll position are reset for every row, so page down from row 3 always
        // lands on 3 + page, whatever the previous row scrolled to.
        grid->SetOptions(kDefaultGridOptions | c.extraOptions);
        grid->SetTopRow(1);
        ASSERT_TRUE(grid->FocusCell(c.from.X, c.from.Y));
        // The target is first computed without moving, then the same key is pressed and must reach
        // the same cell.
        EXPECT_EQ(grid->NavigationTarget(c.key, c.mods), c.expected);
        // The keyboard takes the same path.
        key(c.key, c.mods);
        EXPECT_EQ(grid->Col(), c.expected.X);
        EXPECT_EQ(grid->Row(), c.expected.Y);
    }
}

TEST_F(StringGridTest, TabLeavesTheGridWithoutTheTabsOption) {
    grid->FocusCell(2, 2);
    key(Qt::Key_Tab);
    // Without goTabs, Tab moves focus on to the next widget and the current cell stays (2,2).
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(StringGridTest, ShiftArrowsExtendTheSelectionOnlyWithRangeSelect) {
    grid->FocusCell(2, 2);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    // TGridRect is Left, Top, Right, Bottom: two shift-arrows from (2,2) span columns 2–3 and rows
    // 2–3.
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 3, 3}));

    grid->SetOptions(kDefaultGridOptions & ~goRangeSelect);
    grid->FocusCell(2, 2);
    key(Qt::Key_Down, Qt::ShiftModifier);
    // Without goRangeSelect, Shift only moves, and the selection is the single new cell.
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 2, 3}));
}

TEST_F(StringGridTest, RowSelectCoversTheDataColumns) {
    grid->SetOptions(kDefaultGridOptions | goRowSelect);
    grid->FocusCell(3, 6);
    // Row select spans the data columns 1 to 4, but not the fixed column 0.
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 6, 4, 6}));
}

TEST_F(StringGridTest, FixedRowsAndColumnsStayWhileTheRestScrolls) {
    const QRect title = grid->CellRect(2, 0);
    const QRect rowHead = grid->CellRect(0, 10);
    grid->SetTopRow(10);
    EXPECT_EQ(grid->TopRow(), 10);
    EXPECT_EQ(grid->CellRect(2, 0), title);
    // Once scrolled, row 10 is drawn right under the fixed title row, one grid line below it.
    EXPECT_EQ(grid->CellRect(0, 10).top(), title.bottom() + 1 + grid->GridLineWidth());
    // Rows above TopRow have an empty rectangle.
    EXPECT_TRUE(grid->CellRect(2, 5).isEmpty()); // scrolled out above
    EXPECT_NE(grid->CellRect(0, 10), rowHead);
    // The -2 start values prove that MouseToCell really wrote both outputs.
    int c = -2, r = -2;
    grid->MouseToCell(title.center().x(), title.center().y(), c, r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(2, 0));
    const QPoint first = grid->CellRect(2, 10).center();
    grid->MouseToCell(first.x(), first.y(), c, r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(2, 10));
    // A point below the last row is no cell.
    grid->SetRowCount(3);
    grid->MouseToCell(10, vp()->height() - 2, c, r);
    // With only 3 rows, a point near the bottom of the viewport lies below the last row, so the
    // row comes back as -1.
    EXPECT_EQ(r, -1);
}

TEST_F(StringGridTest, MovingOutOfViewScrollsAndTopRowIsClamped) {
    grid->FocusCell(1, 1);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 49);
    EXPECT_FALSE(grid->CellRect(4, 49).isEmpty());
    // Ctrl+End scrolls just far enough for row 49 to sit at the bottom: with 12 visible rows
    // TopRow would be 38.
    EXPECT_EQ(grid->TopRow(), 49 - grid->VisibleRowCount() + 1);
    grid->SetTopRow(1000); // no empty space after the last row
    // An overlarge TopRow clamps to the same value, so no blank space shows after the last row.
    EXPECT_EQ(grid->TopRow(), 49 - grid->VisibleRowCount() + 1);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(StringGridTest, TopLeftChangedIsRaisedOncePerScroll) {
    int raised = 0;
    grid->OnTopLeftChanged = [&](QObject* sender) {
        EXPECT_EQ(sender, grid);
        ++raised;
    };
    grid->SetTopRow(5);
    grid->SetTopRow(5);
    // Setting the same TopRow a second time changes nothing and must not raise the hook again.
    EXPECT_EQ(raised, 1);
}

TEST_F(StringGridTest, ClickSelectsAndShiftClickExtends) {
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, centre(2, 3));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::ShiftModifier, centre(3, 5));
    // Shift-click extends from the anchor (2,3) to (3,5) without moving the anchor.
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 3, 5}));
    // A click on a fixed cell leaves the current cell alone.
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, centre(0, 4));
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, centre(4, 0));
    // Clicks on the fixed column and fixed row leave the current cell at (3,5).
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 5);
}

TEST_F(StringGridTest, DraggingSelectsARange) {
    const QPoint from = centre(1, 2);
    const QPoint to = centre(3, 4);
    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, from);
    // The move event is built by hand so that its buttons carry the held left button, as a real
    // drag's would.
    QMouseEvent move(QEvent::MouseMove, to, vp()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp(), &move);
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 3, 4}));
    // The release ends the drag, so the left-button state is cleared.
    EXPECT_FALSE(grid->LeftButtonDown());
}

TEST_F(StringGridTest, OnSelectCellCanRefuseACell) {
    // The hook refuses only (3,3), and clicks, arrow keys and FocusCell must all respect it.
    grid->OnSelectCell = [](QObject*, int c, int r, bool& can) { can = !(c == 3 && r == 3); };
    grid->FocusCell(2, 3);
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, centre(3, 3));
    EXPECT_EQ(grid->Col(), 2);
    key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_FALSE(grid->FocusCell(3, 3));
    EXPECT_TRUE(grid->FocusCell(3, 4));
}

TEST_F(StringGridTest, MouseHooksReportViewportCoordinates) {
    std::vector<std::pair<Qt::MouseButton, QPoint>> downs;
    grid->OnMouseDown = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        downs.emplace_back(b, QPoint(x, y));
        // Button state is set before the hook runs, so inside the hook LeftButtonDown is true only
        // for a left press.
        EXPECT_TRUE(grid->LeftButtonDown() == (b == Qt::LeftButton));
    };
    QTest::mouseClick(vp(), Qt::RightButton, Qt::NoModifier, QPoint(70, 30));
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(71, 31));
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0], std::make_pair(Qt::RightButton, QPoint(70, 30)));
    EXPECT_EQ(downs[1], std::make_pair(Qt::LeftButton, QPoint(71, 31)));
}

TEST_F(StringGridTest, ColumnSizingByDraggingABorderInTheFixedRow) {
    grid->SetOptions(kDefaultGridOptions | goColSizing);
    const QRect title = grid->CellRect(1, 0);
    // Pixel title.right()+1 is the grid line between columns 1 and 2 of the fixed row, and that
    // line is where a sizing drag starts.
    const QPoint border(title.right() + 1, title.center().y());
    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, border);
    const QPoint to = border + QPoint(30, 0);
    QMouseEvent move(QEvent::MouseMove, to, vp()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp(), &move);
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, to);
    // The default column width is 64, and the 30-pixel drag makes it 94.
    EXPECT_EQ(grid->ColWidths(1), 64 + 30);
    // Columns to the right move by the same 30 pixels.
    EXPECT_EQ(grid->CellRect(2, 0).left(), title.left() + 94 + grid->GridLineWidth());
    // A sizing drag does not change the current cell.
    EXPECT_EQ(grid->Col(), 1); // sizing selects nothing

    // The same drag on a data row selects instead of sizing; without the option nothing sizes.
    const QPoint dataBorder(grid->CellRect(2, 3).right() + 1, centre(2, 3).y());
    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, dataBorder);
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, dataBorder + QPoint(20, 0));
    // The same drag on the line in a data row selects instead, so the width stays 64.
    EXPECT_EQ(grid->ColWidths(2), 64);
    grid->SetOptions(kDefaultGridOptions);
    const QPoint border2(grid->CellRect(2, 0).right() + 1, title.center().y());
    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, border2);
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, border2 + QPoint(20, 0));
    // Without goColSizing a drag on the fixed row's line does not size either.
    EXPECT_EQ(grid->ColWidths(2), 64);
}

TEST_F(StringGridTest, SharedTableIsViewedAndEditedInPlace) {
    StringTable table(3, 10);
    table.setCell(1, 2, "shared");
    // With a shared table the grid takes its counts and contents from the table, and SetCells
    // writes straight into it.
    grid->setSharedTable(&table);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_EQ(grid->Cells(1, 2), "shared");
    grid->SetCells(2, 3, "from grid");
    EXPECT_EQ(table.cell(2, 3), "from grid");

    // The owner shrinks the table behind the grid's back: the current cell follows.
    grid->FocusCell(2, 9);
    table.setRowCount(4);
    // The grid only sees the owner's resize after refresh, which also clamps the current row from
    // 9 to the new last row, 3.
    grid->refresh();
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Row(), 3);

    // Detaching brings back the grid's own 5-by-50 contents, untouched by the shared table.
    grid->setSharedTable(nullptr);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->Cells(1, 2), "1,2");
}

TEST_F(StringGridTest, AViewedTableIsNeverWrittenAndCommittedEditsGoToStoreCell) {
    StringTable table(3, 10);
    table.setCell(1, 2, "viewed");
    std::vector<std::string> stored;
    grid->onStore = [&stored](int c, int r, std::string_view bytes) {
        stored.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + std::string(bytes));
    };
    // A viewed table is read-only for the grid: cell writes and row or column count changes all
    // leave it as it was, and none of them call StoreCell.
    grid->setViewedTable(&table);
    EXPECT_FALSE(grid->TableWritable());
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_EQ(grid->Cells(1, 2), "viewed");
    grid->SetCells(1, 2, "written");
    grid->SetRowCount(3);
    grid->InsertRows(1, 2);
    grid->DeleteRows(1, 2);
    grid->SetColCount(7);
    EXPECT_EQ(table.cell(1, 2), "viewed");
    EXPECT_EQ(table.rowCount(), 10);
    EXPECT_EQ(table.colCount(), 3);
    EXPECT_TRUE(stored.empty());

    // A typed edit is handed over, not written; the owner's write is then shown.
    grid->SetOptions(grid->Options() | goEditing);
    ASSERT_TRUE(grid->FocusCell(1, 2));
    grid->ShowEditor();
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    grid->InplaceEditor()->setText(QStringLiteral("typed"));
    // HideEditor commits, and the typed text goes to StoreCell as bytes while the table keeps its
    // old value.
    grid->HideEditor();
    EXPECT_EQ(stored, std::vector<std::string>{"1,2=typed"});
    EXPECT_EQ(table.cell(1, 2), "viewed");
    table.setCell(1, 2, "typed");
    // The owner's own write shows only after refresh.
    grid->refresh();
    EXPECT_EQ(grid->Cells(1, 2), "typed");

    grid->setViewedTable(nullptr);
    EXPECT_TRUE(grid->TableWritable());
    EXPECT_EQ(grid->Cells(1, 2), "1,2");
}

TEST_F(StringGridTest, RowInsertionAndDeletionKeepHeightsInStep) {
    grid->SetRowHeights(3, 40);
    grid->InsertRows(2, 2);
    EXPECT_EQ(grid->RowCount(), 52);
    EXPECT_EQ(grid->Cells(1, 2), "");
    EXPECT_EQ(grid->Cells(1, 4), "1,2");
    // Heights move with their rows: inserting 2 rows at 2 shifts the 40-pixel row 3 to row 5, and
    // the new rows get empty cells and the default height.
    EXPECT_EQ(grid->RowHeights(5), 40);
    EXPECT_EQ(grid->RowHeights(3), grid->DefaultRowHeight());
    grid->DeleteRows(2, 2);
    EXPECT_EQ(grid->RowCount(), 50);
    EXPECT_EQ(grid->Cells(1, 2), "1,2");
    EXPECT_EQ(grid->RowHeights(3), 40);
    // Deleting past the end removes what there is; out-of-range requests do nothing.
    grid->FocusCell(1, 49);
    // Deleting 10 rows from row 48 removes only rows 48 and 49, and the current row 49 clamps to
    // the new last row, 47.
    grid->DeleteRows(48, 10);
    EXPECT_EQ(grid->RowCount(), 48);
    EXPECT_EQ(grid->Row(), 47);
    grid->DeleteRows(100, 1);
    grid->InsertRows(2, 0);
    EXPECT_EQ(grid->RowCount(), 48);
    // Inserting at the row count appends after the last row.
    grid->InsertRows(48, 1); // appending
    EXPECT_EQ(grid->RowCount(), 49);
}

TEST_F(StringGridTest, CountsStayConsistentWithTheFixedCells) {
    grid->SetFixedCols(10); // at most one column less than there are
    // Fixed columns are capped at the column count minus one, here 5 − 1 = 4.
    EXPECT_EQ(grid->FixedCols(), 4);
    grid->SetRowCount(0); // a grid keeps one row; the fixed rows give way
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedRows(), 0);
    grid->SetRowCount(20);
    grid->SetFixedRows(2);
    grid->SetFixedCols(1);
    // Two fixed rows push the current cell and TopRow down to row 2, the first data row.
    EXPECT_EQ(grid->Row(), 2); // the current cell left the fixed rows
    EXPECT_EQ(grid->TopRow(), 2);
    EXPECT_TRUE(grid->FocusCell(1, 19));
    EXPECT_FALSE(grid->FocusCell(1, 20));
    // A fixed cell can never become current, even inside the row range.
    EXPECT_FALSE(grid->FocusCell(0, 5)); // fixed cells never become current
}

TEST_F(StringGridTest, ThumbTrackingScrollsWhileTheThumbMoves) {
    QScrollBar* bar = grid->verticalScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(10);
    // Without goThumbTracking, moving the thumb scrolls nothing until it is released.
    EXPECT_EQ(grid->TopRow(), 1);
    bar->setSliderDown(false);
    EXPECT_EQ(grid->TopRow(), 10);

    grid->SetOptions(kDefaultGridOptions | goThumbTracking);
    bar->setSliderDown(true);
    bar->setSliderPosition(20);
    // With goThumbTracking each thumb move scrolls at once, and slider position 20 maps to TopRow
    // 20.
    EXPECT_EQ(grid->TopRow(), 20);
    bar->setSliderDown(false);
}

// --- drawing ---

class StringGridPaintTest : public StringGridTest {
protected:
    QImage render() {
        // The viewport is rendered into an image so pixels can be compared with palette colours.
        QImage image(vp()->size(), QImage::Format_RGB32);
        vp()->render(&image);
        return image;
    }
    QRgb role(QPalette::ColorRole r) const { return grid->palette().color(r).rgb(); }
};

TEST_F(StringGridPaintTest, FixedCellsLinesAndSelection) {
    // The cells are emptied so the centre pixel shows background and not text.
    grid->SetCells(2, 2, "");
    grid->SetCells(3, 2, "");
    grid->SetOptions(kDefaultGridOptions | goDrawFocusSelected);
    grid->SetSelection(TGridRect{3, 2, 3, 2});
    const QImage image = render();
    const QRect fixedCell = grid->CellRect(2, 0);
    const QRect plain = grid->CellRect(2, 2);
    const QRect selected = grid->CellRect(3, 2);
    EXPECT_EQ(image.pixel(fixedCell.center()), role(QPalette::Button));
    EXPECT_EQ(image.pixel(plain.center()), role(QPalette::Base));
    EXPECT_EQ(image.pixel(selected.center()), role(QPalette::Highlight));
    // The data line right of the plain cell, the fixed line under the title.
    EXPECT_EQ(image.pixel(plain.right() + 1, plain.center().y()), role(QPalette::Mid));
    EXPECT_EQ(image.pixel(fixedCell.center().x(), fixedCell.bottom() + 1), role(QPalette::Shadow));
}

TEST_F(StringGridPaintTest, WithoutDataLinesCellsTouch) {
    grid->SetOptions(kDefaultGridOptions & ~(goVertLine | goHorzLine));
    const QRect a = grid->CellRect(2, 2);
    const QRect b = grid->CellRect(3, 2);
    // With no data lines the next cell starts on the very next pixel, with no gap.
    EXPECT_EQ(b.left(), a.right() + 1);
    EXPECT_EQ(grid->CellRect(2, 3).top(), a.bottom() + 1);
    const QImage image = render();
    EXPECT_NE(image.pixel(a.right() + 1, a.top() + 1), role(QPalette::Mid));
}

TEST_F(StringGridPaintTest, TextIsDrawnOnlyWithDefaultDrawing) {
    grid->SetCells(2, 2, "WWWW");
    grid->SetCells(3, 2, "");
    auto inkIn = [&](const QImage& image, const QRect& r) {
        int ink = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink += image.pixel(x, y) != role(QPalette::Base);
        return ink;
    };
    std::set<std::pair<int, int>> drawn;
    grid->OnDrawCell = [&](QObject*, int c, int r, const QRect&, TGridDrawState) {
        drawn.insert({c, r});
    };
    QImage image = render();
    // The hook was already set for this first render, so setting OnDrawCell alone does not stop
    // the default text.
    EXPECT_GT(inkIn(image, grid->CellRect(2, 2).adjusted(2, 2, -2, -2)), 0);
    EXPECT_EQ(inkIn(image, grid->CellRect(3, 2).adjusted(2, 2, -2, -2)), 0);

    grid->SetDefaultDrawing(false);
    drawn.clear();
    image = render();
    // With default drawing off no text is painted, yet the hook is still called for the cell.
    EXPECT_EQ(inkIn(image, grid->CellRect(2, 2).adjusted(2, 2, -2, -2)), 0);
    EXPECT_TRUE(drawn.count({2, 2}));
}

TEST_F(StringGridPaintTest, ShiftJisCellsAreDecodedForDrawing) {
    grid->SetCells(1, 1, "\x93\xfa\x96\x7b"); // 日本 in Shift-JIS
    // CellText decodes the stored bytes with the grid's encoding, while Cells gives back the raw
    // bytes.
    EXPECT_EQ(grid->CellText(1, 1), QString::fromUtf8("日本"));
    grid->setEncoding(Encoding::Utf8);
    // Under UTF-8 the same bytes decode to replacement characters, but the stored bytes stay
    // unchanged.
    EXPECT_TRUE(grid->CellText(1, 1).contains(QChar(0xFFFD))); // not UTF-8: shown, not lost
    EXPECT_EQ(grid->Cells(1, 1), "\x93\xfa\x96\x7b");
}

TEST_F(StringGridPaintTest, OnlyTheCellsInViewAreDrawn) {
    grid->SetRowCount(100000);
    std::set<std::pair<int, int>> drawn;
    grid->OnDrawCell = [&](QObject*, int c, int r, const QRect& rect, TGridDrawState state) {
        drawn.insert({c, r});
        // The fixed flag is set for exactly column 0 and row 0.
        EXPECT_EQ((state & gdFixed) != 0, c == 0 || r == 0);
        EXPECT_FALSE(rect.isEmpty());
    };
    grid->SetTopRow(60000);
    render();
    const int rowsInView = grid->VisibleRowCount() + 2; // a partly shown row, the fixed row
    // At most 5 columns × the rows in view may be drawn, so painting cost does not grow with the
    // 100000 rows.
    EXPECT_LE(drawn.size(), static_cast<std::size_t>(5 * rowsInView));
    EXPECT_TRUE(drawn.count({3, 60000}));
    EXPECT_TRUE(drawn.count({3, 0}));
    // Row 1 is scrolled out and is not drawn, while the fixed row 0 still is.
    EXPECT_FALSE(drawn.count({3, 1}));
    EXPECT_FALSE(drawn.count({3, 60000 + rowsInView}));
}

} // namespace
} // namespace rowquill
