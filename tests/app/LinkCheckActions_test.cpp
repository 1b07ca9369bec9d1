#include "MainWindowFixture.h"

#include "LocalHttpServer.h"
#include "app/LinkCheckList.h"
#include "linkcheck/LinkResult.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdlib>

using namespace rowquill;
using namespace rowquill::testing;

namespace {

constexpr int kDeadline = 60000; // ms; a loaded machine is slow, never this slow

class LinkCheckWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                 "ALL_PROXY", "no_proxy", "NO_PROXY"})
            ::unsetenv(name);
        // Results kept by one test are never seen by another (a port may come round again).
        qputenv("XDG_CACHE_HOME", (dir + QStringLiteral("cache")).toUtf8());
    }
    // A settings file that gives the check `seconds` per request.
    void setTimeout(int seconds) {
        write(QStringLiteral("rowquill.ini"),
              "[Option]\r\nCheckTimeout=" + std::to_string(seconds) + "\r\n");
    }
    QString openLinks(const std::vector<std::string>& addresses) {
        std::vector<Link> links;
        int n = 0;
        for (const std::string& a : addresses)
            links.push_back({a, "T" + std::to_string(++n), "d"});
        const QString page = write(QStringLiteral("links.html"), linkPage(links));
        create({page});
        return page;
    }
    bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, kDeadline);
    }

    LocalHttpServer server;
};

} // namespace

TEST_F(LinkCheckWindowTest, TheActionIsInTheOperationsMenuAndTheToolBar) {
    create();
    QAction* a = window->linkCheck();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), u8("リンク切れチェック"));
    EXPECT_EQ(a->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_TRUE(window->ToolBar1()->actions().contains(a));
    bool inMenu = false;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == u8("操作(&A)"))
            inMenu = menu->menu()->actions().contains(a);
    EXPECT_TRUE(inMenu);
    // Nothing to check without a page.
    EXPECT_FALSE(a->isEnabled());
}

TEST_F(LinkCheckWindowTest, F9ChecksThePageWhileTheUserEdits) {
    // Long enough for the other rows to be checked before the slow one gives up.
    setTimeout(6);
    write(QStringLiteral("here.html"), "x");
    const QString page =
        openLinks({server.url("/ok"), server.url("/moved"), server.url("/found"),
                   server.url("/missing"), server.url("/slow"), server.url("/ok")});
    const std::string bytes = read(page);
    // A relative address, typed in: looked up beside the page.
    typeCell(0, 6, QStringLiteral("here.html"));
    ASSERT_TRUE(window->linkCheck()->isEnabled());

    QTest::keyClick(window.get(), Qt::Key_F9);
    ASSERT_TRUE(window->LinkCheckRunning());
    QProgressBar* progress = window->LinkCheckProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(window->LinkCheckStop()->isVisible());
    EXPECT_EQ(window->LinkCheckStop()->text(), u8("中止"));
    EXPECT_FALSE(window->linkCheck()->isEnabled());

    // All but the slow link answer; the slow one waits for its timeout.
    ASSERT_TRUE(waitFor([&] { return progress->value() == 5; }));
    EXPECT_EQ(progress->text(), QStringLiteral("5 / 6"));
    ASSERT_TRUE(window->LinkCheckRunning());
    const LinkResult* first = window->LinkCheckResultAt(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->status, LinkStatus::Ok);
    EXPECT_TRUE(window->LinkGrid()->AddressColor(1).isValid());
    EXPECT_NE(window->LinkGrid()->AddressColor(1), window->LinkGrid()->AddressColor(4));
    EXPECT_TRUE(window->LinkCheckToolTipAt(4).contains(QStringLiteral("404")));
    EXPECT_TRUE(window->LinkCheckToolTipAt(4).contains(u8("リンク切れ")));
    EXPECT_EQ(window->LinkCheckResultAt(6)->status, LinkStatus::Ok);

    // The user edits the slow row meanwhile: its result, when it comes, is dropped.
    typeCell(0, 5, QString::fromStdString(server.url("/gone")));
    ASSERT_TRUE(waitFor([&] { return !window->LinkCheckRunning(); }));
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(window->LinkCheckStop()->isVisible());
    EXPECT_EQ(window->LinkCheckResultAt(5), nullptr);
    EXPECT_FALSE(window->LinkGrid()->AddressColor(5).isValid());
    // The check itself never writes the page.
    EXPECT_EQ(read(page), bytes);

    // The result list: one line per row that is not plainly ok.
    TLinkCheckList* list = window->LinkCheckList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->entries().size(), 3u);
    EXPECT_EQ(list->entries()[0].row, 2);
    EXPECT_EQ(list->entries()[0].result.status, LinkStatus::Moved);
    EXPECT_EQ(list->entries()[1].result.status, LinkStatus::Redirected);
    EXPECT_EQ(list->entries()[2].row, 4);
    EXPECT_EQ(list->entries()[2].result.status, LinkStatus::Dead);
    EXPECT_TRUE(list->Summary->text().contains(u8("リンク切れ 1")));

    // A double-click goes to the row.
    QTreeWidgetItem* dead = list->List->topLevelItem(2);
    list->List->scrollToItem(dead);
    const QRect deadRect = list->List->visualItemRect(dead);
    // A double-click as the item view sees one: a click, then the second press.
    QTest::mouseClick(list->List->viewport(), Qt::LeftButton, {}, deadRect.center());
    QTest::mouseDClick(list->List->viewport(), Qt::LeftButton, {}, deadRect.center());
    EXPECT_EQ(window->LinkGrid()->Row(), 4);
    EXPECT_EQ(window->LinkGrid()->Col(), 0);
    // Return on a line goes to its row as well, presses no button and leaves the list open.
    const int stepsBefore = window->Document().undoStack().count();
    list->activateWindow();
    list->List->setFocus();
    list->List->setCurrentItem(list->List->topLevelItem(0));
    QTest::keyClick(list->List, Qt::Key_Return);
    EXPECT_EQ(window->LinkGrid()->Row(), 2);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(window->Document().undoStack().count(), stepsBefore) << "the move was not pressed";

    // The move button gives the moved row its new address, as an edit of the page.
    list->List->setCurrentItem(list->List->topLevelItem(1));
    EXPECT_FALSE(list->MoveButton->isEnabled());
    list->List->setCurrentItem(list->List->topLevelItem(0));
    ASSERT_TRUE(list->MoveButton->isEnabled());
    const int steps = window->Document().undoStack().count();
    QTest::mouseClick(list->MoveButton, Qt::LeftButton);
    EXPECT_EQ(cell(0, 2), QString::fromStdString(server.url("/ok")));
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(window->Document().undoStack().count(), steps + 1) << "one step to undo";
    EXPECT_EQ(window->Undo1()->toolTip(), u8("アドレスの更新を元に戻す"));
    EXPECT_FALSE(list->MoveButton->isEnabled());
    EXPECT_EQ(window->LinkCheckResultAt(2)->status, LinkStatus::Ok);
    EXPECT_EQ(read(page), bytes);
    window->FileSaveExecute();
    EXPECT_NE(read(page).find("HREF=\"" + server.url("/ok") + "\" TITLE=\"T2\""),
              std::string::npos);
}

TEST_F(LinkCheckWindowTest, TheStopButtonCancelsTheCheck) {
    setTimeout(120);
    openLinks({server.url("/slow?1"), server.url("/slow?2"), server.url("/ok")});
    window->linkCheckExecute();
    // Two at once to one host: the third waits for them.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() >= 2; }));
    const int done = window->LinkCheckProgress()->value();
    QTest::mouseClick(window->LinkCheckStop(), Qt::LeftButton);
    EXPECT_FALSE(window->LinkCheckRunning());
    EXPECT_EQ(window->StatusBar1()->currentMessage(),
              u8("リンク切れチェックを中止しました（3 件中 %1 件を確認済み）。").arg(done));
    EXPECT_FALSE(window->LinkCheckProgress()->isVisible());
    EXPECT_TRUE(window->linkCheck()->isEnabled());
    // Results already in stay; no list opens for a cancelled check.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->LinkCheckList(), nullptr);
    EXPECT_EQ(window->LinkCheckResultAt(1), nullptr);
}

TEST_F(LinkCheckWindowTest, OpeningAnotherPageOrClosingTheWindowCancels) {
    setTimeout(120);
    openLinks({server.url("/slow"), server.url("/ok")});
    window->linkCheckExecute();
    ASSERT_TRUE(window->LinkCheckRunning());
    ASSERT_TRUE(waitFor([&] { return window->LinkCheckResultAt(2) != nullptr; }));

    const QString other = write(QStringLiteral("other.html"), linkPage(fiveLinks()));
    open(other);
    EXPECT_FALSE(window->LinkCheckRunning());
    EXPECT_EQ(window->LinkCheckResultAt(2), nullptr);

    window->linkCheckExecute();
    ASSERT_TRUE(window->LinkCheckRunning());
    window->close();
    EXPECT_FALSE(window->LinkCheckRunning());
}

TEST_F(LinkCheckWindowTest, EveryLinkOfThePageIsCheckedAndTheListGoesToItsLineOrRow) {
    std::string page =
        linkPage({{server.url("/ok"), "T1", "d"}, {server.url("/missing"), "T2", "d"}});
    // Links outside the table, before it: one dead, one the same as a row's.
    page.insert(page.find("<TABLE"), "<P><A HREF=\"" + server.url("/gone") + "\">g</A> <A HREF=\"" +
                                         server.url("/ok") + "\">o</A></P>\r\n");
    create({write(QStringLiteral("hand.html"), page)});
    ASSERT_EQ(window->Document().rowCount(), 2);
    EXPECT_EQ(window->linkCheckAll()->text(), u8("ページのすべてのリンクをチェック"));
    ASSERT_TRUE(window->linkCheckAll()->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_F9, Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return !window->LinkCheckRunning(); }));
    // Each address asked once, the one in two places included.
    EXPECT_EQ(server.requestCount("/ok"), 1);
    EXPECT_EQ(server.requestCount("/gone"), 1);

    TLinkCheckList* list = window->LinkCheckList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->entries().size(), 2u);
    EXPECT_EQ(list->entries()[0].row, 0);
    EXPECT_EQ(list->entries()[0].line, 7);
    EXPECT_EQ(list->entries()[0].result.status, LinkStatus::Dead);
    EXPECT_EQ(list->entries()[1].row, 2);
    EXPECT_EQ(list->entries()[1].line, 19);
    EXPECT_TRUE(list->Summary->text().contains(u8("4 件")));

    // The link in no row shows its line of the source; the row's goes to the row.
    EXPECT_FALSE(list->Source->isVisible());
    emit list->List->itemActivated(list->List->topLevelItem(0), 0);
    EXPECT_TRUE(list->Source->isVisible());
    // From the anchor to the line's end.
    EXPECT_TRUE(list->Source->textCursor().selectedText().startsWith(
        QString::fromStdString("<A HREF=\"" + server.url("/gone"))))
        << list->Source->textCursor().selectedText().toStdString();
    emit list->List->itemActivated(list->List->topLevelItem(1), 0);
    EXPECT_EQ(window->LinkGrid()->Row(), 2);
}

TEST_F(LinkCheckWindowTest, ADeadRowTakesAnArchivedCopyAsOneEdit) {
    const std::string copy = "http://archive.test/web/2001/" + server.url("/missing");
    LocalHttpServer archive(LocalHttpServer::Mode::Http, [&](const HttpRequest&) {
        HttpReply r;
        r.body = R"({"archived_snapshots": {"closest": {"available": true, "url": ")" + copy +
                 R"(", "timestamp": "20010101000000", "status": "200"}}})";
        return r;
    });
    write(QStringLiteral("rowquill.ini"),
          "[Option]\r\nArchiveService=" + archive.url("/available") + "\r\n");
    openLinks({server.url("/ok"), server.url("/missing")});
    window->linkCheckExecute();
    ASSERT_TRUE(waitFor([&] { return window->LinkCheckList() != nullptr; }));
    TLinkCheckList* list = window->LinkCheckList();
    ASSERT_EQ(list->entries().size(), 1u);
    list->List->setCurrentItem(list->List->topLevelItem(0));
    EXPECT_EQ(list->ArchiveButton->text(), u8("アーカイブ版にする"));
    ASSERT_TRUE(list->ArchiveButton->isEnabled());
    // The service is asked only when the user asks for the copy.
    EXPECT_TRUE(archive.requests().empty());

    const int steps = window->Document().undoStack().count();
    QTest::mouseClick(list->ArchiveButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return cell(0, 2) == QString::fromStdString(copy); }));
    EXPECT_EQ(archive.requests().size(), 1u);
    EXPECT_EQ(window->Document().undoStack().count(), steps + 1) << "one step to undo";
    EXPECT_FALSE(list->ArchiveButton->isEnabled());
    window->Undo1()->trigger();
    EXPECT_EQ(cell(0, 2), QString::fromStdString(server.url("/missing")));
}

TEST_F(LinkCheckWindowTest, ASecondCheckUsesTheResultsKeptUnlessAskedAfresh) {
    openLinks({server.url("/ok"), server.url("/gone")});
    window->linkCheckExecute();
    ASSERT_TRUE(waitFor([&] { return window->LinkCheckList() != nullptr; }));
    ASSERT_EQ(server.requests().size(), 2u);
    window->linkCheckExecute();
    ASSERT_TRUE(waitFor([&] { return window->LinkCheckList() != nullptr; }));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(window->LinkCheckResultAt(2)->status, LinkStatus::Dead);
    EXPECT_TRUE(window->LinkCheckResultAt(2)->cached);

    ASSERT_TRUE(window->linkCheckFresh()->isCheckable());
    window->linkCheckFresh()->setChecked(true);
    window->linkCheckExecute();
    ASSERT_TRUE(waitFor([&] { return window->LinkCheckList() != nullptr; }));
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_FALSE(window->LinkCheckResultAt(1)->cached);
}

// Undo and redo work with the result list in front, and the list follows them: a new address
// taken back makes its line one to move again.
TEST_F(LinkCheckWindowTest, UndoFromTheResultListTakesBackANewAddress) {
    openLinks({server.url("/moved"), server.url("/ok")});
    window->linkCheckExecute();
    ASSERT_TRUE(waitFor([&] { return window->LinkCheckList() != nullptr; }));
    TLinkCheckList* list = window->LinkCheckList();
    list->List->setCurrentItem(list->List->topLevelItem(0));
    ASSERT_TRUE(list->MoveButton->isEnabled());
    QTest::mouseClick(list->MoveButton, Qt::LeftButton);
    ASSERT_EQ(cell(0, 1), QString::fromStdString(server.url("/ok")));
    ASSERT_TRUE(list->Moved(0));

    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list));
    QTest::keyClick(list->List, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(0, 1), QString::fromStdString(server.url("/moved")));
    EXPECT_FALSE(list->Moved(0));
    EXPECT_TRUE(list->MoveButton->isEnabled());
    EXPECT_EQ(list->List->topLevelItem(0)->text(2), u8("移転")) << "the status column";
    EXPECT_EQ(window->LinkCheckResultAt(1)->status, LinkStatus::Moved);

    QTest::keyClick(list->List, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cell(0, 1), QString::fromStdString(server.url("/ok")));
    EXPECT_TRUE(list->Moved(0));
    EXPECT_FALSE(list->MoveButton->isEnabled());
}
