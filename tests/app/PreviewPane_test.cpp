#include "MainWindowFixture.h"

#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>

namespace rowquill::testing {
namespace {

class PreviewPaneTest : public MainWindowFixture {};

TEST_F(PreviewPaneTest, SwitchingToTheBrowserWritesTheRowsIntoThePreviewCopyOnly) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 2));
    window->Insert2Execute();
    typeCell(1, 1, QStringLiteral("Typed"));
    browser().calls.clear();
    window->PageControl1()->setCurrentIndex(1);
    const std::string preview = read(previewPath());
    EXPECT_NE(preview.find(">Typed</A>"), std::string::npos);
    EXPECT_NE(preview.find("<A HREF=\"\" TITLE=\"\">"), std::string::npos);
    EXPECT_EQ(read(page), linkPage(fiveLinks()));
    EXPECT_EQ(window->FileName(), page);
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(browser().calls, QStringList{QStringLiteral("navigate:") + previewPath()});

    // Leaving the browser page writes nothing.
    QFile::remove(previewPath());
    window->PageControl1()->setCurrentIndex(0);
    EXPECT_FALSE(QFile::exists(previewPath()));
}

TEST_F(PreviewPaneTest, WithoutADocumentNothingIsWritten) {
    create();
    window->PageControl1()->setCurrentIndex(1);
    EXPECT_FALSE(QFile::exists(previewPath()));
    EXPECT_TRUE(browser().address.isEmpty());
}

TEST_F(PreviewPaneTest, BrowserActionsGoToTheBrowser) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    window->PageControl1()->setCurrentIndex(1);
    browser().calls.clear();
    window->back1()->trigger();
    window->next1()->trigger();
    window->stop1()->trigger();
    window->home1()->trigger();
    EXPECT_EQ(browser().calls, (QStringList{"back", "forward", "stop",
                                            QStringLiteral("navigate:") + previewPath()}));
    EXPECT_TRUE(host.records().empty());
}

TEST_F(PreviewPaneTest, LoadingAnotherPageRenewsTheCopyAndClosingDeletesIt) {
    const QString a = write(QStringLiteral("a.html"), linkPage(fiveLinks()));
    const QString b = write(QStringLiteral("b.html"), linkPage({{"http://x.example/", "X", "x"}}));
    create({a});
    open(b);
    EXPECT_EQ(read(previewPath()), previewOf(read(b), b));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(QFile::exists(previewPath()));
}

// Two windows on one initial folder: each shows its own page in a copy of its own, a file of
// the user's that bears the copy's name is left alone, and no copy is offered in the dialogs.
TEST_F(PreviewPaneTest, EachWindowKeepsACopyOfItsOwnAndLeavesTheUsersFileAlone) {
    const std::string mine = "<html>the user's own page</html>\n";
    const QString users = write(QStringLiteral("@temp@.html"), mine);
    const QString a = write(QStringLiteral("a.html"), linkPage({{"http://a.example/", "A", "a"}}));
    const QString b = write(QStringLiteral("b.html"), linkPage({{"http://b.example/", "B", "b"}}));
    create({a});
    ScriptedDialogHost otherHost;
    TfMainServices services;
    services.dialogs = &otherHost;
    services.makeBrowser = &makeFakeBrowser;
    services.iniPath = iniPath;
    services.pages = {b};
    auto other = std::make_unique<TfMain>(services);
    auto& otherBrowser = dynamic_cast<FakePreviewBrowser&>(other->WebBrowser1());

    const QString copyA = window->TempFile();
    const QString copyB = other->TempFile();
    EXPECT_NE(copyA, users);
    EXPECT_NE(copyB, users);
    EXPECT_NE(copyA, copyB);
    EXPECT_EQ(QFileInfo(copyA).path() + QLatin1Char('/'), dir);
    EXPECT_EQ(browser().address, copyA);
    EXPECT_EQ(otherBrowser.address, copyB);
    EXPECT_EQ(read(copyA), previewOf(read(a), a));
    EXPECT_EQ(read(copyB), previewOf(read(b), b));

    // Each window's home is its own page, whatever the other one shows.
    other->PageControl1()->setCurrentIndex(1);
    window->PageControl1()->setCurrentIndex(1);
    window->home1()->trigger();
    EXPECT_EQ(browser().address, copyA);
    EXPECT_NE(read(copyA).find("http://a.example/"), std::string::npos);

    // The dialogs leave out both copies, and only them.
    host.answerOpenFile(std::nullopt);
    window->FileOpenExecute();
    ASSERT_EQ(host.count(ScriptedDialogHost::Kind::OpenFile), 1);
    const auto& hidden = host.records().back().request.hidden;
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden(copyA));
    EXPECT_TRUE(hidden(copyB));
    EXPECT_FALSE(hidden(users));
    EXPECT_FALSE(hidden(a));

    // The second window goes: its copy with it, the first one's and the user's file stay.
    EXPECT_TRUE(other->close());
    other.reset();
    EXPECT_FALSE(QFile::exists(copyB));
    EXPECT_EQ(read(copyA), previewOf(read(a), a));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(QFile::exists(copyA));
    EXPECT_EQ(read(users), mine);
}

// The copy lies in the initial folder; a page elsewhere still finds its images and links.
TEST_F(PreviewPaneTest, ThePreviewTakesRelativeAddressesFromThePagesFolder) {
    const std::string text = "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><IMG SRC=\"pic.png\">\n"
                             "<TABLE>\n<TR><TD><A HREF=\"next.html\">Next</A></TD><TD>d</TD></TR>\n"
                             "</TABLE></BODY></HTML>\n";
    const QString page = write(QStringLiteral("elsewhere & more/links.html"), text);
    create({page});
    const std::string copy = read(window->TempFile());
    const std::string base =
        "<BASE HREF=\"" +
        QUrl::fromLocalFile(page).toEncoded().replace("&", "&amp;").toStdString() + "\">";
    EXPECT_EQ(copy, "<HTML><HEAD>" + base + text.substr(12));
    EXPECT_EQ(read(page), text);
}

// The keyboard reaches the browser page and back from anywhere, and Tab past the last cell
// leaves the focus where it can be seen.
TEST_F(PreviewPaneTest, KeysSwitchThePagesFromAnywhereAndTabStaysOnTheLastCell) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTabWidget* pages = window->PageControl1();
    TLinkGrid* grid = window->LinkGrid();
    const auto press = [](QKeyCombination key) {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    };
    struct Key {
        const char* name;
        QKeyCombination key;
    };
    const Key keys[] = {{"Ctrl+PgDn", Qt::CTRL | Qt::Key_PageDown},
                        {"Ctrl+PgUp", Qt::CTRL | Qt::Key_PageUp},
                        {"Ctrl+Tab", Qt::CTRL | Qt::Key_Tab},
                        {"Ctrl+Shift+Tab", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab},
                        {"F6", QKeyCombination(Qt::Key_F6)}};
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(grid->FocusCell(1, 2));
        grid->setFocus();
        ASSERT_EQ(pages->currentIndex(), 0);
        press(k.key);
        EXPECT_EQ(pages->currentIndex(), 1);
        EXPECT_TRUE(window->home1()->isEnabled());
        press(k.key);
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), grid)
            << "back on the table, the keys go to the grid";
    }
    // While a cell is being edited as well.
    ASSERT_TRUE(grid->FocusCell(1, 2));
    grid->ShowEditor();
    press(Qt::CTRL | Qt::Key_PageDown);
    EXPECT_EQ(pages->currentIndex(), 1);
    press(Qt::CTRL | Qt::Key_PageUp);
    EXPECT_EQ(pages->currentIndex(), 0);

    // Tab on the last cell keeps the focus there, on a cell that shows it.
    const int last = grid->RowCount() - 1;
    ASSERT_TRUE(grid->FocusCell(2, last));
    grid->setFocus();
    press(QKeyCombination(Qt::Key_Tab));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), last);
}

} // namespace
} // namespace rowquill::testing
