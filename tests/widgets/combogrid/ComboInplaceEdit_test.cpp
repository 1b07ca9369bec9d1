/*
 * Drives the combo grid's in-place editor inside the shared fixture's window. Each test makes a
 * drop-down cell in column 2 current, opens its editor with ShowEditor, and then acts on it with
 * synthetic mouse and key events or direct calls. The list's visibility, geometry and selection
 * are read back through List(). Every OnGridBtnClick the grid raises is recorded in the fixture's
 * clicks vector, together with the cell's and the editor's text at that moment, so a test can tell
 * whether the event came before or after the text changed.
 */
#include "widgets/combogrid/ComboInplaceEdit.h"

#include "ComboGridTestSupport.h"

#include <QKeyEvent>

namespace rowquill {
namespace {

using testing::ComboGridFixture;

class ComboEditor : public ComboGridFixture {
protected:
    void SetUp() override {
        ComboGridFixture::SetUp();
        // Moving the window to a set position makes the list placement measured from a known
        // place, and processEvents lets the move take effect before any geometry is read.
        window->move(400, 100);
        QCoreApplication::processEvents();
    }

    // Makes the drop-down cell (2, row) current and opens its editor.
    TComboInplaceEdit* openEditor(int row = 2) {
        makeCurrent(2, row);
        grid->ShowEditor();
        QCoreApplication::processEvents();
        return grid->ComboEditor();
    }

    // Aims at the middle of the drop button, which the tests take to be the rightmost
    // DropButtonWidth() pixels of the editor; an editor 120 wide gives x = 120 - DropButtonWidth()
    // / 2.
    QPoint buttonPoint(const TComboInplaceEdit* ed) const {
        return QPoint(ed->width() - DropButtonWidth() / 2, ed->height() / 2);
    }

    // Sends the event straight to the widget, bypassing focus, so a press and its release can be
    // checked one at a time.
    static void key(QWidget* w, QEvent::Type type, int k) {
        QKeyEvent e(type, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    // Accepts null, so a check on List() does not crash when there is no list.
    static bool shown(const QWidget* w) { return w && w->isVisible(); }
};

TEST_F(ComboEditor, DropDownColumnGetsAnEditorWithTheChoices) {
    TComboInplaceEdit* ed = openEditor();
    ASSERT_TRUE(ed);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_TRUE(ed->IsDropDown());
    ASSERT_TRUE(ed->List());
    EXPECT_EQ(ed->List()->count(), 3);
    EXPECT_EQ(ed->List()->item(1)->text(), "banana");
    EXPECT_FALSE(shown(ed->List()));
    EXPECT_EQ(ed->textMargins().right(), DropButtonWidth());
}

// With column 2 at 120 and ListWidth 0, the list is 120 wide at the editor's bottom-left corner.
// With ListWidth 300 its right edge still meets the editor's, so its left edge lies 300 - 120 =
// 180 pixels left of the editor.
TEST_F(ComboEditor, ListHangsBelowTheEditorRightAligned) {
    grid->SetColWidths(2, 120);
    TComboInplaceEdit* ed = openEditor();
    ASSERT_EQ(ed->width(), 120);
    ed->DropDown();
    ASSERT_TRUE(shown(ed->List()));
    const QPoint editorBottomLeft = ed->mapToGlobal(QPoint(0, ed->height()));
    EXPECT_EQ(ed->List()->width(), 120); // ListWidth 0: as wide as the editor
    EXPECT_EQ(ed->List()->geometry().topLeft(), editorBottomLeft);
    // A second DropDown call toggles the list closed again.
    ed->DropDown();
    EXPECT_FALSE(shown(ed->List()));

    grid->ColumnKind(2).ListWidth = 300;
    // The editor is hidden and reopened on row 3, so the new editor picks up the changed
    // ListWidth.
    grid->HideEditor();
    ed = openEditor(3);
    ed->DropDown();
    ASSERT_TRUE(shown(ed->List()));
    EXPECT_EQ(ed->List()->width(), 300);
    EXPECT_EQ(ed->List()->geometry().topLeft(), ed->mapToGlobal(QPoint(-180, ed->height())));
    EXPECT_EQ(ed->List()->height(), TInplaceListBox::kDefaultHeight);
}

TEST_F(ComboEditor, ListStaysOnTheScreen) {
    const QRect avail = window->screen()->availableGeometry();
    grid->ColumnKind(2).ListWidth = 300;
    // Puts the window's bottom edge on the available area's bottom, so row 5, the lowest row, has
    // no room under its editor for a 300-wide list.
    window->move(avail.left(), avail.bottom() - window->height() + 1);
    QCoreApplication::processEvents();
    TComboInplaceEdit* ed = openEditor(5);
    ed->DropDown();
    ASSERT_TRUE(shown(ed->List()));
    const QRect list = ed->List()->geometry();
    EXPECT_TRUE(avail.contains(list)) << list.x() << "," << list.y();
    // No room below: it opens above the editor instead.
    EXPECT_EQ(list.bottom() + 1, ed->mapToGlobal(QPoint(0, 0)).y());
}

// Matching is exact but ignores case: "BANANA" selects row 1, while the prefix "ban" selects
// nothing.
TEST_F(ComboEditor, DropDownSelectsTheExactChoiceIgnoringCase) {
    TComboInplaceEdit* ed = openEditor();
    ed->setText("BANANA");
    ed->DropDown();
    EXPECT_EQ(ed->List()->currentRow(), 1);
    EXPECT_TRUE(clicks.empty()); // selecting on opening is no choice
    // The typed spelling stays and is all selected; it is not replaced by the choice's text.
    EXPECT_EQ(ed->selectedText(), "BANANA");
    ed->DropDown();
    ed->setText("ban");
    ed->DropDown();
    EXPECT_TRUE(ed->List()->selectedItems().isEmpty());
}

// A click at x 5 lands in the text area and must not open the list. Clicks on the button toggle
// the list, and the opened list takes the focus.
TEST_F(ComboEditor, ButtonClicksOpenAndCloseTheListButTextClicksDoNot) {
    TComboInplaceEdit* ed = openEditor();
    QTest::mouseClick(ed, Qt::LeftButton, {}, QPoint(5, ed->height() / 2));
    EXPECT_FALSE(shown(ed->List()));
    QTest::mouseClick(ed, Qt::LeftButton, {}, buttonPoint(ed));
    EXPECT_TRUE(shown(ed->List()));
    EXPECT_TRUE(ed->List()->hasFocus());
    QTest::mouseClick(ed, Qt::LeftButton, {}, buttonPoint(ed));
    // Flushes queued events before the list's visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown(ed->List()));
    EXPECT_TRUE(ed->isVisible());
}

// DownX holds the x of a press on the button while the button is held and returns to -1 on
// release. The two grabbed images must differ, which shows the pressed look was drawn.
TEST_F(ComboEditor, RightButtonPressesTheButtonWithoutOpening) {
    TComboInplaceEdit* ed = openEditor();
    QTest::mousePress(ed, Qt::RightButton, {}, buttonPoint(ed));
    EXPECT_EQ(ed->DownX(), buttonPoint(ed).x());
    const QImage down = ed->grab().toImage();
    QTest::mouseRelease(ed, Qt::RightButton, {}, buttonPoint(ed));
    EXPECT_EQ(ed->DownX(), -1);
    EXPECT_FALSE(shown(ed->List()));
    EXPECT_NE(ed->grab().toImage(), down); // drawn up again
}

// With the list hidden, a Down press raises OnGridBtnClick for cell (2, 2) at once, but the next
// choice is taken only on the release. Up steps back to the earlier choice.
TEST_F(ComboEditor, DownStepsTheHiddenListIntoTheEditor) {
    TComboInplaceEdit* ed = openEditor();
    ed->setText("apple");
    key(ed, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_FALSE(shown(ed->List()));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].col, 2);
    EXPECT_EQ(clicks[0].row, 2);
    EXPECT_EQ(ed->text(), "apple"); // the choice arrives at the key's release
    key(ed, QEvent::KeyRelease, Qt::Key_Down);
    const QString first = ed->text();
    EXPECT_EQ(first, ed->List()->currentItem()->text());
    key(ed, QEvent::KeyPress, Qt::Key_Down);
    key(ed, QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_NE(ed->text(), first);
    key(ed, QEvent::KeyPress, Qt::Key_Up);
    key(ed, QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_EQ(ed->text(), first);
    EXPECT_EQ(grid->Row(), 2); // the grid never saw the arrows
}

TEST_F(ComboEditor, EscapeHidesTheListAndKeepsTheTypedText) {
    grid->SetCells(2, 2, "cherry");
    TComboInplaceEdit* ed = openEditor();
    ed->setText("typed");
    ed->DropDown();
    ASSERT_TRUE(shown(ed->List()));
    key(ed, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(shown(ed->List()));
    EXPECT_EQ(ed->text(), "typed");
    EXPECT_TRUE(ed->isVisible());
}

// Clicking item 2 raises OnGridBtnClick while both the editor and the cell still read "apple".
// Only then does the editor take "cherry" and the list close.
TEST_F(ComboEditor, MouseChoiceRaisesTheEventBeforeTheTextChanges) {
    grid->SetCells(2, 2, "apple");
    TComboInplaceEdit* ed = openEditor();
    ed->DropDown();
    TInplaceListBox* list = ed->List();
    const QPoint at = list->visualItemRect(list->item(2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].editorText, "apple");
    EXPECT_EQ(clicks[0].cellText, "apple");
    EXPECT_EQ(ed->text(), "cherry");
    EXPECT_FALSE(shown(list));
}

TEST_F(ComboEditor, TextKindDropsTheButtonButKeepsTheList) {
    TComboInplaceEdit* ed = openEditor();
    const QImage withButton = ed->grab().toImage();
    // With a null kind the editor becomes a plain text editor: the right margin kept for the
    // button drops to 0 and the button is no longer drawn, yet the three list items stay.
    ed->SetCellKind(nullptr);
    EXPECT_FALSE(ed->IsDropDown());
    EXPECT_EQ(ed->textMargins().right(), 0);
    EXPECT_EQ(ed->List()->count(), 3);
    const QImage plain = ed->grab().toImage();
    const QPoint arrow = buttonPoint(ed);
    EXPECT_NE(withButton.pixel(arrow), plain.pixel(arrow));
    // Up and Down now belong to the grid again.
    key(ed, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ComboEditor, CursorIsAnArrowOverTheButtonOnly) {
    TComboInplaceEdit* ed = openEditor();
    QTest::mouseMove(ed, buttonPoint(ed));
    EXPECT_EQ(ed->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(ed, QPoint(5, ed->height() / 2));
    EXPECT_EQ(ed->cursor().shape(), Qt::IBeamCursor);
}

// CancelMode given the list itself as the control taking the focus keeps the list open; given the
// fixture's line edit, it closes the list.
TEST_F(ComboEditor, AnotherControlTakingTheFocusClosesTheList) {
    TComboInplaceEdit* ed = openEditor();
    ed->DropDown();
    ASSERT_TRUE(shown(ed->List()));
    grid->CancelMode(ed->List());
    EXPECT_TRUE(shown(ed->List()));
    grid->CancelMode(other);
    EXPECT_FALSE(shown(ed->List()));
}

TEST_F(ComboEditor, ScrollingTheCellOutOfViewHidesTheEditor) {
    // With 60 rows, setting the top row to 30 scrolls row 2 out of view.
    grid->SetRowCount(60);
    TComboInplaceEdit* ed = openEditor(2);
    ASSERT_TRUE(ed->isVisible());
    grid->SetTopRow(30);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ed->isVisible());
}

} // namespace
} // namespace rowquill
