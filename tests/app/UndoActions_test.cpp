// Undo and redo in the window: every kind of change to the rows taken back and made again with
// the Edit menu's keys, the actions enabled only when there is something to do, their hints
// naming the change, and the page saved byte for byte as opened after undoing everything.
#include "MainWindowFixture.h"

#include "app/FindBar.h"
#include "tests/support/DesktopFakes.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QWindow>

namespace rowquill::testing {
namespace {

// A page whose rows are laid out as a person wrote them (one line each, LF endings, an anchor
// inside <B>): rows that go back to what they were must come back in this very layout.
const char* const kPage = "<html><body>\n<TABLE border=1>\n"
                          "<TR><TD><A HREF=\"http://a/\" TARGET=\"_blank\">Alpha</A></TD>"
                          "<TD>first</TD></TR>\n"
                          "<TR><TD><B><A HREF=\"http://b/\">Beta</A></B></TD>"
                          "<TD><IMG SRC=\"x.gif\"> new!</TD></TR>\n"
                          "<tr> <td><a href=\"http://c/\">Gamma</a></td> <td>third</td> </tr>\n"
                          "<TR><TD><A HREF=\"http://d/\">Delta</A><TD>fourth</TR>\n"
                          "</TABLE>\n</body></html>\n";

class UndoActionsTest : public MainWindowFixture {
protected:
    void openPage() {
        page = write(QStringLiteral("links.html"), kPage);
        TfMainServices services;
        services.dialogs = &host;
        services.makeBrowser = &makeFakeBrowser;
        services.iniPath = iniPath;
        services.pages = {page};
        services.browsers.windows = &windows;
        window = std::make_unique<TfMain>(services);
        show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Drops a link from another program on the grid.
    bool dropLink(const QByteArray& netscapeUrl) {
        QMimeData mime;
        mime.setData(QStringLiteral("_NETSCAPE_URL"), netscapeUrl);
        QWindow* handle = window->windowHandle();
        const QPointF at = window->LinkGrid()->viewport()->mapTo(window.get(), QPoint(20, 40));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &drop);
        return drop.isAccepted();
    }
    QString undoHint() const { return window->Undo1()->toolTip(); }
    QString redoHint() const { return window->Redo1()->toolTip(); }

    FakeWindowSystem windows;
    QString page;
};

TEST_F(UndoActionsTest, UndoingEveryStepSavesThePageAsOpenedAndRedoingSavesTheEdits) {
    openPage();
    TLinkGrid* g = window->LinkGrid();
    EXPECT_FALSE(window->Undo1()->isEnabled());
    EXPECT_FALSE(window->Redo1()->isEnabled());

    // Each change, and what the undo hint then names.
    typeCell(1, 1, QStringLiteral("Edited"));
    EXPECT_EQ(undoHint(), u8("セル編集を元に戻す"));
    ASSERT_TRUE(g->FocusCell(0, 2));
    press(Qt::Key_Insert);
    EXPECT_EQ(undoHint(), u8("行挿入を元に戻す"));
    typeCell(0, 2, QStringLiteral("http://typed/"));
    ASSERT_TRUE(g->FocusCell(0, 4));
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(undoHint(), u8("行削除を元に戻す"));
    const WindowHandle edit = windows.addControl("Edit", "http://captured/");
    windows.addTopLevel("Captured - Mozilla Firefox", {windows.addControl("Toolbar"), edit});
    window->urlRead()->trigger();
    EXPECT_EQ(undoHint(), u8("URL 読込を元に戻す"));
    ASSERT_TRUE(dropLink("http://dropped/\nDropped"));
    EXPECT_EQ(undoHint(), u8("リンクのドロップを元に戻す"));
    typeCell(2, rows() - 1, QStringLiteral("typed into the trailing row"));
    EXPECT_EQ(undoHint(), u8("行追加を元に戻す"));
    const int steps = window->Document().undoStack().count();
    ASSERT_EQ(steps, 7);
    EXPECT_EQ(rows(), 9);

    press(Qt::Key_S, Qt::ControlModifier);
    const std::string edited = read(page);
    ASSERT_NE(edited, kPage);
    EXPECT_FALSE(window->Modified());

    // Ctrl+Z takes every step back; the last one leaves nothing to undo.
    for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(window->Undo1()->isEnabled()) << i;
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(window->Redo1()->isEnabled());
    }
    EXPECT_FALSE(window->Undo1()->isEnabled());
    EXPECT_EQ(redoHint(), u8("セル編集をやり直す"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Alpha"));
    EXPECT_EQ(rows(), 6);
    EXPECT_TRUE(window->Modified()) << "the file holds the edits";
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read(page), kPage);

    // Ctrl+Y and Ctrl+Shift+Z make them all again.
    for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(window->Redo1()->isEnabled()) << i;
        press(Qt::Key_Y, Qt::ControlModifier);
        if (++i < steps)
            press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_FALSE(window->Redo1()->isEnabled());
    EXPECT_EQ(rows(), 9);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read(page), edited);
}

TEST_F(UndoActionsTest, UndoBackToTheSavedStateClearsModifiedAndANewPageEmptiesTheHistory) {
    openPage();
    typeCell(1, 2, QStringLiteral("Changed"));
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(window->ModifiedLabel()->text(), u8("変更あり"));
    window->Undo1()->trigger();
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(window->ModifiedLabel()->text(), QString());
    EXPECT_EQ(cell(1, 2), QStringLiteral("Beta"));
    window->Redo1()->trigger();
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(cell(1, 2), QStringLiteral("Changed"));

    // The browser page edits nothing: undo waits for the link table.
    window->PageControl1()->setCurrentIndex(1);
    EXPECT_FALSE(window->Undo1()->isEnabled());
    window->PageControl1()->setCurrentIndex(0);
    EXPECT_TRUE(window->Undo1()->isEnabled());

    // Reading the page again starts a new history.
    host.answerYesNoCancel(false);
    open(page);
    EXPECT_FALSE(window->Undo1()->isEnabled());
    EXPECT_FALSE(window->Redo1()->isEnabled());
    EXPECT_EQ(undoHint(), u8("元に戻す"));
    EXPECT_EQ(redoHint(), u8("やり直し"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("Beta"));
}

TEST_F(UndoActionsTest, AReplaceInManyCellsIsOneStep) {
    openPage();
    window->FindBar()->Open(true);
    window->FindBar()->FindEdit->setText(QStringLiteral("a"));
    window->FindBar()->ReplaceEdit->setText(QStringLiteral("A"));
    ASSERT_GT(window->FindBar()->ReplaceAll(), 1);
    EXPECT_EQ(undoHint(), u8("置換を元に戻す"));
    EXPECT_EQ(window->Document().undoStack().count(), 1);
    window->Undo1()->trigger();
    EXPECT_EQ(window->Document().text(), kPage);
}

// Undo and redo take the cursor to the row they changed, keeping its column.
TEST_F(UndoActionsTest, UndoAndRedoGoToTheRowTheyChange) {
    openPage();
    typeCell(2, 3, QStringLiteral("changed third"));
    ASSERT_TRUE(window->LinkGrid()->FocusCell(1, 2));
    window->Delete2()->trigger(); // the second row
    ASSERT_TRUE(window->LinkGrid()->FocusCell(1, 1));

    window->Undo1()->trigger(); // the delete: the second row is back
    EXPECT_EQ(window->LinkGrid()->Row(), 2);
    EXPECT_EQ(window->LinkGrid()->Col(), 1);
    window->Undo1()->trigger(); // the typed cell, third row
    EXPECT_EQ(window->LinkGrid()->Row(), 3);
    EXPECT_EQ(cell(2, 3), QStringLiteral("third"));
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 1));
    window->Redo1()->trigger();
    EXPECT_EQ(window->LinkGrid()->Row(), 3);
    EXPECT_EQ(window->LinkGrid()->Col(), 0);
    EXPECT_EQ(cell(2, 3), QStringLiteral("changed third"));
    EXPECT_EQ(QApplication::focusWidget(), window->LinkGrid());
}

} // namespace
} // namespace rowquill::testing
