#include "MainWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>

#include <functional>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;

// Characters the page format cannot carry are refused as they are typed, pasted or handed back
// by the editor, with the grid's beep; the cell keeps what it had.
class LinkGridInputTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
        create({page});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Types `keys` into a cell as the user does: the first character opens the editor.
    void typeInto(int col, int row, const QString& keys) {
        TLinkGrid* g = window->LinkGrid();
        ASSERT_TRUE(g->FocusCell(col, row));
        g->setFocus();
        QTest::keyClicks(g, keys.left(1));
        ASSERT_NE(g->InplaceEditor(), nullptr);
        QTest::keyClicks(g->InplaceEditor(), keys.mid(1));
        QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
    }

    QString page;
};

TEST_F(LinkGridInputTest, TypedCharactersThePageCannotCarryAreRefusedWithABeep) {
    struct Case {
        int col;
        const char* typed;
        const char* kept;
        int beeps;
    } cases[] = {
        {0, "http://x.example/a<b", "http://x.example/ab", 1},
        {0, "http://x.example/\"q\">", "http://x.example/q", 3},
        {1, "a<b", "ab", 1},
        {1, "say \"hi\" > 2", "say \"hi\" > 2", 0},
        {2, "x<y>z", "xy>z", 1},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.clearRecords();
        typeInto(c.col, row, u8(c.typed));
        EXPECT_EQ(cell(c.col, row), u8(c.kept));
        EXPECT_EQ(host.count(Kind::Beep), c.beeps);
        ++row;
    }
    // What the grid holds is what a save writes: nothing is lost on the way.
    window->FileSaveExecute();
    const std::string saved = read(page);
    EXPECT_NE(saved.find("HREF=\"http://x.example/ab\""), std::string::npos);
    EXPECT_NE(saved.find(">say \"hi\" > 2</A>"), std::string::npos);
}

TEST_F(LinkGridInputTest, PastedAndCommittedTextsWithSuchCharactersLeaveTheCellAsItWas) {
    TLinkGrid* g = window->LinkGrid();
    QGuiApplication::clipboard()->setText(QStringLiteral("<B>bold"));
    ASSERT_TRUE(g->FocusCell(1, 1));
    g->ShowEditor();
    ASSERT_NE(g->InplaceEditor(), nullptr);
    g->InplaceEditor()->paste();
    EXPECT_EQ(g->InplaceEditor()->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(host.count(Kind::Beep), 1);
    g->HideEditor();

    // A text put into the editor by other means is checked when it is handed back.
    typeCell(0, 2, QStringLiteral("http://b.example/\">x"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("http://b.example/"));
    EXPECT_EQ(host.count(Kind::Beep), 2);
    EXPECT_FALSE(window->Modified());
}

TEST_F(LinkGridInputTest, ACellThatAlreadyHoldsSuchACharacterStaysEditable) {
    TLinkGrid* g = window->LinkGrid();
    // Read so from the page (any change of the rows goes through the document).
    window->Document().setCell(2, 1, "a<b");
    ASSERT_TRUE(g->FocusCell(2, 1));
    g->ShowEditor();
    ASSERT_NE(g->InplaceEditor(), nullptr);
    g->InplaceEditor()->end(false);
    QTest::keyClicks(g->InplaceEditor(), QStringLiteral("c"));
    QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
    EXPECT_EQ(cell(2, 1), QStringLiteral("a<bc"));
    EXPECT_EQ(host.count(Kind::Beep), 0);
}

// The user is told why: the status bar names the refused character, for typing and pasting alike.
TEST_F(LinkGridInputTest, RefusedCharactersAreExplainedInTheStatusBar) {
    TLinkGrid* g = window->LinkGrid();
    const auto paste = [&](int col, int row, const char* text) {
        QGuiApplication::clipboard()->setText(u8(text));
        ASSERT_TRUE(g->FocusCell(col, row));
        g->ShowEditor();
        ASSERT_NE(g->InplaceEditor(), nullptr);
        g->InplaceEditor()->paste();
        g->HideEditor();
    };
    struct Case {
        const char* what;
        std::function<void()> input;
        const char* message;
        const char* kept;
        int col, row;
    };
    const Case cases[] = {
        {"typed into a title", [&] { typeInto(1, 1, u8("a<b")); }, "< は使えません", "ab", 1, 1},
        {"pasted into a description", [&] { paste(2, 2, "<B>bold"); }, "< は使えません", "second",
         2, 2},
        {"typed into an address", [&] { typeInto(0, 3, u8("http://q.example/\"")); },
         "アドレスに \" は使えません", "http://q.example/", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->StatusBar1()->clearMessage();
        host.clearRecords();
        c.input();
        EXPECT_EQ(window->StatusBar1()->currentMessage(), u8(c.message));
        EXPECT_EQ(host.count(Kind::Beep), 1);
        EXPECT_EQ(cell(c.col, c.row), u8(c.kept));
    }
}

// Tab and Shift+Tab store the edit and go to the next or previous cell, row after row, and
// Return stores it and goes down; the keyboard stays in the grid.
TEST_F(LinkGridInputTest, TabShiftTabAndReturnStoreTheEditAndMoveOn) {
    TLinkGrid* g = window->LinkGrid();
    const auto typeThen = [&](const QString& keys, int key, Qt::KeyboardModifiers mods) {
        g->setFocus();
        QTest::keyClicks(g, keys.left(1));
        ASSERT_NE(g->InplaceEditor(), nullptr);
        ASSERT_TRUE(g->InplaceEditor()->isVisible());
        QTest::keyClicks(g->InplaceEditor(), keys.mid(1));
        QTest::keyClick(g->InplaceEditor(), static_cast<Qt::Key>(key), mods);
    };
    struct Step {
        int col, row;     // where the typing starts
        const char* text; // what is typed
        int key;
        Qt::KeyboardModifiers mods;
        int toCol, toRow;
    };
    const Step steps[] = {
        {1, 1, "One", Qt::Key_Tab, Qt::NoModifier, 2, 1},
        {2, 1, "Two", Qt::Key_Tab, Qt::NoModifier, 0, 2},                      // on to the next row
        {0, 2, "http://t.example/", Qt::Key_Backtab, Qt::ShiftModifier, 2, 1}, // back a row
        {2, 1, "Three", Qt::Key_Tab, Qt::ShiftModifier, 1, 1},                 // Shift+Tab as Tab
        {1, 1, "Four", Qt::Key_Return, Qt::NoModifier, 1, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        ASSERT_TRUE(g->FocusCell(s.col, s.row));
        typeThen(u8(s.text), s.key, s.mods);
        EXPECT_EQ(cell(s.col, s.row), u8(s.text));
        EXPECT_EQ(g->Col(), s.toCol);
        EXPECT_EQ(g->Row(), s.toRow);
        EXPECT_FALSE(g->InplaceEditor()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), g);
    }
    EXPECT_TRUE(window->Modified());
    // Tab without an editor moves too, and stops at the grid's last cell.
    ASSERT_TRUE(g->FocusCell(2, g->RowCount() - 1));
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(QApplication::focusWidget(), g);
}

} // namespace
} // namespace rowquill::testing
