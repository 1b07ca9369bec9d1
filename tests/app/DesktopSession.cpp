/*
 * Builds an isolated X desktop for tests that drive real programs. It starts Xvfb, then points
 * DISPLAY, HOME and the XDG folders at the session, then starts a session bus, the accessibility
 * bus launcher and openbox. Each step waits until the one before reports it is ready. A failure at
 * any step sets `error` and returns, so the later steps never run. start() keeps every process it
 * launched and setEnv() records each variable's earlier value; the destructor uses both to stop
 * the processes and restore the environment in reverse order. ProcessesOnDisplay finds another
 * program's processes by the DISPLAY entry in their environment.
 */
#include "DesktopSession.h"

#include "platform/desktop/DdeServiceBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>

namespace rowquill::testing {

// The condition is checked first, so one that already holds returns at once. Otherwise it
// processes events for up to 50 ms and sleeps 50 ms on each pass, and returns false once the
// deadline has passed.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    return true;
}

// If the program has not started within 10 s, the process is destroyed here, `error` names it and
// null is returned. A started process is owned by the session, and the returned pointer stays
// valid while the session lives.
QProcess* DesktopSession::start(const QString& program, const QStringList& args, bool merged) {
    auto p = std::make_unique<QProcess>();
    p->setProgram(program);
    p->setArguments(args);
    p->setProcessChannelMode(merged ? QProcess::MergedChannels : QProcess::SeparateChannels);
    p->start();
    if (!p->waitForStarted(10000)) {
        error = program + QStringLiteral(" could not be started: ") + p->errorString();
        return nullptr;
    }
    processes_.push_back(std::move(p));
    return processes_.back().get();
}

// The earlier value is saved before it is overwritten. A name set twice has two entries, and the
// reverse restore in the destructor ends with the oldest value.
void DesktopSession::setEnv(const char* name, const QByteArray& value) {
    savedEnvironment_.emplace_back(name, qgetenv(name));
    qputenv(name, value);
}

DesktopSession::DesktopSession(const QString& home) {
    // A free display number: Xvfb picks it and prints it when the server is ready.
    QProcess* xvfb =
        start(QStringLiteral("Xvfb"),
              {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
               QStringLiteral("0"), QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
               QStringLiteral("tcp")});
    if (!xvfb)
        return;
    // With -displayfd 1, Xvfb writes the display number and a newline to stdout once it is ready,
    // so output is collected until a newline arrives.
    QByteArray number;
    if (!WaitUntil(
            [&] {
                number += xvfb->readAllStandardOutput();
                return number.contains('\n');
            },
            30000)) {
        error = QStringLiteral("Xvfb did not report a display within 30 s: ") +
                QString::fromLocal8Bit(xvfb->readAllStandardError());
        return;
    }
    // For example, the output "99\n" gives the display ":99".
    display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    setEnv("DISPLAY", display.toLatin1());
    // HOME is the given folder itself; each XDG variable gets a subfolder of it named after the
    // variable, created before the variable is set.
    for (const char* dir : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString path =
            std::string(dir) == "HOME" ? home : home + QLatin1Char('/') + QLatin1String(dir);
        QDir().mkpath(path);
        setEnv(dir, QFile::encodeName(path));
    }
    setEnv("XDG_RUNTIME_DIR", QFile::encodeName(home + QStringLiteral("/runtime")));
    QDir().mkpath(home + QStringLiteral("/runtime"));
    // The runtime folder is made readable, writable and searchable by its owner only.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Browsers expose their controls on the accessibility bus when asked to.
    setEnv("GNOME_ACCESSIBILITY", "1");
    setEnv("ACCESSIBILITY_ENABLED", "1");

    // --print-address=1 writes the bus address and a newline to stdout; it is read the same way as
    // the display number.
    QProcess* bus = start(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
    if (!bus)
        return;
    QByteArray address;
    if (!WaitUntil(
            [&] {
                address += bus->readAllStandardOutput();
                return address.contains('\n');
            },
            30000)) {
        error = QStringLiteral("the session bus did not report its address within 30 s");
        return;
    }
    setEnv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());

    // The launcher is only checked for starting; nothing waits for it to be ready.
    if (!start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
               {QStringLiteral("--launch-immediately")}))
        return;
    // The window manager is up when it has set its check window on the root. It is started
    // again when it gave up (it can find the new display still settling).
    QByteArray answer;
    QString wmOutput;
    // Up to five tries, 500 ms apart, each with merged output for the error message.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QProcess* wm = start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, true);
        if (!wm)
            return;
        // The wait ends early if openbox exits. Otherwise it ends when xprop finds
        // _NET_SUPPORTING_WM_CHECK on the root window, that is, when its output contains "window
        // id".
        const bool managed = WaitUntil(
            [&] {
                if (wm->state() == QProcess::NotRunning)
                    return true;
                QProcess probe;
                probe.start(QStringLiteral("xprop"),
                            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                probe.waitForFinished(5000);
                answer = probe.readAllStandardOutput() + probe.readAllStandardError();
                return answer.contains("window id");
            },
            30000);
        // Success only if openbox is still running after the wait; an early exit counts as a
        // failed try.
        if (managed && wm->state() != QProcess::NotRunning)
            return;
        // Each failed try adds its exit code and output, so the final error shows every attempt.
        wmOutput += QStringLiteral("[exit %1: %2] ")
                        .arg(wm->exitCode())
                        .arg(QString::fromLocal8Bit(wm->readAll()));
        QThread::msleep(500);
    }
    // Reached only after all five tries failed; the last xprop answer is included.
    error = QStringLiteral("openbox did not take the display %1: %2 %3")
                .arg(display, wmOutput, QString::fromLocal8Bit(answer));
}

// Each candidate's /proc environ is split on NUL bytes and must contain exactly "DISPLAY=" plus
// this session's display. Processes whose environment cannot be read are skipped.
std::vector<long long> DesktopSession::ProcessesOnDisplay(const std::string& program) const {
    std::vector<long long> out;
    const QByteArray wanted = "DISPLAY=" + display.toLatin1();
    for (const long long pid : ProgramDdeBackend::RunningInstances(program)) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> vars = environ.readAll().split('\0');
        if (vars.contains(wanted))
            out.push_back(pid);
    }
    return out;
}

// Sends SIGTERM to each matching process and waits up to 10 s for all of them to go; any still
// there then get SIGKILL.
void DesktopSession::StopProgram(const std::string& program) const {
    for (const long long pid : ProcessesOnDisplay(program))
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    if (!WaitUntil([&] { return ProcessesOnDisplay(program).empty(); }, 10000))
        for (const long long pid : ProcessesOnDisplay(program))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
}

// Each process gets terminate() and 5 s to finish, then kill() and another 5 s.
DesktopSession::~DesktopSession() {
    // Stopped in reverse order of their start; each gets a bounded wait.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(5000)) {
            (*it)->kill();
            (*it)->waitForFinished(5000);
        }
    }
    // Names with a null saved value are unset; the others get the value they had before the
    // session.
    for (auto it = savedEnvironment_.rbegin(); it != savedEnvironment_.rend(); ++it) {
        if (it->second.isNull())
            qunsetenv(it->first.constData());
        else
            qputenv(it->first.constData(), it->second);
    }
}

} // namespace rowquill::testing
