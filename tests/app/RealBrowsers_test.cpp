// The launching and capturing actions against real programs: Firefox and Chromium on a desktop
// of the test's own (Xvfb, window manager, session and accessibility buses).
#include "DesktopSession.h"
#include "MainWindowFixture.h"

#include "browser/func.h"
#include "platform/desktop/DdeServiceBackend.h"
#include "platform/desktop/DefaultApplications.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/UrlOpener.h"
#include "platform/desktop/X11WindowSystem.h"
#include "tests/support/DesktopFakes.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace rowquill::testing {
namespace {

// How long a browser is given to come up or to show a page; generous for a loaded machine.
constexpr int kBrowserWaitMs = 90000;

// Serves the files of one folder over HTTP on 127.0.0.1, as a web site would: link rows hold
// web addresses. Answers while the event loop runs.
class PageServer {
public:
    // Signals are connected before listening; each accepted socket is answered on every readyRead
    // and deletes itself later once disconnected.
    explicit PageServer(QString folder) : folder_(std::move(folder)) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // All queued connections are taken in one go, since several may be waiting when the
            // signal arrives.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // The socket is the context object, so its connections end when it is deleted.
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // No port is given, so the system picks a free one on the loopback address; address()
        // reads it back.
        server_.listen(QHostAddress::LocalHost);
    }
    bool listening() const { return server_.isListening(); }
    QString address(const QString& name) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(name);
    }

private:
    // A request may arrive in pieces: bytes gather per socket until the blank line that ends the
    // headers. Only the request line is used; its second word is the path, which is joined
    // straight onto the folder ("/second.html" gives folder + "/second.html"). A path without a
    // leading '/', one holding "..", or a missing file gets 404 with an empty body.
    void answer(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        // The entry goes as soon as the headers are complete, so the hash keeps no pointer to a
        // socket that will be deleted.
        pending_.remove(socket);
        QFile file(folder_ + QString::fromLatin1(words.value(1)));
        QByteArray body;
        QByteArray status = "404 Not Found";
        if (words.value(1).startsWith('/') && !words.value(1).contains("..") &&
            file.open(QIODevice::ReadOnly)) {
            body = file.readAll();
            status = "200 OK";
        }
        // Every answer declares Shift_JIS and the exact body length, asks to close the connection
        // and then closes it, so each request uses a connection of its own.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=Shift_JIS\r\n" +
                      "Content-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    QString folder_;
    QTcpServer server_;
    // Unfinished requests, keyed by socket.
    QHash<QTcpSocket*, QByteArray> pending_;
};

// An executable script in a folder whose name has a blank.
QString RealBrowsersTestScript(const QString& root, const QString& name, const QString& body) {
    // The blank in "My Browsers" means any command line built from this path has to keep it as one
    // argument.
    const QString folder = root + QStringLiteral("/My Browsers");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The shebang makes the file a shell script; the owner's execute bit is added after writing,
    // keeping the other permissions.
    f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

class RealBrowsersTest : public ::testing::Test {
protected:
    // One temporary folder and one desktop session serve the whole suite. `root` is the canonical
    // path, with symbolic links resolved.
    static void SetUpTestSuite() {
        ensureApplication();
        tmp = new QTemporaryDir();
        root = QDir(tmp->path()).canonicalPath();
        session = new DesktopSession(root + QStringLiteral("/home"));
    }
    // Both browser programs are stopped by name before the session goes; then the session and the
    // folder are freed in reverse order of creation.
    static void TearDownTestSuite() {
        for (const char* program : {"firefox-esr", "chromium"})
            session->StopProgram(program);
        delete session;
        session = nullptr;
        delete tmp;
        tmp = nullptr;
    }

    // Each test stops at once when the folder or the desktop could not be made, reporting the
    // session's error.
    void SetUp() override {
        ASSERT_TRUE(tmp->isValid());
        ASSERT_TRUE(session->ok())
            << "the test desktop could not be set up: " << session->error.toStdString();
        windows = std::make_unique<X11WindowSystem>();
    }
    // Qt's delete-on-close is turned off before the pointer destroys the window, leaving the
    // deletion to reset alone.
    void TearDown() override {
        if (window)
            window->setAttribute(Qt::WA_DeleteOnClose, false);
        window.reset();
    }

    static QString script(const QString& name, const QString& body) {
        return RealBrowsersTestScript(root, name, body);
    }
    // Writes a link page under `root` with its title replaced, 20 being the length of
    // "<TITLE>Links</TITLE>"; the new title is what the tests look for in browser window titles.
    static QString page(const QString& name, const std::string& title,
                        const std::vector<Link>& links) {
        std::string text = linkPage(links);
        const auto at = text.find("<TITLE>Links</TITLE>");
        text.replace(at, 20, "<TITLE>" + title + "</TITLE>");
        const QString path = root + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    // An unreadable file reads as "<missing>", so comparisons fail with a visible value.
    static std::string read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
    }

    // A main window on the real outside services.
    void create(const QStringList& pages) {
        // Dialogs are scripted, the preview pane's browser is the fake one, and the settings file
        // lies under `root`.
        TfMainServices services;
        services.dialogs = &host;
        services.makeBrowser = &makeFakeBrowser;
        services.iniPath = (root + QStringLiteral("/rowquill.ini")).toStdString();
        services.pages = pages;
        window = std::make_unique<TfMain>(services);
        // The window is shown and pending events run before any action is driven.
        window->show();
        QCoreApplication::processEvents();
    }

    // The top-level window whose title holds `part`, waiting for it; 0 when none came.
    WindowHandle waitForWindow(const std::string& part) {
        // Titles are matched by substring, and the first match in TopLevelWindows order wins; a
        // window whose title can't be read counts as having an empty one.
        WindowHandle found = 0;
        WaitUntil(
            [&] {
                for (const WindowHandle w : windows->TopLevelWindows())
                    if (windows->WindowText(w).value_or("").find(part) != std::string::npos) {
                        found = w;
                        return true;
                    }
                return false;
            },
            kBrowserWaitMs);
        return found;
    }
    // Every top-level title in brackets, "?" where it can't be read, for failure messages.
    std::string titles() {
        std::string out;
        for (const WindowHandle w : windows->TopLevelWindows())
            out += "[" + windows->WindowText(w).value_or("?") + "] ";
        return out;
    }
    // Screenshots are taken only when ROWQUILL_SCREENSHOTS names a folder, with ImageMagick's
    // `import` of the whole root window.
    void screenshot(const QString& name) {
        const QString dir = qEnvironmentVariable("ROWQUILL_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        QProcess::execute(
            QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + name});
    }

    // Drives the two browser actions and the capture with one browser; `marker` ends its
    // window titles.
    void handsOverAndCaptures(QString program, bool ie, const std::string& marker,
                              const std::string& name);

    // Shared by every test of the suite and set in SetUpTestSuite.
    static QTemporaryDir* tmp;
    static QString root;
    static DesktopSession* session;
    ScriptedDialogHost host;
    std::unique_ptr<TfMain> window;
    std::unique_ptr<X11WindowSystem> windows;
};

QTemporaryDir* RealBrowsersTest::tmp = nullptr;
QString RealBrowsersTest::root;
DesktopSession* RealBrowsersTest::session = nullptr;

// In order: the browser is started on the local first page, the running instance is handed a web
// address, and that shown page is then captured into the table and saved.
void RealBrowsersTest::handsOverAndCaptures(QString program, bool ie, const std::string& marker,
                                            const std::string& name) {
    const QString first = page(QStringLiteral("first.html"), "First page", fiveLinks());
    page(QStringLiteral("second.html"), "Second page", fiveLinks());
    PageServer server(root);
    ASSERT_TRUE(server.listening());
    create({first});
    ASSERT_TRUE(window->DocumentOpen());
    // `ie` chooses the IE setting and IEexecuteExecute; otherwise the NS setting and
    // NSexecuteExecute are used.
    if (ie)
        window->settings().IE = program.toStdString();
    else
        window->settings().NS = program.toStdString();
    const auto handOver = [&] {
        if (ie)
            window->IEexecuteExecute();
        else
            window->NSexecuteExecute();
    };

    // Not running: the action starts the browser, which then shows the page.
    handOver();
    // The marker ends the browser's window titles, so a window of some other program bearing the
    // same page title does not count.
    const WindowHandle shown = waitForWindow("First page" + marker);
    ASSERT_NE(shown, 0u) << name << " did not show the page; windows: " << titles();
    // The process of the first window is kept, to check that the second page reaches the same
    // instance.
    const long long pid = windows->WindowProcess(shown);
    screenshot(QString::fromStdString(name) + QStringLiteral("-first.png"));

    // Running: the page goes to the same instance; here the page's address on a web site, so
    // that its capture makes a link row.
    window->SetFileName(server.address(QStringLiteral("second.html")));
    handOver();
    const WindowHandle again = waitForWindow("Second page" + marker);
    ASSERT_NE(again, 0u) << name << " did not show the second page; windows: " << titles();
    EXPECT_EQ(windows->WindowProcess(again), pid) << "the running instance shows it";
    screenshot(QString::fromStdString(name) + QStringLiteral("-second.png"));
    EXPECT_TRUE(host.records().empty());

    // The capture appends the shown page as a row, and the page saves with it.
    window->SetFileName(first);
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 1));
    window->urlReadExecute();
    EXPECT_TRUE(host.records().empty());
    // Five links, the heading row and the empty row make 7 rows; the capture makes 8, filling row
    // 6 with the address in column 0 and the title in column 1.
    ASSERT_EQ(window->Engine().LinkGrid.rowCount(), 8) << "nothing captured from " << name;
    EXPECT_EQ(window->LinkGrid()->CellText(1, 6), QStringLiteral("Second page"));
    const QString address = server.address(QStringLiteral("second.html"));
    EXPECT_EQ(window->LinkGrid()->CellText(0, 6), address);
    window->FileSaveExecute();
    // The saved page must hold the captured row as an anchor with the address and the title
    // attribute.
    const std::string saved = read(first);
    EXPECT_NE(saved.find("<A HREF=\"" + address.toStdString() + "\" TITLE=\"Second page\">"),
              std::string::npos);
}

// Firefox on a fresh profile of the test's own, through a wrapper in a folder with a blank.
QString firefoxWrapper(const QString& root) {
    // A profile folder with a blank in its name, given a user.js before first use; the preferences
    // switch off welcome pages, the default-browser check, updates, the close warning and
    // crash-session restore.
    const QString profile = root + QStringLiteral("/firefox profile");
    QDir().mkpath(profile);
    QFile prefs(profile + QStringLiteral("/user.js"));
    EXPECT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write("user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                "user_pref(\"startup.homepage_welcome_url\", \"\");\n"
                "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                "user_pref(\"browser.startup.page\", 0);\n"
                "user_pref(\"app.update.auto\", false);\n"
                "user_pref(\"browser.tabs.warnOnClose\", false);\n"
                "user_pref(\"browser.sessionstore.resume_from_crash\", false);\n");
    prefs.close();
    // The wrapper is named firefox-esr, and exec replaces the shell with the browser; the quoted
    // profile keeps its blank and "$@" passes the page on.
    return RealBrowsersTestScript(
        root, QStringLiteral("firefox-esr"),
        QStringLiteral("exec /usr/lib/firefox-esr/firefox-esr --profile '%1' \"$@\"").arg(profile));
}

TEST_F(RealBrowsersTest, FirefoxOpensThePageTwiceAndItsPageIsCaptured) {
    // Firefox is driven through the IE setting and action.
    handsOverAndCaptures(firefoxWrapper(root), true, " — Mozilla Firefox", "firefox");
}

TEST_F(RealBrowsersTest, TheEditorStartsOnThePageAndAddressesOpenInTheDefaultBrowser) {
    // The editor: a program that notes its arguments.
    const QString noted = root + QStringLiteral("/editor arguments");
    const QString editor = script(QStringLiteral("html editor"),
                                  QStringLiteral("printf '%s\\n' \"$@\" > '%1'").arg(noted));
    const QString first = page(QStringLiteral("first.html"), "First page", fiveLinks());
    create({first});
    window->settings().editer = editor.toStdString();
    window->editerExecute();
    // Waits up to 30 s for the file to hold more than one byte.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(noted) && read(noted).size() > 1; }, 30000))
        << "the editor did not start";
    EXPECT_EQ(read(noted), QFile::encodeName(first).toStdString() + "\n");

    // The desktop's default browser: Firefox through the test's own desktop entry.
    const QString firefox = firefoxWrapper(root);
    // A desktop entry under XDG_DATA_HOME and a mimeapps.list under XDG_CONFIG_HOME make the
    // Firefox wrapper the handler for http, https and text/html.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    QDir().mkpath(data);
    QFile entry(data + QStringLiteral("/rowquill-test-firefox.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The Exec path is quoted for its blank; %u receives the address.
    entry.write(("[Desktop Entry]\nType=Application\nName=Test Firefox\nExec=\"" +
                 firefox.toUtf8() +
                 "\" %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;text/html;\n"));
    entry.close();
    QFile list(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\nx-scheme-handler/http=rowquill-test-firefox.desktop\n"
               "x-scheme-handler/https=rowquill-test-firefox.desktop\n"
               "text/html=rowquill-test-firefox.desktop\n");
    list.close();
    PageServer server(root);
    ASSERT_TRUE(server.listening());
    page(QStringLiteral("third.html"), "Third page", fiveLinks());
    page(QStringLiteral("fourth.html"), "Fourth page", fiveLinks());

    // The desktop's "open" fails: the default browser's own command runs the address.
    QtProcessLauncher processes;
    FakeUrlOpener failing;
    failing.succeed = false;
    GioDefaultApplications defaults;
    BrowserServices services;
    services.processes = &processes;
    services.opener = &failing;
    services.defaultApps = &defaults;
    ASSERT_TRUE(
        OpenInBrowser(services, server.address(QStringLiteral("third.html")).toStdString()));
    ASSERT_NE(waitForWindow("Third page — Mozilla Firefox"), 0u)
        << "the default browser did not show the address; windows: " << titles();

    // The desktop's own "open".
    DesktopUrlOpener opener;
    services.opener = &opener;
    ASSERT_TRUE(
        OpenInBrowser(services, server.address(QStringLiteral("fourth.html")).toStdString()));
    ASSERT_NE(waitForWindow("Fourth page — Mozilla Firefox"), 0u)
        << "the desktop's open did not show the address; windows: " << titles();
    screenshot(QStringLiteral("default-browser.png"));
}

TEST_F(RealBrowsersTest, ChromiumOpensThePageTwiceAndItsPageIsCaptured) {
    // Chromium runs on a user data folder under `root`, again with a blank in its name, with
    // first-run checks, syncing and background networking switched off.
    const QString chromium = script(
        QStringLiteral("chromium"),
        QStringLiteral("exec /usr/bin/chromium --no-sandbox --disable-background-networking "
                       "--disable-component-update --disable-sync --no-first-run --disable-quic "
                       "--no-default-browser-check --password-store=basic --disable-gpu "
                       "--force-renderer-accessibility --user-data-dir='%1' \"$@\"")
            .arg(root + QStringLiteral("/chromium profile")));
    // Chromium is driven through the NS setting and action.
    handsOverAndCaptures(chromium, false, " - Chromium", "chromium");
}

} // namespace
} // namespace rowquill::testing
