#include "MainWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>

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
        TLinkGrid* g = window->LinkGrid;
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
    TLinkGrid* g = window->LinkGrid;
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
    EXPECT_FALSE(window->Modified);
}

TEST_F(LinkGridInputTest, ACellThatAlreadyHoldsSuchACharacterStaysEditable) {
    TLinkGrid* g = window->LinkGrid;
    g->SetCellText(2, 1, QStringLiteral("a<b"));
    ASSERT_TRUE(g->FocusCell(2, 1));
    g->ShowEditor();
    ASSERT_NE(g->InplaceEditor(), nullptr);
    g->InplaceEditor()->end(false);
    QTest::keyClicks(g->InplaceEditor(), QStringLiteral("c"));
    QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
    EXPECT_EQ(cell(2, 1), QStringLiteral("a<bc"));
    EXPECT_EQ(host.count(Kind::Beep), 0);
}

} // namespace
} // namespace rowquill::testing
