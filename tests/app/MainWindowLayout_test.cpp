/*
 * Drives an opened five-link page with real key clicks on the focused link grid. It checks that
 * Insert, Ctrl+Del, F1 and Ctrl+Q do what their menu actions do, and that the menus show the same
 * shortcut text. Each test must call openFive first: it writes the manual and page files, wires
 * the fixture's dialog host, fake browser and recording launchers into TfMain, shows the window
 * and requires the grid to hold focus, because press sends keys to whatever widget has focus.
 */
#include "MainWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;

// The everyday keys, pressed on the focused link grid of an active window.
class EditorKeys : public MainWindowFixture {
protected:
    void openFive() {
        write(QStringLiteral("rowquill.html"), "<html></html>");
        page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
        TfMainServices services;
        services.dialogs = &host;
        services.makeBrowser = &makeFakeBrowser;
        services.iniPath = iniPath;
        services.pages = {page};
        services.executablePath = dir + QStringLiteral("rowquill");
        // Opened URLs are recorded instead of launched, so F1OpensTheManual can compare the exact
        // file URL of rowquill.html in dir, the folder also given for the executable.
        services.launchers.OpenInBrowser = [this](const QString& url) { opened << url; };
        services.launchers.ComposeMail = [](const QString&) {};
        window = std::make_unique<TfMain>(services);
        show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Without this check a key could land on another widget and the row tests would fail for
        // the wrong reason.
        ASSERT_EQ(QApplication::focusWidget(), window->LinkGrid());
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // The shortcut text the menus show beside `action`.
    static QString shown(const QAction* action) {
        // PortableText keeps the expected strings such as "Ctrl+Del" the same on every platform,
        // instead of native key names.
        return action->shortcut().toString(QKeySequence::PortableText);
    }
    QString page;
    QStringList opened;
};

TEST_F(EditorKeys, InsertAndCtrlDeleteInsertAndDeleteRowsAsTheEditMenuDoes) {
    openFive();
    ASSERT_TRUE(window->LinkGrid()->FocusCell(1, 2));
    press(Qt::Key_Insert);
    // One link gives 3 rows in the startup test, so five links give 7; the insert makes 8, and the
    // two deletions below bring it to 6.
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(cell(1, 2), QString());
    EXPECT_EQ(cell(1, 3), QStringLiteral("Beta"));
    ASSERT_TRUE(window->LinkGrid()->FocusCell(1, 3));
    // Row 3 holds Beta, so two deletions there remove Beta and the row after it, leaving Delta in
    // row 3 and the blank inserted row in row 2.
    press(Qt::Key_Delete, Qt::ControlModifier);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Alpha"));
    EXPECT_EQ(cell(1, 2), QString());
    EXPECT_EQ(cell(1, 3), QStringLiteral("Delta"));
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(shown(window->Insert2()), QStringLiteral("Ins"));
    EXPECT_EQ(shown(window->Delete2()), QStringLiteral("Ctrl+Del"));
}

TEST_F(EditorKeys, F1OpensTheManual) {
    openFive();
    press(Qt::Key_F1);
    EXPECT_EQ(opened,
              QStringList{QUrl::fromLocalFile(dir + QStringLiteral("rowquill.html")).toString()});
    EXPECT_EQ(shown(window->help()), QStringLiteral("F1"));
}

TEST_F(EditorKeys, CtrlQAsksAboutUnsavedEditsAndCancelKeepsTheWindow) {
    openFive();
    typeCell(1, 1, QStringLiteral("Changed"));
    // std::nullopt scripts Cancel for the next yes/no/cancel question, so the window must stay
    // open and the file must stay as written.
    host.answerYesNoCancel(std::nullopt);
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(host.messages(), std::vector<QString>{u8("「links.html」の変更を保存しますか？")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(read(page), linkPage(fiveLinks()));

    host.answerYesNoCancel(true);
    // The window is activated again before the second key so that the click reaches its focused
    // widget.
    window->activateWindow();
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(read(page).find(">Changed</A>"), std::string::npos);
    EXPECT_EQ(shown(window->quit()), QStringLiteral("Ctrl+Q"));
}

} // namespace
} // namespace rowquill::testing
