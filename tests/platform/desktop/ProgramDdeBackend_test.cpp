// The DDE stand-in over running programs: who answers, and what a command starts.
#include "platform/desktop/DdeServiceBackend.h"

#include "tests/support/DesktopFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>

#include <gtest/gtest.h>

namespace rowquill {
namespace {

using testing::FakeProcessLauncher;
using Argv = std::vector<std::string>;

bool holds(const std::vector<long long>& pids, long long pid) {
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

class ProgramDdeBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // A program of our own: a copy of sleep under another folder, with a blank in its path.
        const QString folder = tmp.path() + QStringLiteral("/My Programs");
        QDir().mkpath(folder);
        program = folder + QStringLiteral("/rq-sleeper");
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    }
    void TearDown() override {
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished(5000);
        }
    }
    QTemporaryDir tmp;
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
    EXPECT_TRUE(
        holds(ProgramDdeBackend::RunningInstances("/elsewhere/rq-sleeper"), running.processId()));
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
    const QString wrapper = tmp.path() + QStringLiteral("/wrapper/rq-sleeper");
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
