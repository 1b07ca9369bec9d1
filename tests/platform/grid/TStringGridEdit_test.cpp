/*
 * Drives the grid's in-place editor through real key clicks and typed characters. SetUp turns on
 * goEditing and makes (2,3) current, and the fixture has already filled that cell with "2,3". The
 * tests check when the editor opens and closes, when its text reaches the cell (Enter, moving,
 * focus loss, scrolling, row insertion), and that Escape undoes a whole edit. They also check that
 * cellEdited fires only on real changes, and that the code-page, byte-limit and mask rules hold,
 * along with the OnKeyDown/OnKeyPress hooks.
 */
#include "platform/grid/TStringGrid.h"

#include "GridTestSupport.h"

#include <QSignalSpy>

namespace rowquill {
namespace {

using testing::GridFixture;

class StringGridEditTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        grid->SetOptions(kDefaultGridOptions | goEditing);
        // Every test starts on a data cell whose text "2,3" is known, so edits can be compared
        // against it.
        grid->FocusCell(2, 3);
    }
    // The editor may not exist yet, so editorShown checks the pointer before asking whether it is
    // visible.
    TInplaceEdit* editor() const { return grid->InplaceEditor(); }
    bool editorShown() const { return editor() && editor()->isVisible(); }
};

TEST_F(StringGridEditTest, F2EditsAndEnterCommits) {
    QSignalSpy edited(grid, &TStringGrid::cellEdited);
    key(Qt::Key_F2);
    ASSERT_TRUE(editorShown());
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(editor()->text(), "2,3");
    EXPECT_EQ(editor()->geometry(), grid->CellRect(2, 3));
    key(Qt::Key_End);
    type("x");
    // Typed text stays in the editor until a commit, so the cell still holds its old text here.
    EXPECT_EQ(grid->Cells(2, 3), "2,3"); // not yet stored
    key(Qt::Key_Return);
    EXPECT_FALSE(editorShown());
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(2, 3), "2,3x");
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].toInt(), 2);
    EXPECT_EQ(edited[0][1].toInt(), 3);
    // After Enter, focus must return to the grid itself and not stay on the hidden editor.
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(StringGridEditTest, EnterOnTheGridStartsEditing) {
    key(Qt::Key_Return);
    EXPECT_TRUE(editorShown());
}

// A printable character opens the editor with that character in place of the cell text, and later
// characters append to it.
TEST_F(StringGridEditTest, TypingACharacterReplacesTheText) {
    type("A");
    ASSERT_TRUE(editorShown());
    type("b");
    EXPECT_EQ(editor()->text(), "Ab");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 3), "Ab");
}

TEST_F(StringGridEditTest, EscapeRestoresTheCell) {
    QSignalSpy edited(grid, &TStringGrid::cellEdited);
    type("new");
    key(Qt::Key_Escape);
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(grid->Cells(2, 3), "2,3");
    EXPECT_EQ(edited.count(), 0);

    // Also after the text was stored on a focus change during the same edit.
    type("new");
    // Focus loss stores the text mid-edit ("new") and fires cellEdited once. Escape after the
    // editor regains focus must still bring back the text from before the edit began, which fires
    // a second time.
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->Cells(2, 3), "new");
    editor()->setFocus();
    QCoreApplication::processEvents();
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(2, 3), "2,3");
    EXPECT_EQ(edited.count(), 2); // stored, then restored
}

TEST_F(StringGridEditTest, MovingToAnotherCellCommits) {
    type("moved");
    key(Qt::Key_Down);
    // Down commits into the cell being left and moves the current row from 3 to 4.
    EXPECT_EQ(grid->Cells(2, 3), "moved");
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_FALSE(editorShown());

    grid->FocusCell(2, 4);
    type("clicked");
    // A click on another cell commits too, and (3,6) becomes current.
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, centre(3, 6));
    EXPECT_EQ(grid->Cells(2, 4), "clicked");
    EXPECT_EQ(grid->Col(), 3);
}

TEST_F(StringGridEditTest, FocusLossCommits) {
    QSignalSpy edited(grid, &TStringGrid::cellEdited);
    type("gone");
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->Cells(2, 3), "gone");
    // Losing focus commits the text once, even though no key ended the edit.
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(StringGridEditTest, AnUnchangedEditRaisesNothing) {
    QSignalSpy edited(grid, &TStringGrid::cellEdited);
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    // Opening and closing with the text unchanged must not fire cellEdited.
    EXPECT_EQ(edited.count(), 0);
}

TEST_F(StringGridEditTest, NoEditingWithoutTheOptionOrOnARowSelectGrid) {
    grid->SetOptions(kDefaultGridOptions);
    key(Qt::Key_F2);
    type("z");
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(grid->Cells(2, 3), "2,3");
    // Even with goEditing set, goRowSelect stops the editor from opening.
    grid->SetOptions(kDefaultGridOptions | goEditing | goRowSelect);
    key(Qt::Key_F2);
    EXPECT_FALSE(editorShown());
}

TEST_F(StringGridEditTest, AlwaysShowEditorFollowsTheCurrentCell) {
    grid->SetOptions(kDefaultGridOptions | goEditing | goAlwaysShowEditor);
    // With goAlwaysShowEditor the editor appears as soon as the option is set, without a key.
    ASSERT_TRUE(editorShown());
    type("q");
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Cells(2, 3), "q");
    EXPECT_TRUE(editorShown());
    // The editor moves with the current cell and loads the new cell's text.
    EXPECT_EQ(editor()->geometry(), grid->CellRect(2, 4));
    EXPECT_EQ(editor()->text(), "2,4");
}

TEST_F(StringGridEditTest, ScrollingTheCellAwayHidesAndCommits) {
    type("away");
    // Row 3 scrolls out of view when TopRow is 20, so the editor hides and its text is stored.
    grid->SetTopRow(20);
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(grid->Cells(2, 3), "away");
}

TEST_F(StringGridEditTest, ShiftJisTextIsStoredAsShiftJisBytes) {
    type(QString::fromUtf8("日本"));
    key(Qt::Key_Return);
    // Cells returns the stored bytes, which are not the UTF-8 typed; reopening the editor decodes
    // them back into the original characters.
    EXPECT_EQ(grid->Cells(2, 3), "\x93\xfa\x96\x7b");
    key(Qt::Key_F2);
    EXPECT_EQ(editor()->text(), QString::fromUtf8("日本"));
}

TEST_F(StringGridEditTest, CharactersTheCodePageCannotHoldAreRefused) {
    // Characters the grid's encoding cannot hold are dropped as they are typed, and the rest is
    // kept.
    type(QString::fromUtf8("a€b")); // no euro sign in Shift-JIS
    EXPECT_EQ(editor()->text(), "ab");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 3), "ab");
}

TEST_F(StringGridEditTest, EditLimitCountsBytes) {
    grid->editLimit = 5;
    // The limit counts encoded bytes: two characters take 4 bytes and a third would make 6, over
    // 5. "x" then fills byte 5 and "y" is refused.
    type(QString::fromUtf8("日本語")); // two bytes each: only two fit
    EXPECT_EQ(editor()->text(), QString::fromUtf8("日本"));
    type("x");
    EXPECT_EQ(editor()->text(), QString::fromUtf8("日本x"));
    type("y");
    EXPECT_EQ(editor()->text(), QString::fromUtf8("日本x"));
    // A longer text already in the cell may still be shortened.
    key(Qt::Key_Escape);
    grid->SetCells(2, 3, "abcdefgh");
    key(Qt::Key_F2);
    key(Qt::Key_End);
    // The limit only blocks growth, so a cell text of 8 bytes can still be shortened.
    key(Qt::Key_Backspace);
    EXPECT_EQ(editor()->text(), "abcdefg");
}

TEST_F(StringGridEditTest, EditMaskFromOnGetEditMask) {
    // The mask is chosen per column: in column 2 the ";0" form drops literals from the stored
    // text, in column 3 the ";1" form keeps them.
    grid->OnGetEditMask = [](QObject*, int c, int, QString& mask) {
        if (c == 2)
            mask = "000-00;0;_";
        if (c == 3)
            mask = "000-00;1;_";
    };
    // The 'a' falls on a digit position and is refused, so the mask fills with 12345 and only the
    // digits are stored.
    type("12a345");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 3), "12345");
    grid->FocusCell(3, 3);
    type("12345");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(3, 3), "123-45");
    // After the commit the editor still reports the mask of the cell it last edited.
    EXPECT_EQ(editor()->EditMask(), "000-00;1;_");
    grid->FocusCell(4, 3); // no mask
    type("free");
    // A column for which the hook sets nothing gets no input mask.
    EXPECT_TRUE(editor()->inputMask().isEmpty());
}

TEST_F(StringGridEditTest, ArrowsAtTheEndsOfTheTextLeaveTheCell) {
    key(Qt::Key_F2);
    key(Qt::Key_Home); // caret at the start, nothing selected
    type("<");
    // The first Left moves the caret inside the text. Only at the start of the text does Left
    // leave the cell and commit "<2,3".
    key(Qt::Key_Left); // moves inside the text
    EXPECT_EQ(grid->Col(), 2);
    key(Qt::Key_Left); // at the start: to the cell on the left, committing
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Cells(2, 3), "<2,3");
}

TEST_F(StringGridEditTest, OnKeyDownAndOnKeyPressCanConsumeKeys) {
    grid->OnKeyDown = [](QObject*, int& k, Qt::KeyboardModifiers) {
        // Setting the key to 0 consumes it, so the current row stays at 3.
        if (k == Qt::Key_Down)
            k = 0;
    };
    grid->OnKeyPress = [](QObject*, QString& text) {
        // Clearing the text consumes a typed character: "z" opens no editor while "y" does.
        if (text == "z")
            text.clear();
    };
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    type("z");
    EXPECT_FALSE(editorShown());
    type("y");
    EXPECT_TRUE(editorShown());
}

TEST_F(StringGridEditTest, RowInsertionCommitsTheEditFirst) {
    type("kept");
    // The edit is committed before the rows shift, so "kept" lands in row 3 and moves down with it
    // to row 4.
    grid->InsertRows(1, 1);
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(grid->Cells(2, 4), "kept");
}

} // namespace
} // namespace rowquill
