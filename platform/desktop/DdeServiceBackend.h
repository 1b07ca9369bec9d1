#pragma once

// DdeServiceBackend: the interface a DDE client conversation talks to (the services of running
// programs), and ProgramDdeBackend, its real implementation over processes and windows.
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace rowquill {

class ProcessLauncher;
class WindowSystem;

// What a DDE client conversation talks to: the servers of services. A service answers when an
// instance of its program runs; executing a command on the conversation hands it to that
// instance.
class DdeServiceBackend {
public:
    virtual ~DdeServiceBackend() = default;
    // Tries to start a conversation with `service` on `topic`, served by the program
    // `serviceApplication` (a program path; may be empty). True when a server answers.
    virtual bool Connect(const std::string& service, const std::string& topic,
                         const std::string& serviceApplication) = 0;
    // Starts the service application minimised and not activated, with `document` (when not
    // empty) as the file it opens, and returns without waiting for its window. False when it
    // could not be started.
    virtual bool StartServiceApplication(const std::string& serviceApplication,
                                         const std::string& document) = 0;
    bool StartServiceApplication(const std::string& serviceApplication) {
        return StartServiceApplication(serviceApplication, {});
    }
    // Sends `command` as an execute transaction on the standing conversation. False when there
    // is none or the server refused it.
    virtual bool Execute(const std::string& command) = 0;
    // Ends the conversation (nothing when none stands).
    virtual void Disconnect() = 0;
    // True while a start or a hand-over is still being followed; the caller then starts no other.
    virtual bool Busy() { return false; }
};

// The real backend for browsers: a server answers when a process of the service application
// runs for this user (a /proc scan); the service application is started with the launcher and
// its first window is iconified; executing "WWW_OpenURL" with a quoted path starts the program
// with that path, which a running browser forwards to its instance. Nothing here waits for a
// browser: its window and the arrival of a handed-over page are followed on a timer, while the
// event loop runs.
class ProgramDdeBackend : public DdeServiceBackend {
public:
    // Neither is owned; both must outlive the backend. `windows` may be null (no iconifying,
    // and hand-overs are not followed).
    ProgramDdeBackend(ProcessLauncher& launcher, WindowSystem* windows);
    ~ProgramDdeBackend() override;

    bool Connect(const std::string& service, const std::string& topic,
                 const std::string& serviceApplication) override;
    using DdeServiceBackend::StartServiceApplication;
    bool StartServiceApplication(const std::string& serviceApplication,
                                 const std::string& document) override;
    // A path handed over while the started program has not shown its window yet waits for it;
    // the path the program was started with is not handed over again.
    bool Execute(const std::string& command) override;
    void Disconnect() override;
    bool Busy() override;

    // How long a started service application is watched for its first window.
    int startTimeoutMs = 20000;
    // A browser that came up this recently may drop a page handed to it (a fresh Firefox profile
    // dropped requests sent 1.5 s after its first window mapped about one time in four): such a
    // hand-over is confirmed by a change of the browser's window titles, and repeated every
    // `retryMs` until then, for at most `handOverTimeoutMs`. An older instance takes it at once.
    int youngInstanceMs = 30000;
    int retryMs = 6000;
    int handOverTimeoutMs = 45000;
    // How often the browser's windows are looked at while a start or hand-over is followed.
    int pollMs = 100;

    // Ids of this user's processes running `program` (its resolved path, or a program of the
    // same file name, as a wrapper script's program is).
    static std::vector<long long> RunningInstances(const std::string& program);
    // The path in a command text: the text between a leading and a trailing double quote, or the
    // text itself.
    static std::string UnquotedArgument(const std::string& command);
    // How long ago the oldest of the given processes started, in milliseconds; -1 when unknown.
    static long long OldestAgeMs(const std::vector<long long>& pids);

private:
    struct Follow;
    void poll();
    void startPolling();
    // Starts the program with the path, which a running instance takes over; a young instance's
    // hand-over is then followed until it is seen to arrive.
    bool handOver(const std::string& program, const std::string& path);
    void finish();

    ProcessLauncher& launcher_;
    WindowSystem* windows_;
    std::string program_; // the service application of the standing conversation
    std::string topic_;
    bool connected_ = false;
    std::unique_ptr<Follow> follow_;
    std::unique_ptr<QTimer> timer_;
};

} // namespace rowquill
