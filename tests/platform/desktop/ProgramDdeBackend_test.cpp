// The DDE stand-in over running programs: who answers, and what a command starts.
#include "platform/desktop/DdeServiceBackend.h"

#include "tests/support/DesktopFakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

namespace rowquill {
namespace {

using testing::FakeProcessLauncher;
using testing::FakeWindowSystem;
using Argv = std::vector<std::string>;

void ensureCoreApplication() {
    static int argc = 1;
    static char name[] = "rowquill-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Runs the event loop until `done` holds; false when it did not within the (generous) deadline.
bool runUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool holds(const std::vector<long long>& pids, long long pid) {
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

class ProgramDdeBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // A program of our own: a copy of sleep under another folder, with a blank in its path.
        // Programs are found by file name among all running ones: the name is this test
        // process's own, so that tests run side by side never see each other's copies.
        name = QStringLiteral("rq-sleeper-") + QString::number(::getpid());
        const QString folder = tmp.path() + QStringLiteral("/My Programs");
        QDir().mkpath(folder);
        program = folder + QLatin1Char('/') + name;
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    }
    void TearDown() override {
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished(5000);
        }
    }
    QTemporaryDir tmp;
    QString name;
    QString program;
    QProcess running;
};

TEST_F(ProgramDdeBackendTest, AServiceAnswersWhileItsProgramRuns) {
    FakeProcessLauncher launcher;
    ProgramDdeBackend backend(launcher, nullptr);
    const std::string path = QFile::encodeName(program).toStdString();
    EXPECT_FALSE(backend.Connect("Netscape6", "WWW_OpenURL", path));
    EXPECT_TRUE(ProgramDdeBackend::RunningInstances(path).empty());

    running.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted(5000));
    EXPECT_TRUE(holds(ProgramDdeBackend::RunningInstances(path), running.processId()));
    // A wrapper of the same file name elsewhere (as /usr/bin/chromium is) names the same program.
    EXPECT_TRUE(holds(ProgramDdeBackend::RunningInstances("/elsewhere/" + name.toStdString()),
                      running.processId()));
    EXPECT_TRUE(backend.Connect("Netscape6", "WWW_OpenURL", path));

    // The command's path goes to the running program as one argument, without its quotes.
    EXPECT_TRUE(backend.Execute("\"/tmp/my links.html\""));
    backend.Disconnect();
    EXPECT_FALSE(backend.Execute("\"/tmp/other.html\""));
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{path, "/tmp/my links.html"}}));
    EXPECT_FALSE(backend.Connect("Iexplore", "WWW_OpenURL", ""));
}

TEST_F(ProgramDdeBackendTest, StartingTheServiceApplicationWaitsForItToComeUp) {
    FakeProcessLauncher launcher;
    launcher.succeed = false;
    ProgramDdeBackend backend(launcher, nullptr);
    backend.startTimeoutMs = 200;
    const std::string path = QFile::encodeName(program).toStdString();
    EXPECT_FALSE(backend.StartServiceApplication(path));
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{path}}));

    // Started for real, the program answers once the start returns.
    QtProcessLauncher real;
    ProgramDdeBackend started(real, nullptr);
    // Without an argument the copy of sleep ends at once: a wrapper of the same name elsewhere
    // starts it with one, as /usr/bin/chromium starts the browser.
    QDir().mkpath(tmp.path() + QStringLiteral("/wrapper"));
    const QString wrapper = tmp.path() + QStringLiteral("/wrapper/") + name;
    {
        QFile f(wrapper);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\nexec '" + program.toUtf8() + "' 30\n"));
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    ASSERT_TRUE(started.StartServiceApplication(QFile::encodeName(wrapper).toStdString()));
    const std::vector<long long> pids = ProgramDdeBackend::RunningInstances(path);
    EXPECT_FALSE(pids.empty());
    for (const long long pid : pids)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}

TEST_F(ProgramDdeBackendTest, AStartedBrowserOpensThePageItselfAndIsIconifiedWithoutAWait) {
    ensureCoreApplication();
    FakeProcessLauncher launcher;
    FakeWindowSystem windows;
    ProgramDdeBackend backend(launcher, &windows);
    const std::string app = "/opt/My Browsers/browser";
    ASSERT_TRUE(backend.StartServiceApplication(app, "/tmp/my links.html"));
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{app, "/tmp/my links.html"}}));
    EXPECT_TRUE(backend.Busy()) << "its window has not shown yet";

    // It answers while it comes up; its own page is not handed over again, another one waits
    // for its window.
    ASSERT_TRUE(backend.Connect("Netscape6", "WWW_OpenURL", app));
    EXPECT_TRUE(backend.Execute("\"/tmp/my links.html\""));
    EXPECT_TRUE(backend.Execute("\"/tmp/other.html\""));
    backend.Disconnect();
    EXPECT_EQ(launcher.started.size(), 1u);

    // Its window shows (owned by the started process): iconified, and the waiting page goes over.
    const WindowHandle shown = windows.addTopLevel("Mozilla Firefox");
    windows.windows[shown].pid = 1001;
    ASSERT_TRUE(runUntil([&] { return !backend.Busy(); }));
    EXPECT_EQ(windows.iconified, std::vector<WindowHandle>{shown});
    EXPECT_EQ(launcher.started,
              (std::vector<Argv>{{app, "/tmp/my links.html"}, {app, "/tmp/other.html"}}));
}

TEST_F(ProgramDdeBackendTest, AHandOverToAYoungBrowserIsRepeatedUntilItsTitleChanges) {
    ensureCoreApplication();
    running.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted(5000));
    const std::string path = QFile::encodeName(program).toStdString();
    FakeProcessLauncher launcher;
    FakeWindowSystem windows;
    const WindowHandle browser = windows.addTopLevel("First - Browser");
    windows.windows[browser].pid = running.processId();
    windows.addTopLevel("Another program's window");
    windows.windows[windows.topLevel.back()].pid = 1;
    ProgramDdeBackend backend(launcher, &windows);
    backend.retryMs = 50;

    ASSERT_TRUE(backend.Connect("Iexplore", "WWW_OpenURL", path));
    ASSERT_TRUE(backend.Execute("\"/tmp/second.html\""));
    EXPECT_TRUE(backend.Busy());
    ASSERT_TRUE(runUntil([&] { return launcher.started.size() >= 3; }))
        << "the page is handed over again while nothing shows it arrived";
    for (const Argv& argv : launcher.started)
        EXPECT_EQ(argv, (Argv{path, "/tmp/second.html"}));

    windows.windows[browser].title = "Second - Browser";
    EXPECT_FALSE(backend.Busy());
    const std::size_t handed = launcher.started.size();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(launcher.started.size(), handed);

    // A browser that never shows the page is given up on at the deadline.
    backend.handOverTimeoutMs = 200;
    ASSERT_TRUE(backend.Execute("\"/tmp/third.html\""));
    ASSERT_TRUE(runUntil([&] { return !backend.Busy(); }));

    // A browser that has long been running takes the page at once: nothing is followed.
    backend.youngInstanceMs = 0;
    launcher.started.clear();
    ASSERT_TRUE(backend.Execute("\"/tmp/fourth.html\""));
    EXPECT_FALSE(backend.Busy());
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{path, "/tmp/fourth.html"}}));
}

TEST(ProgramDdeBackend, UnquotedArgument) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"/tmp/a b.html\"", "/tmp/a b.html"},
        {"\"\"", ""},
        {"/tmp/plain.html", "/tmp/plain.html"},
        {"\"", "\""},
    };
    for (const auto& [command, expected] : cases)
        EXPECT_EQ(ProgramDdeBackend::UnquotedArgument(command), expected) << command;
}

} // namespace
} // namespace rowquill
