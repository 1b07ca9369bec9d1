/*
 * Tests TComboGrid through a real viewport: per-column kind records, repaints, number formatting,
 * mouse and key presses on button and check cells, the in-place editor, edit masks and limits, and
 * drawing. The fixture supplies the grid, its viewport vp(), the recorded clicks, and helpers such
 * as cellCenter and makeCurrent. The tests rely on column 0 being a check column with "yes" and
 * "no", column 1 holding buttons, column 2 a drop-down and column 3 text, in a view of 4 by 6
 * cells. DownCol and DownRow report the pressed cell and are -1 when none is down. Pictures are
 * checked by comparing pixels between grabs of the viewport.
 */
#include "widgets/combogrid/CmbGrid.h"

#include "platform/grid/PaintHelpers.h"

#include "ComboGridTestSupport.h"

#include <QKeyEvent>
#include <QSignalSpy>

namespace rowquill {
namespace {

using testing::Click;
using testing::ComboGridFixture;

class ComboGrid : public ComboGridFixture {
protected:
    // Grabs the viewport as an image so two grid states can be compared pixel by pixel.
    QImage shot() { return vp()->grab().toImage(); }

    // Pixels of `rect` that differ between two shots.
    static int differences(const QImage& a, const QImage& b, const QRect& rect) {
        // Counts over the rect inclusively, so a cell rect of w by h covers exactly w times h
        // pixels.
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    // Sends the event straight to the grid so presses and releases can be sent separately with the
    // auto-repeat flag set; Space and Return carry the text a real key press would.
    void sendKey(QEvent::Type type, int key, bool autoRepeat = false) {
        const QString text = key == Qt::Key_Space    ? QStringLiteral(" ")
                             : key == Qt::Key_Return ? QStringLiteral("\r")
                                                     : QString();
        QKeyEvent e(type, key, Qt::NoModifier, text, autoRepeat);
        QCoreApplication::sendEvent(grid, &e);
    }
};

// Column 7 has no record until ColumnKind asks for it. That call creates records 0 to 7, so
// KindCount becomes 8, and it sets OwnerGrid. Later calls return the same record, and a negative
// index throws std::out_of_range.
TEST_F(ComboGrid, ColumnKindMakesDefaultRecordsOnFirstUse) {
    EXPECT_EQ(grid->KindIfAny(7), nullptr);
    TCellKind& k = grid->ColumnKind(7);
    EXPECT_EQ(k.OwnerGrid, grid);
    EXPECT_EQ(k.CellType, ckText);
    EXPECT_EQ(grid->KindCount(), 8);
    EXPECT_EQ(&grid->ColumnKind(7), &k);
    EXPECT_THROW(grid->ColumnKind(-1), std::out_of_range);

    // Kinds stay with their column index when ColCount shrinks.
    grid->SetColCount(2);
    EXPECT_EQ(grid->ColumnKind(2).CellType, ckDropDown);
}

// ReplaceKinds keeps only the one button kind, so column 2's drop-down is gone and asking for
// column 2 creates a fresh default text record; the new record also points back at the grid.
TEST_F(ComboGrid, ReplaceKindsDropsEveryOldRecord) {
    TCellKind only;
    only.CellType = ckButton;
    grid->ReplaceKinds({only});
    EXPECT_EQ(grid->KindCount(), 1);
    EXPECT_EQ(grid->ColumnKind(0).CellType, ckButton);
    EXPECT_EQ(grid->ColumnKind(0).OwnerGrid, grid);
    EXPECT_EQ(grid->ColumnKind(2).CellType, ckText); // was a drop-down before
}

// Pending paints are flushed first so only repaints caused by the alignment change are counted: at
// least all 24 visible cells, and none when the same value is set again.
TEST_F(ComboGrid, AlignmentChangeRepaintsTheGrid) {
    QCoreApplication::processEvents();
    int drawn = 0;
    grid->OnDrawCell = [&](QObject*, int, int, const QRect&, TGridDrawState) { ++drawn; };
    grid->ColumnKind(3).SetCellAlign(caRight | caVCenter);
    QCoreApplication::processEvents();
    EXPECT_GE(drawn, 4 * 6);
    drawn = 0;
    grid->ColumnKind(3).SetCellAlign(caRight | caVCenter); // unchanged: no repaint
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn, 0);
}

// Entry 1 of the item list holds the number format, with "." as decimal and "," as thousands
// separator: "1234.5" shows as "1,234.50" and " 7 " is trimmed to "7.00", while "abc", "" and
// "1,5" are shown as stored.
TEST_F(ComboGrid, NumberFormattedColumnShowsNumbersFormatted) {
    grid->SetNumberFormat(FormatSettings{".", ","});
    TCellKind& k = grid->ColumnKind(3);
    k.ItemList = {{"", 0}, {"#,##0.00", 0}};
    const struct {
        const char* cell;
        const char* shown;
    } cases[] = {{"1234.5", "1,234.50"}, {"abc", "abc"}, {"", ""}, {"1,5", "1,5"}, {" 7 ", "7.00"}};
    for (const auto& c : cases) {
        grid->SetCells(3, 2, c.cell);
        EXPECT_EQ(grid->DisplayText(3, 2), QString::fromUtf8(c.shown)) << c.cell;
    }
    // Titles and other cell types are never formatted; neither is a column with one entry.
    grid->SetCells(3, 0, "42");
    // With a single item the column has no format entry, so the cell shows its raw text.
    k.ItemList = {{"#,##0.00", 0}};
    grid->SetCells(3, 2, "1234.5");
    EXPECT_EQ(grid->DisplayText(3, 2), "1234.5");
}

// The press only marks the cell as down; the click event comes on release over the same cell,
// which also clears DownCol and DownRow.
TEST_F(ComboGrid, ClickOnAButtonRaisesTheEventWithThePressedCell) {
    const QPoint p = cellCenter(1, 3);
    QTest::mousePress(vp(), Qt::LeftButton, {}, p);
    EXPECT_EQ(grid->DownCol(), 1);
    EXPECT_EQ(grid->DownRow(), 3);
    EXPECT_TRUE(clicks.empty());
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, p);
    EXPECT_EQ(grid->DownCol(), -1);
    EXPECT_EQ(grid->DownRow(), -1);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (Click{1, 3, {}, {}}));
}

TEST_F(ComboGrid, PressedButtonDrawsDownAndReleasingOutsideRaisesNothing) {
    const QRect cell = grid->CellRect(1, 3);
    const QImage before = shot();
    QTest::mousePress(vp(), Qt::LeftButton, {}, cell.center());
    const QImage pressed = shot();
    // While down, more than 20 pixels of the cell change.
    EXPECT_GT(differences(before, pressed, cell), 20);
    // Releasing over another cell raises no click but still clears the pressed cell.
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, grid->CellRect(3, 5).center());
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(grid->DownCol(), -1);
    // Drawn up again, with a focus rectangle left over the cell (it is not fixed): only the
    // cell's outline differs from the picture before the press.
    const QImage after = shot();
    EXPECT_EQ(differences(before, after, cell.adjusted(1, 1, -1, -1)), 0);
    EXPECT_GT(differences(before, after, cell), 0);
}

// With two fixed columns the button at (1,2) still clicks, and the cell looks the same afterwards,
// with no focus rectangle left behind.
TEST_F(ComboGrid, ButtonInAFixedColumnCanBePressedButKeepsNoFocusRectangle) {
    grid->SetFixedCols(2);
    QCoreApplication::processEvents();
    const QRect cell = grid->CellRect(1, 2);
    const QImage before = shot();
    QTest::mouseClick(vp(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (Click{1, 2, {}, {}}));
    EXPECT_EQ(differences(before, shot(), cell), 0);
    // A fixed row is never pressed.
    QTest::mouseClick(vp(), Qt::LeftButton, {}, grid->CellRect(1, 0).center());
    EXPECT_EQ(clicks.size(), 1u);
}

// The spy checks that each toggle also emits cellEdited once; clicks on the check cell switch
// between "yes" and "no".
TEST_F(ComboGrid, CheckCellTogglesOnClickOnlyWhenEditableAndEditing) {
    QSignalSpy edited(grid, &TStringGrid::cellEdited);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, cellCenter(0, 2));
    EXPECT_EQ(grid->Cells(0, 2), "yes");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].cellText, "yes"); // toggled before the event
    EXPECT_EQ(edited.count(), 1);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, cellCenter(0, 2));
    EXPECT_EQ(grid->Cells(0, 2), "no");

    clicks.clear();
    // With Editable false, or with goEditing removed from Options, a press does not mark the cell
    // down, no click is raised and the value stays "no".
    grid->ColumnKind(0).Editable = false;
    QTest::mouseClick(vp(), Qt::LeftButton, {}, cellCenter(0, 2));
    EXPECT_EQ(grid->DownCol(), -1);
    grid->ColumnKind(0).Editable = true;
    grid->SetOptions(grid->Options() & ~goEditing);
    QTest::mousePress(vp(), Qt::LeftButton, {}, cellCenter(0, 2));
    EXPECT_EQ(grid->DownCol(), -1);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, cellCenter(0, 2));
    EXPECT_EQ(grid->Cells(0, 2), "no");
    EXPECT_TRUE(clicks.empty());
}

// The press only marks the current cell as down; the click and the toggle to "yes" come with the
// final release that is not an auto-repeat.
TEST_F(ComboGrid, SpaceClicksTheCurrentCellOnceOnRelease) {
    makeCurrent(0, 4);
    sendKey(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(grid->DownCol(), 0);
    EXPECT_EQ(grid->DownRow(), 4);
    // Held down: the repeats (release-press pairs marked as auto-repeat) change nothing.
    for (int i = 0; i < 3; ++i) {
        sendKey(QEvent::KeyRelease, Qt::Key_Space, true);
        sendKey(QEvent::KeyPress, Qt::Key_Space, true);
    }
    EXPECT_TRUE(clicks.empty());
    sendKey(QEvent::KeyRelease, Qt::Key_Space);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (Click{0, 4, {}, {}}));
    EXPECT_EQ(grid->Cells(0, 4), "yes");
    EXPECT_EQ(grid->DownCol(), -1);

    // keyClick sends press and release together, which clicks the button cell once.
    makeCurrent(1, 4);
    QTest::keyClick(grid, Qt::Key_Space);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], (Click{1, 4, {}, {}}));
}

// Return clicks a button, but on a check cell it raises no click and leaves the value unchanged.
TEST_F(ComboGrid, EnterClicksAButtonButNotACheckCell) {
    makeCurrent(1, 2);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (Click{1, 2, {}, {}}));
    makeCurrent(0, 2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(grid->Cells(0, 2), "no");
}

// Columns 0 and 1 (check and button) never open the editor, and EditorMode stays false; text
// column 3 opens it until Editable is cleared.
TEST_F(ComboGrid, EditorNeverShowsOnButtonCheckOrReadOnlyColumns) {
    for (int c : {0, 1}) {
        makeCurrent(c, 2);
        grid->ShowEditor();
        EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->isVisible()) << c;
        EXPECT_FALSE(grid->EditorMode()) << c;
    }
    makeCurrent(3, 2);
    grid->ShowEditor();
    ASSERT_TRUE(grid->InplaceEditor());
    EXPECT_TRUE(grid->InplaceEditor()->isVisible());
    grid->HideEditor();
    grid->ColumnKind(3).Editable = false;
    grid->ShowEditor();
    EXPECT_FALSE(grid->InplaceEditor()->isVisible());
}

// The mask comes from item 0 of the current column when one is set, otherwise from OnGetEditMask;
// GetEditMask's own column and row don't choose it, as (0,0) shows. EditLimit counts only for text
// columns, so drop-down column 2 gives 0 despite its limit of 9.
TEST_F(ComboGrid, EditMaskAndLimitComeFromTheCurrentTextColumn) {
    grid->OnGetEditMask = [](QObject*, int, int, QString& mask) { mask = "000;1;_"; };
    makeCurrent(3, 2);
    EXPECT_EQ(grid->GetEditMask(3, 2), "000;1;_"); // no entry 0: the ordinary mask
    EXPECT_EQ(grid->GetEditLimit(), 0);
    TCellKind& k = grid->ColumnKind(3);
    k.ItemList = {{"LL;1;_", 0}, {"", 0}};
    k.EditLimit = 5;
    EXPECT_EQ(grid->GetEditMask(0, 0), "LL;1;_"); // the current column decides
    EXPECT_EQ(grid->GetEditLimit(), 5);
    makeCurrent(2, 2);
    grid->ColumnKind(2).EditLimit = 9;
    EXPECT_EQ(grid->GetEditMask(2, 2), "000;1;_");
    EXPECT_EQ(grid->GetEditLimit(), 0);
}

// With default drawing off, OnDrawCell still fires for each of the 24 visible cells and then once
// more for the current button cell with an empty state.
TEST_F(ComboGrid, DrawCellEventComesAlsoWithoutDefaultDrawingAndAgainForTheCurrentKindCell) {
    grid->SetDefaultDrawing(false);
    makeCurrent(1, 2);
    std::vector<std::tuple<int, int, TGridDrawState>> drawn;
    grid->OnDrawCell = [&](QObject*, int c, int r, const QRect&, TGridDrawState s) {
        drawn.emplace_back(c, r, s);
    };
    vp()->repaint();
    // Every visible cell once, then the current button cell again with an empty state.
    ASSERT_EQ(drawn.size(), 4u * 6u + 1u);
    EXPECT_EQ(drawn.back(), std::make_tuple(1, 2, TGridDrawState(0)));

    // The component drew nothing itself: the button cell looks like an empty text cell.
    const QImage img = vp()->grab().toImage();
    const QRect cell = grid->CellRect(1, 3);
    const QRgb base = img.pixel(cell.center());
    // Every pixel along the middle row of the button cell matches its centre, so no button face or
    // caption was drawn.
    for (int x = cell.left(); x <= cell.right(); ++x)
        ASSERT_EQ(img.pixel(x, cell.center().y()), base) << x;
}

// With the top row at 50, only fixed row 0 and rows from 50 on may be drawn.
TEST_F(ComboGrid, CellsScrolledOutOfViewAreNotDrawn) {
    grid->SetRowCount(100);
    grid->SetTopRow(50);
    std::vector<int> rows;
    grid->OnDrawCell = [&](QObject*, int, int r, const QRect&, TGridDrawState) {
        rows.push_back(r);
    };
    vp()->repaint();
    for (int r : rows)
        EXPECT_TRUE(r == 0 || r >= 50) << r;
}

// "Yes" and "No" match "yes" and "no" despite their case, giving a cross and an empty box; "maybe"
// is not in the list and draws in GrayText. Each sample is taken one pixel right of and below the
// box centre.
TEST_F(ComboGrid, CheckCellsShowTheirValueIgnoringCase) {
    grid->SetCells(0, 1, "Yes");
    grid->SetCells(0, 2, "No");
    grid->SetCells(0, 3, "maybe");
    makeCurrent(3, 5);
    const QImage img = shot();
    const SystemColors colors = SystemColors::fromPalette(grid->palette());
    auto boxCentre = [&](int r) {
        const QRect cell = grid->CellRect(0, r);
        return img.pixelColor(cell.center().x() + 1, cell.center().y() + 1);
    };
    EXPECT_EQ(boxCentre(1), colors.BtnText);  // the cross
    EXPECT_EQ(boxCentre(2), colors.Window);   // empty box
    EXPECT_EQ(boxCentre(3), colors.GrayText); // not in the list
}

TEST_F(ComboGrid, UnkindedColumnDrawsTitleAndCellsLeftAlignedTwoPixelsIn) {
    grid->SetCells(3, 0, "Title");
    grid->SetCells(3, 2, "Data");
    grid->ColumnKind(3).SetTitleAlign(caCenter | caVCenter);
    makeCurrent(2, 5);
    const QImage img = shot();
    // Returns the first pixel column, counted from the cell's left edge, that differs from the
    // background sampled near the top right; -1 if the cell is blank.
    auto inkLeft = [&](int c, int r) {
        const QRect cell = grid->CellRect(c, r);
        const QRgb bg = img.pixel(cell.right() - 1, cell.top() + 1);
        for (int x = cell.left() + 1; x < cell.right(); ++x)
            for (int y = cell.top() + 1; y < cell.bottom(); ++y)
                if (img.pixel(x, y) != bg)
                    return x - cell.left();
        return -1;
    };
    const int dataLeft = inkLeft(3, 2);
    EXPECT_GE(dataLeft, 2);
    EXPECT_LE(dataLeft, 3); // the glyph's own side bearing
    const QFontMetrics fm(grid->font());
    const int titleLeft = inkLeft(3, 0);
    // In an 80-pixel column the centred title starts at about 40 minus half its advance, within 2
    // pixels.
    EXPECT_NEAR(titleLeft, 80 / 2 - fm.horizontalAdvance("Title") / 2, 2);
}

} // namespace
} // namespace rowquill
