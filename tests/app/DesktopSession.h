#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rowquill::testing {

// A desktop of its own for tests that drive real programs: an Xvfb display on a free number,
// a window manager, a session bus and the accessibility bus, with HOME and the XDG folders in a
// fresh folder. The process's environment points at it while it lives; everything it started
// is stopped when it goes. `error` tells why when it could not be set up.
class DesktopSession {
public:
    explicit DesktopSession(const QString& home);
    ~DesktopSession();

    bool ok() const { return error.isEmpty(); }
    QString error;
    QString display; // ":N"

    // Ids of the processes of `program` (by file name) running on this session's display.
    std::vector<long long> ProcessesOnDisplay(const std::string& program) const;
    // Ends the processes of `program` on this display (TERM, then KILL after a bounded wait).
    void StopProgram(const std::string& program) const;

private:
    QProcess* start(const QString& program, const QStringList& args, bool merged = false);
    std::vector<std::unique_ptr<QProcess>> processes_;
    std::vector<std::pair<QByteArray, QByteArray>> savedEnvironment_;
    void setEnv(const char* name, const QByteArray& value);
};

// Waits, running the event loop, until `done` holds or `timeoutMs` has passed.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

} // namespace rowquill::testing
