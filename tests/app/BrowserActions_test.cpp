// The main window's launching and capturing actions against scripted outside services.
#include "MainWindowFixture.h"

#include "browser/DdeClientConv.h"
#include "tests/support/DesktopFakes.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWindow>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;
using Argv = std::vector<std::string>;
using Log = std::vector<std::string>;

// Gives the Shift-JIS bytes of a UTF-8 text, the form in which the five-link page stores its text.
// A failed conversion fails the calling test, and whatever was converted is still returned.
std::string toShiftJis(const char* utf8) {
    std::string out;
    EXPECT_TRUE(fromUtf8(utf8, Encoding::ShiftJis, out));
    return out;
}

// Builds a TfMain whose launching, DDE and window-system services are the fakes below, so that
// every outside effect of an action lands in a log or record that a test can compare.
class BrowserActionsTest : public MainWindowFixture {
protected:
    // Each call makes a new window. The program paths are set after construction, over whatever
    // the ini file held. Two of them contain spaces, so the expected argument lists show that a
    // path stays one argument.
    void createWith(const QStringList& pages = {}) {
        TfMainServices services;
        services.dialogs = &host;
        services.makeBrowser = &makeFakeBrowser;
        services.iniPath = iniPath;
        services.pages = pages;
        services.browsers.processes = &processes;
        services.browsers.opener = &opener;
        services.browsers.defaultApps = &defaults;
        services.browsers.dde = &dde;
        services.browsers.windows = &windows;
        window = std::make_unique<TfMain>(services);
        window->settings().IE = "/opt/ie/iexplore.exe";
        window->settings().NS = "/opt/My Browsers/netscape";
        window->settings().editer = "/usr/bin/html editor";
        show();
    }
    // After this the grid has seven rows: row 0, the five links in rows 1 to 5 (Beta in row 2),
    // and an empty last row. New links captured or dropped are expected in row 6.
    void openFive() {
        page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
        createWith({page});
    }
    // The page path in local file-name bytes, the form it takes in started argument lists and DDE
    // commands.
    std::string pagePath() const { return QFile::encodeName(page).toStdString(); }
    // A browser window showing `title` whose address box holds `address`.
    void browserShows(const std::string& title, const std::string& address) {
        // An address control of class "Edit" under a top-level window with this title, next to a
        // toolbar, so capture has to pick the address box out from the window's other children.
        const WindowHandle edit = windows.addControl("Edit", address);
        windows.addTopLevel(title, {windows.addControl("Toolbar"), edit});
    }
    // The page's text as the window would save it now.
    std::string documentText() { return window->Document().text(); }
    // Drags `mime` over the link grid and drops it there, as the window system delivers a drag
    // from another program; true when the drop was taken.
    bool dropOnGrid(const QMimeData& mime) {
        // Sent to the native window rather than to the grid widget, so that Qt routes the events
        // to whatever widget is under the point, as it does for a drop from another program. The
        // point is the grid viewport's (20, 40) mapped into window coordinates.
        QWindow* handle = window->windowHandle();
        const QPointF at = window->LinkGrid()->viewport()->mapTo(window.get(), QPoint(20, 40));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &drop);
        // Accepted only if the window's drop handling accepted the event.
        return drop.isAccepted();
    }

    FakeProcessLauncher processes;
    FakeUrlOpener opener;
    FakeDefaultApplications defaults;
    FakeDdeBackend dde;
    FakeWindowSystem windows;
    QString page;
};

// --- editer ---

TEST_F(BrowserActionsTest, EditerWithoutAPageBeepsAndSaysSoWithoutAskingToSave) {
    // Exactly two records: the beep and then the message. No save question comes before them,
    // since no page is open, and no process is started.
    createWith();
    window->editerExecute();
    ASSERT_EQ(host.records().size(), 2u);
    EXPECT_EQ(host.records()[0].kind, Kind::Beep);
    EXPECT_EQ(host.records()[1].text, u8("開いているファイルが無いので、起動できません。"));
    EXPECT_TRUE(processes.started.empty());
}

TEST_F(BrowserActionsTest, EditerOffersToSaveThenStartsTheEditorOnThePage) {
    openFive();
    window->Document().setModified(true);
    // The save question is answered No, so the page is not saved, but the editor still starts with
    // the page path as its only argument.
    host.answerYesNo(false);
    window->editerExecute();
    EXPECT_EQ(host.messages(), (std::vector<QString>{u8("「links.html」の変更を保存しますか？")}));
    EXPECT_EQ(processes.started, (std::vector<Argv>{{"/usr/bin/html editor", pagePath()}}));
}

// A program that cannot be started says why: missing, not a program, or refused by the system.
TEST_F(BrowserActionsTest, AProgramThatCannotStartSaysWhy) {
    openFive();
    const QString notProgram = write(QStringLiteral("notes.txt"), "x");
    struct Case {
        std::string program;
        const char* reason;
    } cases[] = {
        {"/nowhere/editor", "がありません。初期設定でプログラムを指定し直してください。"},
        {notProgram.toStdString(), "は実行できるファイルではありません。"},
        {"/bin/sh", "を実行できませんでした。"},
    };
    // Every start through the fake launcher fails. That is what gives the third case its message:
    // /bin/sh exists and can be run, so only the start itself can go wrong. The first two cases
    // get their own reasons instead.
    processes.succeed = false;
    for (const Case& c : cases) {
        host.clearRecords();
        window->settings().editer = c.program;
        window->editerExecute();
        ASSERT_EQ(host.messages().size(), 1u) << c.program;
        EXPECT_EQ(host.messages()[0], u8("Htmlエディタを起動できません。\n「") +
                                          QString::fromStdString(c.program) + u8("」") +
                                          u8(c.reason));
    }
    // The second browser, started without a running one to take the page, says it too.
    host.clearRecords();
    window->settings().NS = "/nowhere/netscape";
    // Neither connect attempt is answered and the backend's own start fails, so the second browser
    // reports the missing program.
    dde.answers = {false, false};
    dde.startSucceeds = false;
    window->NSexecuteExecute();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_TRUE(host.messages()[0].startsWith(
        u8("ブラウザを起動できません。\n「/nowhere/netscape」がありません。")));
    // So does the first, whose start the conversation tried.
    host.clearRecords();
    window->settings().IE = "/nowhere/iexplore";
    dde.answers = {false};
    // Sets the reading point back to the first entry of the new answers for this action.
    dde.next = 0;
    window->IEexecuteExecute();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_TRUE(
        host.messages()[0].startsWith(u8("ブラウザを起動できません。\n「/nowhere/iexplore」")));
}

// --- IEexecute, NSexecute ---

TEST_F(BrowserActionsTest, IEexecuteHandsThePageToTheRunningBrowser) {
    openFive();
    // The first connect is answered, so the page goes over the conversation as one quoted execute
    // command. The conversation is then closed, and no process is started.
    dde.answers = {true};
    window->IEexecuteExecute();
    EXPECT_EQ(dde.log, (Log{"connect Iexplore WWW_OpenURL [/opt/ie/iexplore.exe]",
                            "execute \"" + pagePath() + "\"", "disconnect"}));
    EXPECT_TRUE(processes.started.empty());
    EXPECT_FALSE(window->DdeClientConv1().Connected());
}

TEST_F(BrowserActionsTest, IEexecuteStartsTheBrowserOnceAndShowsNoMessage) {
    createWith();
    // Neither connect is answered: the backend starts the browser once, connects one more time and
    // then gives up, and the failed retry shows no message.
    dde.answers = {false, false};
    window->IEexecuteExecute();
    EXPECT_EQ(dde.log, (Log{"connect Iexplore WWW_OpenURL [/opt/ie/iexplore.exe]",
                            "start [/opt/ie/iexplore.exe]",
                            "connect Iexplore WWW_OpenURL [/opt/ie/iexplore.exe]"}));
    EXPECT_TRUE(host.records().empty());

    // Without a page the command is an empty pair of quotes, sent all the same.
    dde.log.clear();
    dde.answers = {true};
    dde.next = 0;
    window->IEexecuteExecute();
    EXPECT_EQ(dde.log[1], "execute \"\"");
}

TEST_F(BrowserActionsTest, NSexecuteAsksTheServiceOfItsGeneration) {
    // Generations 1, 2 and 3 each ask their own DDE service. The log, answers and reading point
    // are reset on every pass, so each check covers one action only.
    const std::pair<int, const char*> cases[] = {{1, "Netscape"}, {2, "NSShell"}, {3, "Netscape6"}};
    openFive();
    for (const auto& [ver, service] : cases) {
        SCOPED_TRACE(service);
        window->settings().NetscapeVer = ver;
        dde.log.clear();
        dde.answers = {true};
        dde.next = 0;
        window->NSexecuteExecute();
        EXPECT_EQ(dde.log, (Log{std::string("connect ") + service +
                                    " WWW_OpenURL [/opt/My Browsers/netscape]",
                                "execute \"" + pagePath() + "\"", "disconnect"}));
    }
    EXPECT_TRUE(processes.started.empty());
}

// Without a generation set by the test, the service asked is Netscape6. When both connects go
// unanswered, the program is started with the page as its argument.
TEST_F(BrowserActionsTest, NSexecuteFallsBackToStartingTheBrowserOnThePage) {
    openFive();
    dde.answers = {false, false};
    window->NSexecuteExecute();
    EXPECT_EQ(dde.log, (Log{"connect Netscape6 WWW_OpenURL [/opt/My Browsers/netscape]",
                            "start [/opt/My Browsers/netscape]",
                            "connect Netscape6 WWW_OpenURL [/opt/My Browsers/netscape]"}));
    EXPECT_EQ(processes.started, (std::vector<Argv>{{"/opt/My Browsers/netscape", pagePath()}}));
    EXPECT_TRUE(host.records().empty());
}

TEST_F(BrowserActionsTest, BothBrowsersStartTheProgramAsSetOnThePage) {
    struct Case {
        const char* what;
        std::string Settings::*program;
        void (TfMain::*action)();
        const char* service;
    };
    // Pointers to a setting and to an action let one loop check both browsers the same way. The
    // backend is replaced on each pass, which clears its log, its started documents and its
    // reading point.
    const Case cases[] = {
        {"IEexecute", &Settings::IE, &TfMain::IEexecuteExecute, "Iexplore"},
        {"NSexecute", &Settings::NS, &TfMain::NSexecuteExecute, "Netscape6"},
    };
    openFive();
    const std::string program = "/usr/local/bin/ie.sh";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->settings().*c.program = program;
        dde = FakeDdeBackend();
        dde.answers = {false, false};
        (window.get()->*c.action)();
        const std::string connect =
            std::string("connect ") + c.service + " WWW_OpenURL [" + program + "]";
        EXPECT_EQ(dde.log, (Log{connect, "start [" + program + "]", connect}));
        EXPECT_EQ(dde.startDocuments, std::vector<std::string>{pagePath()});
        EXPECT_TRUE(host.records().empty());
    }
}

// The real launcher and browser backend: a browser set as a script file that is never seen
// running (its process is the shell) still gets the page.
TEST_F(BrowserActionsTest, IEexecuteHandsThePageToAScriptBrowserThroughTheRealLauncher) {
    const QString log = dir + QStringLiteral("started.txt");
    // The script appends each of its arguments to the log file, one per line. Owner-only read,
    // write and execute permission is enough for the launcher to run it.
    const QString script = write(QStringLiteral("ie.sh"), "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" +
                                                              log.toStdString() + "'\n");
    ASSERT_TRUE(
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QtProcessLauncher launcher;
    ProgramDdeBackend backend(launcher, nullptr);
    page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    TfMainServices services;
    services.dialogs = &host;
    services.makeBrowser = &makeFakeBrowser;
    services.iniPath = iniPath;
    services.pages = {page};
    services.browsers.processes = &launcher;
    services.browsers.dde = &backend;
    services.browsers.windows = &windows;
    window = std::make_unique<TfMain>(services);
    window->settings().IE = script.toStdString();
    show();
    window->IEexecuteExecute();
    const auto pageReached = [&] { return read(log).find(pagePath()) != std::string::npos; };
    // Polls the log for up to 60 seconds, because the real launcher starts the script
    // asynchronously and its output arrives later.
    EXPECT_TRUE(QTest::qWaitFor(pageReached, 60000)) << read(log);
    EXPECT_TRUE(host.records().empty());
}

TEST_F(BrowserActionsTest, AStartedBrowserGetsThePageAndAPressWhileOneIsUnderWayIsIgnored) {
    for (const bool ie : {true, false}) {
        SCOPED_TRACE(ie ? "IEexecute" : "NSexecute");
        openFive();
        const auto press = [&] {
            if (ie)
                window->IEexecuteExecute();
            else
                window->NSexecuteExecute();
        };
        dde = FakeDdeBackend();
        // The first connect fails and the one after the start succeeds, so the started browser
        // receives the page as its document.
        dde.answers = {false, true};
        press();
        EXPECT_EQ(dde.startDocuments, std::vector<std::string>{pagePath()});

        // Until the backend is done with it, another press neither asks nor starts anything.
        dde.log.clear();
        // While the backend is still busy, another press must be ignored. Marking the page
        // modified means a press that was not ignored would show the save question, so an empty
        // record list proves the press stopped before the save offer.
        dde.busy = true;
        window->Document().setModified(true);
        press();
        EXPECT_TRUE(dde.log.empty());
        EXPECT_TRUE(host.records().empty());
        EXPECT_TRUE(processes.started.empty());
        window.reset();
    }
}

TEST_F(BrowserActionsTest, NSexecuteWithAGenerationOutsideOneToThreeStopsWithAMessage) {
    openFive();
    // A generation of 7 matches no service. The save question (answered No) still comes first, and
    // the error then names both the setting and its value. Nothing is sent or started.
    window->settings().NetscapeVer = 7;
    window->Document().setModified(true);
    host.answerYesNo(false);
    window->NSexecuteExecute();
    const std::vector<QString> messages = host.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], u8("「links.html」の変更を保存しますか？")) << "OfferSave runs first";
    EXPECT_TRUE(messages[1].contains(QStringLiteral("NetscapeVer")));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("7")));
    EXPECT_TRUE(dde.log.empty());
    EXPECT_TRUE(processes.started.empty());
}

// --- urlRead ---

TEST_F(BrowserActionsTest, CaptureFromARowWithAnAddressAppendsAtTheEnd) {
    openFive();
    // The title's " — Mozilla Firefox" suffix is removed, and the query string's "&" and "?" are
    // kept as they were.
    browserShows("新しいページ — Mozilla Firefox", "http://new.example/a?b=1&c=2");
    // Row 2 already has an address, so the capture is appended as row 6 instead of overwriting it,
    // and row 7 remains the empty last row.
    ASSERT_TRUE(window->LinkGrid()->FocusCell(2, 2));
    window->urlReadExecute();
    EXPECT_TRUE(host.records().empty());
    ASSERT_EQ(rows(), 8);
    EXPECT_EQ(cell(0, 6), QStringLiteral("http://new.example/a?b=1&c=2"));
    EXPECT_EQ(cell(1, 6), u8("新しいページ"));
    EXPECT_EQ(cell(0, 7), QString());
    EXPECT_EQ(cell(1, 2), QStringLiteral("Beta")) << "the current row is untouched";
    EXPECT_TRUE(window->Modified());

    // The row stands in the document text right after the last row, before the table's end.
    const std::string text = documentText();
    // The anchor text is looked up in Shift-JIS because that is how the page stores it.
    const std::string anchor = toShiftJis("新しいページ");
    const auto at = text.find("<A HREF=\"http://new.example/a?b=1&c=2\"");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(text.find("http://e.example/"), at);
    EXPECT_LT(at, text.find("</TABLE>"));
    EXPECT_NE(text.find(">" + anchor + "</A>", at), std::string::npos);

    // Saved, the page reads back with the new row.
    window->FileSaveExecute();
    ASSERT_EQ(read(page), documentText());
    window.reset();
    createWith({page});
    ASSERT_EQ(rows(), 8);
    EXPECT_EQ(cell(0, 6), QStringLiteral("http://new.example/a?b=1&c=2"));
    EXPECT_EQ(cell(1, 6), u8("新しいページ"));
}

TEST_F(BrowserActionsTest, CaptureFillsAnEmptyRowInPlaceAndKeepsItsDescription) {
    openFive();
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 3));
    // The empty row is inserted as row 3, above Gamma, and gets a description before the capture.
    window->Insert2Execute(); // an empty row 3 above Gamma
    typeCell(2, 3, QStringLiteral("my note"));
    const int tokens = window->Engine().TagGrid.rowCount();
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 3));
    browserShows("Filled - Chromium", "http://filled.example/");
    // The focused row is empty, so the capture fills it in place. Its description stays, Gamma
    // moves no further down, and the token table gets no new rows.
    window->urlReadExecute();
    ASSERT_EQ(rows(), 8);
    EXPECT_EQ(cell(0, 3), QStringLiteral("http://filled.example/"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("Filled"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("my note"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("Gamma"));
    EXPECT_EQ(cell(0, 7), QString());
    EXPECT_EQ(window->Engine().TagGrid.rowCount(), tokens) << "no token rows inserted";
    window->FileSaveExecute();
    std::vector<Link> expected = fiveLinks();
    // The saved page equals the five links with the captured one placed third, at index 2, which
    // is grid row 3.
    expected.insert(expected.begin() + 2, Link{"http://filled.example/", "Filled", "my note"});
    EXPECT_EQ(read(page), linkPage(expected));
}

TEST_F(BrowserActionsTest, FillingAnEmptyRowOfAnotherLayoutKeepsTheNextRow) {
    // A hand-written empty row of fewer than ten tokens: filling it must not write over the
    // row after it.
    const std::string text = "<HTML><BODY>\r\n<TABLE>\r\n"
                             "<TR><TD><A HREF=\"http://a.example/\">A</A></TD><TD>d</TD></TR>\r\n"
                             "<TR><TD></TD><TD></TD></TR>\r\n"
                             "<TR><TD><A HREF=\"http://b.example/\">B</A></TD><TD>e</TD></TR>\r\n"
                             "</TABLE>\r\n</BODY></HTML>\r\n";
    page = write(QStringLiteral("hand.html"), text);
    createWith({page});
    // Five rows: the three table rows (A, an empty one, then B) plus the two extra rows the grid
    // always adds.
    ASSERT_EQ(rows(), 5);
    ASSERT_EQ(cell(0, 2), QString());
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 2));
    browserShows("Mid - Chromium", "http://mid.example/");
    window->urlReadExecute();
    EXPECT_EQ(cell(0, 2), QStringLiteral("http://mid.example/"));
    // After the fill, row 3 still holds B with its description "e", and the row count is
    // unchanged.
    EXPECT_EQ(cell(0, 3), QStringLiteral("http://b.example/"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("B"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("e"));
    EXPECT_EQ(rows(), 5);
}

TEST_F(BrowserActionsTest, CaptureIntoATableWithoutRowsGoesRightAfterItsOpeningTag) {
    page = write(QStringLiteral("empty.html"), linkPage({}));
    createWith({page});
    // A table with no rows at all, so the grid has only its two extra rows.
    ASSERT_EQ(window->TableIndex(), 0);
    ASSERT_EQ(rows(), 2);
    browserShows("First - Netscape", "http://first.example/");
    window->urlReadExecute();
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(0, 1), QStringLiteral("http://first.example/"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("First"));
    const TokenTable& tags = window->Engine().TagGrid;
    // The new row's tokens follow the table's opening tag directly: row 0 of the token table
    // starts with <TABLE, and its next cell is <TR>.
    EXPECT_EQ(tags.cell(0, 0).substr(0, 6), "<TABLE");
    EXPECT_EQ(tags.cell(0, 1), "<TR>");
    window->FileSaveExecute();
    // The saved file equals a page built from the one captured link with an empty description.
    EXPECT_EQ(read(page), linkPage({{"http://first.example/", "First", ""}}));
}

TEST_F(BrowserActionsTest, FailedCapturesChangeNothing) {
    struct Case {
        const char* name;
        std::string title;
        bool edit;
        bool answers;
        std::vector<QString> messages;
    };
    // A title no browser matches gives a message. A browser window with no address box, or one
    // whose box holds no address, is passed over without any message.
    const Case cases[] = {
        {"no browser", "Terminal", true, true, {u8("ブラウザはありません。")}},
        {"no address box", "A - Chromium", false, false, {}},
        {"no answer in time", "A - Chromium", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window system on each pass, so that top-level windows from earlier cases cannot
        // be picked.
        windows = FakeWindowSystem();
        openFive();
        const std::string before = documentText();
        std::vector<WindowHandle> children;
        if (c.edit)
            children.push_back(c.answers ? windows.addControl("Edit", "http://x.example/")
                                         : windows.addControl("Edit"));
        windows.addTopLevel(c.title, children);
        host.clearRecords();
        window->urlReadExecute();
        EXPECT_EQ(host.messages(), c.messages);
        EXPECT_EQ(rows(), 7);
        // In every case the document text stays the same, the row count stays at seven, and the
        // page is not marked modified.
        EXPECT_EQ(documentText(), before);
        EXPECT_FALSE(window->Modified());
        window.reset();
    }
}

TEST_F(BrowserActionsTest, ACaptureThePagesCodePageCannotHoldIsRefused) {
    openFive(); // a Shift-JIS page
    const std::string before = documentText();
    // The title's Hangul characters cannot be written in Shift-JIS, so the capture is refused with
    // a message about the character code, and nothing changes.
    browserShows("한국어 페이지 - Chromium", "http://ko.example/");
    window->urlReadExecute();
    const std::vector<QString> messages = host.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(u8("文字コード")));
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(documentText(), before);
    EXPECT_FALSE(window->Modified());

    // A UTF-8 page holds it.
    page = write(QStringLiteral("utf8.html"), linkPage(fiveLinks(), Encoding::Utf8));
    window.reset();
    createWith({page});
    // The browser window stays in the fake window system when the page is reopened, so this
    // capture reads the same title. The UTF-8 page can hold it, and the " - Chromium" suffix is
    // removed.
    host.clearRecords();
    window->urlReadExecute();
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(cell(1, 6), u8("한국어 페이지"));
}

TEST_F(BrowserActionsTest, CaptureKeepsEditsTypedIntoOtherRows) {
    openFive();
    // A description typed into row 1 before the capture has to survive it. Row 1 has an address,
    // so the capture is appended as row 6.
    typeCell(2, 1, QStringLiteral("typed before"));
    browserShows("T - Chromium", "http://t.example/");
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 1));
    window->urlReadExecute();
    EXPECT_EQ(cell(2, 1), QStringLiteral("typed before"));
    EXPECT_EQ(cell(0, 6), QStringLiteral("http://t.example/"));
}

// --- link drops ---

TEST_F(BrowserActionsTest, ALinkDroppedOnTheGridBecomesALinkRow) {
    struct Case {
        const char* name;
        const char* format;
        QByteArray data;
        const char* address;
        const char* title;
    };
    const QString mozUrl = QStringLiteral("http://moz.example/\nMoz title");
    // Firefox sends its data in UTF-16, taken here in the host's byte order, as the address, a
    // newline and the title. Chromium's format sends the same pair as plain bytes. A bare URI list
    // ending in CRLF gives only the address, so the title stays empty.
    const Case cases[] = {
        {"Firefox", "text/x-moz-url",
         QByteArray(reinterpret_cast<const char*>(mozUrl.utf16()), mozUrl.size() * 2),
         "http://moz.example/", "Moz title"},
        {"Chromium", "_NETSCAPE_URL", QByteArray("http://ns.example/\nNs title"),
         "http://ns.example/", "Ns title"},
        {"bare address", "text/uri-list", QByteArray("http://bare.example/\r\n"),
         "http://bare.example/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openFive();
        QMimeData mime;
        mime.setData(QString::fromLatin1(c.format), c.data);
        // Each format becomes a new link row 6 and marks the page modified.
        EXPECT_TRUE(dropOnGrid(mime));
        ASSERT_EQ(rows(), 8);
        EXPECT_EQ(cell(0, 6), QString::fromLatin1(c.address));
        EXPECT_EQ(cell(1, 6), QString::fromLatin1(c.title));
        EXPECT_TRUE(window->Modified());
        window.reset();
    }
}

TEST_F(BrowserActionsTest, AFileDroppedOnTheGridStillOpensAsAPage) {
    openFive();
    const QString other = write(QStringLiteral("other.html"), linkPage({{"http://o/", "O", "o"}}));
    QMimeData mime;
    // A local file URL opens that file as the page instead of adding a row. Its single link leaves
    // the grid with three rows.
    mime.setUrls({QUrl::fromLocalFile(other)});
    EXPECT_TRUE(dropOnGrid(mime));
    EXPECT_EQ(window->FileName(), other);
    EXPECT_EQ(rows(), 3);
}

} // namespace
} // namespace rowquill::testing
