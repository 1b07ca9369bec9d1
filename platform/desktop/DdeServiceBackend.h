#pragma once

#include <string>
#include <vector>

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
    // Starts the service application minimised and not activated, and waits (bounded) until it
    // has come up. False when it could not be started.
    virtual bool StartServiceApplication(const std::string& serviceApplication) = 0;
    // Sends `command` as an execute transaction on the standing conversation. False when there
    // is none or the server refused it.
    virtual bool Execute(const std::string& command) = 0;
    // Ends the conversation (nothing when none stands).
    virtual void Disconnect() = 0;
};

// The real backend for browsers: a server answers when a process of the service application
// runs for this user (a /proc scan); the service application is started with the launcher and
// its first window is iconified; executing "WWW_OpenURL" with a quoted path starts the program
// with that path, which a running browser forwards to its instance.
class ProgramDdeBackend : public DdeServiceBackend {
public:
    // Neither is owned; both must outlive the backend. `windows` may be null (no iconifying,
    // the start is then waited for by process only).
    ProgramDdeBackend(ProcessLauncher& launcher, WindowSystem* windows);

    bool Connect(const std::string& service, const std::string& topic,
                 const std::string& serviceApplication) override;
    bool StartServiceApplication(const std::string& serviceApplication) override;
    bool Execute(const std::string& command) override;
    void Disconnect() override;

    // How long a started service application is given to show its window, and the moment a
    // browser is then left to take requests from other instances (a fresh Firefox profile
    // dropped requests sent 1.5 s after its first window mapped about one time in four).
    int startTimeoutMs = 20000;
    int settleMs = 4000;

    // Ids of this user's processes running `program` (its resolved path, or a program of the
    // same file name, as a wrapper script's program is).
    static std::vector<long long> RunningInstances(const std::string& program);
    // The path in a command text: the text between a leading and a trailing double quote, or the
    // text itself.
    static std::string UnquotedArgument(const std::string& command);

private:
    ProcessLauncher& launcher_;
    WindowSystem* windows_;
    std::string program_; // the service application of the standing conversation
    std::string topic_;
    bool connected_ = false;
};

} // namespace rowquill
