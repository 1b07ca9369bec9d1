/*
 * Checks what the main window shows about its page: the file name in the status text, the
 * unsaved-changes label, the row-count label and the title. The fixture subclass writes a
 * five-link page and opens it at creation. The tests then follow edits, inserts, saves, undo, redo
 * and clearing through the labels. One test grabs the grid's pixels to check that the current cell
 * is painted in the palette's highlight colour.
 */
#include "MainWindowFixture.h"

#include <QLabel>
#include <QPalette>

namespace rowquill::testing {
namespace {

class StatusIndicators : public MainWindowFixture {
protected:
    void openFive() {
        page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
        create({page});
    }
    QString state() const { return window->ModifiedLabel()->text(); }
    QString count() const { return window->RowCountLabel()->text(); }
    QString page;
};

TEST_F(StatusIndicators, ShowUnsavedEditsTheRowCountAndASaveBesideTheFileName) {
    openFive();
    // The status text is the fixed label followed by the page's full path.
    const QString fileText = u8("【htmlファイル名】") + page;
    EXPECT_EQ(window->StatusTextValue(), fileText);
    // The state label is empty right after opening: nothing is changed and nothing is saved yet.
    EXPECT_EQ(state(), QString());
    EXPECT_EQ(count(), u8("5 行"));

    typeCell(1, 2, QStringLiteral("Changed"));
    EXPECT_EQ(state(), u8("変更あり"));
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 1));
    // A row is inserted at the focused row, taking the count from 5 to 6.
    window->Insert2Execute();
    EXPECT_EQ(count(), u8("6 行"));
    // Row 7 is the empty trailing row after the insert; text typed there turns it into a row,
    // making 7.
    typeCell(0, 7, QStringLiteral("http://f.example/"));
    EXPECT_EQ(count(), u8("7 行")) << "text in the trailing row makes a row";

    // Saving replaces the changed mark with the saved text, not with an empty label, and leaves
    // the file name as it was.
    window->FileSaveExecute();
    EXPECT_EQ(state(), u8("保存しました"));
    EXPECT_EQ(window->StatusTextValue(), fileText);
    typeCell(1, 2, QStringLiteral("Again"));
    EXPECT_EQ(state(), u8("変更あり"));

    // With no document, both labels go empty rather than showing zero rows.
    window->ClearDocument();
    EXPECT_EQ(state(), QString());
    EXPECT_EQ(count(), QString());
}

TEST_F(StatusIndicators, SaveAsSaysSavedToo) {
    openFive();
    typeCell(1, 2, QStringLiteral("Changed"));
    // The save dialog's answer is queued before Save As runs, so the page is written under another
    // name.
    host.answerSaveFile(dir + QStringLiteral("other.html"));
    ASSERT_TRUE(window->SaveAsNameExecute());
    EXPECT_EQ(state(), u8("保存しました"));
    EXPECT_EQ(count(), u8("5 行"));
}

TEST_F(StatusIndicators, TheCurrentCellIsFilledWithTheHighlight) {
    openFive();
    TLinkGrid* grid = window->LinkGrid();
    ASSERT_TRUE(grid->FocusCell(1, 3));
    // Pending paint events are handled first, so the grab shows the focused cell.
    QCoreApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect current = grid->CellRect(1, 3);
    const QRect other = grid->CellRect(1, 4);
    ASSERT_FALSE(current.isEmpty());
    // A point inside the cell right of its text.
    const QPoint in(current.right() - 3, current.center().y());
    const QPoint out(other.right() - 3, other.center().y());
    // Cell rectangles are in logical pixels and the image in device pixels: at a ratio of 2, the
    // point (100, 20) samples pixel (200, 40).
    EXPECT_EQ(shot.pixelColor(in * shot.devicePixelRatio()),
              grid->palette().color(QPalette::Highlight));
    EXPECT_NE(shot.pixelColor(out * shot.devicePixelRatio()),
              grid->palette().color(QPalette::Highlight));
}

// The title names the page and marks unsaved edits: the name, the mark, then the program.
TEST_F(StatusIndicators, TheTitleNamesThePageAndMarksUnsavedEdits) {
    create();
    // With no page open, the title is the program name alone.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Rowquill"));
    page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    open(page);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("links.html - Rowquill"));
    typeCell(1, 2, QStringLiteral("Changed"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("links.html * - Rowquill"));
    // Undoing the only edit goes back to the saved state, so the mark goes away.
    window->Undo1()->trigger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("links.html - Rowquill"));
    window->Redo1()->trigger();
    host.answerSaveFile(dir + QStringLiteral("renamed.html"));
    // After Redo the page is changed again; Save As both renames the title and clears the mark.
    ASSERT_TRUE(window->SaveAsNameExecute());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("renamed.html - Rowquill"));
}

} // namespace
} // namespace rowquill::testing
