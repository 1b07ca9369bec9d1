#include "platform/desktop/DdeServiceBackend.h"

#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/WindowSystem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace rowquill {
namespace {

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string resolved(const std::string& path) {
    std::error_code ec;
    const auto canonical = std::filesystem::canonical(path, ec);
    return ec ? path : canonical.string();
}

// Keeps the window painting (user input waits) until `done` holds or `timeoutMs` has passed;
// true when `done` held. Bounded by the clock alone, so it ends even where no timer runs.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(50);
    }
    return true;
}

} // namespace

ProgramDdeBackend::ProgramDdeBackend(ProcessLauncher& launcher, WindowSystem* windows)
    : launcher_(launcher), windows_(windows) {}

std::vector<long long> ProgramDdeBackend::RunningInstances(const std::string& program) {
    std::vector<long long> pids;
    if (program.empty())
        return pids;
    const std::string wanted = resolved(program);
    const std::string wantedName = fileNameOf(wanted);
    const std::string givenName = fileNameOf(program);
    const uid_t me = ::getuid();
    const long long self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return pids;
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == self)
            continue;
        const std::string base = std::string("/proc/") + entry->d_name;
        struct stat st {};
        if (::stat(base.c_str(), &st) != 0 || st.st_uid != me)
            continue;
        char buf[4096];
        const ssize_t n = ::readlink((base + "/exe").c_str(), buf, sizeof buf - 1);
        if (n <= 0)
            continue;
        std::string exe(buf, static_cast<std::size_t>(n));
        const std::string deleted = " (deleted)";
        if (exe.size() > deleted.size() &&
            exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
            exe.resize(exe.size() - deleted.size());
        const std::string exeName = fileNameOf(exe);
        if (exe == wanted || exeName == wantedName || exeName == givenName)
            pids.push_back(pid);
    }
    ::closedir(proc);
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::string ProgramDdeBackend::UnquotedArgument(const std::string& command) {
    if (command.size() >= 2 && command.front() == '"' && command.back() == '"')
        return command.substr(1, command.size() - 2);
    return command;
}

bool ProgramDdeBackend::Connect(const std::string&, const std::string& topic,
                                const std::string& serviceApplication) {
    Disconnect();
    if (RunningInstances(serviceApplication).empty())
        return false;
    program_ = serviceApplication;
    topic_ = topic;
    connected_ = true;
    return true;
}

bool ProgramDdeBackend::StartServiceApplication(const std::string& serviceApplication) {
    long long pid = 0;
    if (!launcher_.StartDetached({serviceApplication}, &pid))
        return false;
    // Come up: a window of the program shows (then it is iconified), or without a window
    // system, a process of the program runs.
    const auto windowShown = [&] {
        const std::vector<long long> pids = RunningInstances(serviceApplication);
        if (!windows_)
            return !pids.empty();
        for (const WindowHandle w : windows_->TopLevelWindows()) {
            const long long owner = windows_->WindowProcess(w);
            if (owner == pid || std::find(pids.begin(), pids.end(), owner) != pids.end()) {
                windows_->Iconify(w);
                return true;
            }
        }
        return false;
    };
    if (waitFor(windowShown, startTimeoutMs)) {
        // A browser takes its remote requests a moment after its first window maps.
        waitFor([] { return false; }, settleMs);
    }
    return true;
}

bool ProgramDdeBackend::Execute(const std::string& command) {
    if (!connected_)
        return false;
    return launcher_.StartDetached({program_, UnquotedArgument(command)});
}

void ProgramDdeBackend::Disconnect() {
    connected_ = false;
    program_.clear();
    topic_.clear();
}

} // namespace rowquill
