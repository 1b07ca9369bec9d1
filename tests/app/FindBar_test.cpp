/*
 * Drives the main window's find-and-replace bar against a page of link rows, both through real key
 * presses and through direct calls. The tests check which cell becomes current, what the cells
 * hold afterwards, and what the bar, the status bar and the scripted dialog host report. Each test
 * builds its page through the fixture and opens it with create, then follows the search by the
 * grid's column and row. Replacements go through the document: they set Modified, Undo takes them
 * back, and saving writes them to the file.
 */
#include "MainWindowFixture.h"

#include "app/FindBar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace rowquill::testing {
namespace {

class FindBarTest : public MainWindowFixture {
protected:
    // Row 2's description gains an upper-case ALPHA, and a sixth row is added whose address
    // contains alpha. "alpha" then matches three different columns: row 1's title, row 2's
    // description and row 6's address. The wait for the window to be active matters because press
    // sends keys to whichever widget has focus.
    void openPage() {
        std::vector<Link> links = fiveLinks();
        links[1].description = "see ALPHA notes";
        links.push_back({"http://alpha.example/", "Zeta", "last"});
        page = write(QStringLiteral("links.html"), linkPage(links));
        create({page});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Returns column first and row second, the same order FocusCell takes and the make_pair
    // expectations use.
    std::pair<int, int> current() const {
        return {window->LinkGrid()->Col(), window->LinkGrid()->Row()};
    }
    QString page;
};

// The search starts at (0,1). Return finds (1,1), F3 steps on to (2,2) and then (0,6), and the
// next F3 wraps to (1,1). Shift+F3 walks the same matches backwards, wrapping from (1,1) to (0,6).
// No dialog or beep is recorded anywhere along the way.
TEST_F(FindBarTest, CtrlFFindsInAnyColumnCaseBlindForwardAndBackWithWrapping) {
    openPage();
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 1));
    // Ctrl+F must both show the bar and move focus into the find field; otherwise the typed text
    // would land in the grid.
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(window->FindBar()->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), window->FindBar()->FindEdit);
    QTest::keyClicks(window->FindBar()->FindEdit, QStringLiteral("alpha"));
    press(Qt::Key_Return);
    EXPECT_EQ(current(), std::make_pair(1, 1)) << "the title Alpha";
    press(Qt::Key_F3);
    EXPECT_EQ(current(), std::make_pair(2, 2)) << "the description, upper case";
    press(Qt::Key_F3);
    EXPECT_EQ(current(), std::make_pair(0, 6)) << "the address";
    press(Qt::Key_F3);
    EXPECT_EQ(current(), std::make_pair(1, 1)) << "wraps round";
    press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(current(), std::make_pair(0, 6)) << "back, wrapping";
    press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(current(), std::make_pair(2, 2));
    EXPECT_TRUE(host.records().empty());
}

// A failed search returns false, leaves (1,3) current, writes the not-found text in the bar and
// beeps once through the host.
TEST_F(FindBarTest, NotFoundSaysSoAndKeepsTheCurrentCell) {
    openPage();
    ASSERT_TRUE(window->LinkGrid()->FocusCell(1, 3));
    window->Find1()->trigger();
    window->FindBar()->FindEdit->setText(u8("無い"));
    EXPECT_FALSE(window->FindBar()->FindNext());
    EXPECT_EQ(current(), std::make_pair(1, 3));
    EXPECT_EQ(window->FindBar()->Result->text(), u8("見つかりません"));
    EXPECT_EQ(host.count(ScriptedDialogHost::Kind::Beep), 1);
}

// The 80 filler rows put the match at row 81, far below the first screen. A non-empty CellRect is
// taken as the match having been scrolled into view.
TEST_F(FindBarTest, TheMatchIsScrolledIntoView) {
    std::vector<Link> links;
    for (int i = 0; i < 80; ++i)
        links.push_back({"http://x" + std::to_string(i) + ".example/", "Row", ""});
    links.push_back({"http://needle.example/", "Needle", ""});
    page = write(QStringLiteral("long.html"), linkPage(links));
    create({page});
    window->Find1()->trigger();
    window->FindBar()->FindEdit->setText(QStringLiteral("needle"));
    ASSERT_TRUE(window->FindBar()->FindNext());
    EXPECT_EQ(window->LinkGrid()->Row(), 81);
    EXPECT_FALSE(window->LinkGrid()->CellRect(0, 81).isEmpty());
}

TEST_F(FindBarTest, CtrlHReplacesInEveryMatchingCellThroughTheDocument) {
    openPage();
    typeCell(2, 4, QStringLiteral("typed alpha")); // an open edit is kept
    press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(window->FindBar()->ReplaceEdit->isVisible());
    window->FindBar()->FindEdit->setText(QStringLiteral("Alpha"));
    window->FindBar()->ReplaceEdit->setText(u8("アルファ"));
    // ReplaceAll counts cells, not occurrences, and matches case-blind. Four cells change: (1,1),
    // (2,2), (0,6), and (2,4), whose typed text takes part. Cell (1,3) holds no match and stays
    // Gamma.
    EXPECT_EQ(window->FindBar()->ReplaceAll(), 4);
    EXPECT_EQ(cell(1, 1), u8("アルファ"));
    EXPECT_EQ(cell(2, 2), u8("see アルファ notes"));
    EXPECT_EQ(cell(2, 4), u8("typed アルファ"));
    EXPECT_EQ(cell(0, 6), u8("http://アルファ.example/"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("Gamma"));
    EXPECT_TRUE(window->Modified());
    window->FileSaveExecute();
    // Five copies appear in the saved file: two for the title (its TITLE attribute and its anchor
    // text), plus one each for the description, the typed cell and the address.
    EXPECT_EQ(QString::fromStdString(toUtf8(read(page), Encoding::ShiftJis)).count(u8("アルファ")),
              5)
        << "the title is written in the anchor's TITLE and text";
}

// A replacement containing '<' is refused whole: nothing is counted, cell (1,2) keeps Beta, the
// document stays unmodified and the bar names the refused character.
TEST_F(FindBarTest, AReplacementWithARefusedCharacterChangesNothing) {
    openPage();
    window->Replace1()->trigger();
    window->FindBar()->FindEdit->setText(QStringLiteral("Beta"));
    window->FindBar()->ReplaceEdit->setText(QStringLiteral("<b>"));
    EXPECT_EQ(window->FindBar()->ReplaceAll(), 0);
    EXPECT_EQ(cell(1, 2), QStringLiteral("Beta"));
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(window->FindBar()->Result->text(), u8("< は使えません"));
}

TEST_F(FindBarTest, TabGoesFromTheFindFieldToTheReplacementField) {
    openPage();
    press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), window->FindBar()->FindEdit);
    QTest::keyClicks(window->FindBar()->FindEdit, QStringLiteral("Beta"));
    // Tab moves from the find field to the replacement field, and Return there replaces, turning
    // (1,2) into Bravo. Shift+Tab then goes back to the find field.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->FindBar()->ReplaceEdit);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bravo"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), QStringLiteral("Bravo"));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->FindBar()->FindEdit);
}

// Replacing with nothing deletes text: it is asked first, and No changes nothing.
TEST_F(FindBarTest, AnEmptyReplacementIsAskedFirst) {
    openPage();
    window->Replace1()->trigger();
    window->FindBar()->FindEdit->setText(QStringLiteral("http://"));
    host.answerYesNo(false);
    EXPECT_EQ(window->FindBar()->ReplaceAll(), 0);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0], u8("置換後が空です。6 個のセルから「http://」を消しますか？"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("http://a.example/"));
    EXPECT_FALSE(window->Modified());

    host.answerYesNo(true);
    // Answering Yes strips the prefix from all six cells.
    EXPECT_EQ(window->FindBar()->ReplaceAll(), 6);
    EXPECT_EQ(cell(0, 1), QStringLiteral("a.example/"));

    // Nothing to delete: nothing asked, "not found" said.
    window->FindBar()->FindEdit->setText(QStringLiteral("nowhere"));
    EXPECT_EQ(window->FindBar()->ReplaceAll(), 0);
    // The count stays at two because no match means no question is asked. unexpected being zero
    // shows the host met no dialog it had not been scripted for.
    EXPECT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(window->FindBar()->Result->text(), u8("見つかりません"));
    EXPECT_EQ(host.unexpected, 0);
}

// What the bar says shows in the status bar too, and is taken back with the change it was about.
TEST_F(FindBarTest, TheMessagesFollowUndoAndShowInTheStatusBar) {
    openPage();
    window->Replace1()->trigger();
    window->FindBar()->FindEdit->setText(QStringLiteral("Alpha"));
    window->FindBar()->ReplaceEdit->setText(QStringLiteral("Omega"));
    // Case-blind matching finds three cells here: (1,1), (2,2) and (0,6).
    ASSERT_EQ(window->FindBar()->ReplaceAll(), 3);
    const QString said = u8("3 個のセルを置換しました");
    EXPECT_EQ(window->FindBar()->Result->text(), said);
    EXPECT_EQ(window->StatusBar1()->currentMessage(), said);
    window->Undo1()->trigger();
    EXPECT_EQ(cell(1, 1), QStringLiteral("Alpha"));
    // Undo clears the bar's text and the status bar's message together with the replacement.
    EXPECT_TRUE(window->FindBar()->Result->text().isEmpty());
    EXPECT_TRUE(window->StatusBar1()->currentMessage().isEmpty());

    // With the bar closed, F3 that finds nothing is still seen.
    window->FindBar()->FindEdit->setText(QStringLiteral("nowhere"));
    window->FindBar()->hide();
    // With the bar hidden, the find-next action still searches for the field's text and reports
    // its result in the status bar.
    window->FindNext1()->trigger();
    EXPECT_EQ(window->StatusBar1()->currentMessage(), u8("見つかりません"));
}

} // namespace
} // namespace rowquill::testing
