/*
 * Tests the link grid's clipboard and clear keys (copy, cut, paste, Delete) by sending real key
 * presses to whichever widget has focus. Each test writes a page, opens it in a fresh window and
 * moves the current cell or selection. It then checks the cells through table() and cell(), the
 * Modified flag, the undo stack and the status bar. Most tests also save, to check the exact bytes
 * written. Loops over cases reset the window at the end of each pass, so the next openPage builds
 * a new one on a freshly written page.
 */
#include "MainWindowFixture.h"

#include "app/FindBar.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QStatusBar>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;

// Fixture with helpers that open a page with the grid focused and drive it from the keyboard;
// `page` keeps the path so tests can read the saved file back.
class CellClipboardTest : public MainWindowFixture {
protected:
    // The window must be active before any key is sent, because press() targets
    // QApplication::focusWidget(). Focusing the grid last makes it that widget.
    void openPage(const std::vector<Link>& links = fiveLinks()) {
        page = write(QStringLiteral("links.html"), linkPage(links));
        create({page});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->LinkGrid()->setFocus();
    }
    // Keys go to the current focus widget rather than to the grid, so after F2 they reach the
    // in-place editor, and after Find they reach the find field.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Selects from (col, row) as far as the arrows with Shift take it.
    void select(int col, int row, int right, int down) {
        ASSERT_TRUE(window->LinkGrid()->FocusCell(col, row));
        // For example, select(1, 2, 1, 2) starts at column 1, row 2 and takes one step right and
        // two down. That covers columns 1–2 and rows 2–4, the block copied in the first test.
        for (int i = 0; i < right; ++i)
            press(Qt::Key_Right, Qt::ShiftModifier);
        for (int i = 0; i < down; ++i)
            press(Qt::Key_Down, Qt::ShiftModifier);
    }
    static QClipboard* clipboard() { return QGuiApplication::clipboard(); }
    // The link rows' cells, row by row.
    std::vector<std::vector<QString>> table() const {
        std::vector<std::vector<QString>> t;
        // Row 0 holds the headings, so link rows run from 1 to rowCount(). Each row has three
        // columns: address, title and description.
        for (int row = 1; row <= window->Document().rowCount(); ++row)
            t.push_back({cell(0, row), cell(1, row), cell(2, row)});
        return t;
    }
    QString page;
};

// Shift with the arrows selects a block; Ctrl+C puts it on the clipboard as a spreadsheet does,
// and Ctrl+X empties it as one change of the page.
TEST_F(CellClipboardTest, CopyAndCutTheSelectedCells) {
    openPage();
    select(1, 2, 1, 2);
    press(Qt::Key_C, Qt::ControlModifier);
    // Cells are joined by tabs, and every row ends with a newline, the last row included.
    EXPECT_EQ(clipboard()->text(), QStringLiteral("Beta\tsecond\nGamma\tthird\nDelta\tfourth\n"));
    EXPECT_FALSE(window->Modified()) << "copying changes nothing";

    // A zero-length selection leaves just the one cell: the fifth link's address.
    select(0, 5, 0, 0);
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard()->text(), QStringLiteral("http://e.example/\n"));
    // Only the selected cell is emptied; the title beside it in the same row stays.
    EXPECT_EQ(cell(0, 5), QString());
    EXPECT_EQ(cell(1, 5), QStringLiteral("Epsilon"));
    EXPECT_TRUE(window->Modified());
    // Saving and comparing with linkPage shows the cut reached the file with the other four links
    // unchanged.
    window->FileSaveExecute();
    std::vector<Link> expected = fiveLinks();
    expected[4].address = "";
    EXPECT_EQ(read(page), linkPage(expected));
}

TEST_F(CellClipboardTest, DeleteEmptiesTheSelectedCellsButTheEditorKeepsItsKey) {
    openPage();
    // Selects columns 1–2 of rows 1–2, so Delete empties both titles and both descriptions while
    // the addresses stay.
    select(1, 1, 1, 1);
    press(Qt::Key_Delete);
    EXPECT_EQ(table()[0], (std::vector<QString>{"http://a.example/", "", ""}));
    EXPECT_EQ(table()[1], (std::vector<QString>{"http://b.example/", "", ""}));
    EXPECT_EQ(cell(1, 3), QStringLiteral("Gamma"));

    // F2 opens the in-place editor on "Gamma". Home puts the caret before "G", Delete then removes
    // that one character and Return commits "amma".
    ASSERT_TRUE(window->LinkGrid()->FocusCell(1, 3));
    press(Qt::Key_F2);
    ASSERT_NE(window->LinkGrid()->InplaceEditor(), nullptr);
    ASSERT_TRUE(window->LinkGrid()->InplaceEditor()->isVisible());
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, 3), QStringLiteral("amma")) << "Delete in the editor deletes a character";
    // The next row is untouched: the editor's Delete never reached the grid's clear action.
    EXPECT_EQ(cell(1, 4), QStringLiteral("Delta"));
}

// Lines of addresses, or of addresses and titles, pasted from a browser or a spreadsheet: a block
// over the cells from the current one, the rows past the last appended.
TEST_F(CellClipboardTest, PastedLinesFillTheCellsAndAppendRows) {
    // col and row give the cell focused before Ctrl+V, text is the clipboard, pasted is the
    // expected selection as Left, Top, Right, Bottom, and rows is the whole table afterwards.
    struct Case {
        const char* name;
        int col, row;
        const char* text;
        TGridRect pasted; // selected afterwards
        std::vector<std::vector<QString>> rows;
    };
    // Traced with the second case: two lines of two fields, pasted at (0, 2) on a two-link page,
    // fill columns 0–1 of rows 2 and 3. Row 3 is appended with an empty description and is
    // selected as {0, 2, 1, 3}. A trailing newline adds no empty row, and "\r\n" ends a line like
    // "\n". In the third case, "extra" would fall past column 2 and is dropped.
    const Case cases[] = {
        {"addresses at the trailing row",
         0,
         3,
         "http://x/\nhttp://y/\r\n",
         {0, 3, 0, 4},
         {{"http://a.example/", "Alpha", "first"},
          {"http://b.example/", "Beta", "second"},
          {"http://x/", "", ""},
          {"http://y/", "", ""}}},
        {"address and title over a row and past the end",
         0,
         2,
         "http://x/\tX\nhttp://y/\tY\n",
         {0, 2, 1, 3},
         {{"http://a.example/", "Alpha", "first"},
          {"http://x/", "X", "second"},
          {"http://y/", "Y", ""}}},
        {"titles from the middle column, the extra cell dropped",
         1,
         1,
         "T1\tD1\textra\nT2\n",
         {1, 1, 2, 2},
         {{"http://a.example/", "T1", "D1"}, {"http://b.example/", "T2", "second"}}},
        {"one cell",
         2,
         2,
         "説明",
         {2, 2, 2, 2},
         {{"http://a.example/", "Alpha", "first"}, {"http://b.example/", "Beta", u8("説明")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same two-link page, so the expected tables differ only by the
        // paste.
        openPage(
            {{"http://a.example/", "Alpha", "first"}, {"http://b.example/", "Beta", "second"}});
        clipboard()->setText(QString::fromUtf8(c.text));
        ASSERT_TRUE(window->LinkGrid()->FocusCell(c.col, c.row));
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(table(), c.rows);
        EXPECT_TRUE(window->Modified());
        const TGridRect selected = window->LinkGrid()->Selection();
        EXPECT_EQ(selected, c.pasted) << selected.Left << "," << selected.Top << " - "
                                      << selected.Right << "," << selected.Bottom;
        window->FileSaveExecute();
        // The anchor for the last expected row's address must be in the saved file, so rows
        // appended by the paste are written too.
        EXPECT_NE(read(page).find("<A HREF=\"" + c.rows.back()[0].toStdString() + "\""),
                  std::string::npos);
        // Destroying the window lets the next case's openPage create a new one.
        window.reset();
    }
}

// A paste, a cut and an emptying are each one step of the history: one Ctrl+Z takes the whole
// block back, appended rows and all.
TEST_F(CellClipboardTest, EachChangeIsOneUndoStep) {
    // undoHint is the status tip the Undo action must show once the change is made.
    struct Case {
        const char* name;
        int key;
        const char* undoHint;
    };
    const Case cases[] = {
        {"paste", Qt::Key_V, "貼り付けを元に戻す"},
        {"cut", Qt::Key_X, "切り取りを元に戻す"},
        {"delete", Qt::Key_Delete, "セルの削除を元に戻す"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage();
        const auto before = table();
        // Three clipboard lines and a 2×2 block from (0, 4). The three keys change the table in
        // different ways, and each must still come back with a single Ctrl+Z.
        clipboard()->setText(QStringLiteral("http://x/\tX\nhttp://y/\tY\nhttp://z/\tZ\n"));
        select(0, 4, 1, 1);
        // Delete is the clear action's shortcut on its own; cut and paste need Ctrl.
        press(c.key, c.key == Qt::Key_Delete ? Qt::NoModifier : Qt::ControlModifier);
        ASSERT_NE(table(), before);
        EXPECT_EQ(window->Undo1()->statusTip(), u8(c.undoHint));
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(table(), before);
        // Undoing back to the state as read also clears Modified.
        EXPECT_FALSE(window->Modified());
        window->FileSaveExecute();
        // Saving after the undo must reproduce the original file byte for byte.
        EXPECT_EQ(read(page), linkPage(fiveLinks())) << "every byte as it was";
        window.reset();
    }
}

// A block of many lines pasted at the trailing row appends a row for each line, all in one step:
// Ctrl+Z takes every row back and redo puts them all back.
TEST_F(CellClipboardTest, ABlockPastedBelowTheLastRowAppendsItsRowsAsOneStep) {
    openPage();
    const auto before = table();
    std::vector<Link> links = fiveLinks();
    QString block;
    // Builds 200 links and their tab-separated block together. When i is a multiple of 3, the
    // description is empty, so some lines end in an empty field.
    for (int i = 1; i <= 200; ++i) {
        const std::string n = std::to_string(i);
        links.push_back({"http://new.example/" + n, "新しい" + n, i % 3 ? "note " + n : ""});
        block += QString::fromStdString(links.back().address + "\t" + links.back().title + "\t" +
                                        links.back().description + "\n");
    }
    clipboard()->setText(block);
    // Row 6 is the trailing row after five links, so every pasted line appends a row.
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 6));
    press(Qt::Key_V, Qt::ControlModifier);
    std::vector<std::vector<QString>> expected;
    for (const Link& l : links)
        expected.push_back({QString::fromStdString(l.address), QString::fromStdString(l.title),
                            QString::fromStdString(l.description)});
    EXPECT_EQ(table(), expected);
    // 200 lines from row 6 end at row 205, and three fields per line reach column 2.
    EXPECT_EQ(window->LinkGrid()->Selection(), (TGridRect{0, 6, 2, 205}));
    // One entry on the undo stack for the whole block, however many rows it appended.
    EXPECT_EQ(window->Document().undoStack().count(), 1);

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(window->Modified());
    // Redo is triggered through the action, which must be enabled after the undo.
    ASSERT_TRUE(window->Redo1()->isEnabled());
    window->Redo1()->trigger();
    EXPECT_EQ(table(), expected);
    window->FileSaveExecute();
    EXPECT_EQ(read(page), linkPage(links));
}

// A typed character the page's code page cannot hold is refused with the reason, as a paste is;
// a page in UTF-8 takes it.
TEST_F(CellClipboardTest, ATypedCharacterOutsideThePagesCodePageIsRefusedWithTheReason) {
    // The same keystrokes go to a Shift-JIS page and to a UTF-8 page; only the UTF-8 page holds
    // the Hangul character.
    for (const Encoding enc : {Encoding::ShiftJis, Encoding::Utf8}) {
        SCOPED_TRACE(enc == Encoding::Utf8 ? "UTF-8" : "Shift-JIS");
        page = write(QStringLiteral("links.html"), linkPage(fiveLinks(), enc));
        create({page});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(window->LinkGrid()->FocusCell(1, 1));
        window->LinkGrid()->setFocus();
        // Each string is sent as key text with Qt::Key_unknown, so the grid sees typed characters
        // with no key code.
        for (const QString& typed :
             {QStringLiteral("a"), QString::fromUtf8("한"), QStringLiteral("b")})
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, typed,
                                Qt::NoModifier);
        press(Qt::Key_Return);
        // On the Shift-JIS page the refused character is dropped, the letters before and after it
        // stay, and the status bar gives the reason.
        const bool held = enc == Encoding::Utf8;
        EXPECT_EQ(cell(1, 1), QString::fromUtf8(held ? "a한b" : "ab"));
        EXPECT_EQ(window->StatusBar1()->currentMessage().contains(
                      u8("このページの文字コードで表せない文字")),
                  !held)
            << window->StatusBar1()->currentMessage().toStdString();
        window.reset();
    }
}

// Text a cell cannot hold is refused whole, with the reason in the status bar as when typing.
TEST_F(CellClipboardTest, RefusedTextChangesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        int col;
        const char* text;
        const char* message;
    };
    // Each case is a text that must be refused as a whole. In the third, the address in the first
    // field is valid, yet it is refused along with the tag after it.
    const Case cases[] = {
        {"a tag", 1, "fine\n<b>bold</b>", "< は使えません"},
        {"a quote in an address", 0, "http://x/\"y", "アドレスに \" は使えません"},
        {"a tag after a good address", 0, "http://x/\t<i>", "< は使えません"},
        {"outside the page's code page", 1, "\xF0\x9F\x98\x80",
         "このページの文字コードで表せない文字"},
    };
    // After each refusal nothing may change: no Modified flag, the first row as it was and still
    // five link rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage();
        clipboard()->setText(QString::fromUtf8(c.text));
        ASSERT_TRUE(window->LinkGrid()->FocusCell(c.col, 1));
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(window->StatusBar1()->currentMessage().contains(QString::fromUtf8(c.message)))
            << window->StatusBar1()->currentMessage().toStdString();
        EXPECT_FALSE(window->Modified());
        EXPECT_EQ(cell(0, 1), QStringLiteral("http://a.example/"));
        EXPECT_EQ(cell(1, 1), QStringLiteral("Alpha"));
        EXPECT_EQ(window->Document().rowCount(), 5);
        window.reset();
    }
    // A quote is fine in a title.
    openPage();
    // Pasted into column 2, a text with double quotes is taken as it stands.
    clipboard()->setText(QStringLiteral("say \"hi\""));
    ASSERT_TRUE(window->LinkGrid()->FocusCell(2, 1));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(2, 1), QStringLiteral("say \"hi\""));
}

// The find bar's field keeps the clipboard keys for its own text.
TEST_F(CellClipboardTest, TheFindFieldKeepsItsOwnClipboardKeys) {
    openPage();
    // Find moves the focus to the find field, so the Ctrl+V below goes to the field and not to the
    // grid.
    window->Find1()->trigger();
    ASSERT_EQ(QApplication::focusWidget(), window->FindBar()->FindEdit);
    clipboard()->setText(QStringLiteral("Gamma"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->FindBar()->FindEdit->text(), QStringLiteral("Gamma"));
    // The document is untouched: not modified and still five rows.
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(window->Document().rowCount(), 5);
}

TEST_F(CellClipboardTest, TheActionsAreInTheEditMenuAndNeedAPage) {
    // With no page open, all four cell actions are disabled.
    create();
    for (QAction* a : {window->Cut1(), window->Copy1(), window->Paste1(), window->ClearCells1()}) {
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    }
    EXPECT_EQ(window->Paste1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(window->ClearCells1()->shortcut(), QKeySequence(Qt::Key_Delete));
    // Opening a page enables all four actions.
    open(write(QStringLiteral("links.html"), linkPage(fiveLinks())));
    for (QAction* a : {window->Cut1(), window->Copy1(), window->Paste1(), window->ClearCells1()})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

} // namespace
} // namespace rowquill::testing
