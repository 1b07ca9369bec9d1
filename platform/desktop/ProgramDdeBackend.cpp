// The real DdeServiceBackend: a service answers while its program runs (found in /proc), and an
// address is handed to the running program by starting it with the address.
#include "platform/desktop/DdeServiceBackend.h"

#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/WindowSystem.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace rowquill {
namespace {

// How long a started program is given to become a process of its own name (a wrapper script
// execs it): only then does its service answer.
constexpr int kProcessWaitMs = 3000;

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string resolved(const std::string& path) {
    std::error_code ec;
    const auto canonical = std::filesystem::canonical(path, ec);
    return ec ? path : canonical.string();
}

bool alive(long long pid) {
    return pid > 0 && ::access(("/proc/" + std::to_string(pid)).c_str(), F_OK) == 0;
}

// The titles of the top-level windows of `pids`' processes (and of windows whose process is
// unknown), by window.
std::map<WindowHandle, std::string> titlesOf(WindowSystem& windows,
                                             const std::vector<long long>& pids) {
    std::map<WindowHandle, std::string> titles;
    for (const WindowHandle w : windows.TopLevelWindows()) {
        const long long owner = windows.WindowProcess(w);
        if (owner == 0 || std::find(pids.begin(), pids.end(), owner) != pids.end())
            titles[w] = windows.WindowText(w).value_or("");
    }
    return titles;
}

} // namespace

// A start or hand-over being followed.
struct ProgramDdeBackend::Follow {
    enum class Stage {
        Start,   // the program was started: its first window is awaited, then iconified
        Confirm, // a path was handed over: a change of the browser's titles is awaited
    };
    Stage stage = Stage::Start;
    std::string program;
    long long pid = 0;       // the started process
    std::string document;    // the path the program was started with
    std::string waitingPath; // a path to hand over once the started program's window shows
    std::string handedPath;  // the path handed over, sent again until it is seen to arrive
    std::map<WindowHandle, std::string> titlesBefore;
    QDeadlineTimer deadline;
    QDeadlineTimer nextTry;
};

ProgramDdeBackend::ProgramDdeBackend(ProcessLauncher& launcher, WindowSystem* windows)
    : launcher_(launcher), windows_(windows) {}

ProgramDdeBackend::~ProgramDdeBackend() = default;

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

long long ProgramDdeBackend::OldestAgeMs(const std::vector<long long>& pids) {
    double uptime = 0;
    if (!(std::ifstream("/proc/uptime") >> uptime))
        return -1;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    long long oldest = -1;
    for (const long long pid : pids) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        if (!std::getline(in, text) || text.rfind(')') == std::string::npos)
            continue;
        // The fields after the command name; the start time is the 22nd field of the line.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i)
            if (i == 22) {
                const double started = std::stod(field) / static_cast<double>(ticks);
                oldest = std::max(oldest, static_cast<long long>((uptime - started) * 1000));
            }
    }
    return oldest;
}

bool ProgramDdeBackend::Connect(const std::string&, const std::string& topic,
                                const std::string& serviceApplication) {
    Disconnect();
    // A program this backend has just started answers while it comes up.
    const bool starting =
        follow_ && follow_->stage == Follow::Stage::Start && follow_->program == serviceApplication;
    if (!starting && RunningInstances(serviceApplication).empty())
        return false;
    program_ = serviceApplication;
    topic_ = topic;
    connected_ = true;
    return true;
}

bool ProgramDdeBackend::StartServiceApplication(const std::string& serviceApplication,
                                                const std::string& document) {
    std::vector<std::string> argv{serviceApplication};
    if (!document.empty())
        argv.push_back(document);
    long long pid = 0;
    if (!launcher_.StartDetached(argv, &pid))
        return false;
    // A wrapper script becomes the program within moments; nothing waits for its window.
    const QDeadlineTimer exec(kProcessWaitMs);
    while (alive(pid) && RunningInstances(serviceApplication).empty() && !exec.hasExpired())
        QThread::msleep(5);
    if (!windows_)
        return true;
    finish();
    follow_ = std::make_unique<Follow>();
    follow_->program = serviceApplication;
    follow_->pid = pid;
    follow_->document = document;
    follow_->deadline = QDeadlineTimer(startTimeoutMs);
    startPolling();
    return true;
}

bool ProgramDdeBackend::Execute(const std::string& command) {
    if (!connected_)
        return false;
    const std::string path = UnquotedArgument(command);
    if (follow_ && follow_->stage == Follow::Stage::Start && follow_->program == program_) {
        // The program comes up with its own document; any other path waits for its window.
        if (path != follow_->document)
            follow_->waitingPath = path;
        return true;
    }
    return handOver(program_, path);
}

bool ProgramDdeBackend::handOver(const std::string& program, const std::string& path) {
    finish();
    // The titles are taken before the hand-over, so that no change it brings is missed.
    bool confirm = false;
    std::map<WindowHandle, std::string> titles;
    if (windows_) {
        const std::vector<long long> pids = RunningInstances(program);
        const long long age = OldestAgeMs(pids);
        confirm = age >= 0 && age < youngInstanceMs;
        if (confirm)
            titles = titlesOf(*windows_, pids);
    }
    if (!launcher_.StartDetached({program, path}))
        return false;
    if (!confirm)
        return true;
    follow_ = std::make_unique<Follow>();
    follow_->stage = Follow::Stage::Confirm;
    follow_->program = program;
    follow_->handedPath = path;
    follow_->titlesBefore = std::move(titles);
    follow_->deadline = QDeadlineTimer(handOverTimeoutMs);
    follow_->nextTry = QDeadlineTimer(retryMs);
    startPolling();
    return true;
}

void ProgramDdeBackend::startPolling() {
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { poll(); });
    }
    timer_->start(pollMs);
}

void ProgramDdeBackend::poll() {
    if (!follow_ || !windows_) {
        finish();
        return;
    }
    Follow& f = *follow_;
    const std::vector<long long> pids = RunningInstances(f.program);
    if (f.stage == Follow::Stage::Start) {
        bool shown = false;
        for (const WindowHandle w : windows_->TopLevelWindows()) {
            const long long owner = windows_->WindowProcess(w);
            if (owner != 0 &&
                (owner == f.pid || std::find(pids.begin(), pids.end(), owner) != pids.end())) {
                windows_->Iconify(w);
                shown = true;
                break;
            }
        }
        if (!shown && !f.deadline.hasExpired())
            return;
        // Shown (or given up on): a path asked for meanwhile goes over now.
        const std::string program = f.program;
        const std::string path = f.waitingPath;
        finish();
        if (!path.empty())
            handOver(program, path);
        return;
    }
    if (titlesOf(*windows_, pids) != f.titlesBefore || f.deadline.hasExpired()) {
        finish();
        return;
    }
    if (f.nextTry.hasExpired()) {
        launcher_.StartDetached({f.program, f.handedPath});
        f.nextTry = QDeadlineTimer(retryMs);
    }
}

bool ProgramDdeBackend::Busy() {
    // Look now: the browser may have shown itself since the timer last ran.
    if (follow_)
        poll();
    return follow_ != nullptr;
}

void ProgramDdeBackend::finish() {
    follow_.reset();
    if (timer_)
        timer_->stop();
}

void ProgramDdeBackend::Disconnect() {
    connected_ = false;
    program_.clear();
    topic_.clear();
}

} // namespace rowquill
