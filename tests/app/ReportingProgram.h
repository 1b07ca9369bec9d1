#pragma once

// What the desktop tests share: short commands (xdotool) run to their end, and the window
// program of the tests, whose report lines they wait on.
#include "DesktopSession.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

namespace rowquill::testing {

inline constexpr int kWaitMs = 60000;

// Runs a short command to its end; its standard output, trimmed.
inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

inline QString xdotool(const QStringList& args) {
    return run(QStringLiteral("xdotool"), args);
}

// A program of the tests on the test's desktop, and the lines it reports.
class ReportingProgram {
public:
    ReportingProgram(const QString& program, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, args);
    }
    ~ReportingProgram() {
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    // Waits for a line beginning with `prefix` after the ones already taken; its words, or
    // nothing when none came in time. The lines passed over on the way are kept in `passed`.
    std::optional<QStringList> next(const QString& prefix) {
        std::optional<QStringList> found;
        WaitUntil(
            [&] {
                while (process_.canReadLine()) {
                    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                    passed << line;
                    if (line.startsWith(prefix)) {
                        found = line.split(QLatin1Char(' '));
                        return true;
                    }
                }
                return process_.state() == QProcess::NotRunning;
            },
            kWaitMs);
        return found;
    }
    QStringList passed;

private:
    QProcess process_;
};

// The centre of window `id` on the screen, as "X Y".
inline QStringList windowCentre(const QString& id) {
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line :
         xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id})
             .split(u'\n')) {
        const QString value = line.section(u'=', 1);
        if (line.startsWith(QStringLiteral("X=")))
            x = value.toInt();
        else if (line.startsWith(QStringLiteral("Y=")))
            y = value.toInt();
        else if (line.startsWith(QStringLiteral("WIDTH=")))
            w = value.toInt();
        else if (line.startsWith(QStringLiteral("HEIGHT=")))
            h = value.toInt();
    }
    return {QString::number(x + w / 2), QString::number(y + h / 2)};
}

} // namespace rowquill::testing
