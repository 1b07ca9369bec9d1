/*
 * Tests TfMain as MainWindowFixture builds it: the action table, the menu and toolbar layout,
 * pages in other code pages, start-up with and without page arguments, the settings file, the
 * questions and saves on close, column widths and keyboard focus. create starts the window with
 * the given page paths, and the settings in iniPath are read at that point, so each test writes
 * the ini file before calling create. The scripted host supplies the dialog answers and records
 * each message, so an answer must be scripted before the step that asks. cell(col, row) reads the
 * grid with column first; row 0 holds the headings.
 */
#include "MainWindowFixture.h"

#include "platform/desktop/FileNames.h"
#include "settings/IniFile.h"

#include <QAction>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include <algorithm>
#include <fstream>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;

// Adds nothing to the fixture; each test uses its create, cell, write, typeCell and host.
class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, ActionsShowTheirCaptionsHintsShortcutsAndStartingState) {
    create();
    // The design's action table: caption, hint, shortcut, enabled at start.
    struct Case {
        QAction* action;
        const char* caption;
        const char* hint;
        QKeySequence shortcut;
        bool enabled;
    };
    TfMain& w = *window;
    // Row, browser, editor and URL actions start disabled because no page is open yet, while file,
    // settings and help actions start enabled.
    const Case cases[] = {
        {w.NewFile(), "新規作成(&N)", "リンクテーブル新規作成", QKeySequence(Qt::CTRL | Qt::Key_N),
         true},
        {w.FileOpen(), "開く(&O)...", "リンクテーブルを開く", QKeySequence(Qt::CTRL | Qt::Key_O),
         true},
        {w.FileSave(), "上書き保存(&S)", "リンクテーブルを上書き保存",
         QKeySequence(Qt::CTRL | Qt::Key_S), true},
        {w.SaveAsName(), "名前をつけて保存(&A)", "", QKeySequence(), true},
        {w.Printer1(), "印刷", "リンクテーブルを印刷する", QKeySequence(Qt::CTRL | Qt::Key_P),
         true},
        {w.PageSet1(), "ページ設定", "ページ設定", QKeySequence(), true},
        {w.quit(), "終了(&X)", "終了", QKeySequence(Qt::CTRL | Qt::Key_Q), true},
        {w.Insert2(), "行挿入", "行を挿入します。", QKeySequence(Qt::Key_Insert), false},
        {w.Delete2(), "行削除", "行を削除します。", QKeySequence(Qt::CTRL | Qt::Key_Delete), false},
        {w.MoveUp1(), "上へ移動", "行を上へ移動します。", QKeySequence(Qt::ALT | Qt::Key_Up),
         false},
        {w.MoveDown1(), "下へ移動", "行を下へ移動します。", QKeySequence(Qt::ALT | Qt::Key_Down),
         false},
        {w.Undo1(), "元に戻す(&U)", "元に戻す", QKeySequence(Qt::CTRL | Qt::Key_Z), false},
        {w.Redo1(), "やり直し(&R)", "やり直し", QKeySequence(Qt::CTRL | Qt::Key_Y), false},
        {w.urlRead(), "URL 読込", "リンクアドレスの取得", QKeySequence(Qt::Key_F8), false},
        {w.IEexecute(), "InternetExplorer　起動", "IE起動", QKeySequence(Qt::CTRL | Qt::Key_I),
         false},
        {w.NSexecute(), "NetScape　起動", "NE起動", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
         false},
        {w.editer(), "Htmlエディタ起動", "Htmlエディタ起動", QKeySequence(Qt::CTRL | Qt::Key_E),
         false},
        {w.Init(), "初期設定(&I)...", "", QKeySequence(), true},
        {w.back1(), "戻る", "一つ戻る", QKeySequence(Qt::ALT | Qt::Key_Left), false},
        {w.next1(), "進む", "一つ進む", QKeySequence(Qt::ALT | Qt::Key_Right), false},
        {w.stop1(), "読込中止", "中止", QKeySequence(Qt::Key_Escape), false},
        {w.home1(), "ホーム", "作成中のリンク", QKeySequence(Qt::ALT | Qt::Key_Home), false},
        {w.help(), "目次(&C)", "", QKeySequence(Qt::Key_F1), true},
        {w.About(), "バージョン情報(&A)", "", QKeySequence(), true},
    };
    // Every action is an entry of a menu under its caption, with its shortcut shown beside it;
    // pointing at it shows its hint in the status bar; a disabled one is greyed.
    QList<QAction*> entries;
    // Each top-level menu's entries are pooled, so the loop checks that every action can be
    // reached from some menu, not only that the window owns it.
    for (QAction* menu : w.menuBar()->actions())
        entries += menu->menu()->actions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.action, nullptr);
        ASSERT_TRUE(entries.contains(c.action));
        EXPECT_EQ(c.action->text(), u8(c.caption));
        EXPECT_EQ(c.action->shortcut(), c.shortcut);
        EXPECT_EQ(c.action->isEnabled(), c.enabled);
        EXPECT_FALSE(c.action->icon().isNull());
        // The message is cleared first, so an action with an empty hint is checked against an
        // empty bar rather than the previous action's hint.
        w.StatusBar1()->clearMessage();
        c.action->showStatusText(&w);
        EXPECT_EQ(w.StatusBar1()->currentMessage(), u8(c.hint));
    }
}

TEST_F(MainWindowTest, WindowIsComposedAsTheUserSeesIt) {
    create();
    TfMain& w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rowquill"));
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{u8("ファイル(&F)"), u8("編集(&E)"), u8("操作(&A)"),
                                  u8("ブラウザ(&W)"), u8("ヘルプ(&H)")}));
    QStringList fileMenu;
    // The first menu is the file menu; separators are written as "-", so the expected list fixes
    // both the order of the entries and their grouping, including the eight Recent slots.
    for (QAction* a : w.menuBar()->actions().first()->menu()->actions())
        fileMenu << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(fileMenu,
              (QStringList{"NewFile", "FileOpen", "FileSave", "SaveAsName", "-", "Printer1",
                           "Preview1", "PageSet1", "-", "Recent1", "Recent2", "Recent3", "Recent4",
                           "Recent5", "Recent6", "Recent7", "Recent8", "-", "quit"}));
    QStringList tools;
    // Separators become "|" and actions without an object name become a blank, so the position of
    // every toolbar item is fixed, named or not.
    for (QAction* a : w.ToolBar1()->actions())
        tools << (a->isSeparator()            ? QStringLiteral("|")
                  : a->objectName().isEmpty() ? QStringLiteral(" ")
                                              : a->objectName());
    EXPECT_EQ(tools,
              (QStringList{"quit",    "|",         "NewFile", "FileOpen",  "FileSave",  "|",
                           "urlRead", "linkCheck", " ",       "IEexecute", "NSexecute", " ",
                           "editer",  " ",         "Insert2", "Delete2",   "MoveUp1",   "MoveDown1",
                           " ",       "Undo1",     "Redo1",   "|",         "back1",     "next1",
                           "stop1",   "home1"}));
    // The tabs sit below the pages, with the link table first and the browser second.
    EXPECT_EQ(w.PageControl1()->tabPosition(), QTabWidget::South);
    EXPECT_EQ(w.PageControl1()->tabText(0), u8("リンク　テーブル"));
    EXPECT_EQ(w.PageControl1()->tabText(1), u8("簡易ブラウザ"));
    EXPECT_EQ(cell(0, 0), u8("リンク　アドレス"));
    EXPECT_EQ(cell(1, 0), u8("リンク先　タイトル"));
    EXPECT_EQ(cell(2, 0), u8("説　　明"));
}

// A page in a code page that cannot hold the Japanese headings keeps them; its cells read and
// save in its own code page.
TEST_F(MainWindowTest, PagesInBig5AndWindows1252KeepTheHeadingsAndTheirOwnCodePage) {
    struct Case {
        Encoding enc;
        const char* name;
        const char* title;
        const char* typed;
    } cases[] = {
        {Encoding::Big5, "big5.html", "連結", "網頁"},
        {Encoding::Windows1252, "latin.html", "Café", "Übersicht €"},
    };
    for (const Case& c : cases) {
        std::vector<Link> links = fiveLinks();
        links[0].title = c.title;
        // linkPage writes the page in the case's code page, so the loaded title in cell (1, 1)
        // shows that the text was decoded from Big5 or Windows-1252.
        const QString page = write(QString::fromLatin1(c.name), linkPage(links, c.enc));
        // The previous case's window is destroyed before a new one opens the next page.
        window.reset();
        create({page});
        EXPECT_EQ(cell(0, 0), u8("リンク　アドレス")) << c.name;
        EXPECT_EQ(cell(1, 0), u8("リンク先　タイトル")) << c.name;
        EXPECT_EQ(cell(2, 0), u8("説　　明")) << c.name;
        EXPECT_EQ(cell(1, 1), u8(c.title)) << c.name;
        typeCell(2, 2, u8(c.typed));
        window->FileSaveExecute();
        std::string expected;
        // fromUtf8 gives the typed text's bytes in the page's code page; finding those raw bytes
        // in the saved file shows the save used that code page.
        ASSERT_TRUE(fromUtf8(c.typed, c.enc, expected)) << c.name;
        EXPECT_NE(read(page).find(expected), std::string::npos) << c.name;
    }
}

TEST_F(MainWindowTest, StartWithoutArgumentsShowsNoDocument) {
    create();
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_FALSE(window->DocumentOpen());
    EXPECT_TRUE(window->LinkGrid()->isHidden());
    EXPECT_TRUE(window->StatusTextValue().isEmpty());
    EXPECT_FALSE(window->urlRead()->isEnabled());
    // Starting with no arguments raises no dialog of any kind.
    EXPECT_TRUE(host.records().empty());
    // A first start has room for the three columns, within the screen.
    const QRect room = window->screen()->availableGeometry();
    // On a 1920-pixel-wide screen the width is min(960, 1904) = 960, so column 0 is 960*36/100 =
    // 345 and column 1 is 960*28/100 = 268 after integer division; on an 800-pixel screen the
    // width is 784.
    EXPECT_EQ(window->width(), std::min(960, room.width() - 16));
    EXPECT_EQ(window->LinkGrid()->ColWidths(0), window->width() * 36 / 100);
    EXPECT_EQ(window->LinkGrid()->ColWidths(1), window->width() * 28 / 100);
    // The grid's place says how to begin.
    auto* hint = window->findChild<QLabel*>(QStringLiteral("EmptyPageHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("Ctrl+O")));
    EXPECT_TRUE(hint->text().contains(QStringLiteral("Ctrl+N")));
    // IniDir is the folder holding iniPath; this test writes no NetscapeVer, and 3 is the value
    // that comes back.
    EXPECT_EQ(window->settings().IniDir, dir.toStdString());
    EXPECT_EQ(window->settings().NetscapeVer, 3);
}

// With every program set, a page open and the browser tab shown or not, each key reaches one
// action: a key shared by two enabled actions does nothing at all.
TEST_F(MainWindowTest, NoTwoEnabledActionsShareAKey) {
    {
        // The ini file is written before create because the program paths are read at start-up;
        // setting all three enables the most actions at once.
        std::ofstream ini(iniPath);
        ini << "[Filename]\nIE=/usr/bin/true\nNS=/usr/bin/true\nediter=/usr/bin/true\n";
    }
    const QString page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
    create({page});
    ASSERT_TRUE(window->NSexecute()->isEnabled());
    // Tab 0 is visited again after the browser tab, so enable states restored on the way back are
    // checked too.
    for (int tab : {0, 1, 0}) {
        window->PageControl1()->setCurrentIndex(tab);
        QMap<QKeySequence, QString> owners;
        // findChildren also finds actions that sit in no menu, which could still claim a key.
        for (QAction* a : window->findChildren<QAction*>()) {
            if (!a->isEnabled())
                continue;
            // Every alternate key of an action counts, not only the one shown in the menu.
            for (const QKeySequence& key : a->shortcuts()) {
                SCOPED_TRACE(key.toString().toStdString());
                EXPECT_FALSE(owners.contains(key))
                    << owners.value(key).toStdString() << " and " << a->objectName().toStdString()
                    << " on tab " << tab;
                owners.insert(key, a->objectName());
            }
        }
    }
}

TEST_F(MainWindowTest, CtrlNStartsANewPageAndTheSecondBrowserHasAKeyOfItsOwn) {
    {
        std::ofstream ini(iniPath);
        // Only NS is set, so its Ctrl+Shift+N is enabled next to Ctrl+N for a new page.
        ini << "[Filename]\nNS=/usr/bin/true\n";
    }
    create();
    window->activateWindow();
    // The key goes to the window, so it passes through shortcut dispatch rather than a direct
    // call.
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    // Exactly one dialog means Ctrl+N reached the new-page prompt and nothing else.
    ASSERT_EQ(host.count(Kind::Dialog), 1);
    EXPECT_EQ(host.records().back().text, u8("Html新規作成　タイトル"));
    // The menu shows the browser's own key beside its caption.
    EXPECT_EQ(window->NSexecute()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
}

// A size stored on a larger screen or under another scale factor, or a place off every screen,
// still shows the whole window with its status bar.
TEST_F(MainWindowTest, AStoredSizeNeverPutsTheWindowOffScreen) {
    // The cases are a size far larger than the screen, a place far off every screen, and a size
    // far too small.
    struct Case {
        int left, top, width, height;
    } cases[] = {{0, 0, 9000, 7000}, {-4000, 30000, 700, 500}, {5000, -300, 20, 10}};
    for (const Case& c : cases) {
        {
            std::ofstream ini(iniPath);
            ini << "[Window]\nLeft=" << c.left << "\nTop=" << c.top << "\nWidth=" << c.width
                << "\nHeight=" << c.height << "\n";
        }
        window.reset();
        create();
        SCOPED_TRACE(c.width);
        const QRect room = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(room.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
            << " in " << room.width() << "x" << room.height();
        // The status bar's rectangle is mapped to global coordinates because the screen's
        // available geometry is in screen coordinates.
        const QRect bar(window->StatusBar1()->mapToGlobal(QPoint(0, 0)),
                        window->StatusBar1()->size());
        EXPECT_TRUE(room.contains(bar));
        // Even a stored width of 20 opens the window at least 320 pixels wide.
        EXPECT_GE(window->width(), 320);
    }
}

// A cell too narrow for its text shows all of it when pointed at; a cell that shows it all
// shows nothing more.
TEST_F(MainWindowTest, ACutCellShowsItsWholeTextInATooltip) {
    std::vector<Link> links = fiveLinks();
    // The address is 17 + 120 = 137 characters, which no starting column width shows in full.
    links[0].address = "http://a.example/" + std::string(120, 'x');
    create({write(QStringLiteral("page.html"), linkPage(links))});
    TLinkGrid* grid = window->LinkGrid();
    EXPECT_EQ(grid->CellToolTip(0, 1), QString::fromStdString(links[0].address));
    EXPECT_TRUE(grid->CellToolTip(0, 2).isEmpty());
    // Row 0 holds the headings, which never get a tooltip.
    EXPECT_TRUE(grid->CellToolTip(0, 0).isEmpty()) << "not the headings";

    const QPoint at = grid->CellRect(0, 1).center();
    // A real tooltip event sent to the viewport checks that the text actually appears, not only
    // that CellToolTip returns it.
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString::fromStdString(links[0].address));
    // The tooltip is hidden so it does not stay visible into later tests.
    QToolTip::hideText();
}

// A hand-written row holding several links says so: a mark in its address cell and a tooltip
// naming the links the grid does not show.
TEST_F(MainWindowTest, ARowWithMoreLinksThanTheGridShowsSaysSo) {
    // The first row's cell holds link A and 25 more links; the second row holds one link.
    std::string page = "<html><body><table>\n"
                       "<tr><td>Sites: <a href=\"http://a.example/\">A</a>";
    for (int i = 0; i < 25; ++i)
        page += " <a href=\"http://more" + std::to_string(i) + ".example/\">M</a>";
    page += "</td></tr>\n<tr><td><a href=\"http://b.example/\">B</a></td></tr>\n"
            "</table></body></html>\n";
    create({write(QStringLiteral("hand.html"), page)});
    TLinkGrid* grid = window->LinkGrid();
    ASSERT_EQ(cell(0, 1), QStringLiteral("http://a.example/"));
    // OtherLinks is indexed by grid row, so row 1 is the first link row.
    EXPECT_EQ(grid->OtherLinks(1).size(), 25);
    EXPECT_TRUE(grid->OtherLinks(2).isEmpty());
    const QString tip = grid->CellToolTip(0, 1);
    EXPECT_TRUE(
        tip.startsWith(u8("この行にはほかに 25 個のリンクがあります:\nhttp://more0.example/")))
        << tip.toStdString();
    // The tooltip ends with a count of 5 rather than listing all 25 extra addresses.
    EXPECT_TRUE(tip.endsWith(u8("…ほか 5 個")));
    EXPECT_TRUE(grid->CellToolTip(0, 2).isEmpty());
    EXPECT_TRUE(grid->CellToolTip(1, 1).isEmpty()) << "the mark is the address cell's";

    // The mark: the address cell's top right corner is painted in its colour.
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect marked = grid->CellRect(0, 1);
    // The pixel is taken one in from the cell's top-right corner, where the orange mark is
    // painted.
    EXPECT_EQ(shot.pixelColor(marked.right() - 1, marked.top() + 1), QColor(230, 120, 0));
    const QRect plain = grid->CellRect(0, 2);
    EXPECT_NE(shot.pixelColor(plain.right() - 1, plain.top() + 1), QColor(230, 120, 0));
}

TEST_F(MainWindowTest, StartupOpensEachArgumentUnderItsStoredSpellingAndKeepsTheLast) {
    // The files are stored under a capitalised folder with a lower-case extension.
    const QString first = write(QStringLiteral("Pages/First.html"), linkPage(fiveLinks()));
    const QString second =
        write(QStringLiteral("Pages/Second.html"), linkPage({{"http://x.example/", "X", "x"}}));
    // The typed path differs only in letter case, yet FileName must come back with the stored
    // spelling.
    const QString typed = dir + QStringLiteral("pages/second.HTML");
    create({first, typed});
    EXPECT_EQ(window->FileName(), second);
    EXPECT_EQ(window->StatusTextValue(), u8("【htmlファイル名】") + second);
    EXPECT_EQ(cell(1, 1), QStringLiteral("X"));
    // Only the last argument stays open: its single link gives 3 rows.
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(window->Modified());
    // The first page was never changed, so opening the second asks nothing.
    EXPECT_TRUE(host.records().empty()) << "no question about the first page";
    EXPECT_TRUE(window->urlRead()->isEnabled());
}

TEST_F(MainWindowTest, ProgramActionsFollowTheSettings) {
    {
        std::ofstream ini(iniPath);
        // With an editer entry set to a program that exists, the editor action is enabled, while
        // IE and NS have no entries and stay disabled.
        ini << "[Filename]\neditor=x\nediter=/usr/bin/true\n";
    }
    create();
    EXPECT_TRUE(window->editer()->isEnabled());
    EXPECT_FALSE(window->IEexecute()->isEnabled());
    EXPECT_FALSE(window->NSexecute()->isEnabled());
}

TEST_F(MainWindowTest, ClosingWritesTheSettingsFileAndDeletesThePreviewCopy) {
    const QString page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
    create({page});
    // An open page has a preview copy on disk; closing must remove it.
    ASSERT_TRUE(QFile::exists(previewPath()));
    // A changed column width must reach the settings file as Col0Width.
    window->LinkGrid()->SetColWidths(0, 150);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(QFile::exists(previewPath()));
    Settings s;
    WindowSettings ws;
    LoadSettings(iniPath, s, ws);
    EXPECT_EQ(ws.Col0Width, 150);
    EXPECT_EQ(s.IniDir, dir.toStdString());
    const std::string ini = read(QString::fromStdString(iniPath));
    // The [Window] section is written before [Grid].
    EXPECT_LT(ini.find("[Window]"), ini.find("[Grid]"));
    // An unchanged page laid out by the writer is written back as it was.
    EXPECT_EQ(read(page), linkPage(fiveLinks()));
}

TEST_F(MainWindowTest, ClosingAChangedPageAsksAndNoLeavesTheFile) {
    const QString page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
    create({page});
    typeCell(1, 1, QStringLiteral("Changed"));
    ASSERT_TRUE(window->Modified());
    // false scripts the No answer: the close goes through and the file is left as written.
    host.answerYesNoCancel(false);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(host.messages(), (std::vector<QString>{u8("「page.html」の変更を保存しますか？")}));
    EXPECT_EQ(read(page), linkPage(fiveLinks()));
}

TEST_F(MainWindowTest, TheCloseQuestionSavesOnYesAndKeepsTheWindowAndItsEditsOnCancel) {
    const QString page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
    create({page});
    typeCell(1, 1, QStringLiteral("Changed"));
    // Cancel stands for Escape and the box's close button too.
    host.answerYesNoCancel(std::nullopt);
    // Cancel refuses the close and keeps the edit, the unsaved file and the preview copy.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(cell(1, 1), QStringLiteral("Changed"));
    EXPECT_EQ(read(page), linkPage(fiveLinks()));
    EXPECT_TRUE(QFile::exists(previewPath()));

    host.answerYesNoCancel(true);
    EXPECT_TRUE(window->close());
    // The same question is asked on both closes, and with Yes the edit reaches the file.
    EXPECT_EQ(host.messages(), (std::vector<QString>{u8("「page.html」の変更を保存しますか？"),
                                                     u8("「page.html」の変更を保存しますか？")}));
    EXPECT_NE(read(page).find(">Changed</A>"), std::string::npos);
    // No dialog came up that the script did not expect.
    EXPECT_EQ(host.unexpected, 0);
}

TEST_F(MainWindowTest, ClosingAChangedPageWhoseFileWasDeletedWritesItWithoutAsking) {
    const QString page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
    create({page});
    typeCell(1, 1, QStringLiteral("Changed"));
    // With the file gone there is nothing left to keep, so the close writes the edit without
    // asking.
    QFile::remove(page);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(host.messages().empty());
    EXPECT_NE(read(page).find(">Changed</A>"), std::string::npos);
}

TEST_F(MainWindowTest, ClosingAnUnchangedPageNeverOverwritesAnOutsideChange) {
    const QString page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
    create({page});
    const std::string outside = linkPage({{"http://z.example/", "Outside", "edit"}});
    // touchOutside replaces the file's content behind the window's back; an unchanged page must
    // not write over it.
    touchOutside(page, outside);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read(page), outside);
}

TEST_F(MainWindowTest, AFailedSaveOnCloseKeepsTheWindowOnceSoTheEditsCanBeSaved) {
    const QString page = write(QStringLiteral("sub/page.html"), linkPage(fiveLinks()));
    create({page});
    typeCell(1, 1, QStringLiteral("Changed"));
    // Removing the folder makes the save on close fail.
    QDir(dir + QStringLiteral("sub")).removeRecursively();
    EXPECT_FALSE(window->close());
    // The failure is reported in one information box, and the window stays open with its edits.
    EXPECT_EQ(host.count(Kind::Information), 1);
    EXPECT_TRUE(window->Modified());
    // A second close does not try again and lets the window go, so the user is never stuck.
    EXPECT_TRUE(window->close()) << "a second close goes through";
}

TEST_F(MainWindowTest, UpdateActionsFollowsTheActivePage) {
    const QString page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
    create({page});
    struct Case {
        int page;
        bool urlRead, rows, browse;
    } cases[] = {{1, false, false, true}, {0, true, true, false}};
    for (const Case& c : cases) {
        window->PageControl1()->setCurrentIndex(c.page);
        EXPECT_EQ(window->urlRead()->isEnabled(), c.urlRead) << c.page;
        EXPECT_EQ(window->Insert2()->isEnabled(), c.rows) << c.page;
        EXPECT_EQ(window->Delete2()->isEnabled(), c.rows) << c.page;
        for (QAction* a : {window->back1(), window->next1(), window->stop1(), window->home1()})
            EXPECT_EQ(a->isEnabled(), c.browse) << c.page;
    }
}

TEST_F(MainWindowTest, TheDescriptionColumnFillsTheRestOfTheGrid) {
    const QString page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
    create({page});
    TLinkGrid* g = window->LinkGrid();
    const int expected =
        g->viewport()->width() - 4 * g->GridLineWidth() - g->ColWidths(0) - g->ColWidths(1);
    EXPECT_EQ(g->ColWidths(2), expected);
    const int before = g->ColWidths(0);
    g->SetColWidths(0, 100);
    // LinkGridMouseMove recomputes the widths as a column drag does; shrinking column 0 from, say,
    // 345 to 100 widens column 2 by 245.
    window->LinkGridMouseMove();
    EXPECT_EQ(g->ColWidths(2), expected + (before - 100));
}

} // namespace
} // namespace rowquill::testing

namespace rowquill::testing {
namespace {

// A page with two tables that qualify as link tables, so loading it asks which one.
std::string twoLinkTables() {
    // Each table has one row with a titled link and a description cell, which is enough for the
    // table choice to be offered.
    std::string s = "<HTML>\n<BODY>\n";
    for (const char* name : {"One", "Two"}) {
        s += "<TABLE>\n<TR>\n<TD>\n<A HREF=\"http://";
        s += name;
        s += ".example/\" TITLE=\"T\">";
        s += name;
        s += "</A>\n</TD>\n<TD>\nd\n</TD>\n</TR>\n</TABLE>\n";
    }
    return s + "</BODY>\n</HTML>\n";
}

class MainWindowStartTest : public MainWindowFixture {
protected:
    // The column widths are compared after the window has been shown and laid out.
    void expectDescriptionFillsTheRest() {
        TLinkGrid* g = window->LinkGrid();
        // Pending events are processed so that the layout queued by showing the window is applied
        // before the widths are compared.
        QCoreApplication::processEvents();
        ASSERT_FALSE(g->isHidden());
        EXPECT_GT(g->ColWidths(2), 0);
        EXPECT_EQ(g->ColWidths(2), g->viewport()->width() - 4 * g->GridLineWidth() -
                                       g->ColWidths(0) - g->ColWidths(1));
    }
};

TEST_F(MainWindowStartTest, TheDescriptionColumnFillsTheRestAfterADialogAtStartUp) {
    struct Case {
        const char* name;
        bool missingFirst; // an error box comes first
        bool twoTables;    // the table choice comes up
    } cases[] = {{"choice", false, true}, {"error box", true, false}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is reset for each case so its counts and scripted answers start fresh.
        host = ScriptedDialogHost();
        const QString page = write(QStringLiteral("page.html"),
                                   c.twoTables ? twoLinkTables() : linkPage(fiveLinks()));
        QStringList pages;
        if (c.missingFirst)
            pages << dir + QStringLiteral("missing.html");
        pages << page;
        if (c.twoTables) {
            // A real modal dialog runs its own event loop before the window is shown.
            host.answerDialog([](QDialog& d) {
                // The zero-delay timer accepts the dialog from inside its own exec loop, so events
                // are processed while the window is not yet shown.
                QTimer::singleShot(0, &d, &QDialog::accept);
                return d.exec();
            });
        }
        create(pages);
        EXPECT_EQ(host.unexpected, 0);
        EXPECT_EQ(host.count(Kind::Information), c.missingFirst ? 1 : 0);
        expectDescriptionFillsTheRest();
        // Each case's window is destroyed before the next one is created.
        window.reset();
    }
}

TEST_F(MainWindowStartTest, TheDescriptionColumnFollowsTheScrollBar) {
    const QString page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
    create({page});
    window->resize(700, 400);
    QCoreApplication::processEvents();
    TLinkGrid* g = window->LinkGrid();
    const int without = g->ColWidths(2);
    // Enough rows for the vertical scroll bar to take its room.
    while (g->RowCount() < 60)
        window->Document().appendRow("http://more.example/", "more", "");
    QCoreApplication::processEvents();
    // The scroll bar's width comes out of the description column, and the other columns keep their
    // widths.
    EXPECT_LT(g->ColWidths(2), without);
    expectDescriptionFillsTheRest();
}

TEST_F(MainWindowStartTest, AfterALoadTheKeysGoToTheGridsCurrentCell) {
    const QString page = write(QStringLiteral("page.html"), linkPage(fiveLinks()));
    create({page});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TLinkGrid* g = window->LinkGrid();
    ASSERT_EQ(QApplication::focusWidget(), g);
    // The first row's address is current.
    EXPECT_EQ(g->Col(), 0);
    // Row 0 holds the headings, so the current cell starts on row 1, the first link row.
    EXPECT_EQ(g->Row(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(window->PageControl1()->currentIndex(), 0);

    // The same after opening a page while another control had the keys.
    window->PageControl1()->tabBar()->setFocus();
    open(page);
    EXPECT_EQ(QApplication::focusWidget(), g);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Down must move within the grid, not switch tabs as it would on the tab bar.
    EXPECT_EQ(window->PageControl1()->currentIndex(), 0);
    EXPECT_GT(g->Row(), g->FixedRows());
}

} // namespace
} // namespace rowquill::testing
