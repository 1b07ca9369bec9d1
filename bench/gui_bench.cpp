// Measures what a large page costs the window: `rowquill` started empty and started on a
// generated 100,000-row Shift-JIS page, until its main process is idle, with its resident memory
// then, against `rowquill-cli list` of the same page; the empty start also against a bare Qt
// window with a menu, a tool bar, a table and a status bar. The runs alternate, and the medians
// and their ratios are printed. Needs a display (an X server, or QT_QPA_PLATFORM=offscreen).
// Usage: rowquill-gui-bench [runs] [rows]
#include "LinkPageGenerator.h"
#include "platform/text/AtomicWrite.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace rowquill;
using Clock = std::chrono::steady_clock;

extern char** environ;

namespace {

// The window's main process is idle once no thread of it has run (or waited to run) and it has
// used at most one clock tick, for this long: long enough to span its wait for the browser
// engine's helper processes to start.
constexpr auto kQuiet = std::chrono::milliseconds(1500);
constexpr auto kSample = std::chrono::milliseconds(10);
constexpr auto kGiveUp = std::chrono::seconds(60);

pid_t spawn(const std::vector<std::string>& args, bool quietOutput) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (quietOutput) {
            std::FILE* out = std::freopen("/dev/null", "w", stdout);
            std::FILE* err = std::freopen("/dev/null", "w", stderr);
            (void)out;
            (void)err;
        }
        ::setpgid(0, 0);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    return pid;
}

// The clock ticks (user and system) a process has used, and whether one of its threads is
// running or waiting to run; ticks -1 when the window is gone. A thread waiting for a busy
// processor counts as active, so a loaded machine does not make a busy window look idle.
struct Activity {
    long long ticks = -1;
    bool running = false;
};

void addActivity(long long pid, Activity& a) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir)
        return;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream in(tasks + "/" + e->d_name + "/stat");
        std::string text;
        if (!std::getline(in, text) || text.rfind(')') == std::string::npos)
            continue;
        // Fields after the command name, which ends with the last ')'.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        for (int i = 3; fields >> field; ++i) {
            if (i == 3 && (field == "R" || field == "D"))
                a.running = true;
            if (i == 14 || i == 15)
                a.ticks += std::stoll(field);
            if (i == 15)
                break;
        }
    }
    ::closedir(dir);
}

long long parentOf(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string text;
    if (!std::getline(in, text))
        return -1;
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string state;
    long long parent = -1;
    fields >> state >> parent;
    return parent;
}

long long residentKb(long long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    return 0;
}

// The process and all its descendants.
std::vector<long long> processTree(pid_t root) {
    std::vector<std::pair<long long, long long>> all; // pid, parent
    if (DIR* proc = ::opendir("/proc")) {
        while (dirent* e = ::readdir(proc)) {
            char* end = nullptr;
            const long long pid = std::strtoll(e->d_name, &end, 10);
            if (pid > 0 && *end == '\0')
                all.emplace_back(pid, parentOf(e->d_name));
        }
        ::closedir(proc);
    }
    std::vector<long long> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : all)
            if (parent == tree[i])
                tree.push_back(pid);
    return tree;
}

struct WindowRun {
    double readySeconds = 0;
    double mainMb = 0;    // the main process's resident memory when idle
    double treeMb = 0;    // with the browser engine's helper processes
    double helperCpu = 0; // processor seconds the helpers used by then
};

WindowRun runWindow(const std::string& rowquill, const std::string& page) {
    std::vector<std::string> args{rowquill};
    if (!page.empty())
        args.push_back(page);
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(args, true);
    // The moment of the last sign of work, and the ticks then.
    Clock::time_point lastActive = start;
    long long lastTicks = 0;
    WindowRun run;
    for (;;) {
        std::this_thread::sleep_for(kSample);
        const Clock::time_point now = Clock::now();
        Activity a;
        if (::kill(pid, 0) == 0) {
            a.ticks = 0;
            addActivity(pid, a);
        }
        if (a.ticks < 0 || now - start > kGiveUp) {
            std::fprintf(stderr, "the window did not settle\n");
            break;
        }
        // A tick or two may come from timers of an idle window; more is work.
        if (a.running || a.ticks > lastTicks + 1) {
            lastActive = now;
            lastTicks = a.ticks;
            continue;
        }
        if (now - lastActive >= kQuiet) {
            run.readySeconds = std::chrono::duration<double>(lastActive - start).count();
            run.mainMb = residentKb(pid) / 1024.0;
            Activity helpers;
            helpers.ticks = 0;
            for (const long long p : processTree(pid)) {
                run.treeMb += residentKb(p) / 1024.0;
                if (p != pid)
                    addActivity(p, helpers);
            }
            run.helperCpu = static_cast<double>(helpers.ticks) / ::sysconf(_SC_CLK_TCK);
            break;
        }
    }
    ::kill(-pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    ::kill(-pid, SIGKILL);
    return run;
}

struct CliRun {
    double seconds = 0;
    double peakMb = 0;
};

CliRun runCli(const std::string& cli, const std::string& page) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({cli, "list", page}, true);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    CliRun run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.peakMb = usage.ru_maxrss / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "rowquill-cli list failed\n");
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const int rows = argc > 2 ? std::atoi(argv[2]) : 100000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("rowquill-gui-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string page = (folder / "page.html").string();
    std::string error;
    if (!writeFileAtomically(page, bench::generateLinkPage(rows), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const double fileMb = std::filesystem::file_size(page) / (1024.0 * 1024.0);

    std::vector<double> emptyTime, pageTime, cliTime, emptyMem, pageMem, emptyTree, pageTree,
        cliMem, bareTime;
    for (int i = 0; i < runs; ++i) {
        const WindowRun bare = runWindow(ROWQUILL_BARE_WINDOW, {});
        bareTime.push_back(bare.readySeconds);
        const WindowRun empty = runWindow(ROWQUILL_EXECUTABLE, {});
        const WindowRun loaded = runWindow(ROWQUILL_EXECUTABLE, page);
        const CliRun cli = runCli(ROWQUILL_CLI, page);
        std::printf(
            "run %d: bare %.3f s; empty %.3f s %.0f MB; page %.3f s %.0f MB (%.0f MB and %.1f s of "
            "processor with helpers); cli list %.3f s %.0f MB\n",
            i + 1, bare.readySeconds, empty.readySeconds, empty.mainMb, loaded.readySeconds,
            loaded.mainMb, loaded.treeMb, loaded.helperCpu, cli.seconds, cli.peakMb);
        std::fflush(stdout);
        emptyTime.push_back(empty.readySeconds);
        pageTime.push_back(loaded.readySeconds);
        cliTime.push_back(cli.seconds);
        emptyMem.push_back(empty.mainMb);
        pageMem.push_back(loaded.mainMb);
        emptyTree.push_back(empty.treeMb);
        pageTree.push_back(loaded.treeMb);
        cliMem.push_back(cli.peakMb);
    }
    std::filesystem::remove_all(folder);
    // The windows were ended without closing, so their preview copy stays beside their settings
    // (the executable's folder, where the build's settings file lives).
    std::error_code ignored;
    std::filesystem::remove(
        std::filesystem::path(ROWQUILL_EXECUTABLE).parent_path() / "@temp@.html", ignored);

    const double added = median(pageTime) - median(emptyTime);
    const double addedMem = median(pageMem) - median(emptyMem);
    std::printf("\npage: %d rows, %.1f MB; %d runs each, alternating, medians\n", rows, fileMb,
                runs);
    std::printf("window start, empty:         %.3f s, %.0f MB resident (%.0f MB with helpers)\n",
                median(emptyTime), median(emptyMem), median(emptyTree));
    std::printf("window start, with the page: %.3f s, %.0f MB resident (%.0f MB with helpers)\n",
                median(pageTime), median(pageMem), median(pageTree));
    std::printf("rowquill-cli list:           %.3f s, %.0f MB peak\n", median(cliTime),
                median(cliMem));
    std::printf("bare Qt window start:        %.3f s\n", median(bareTime));
    std::printf("empty start / bare window:   %.2f (goal 1.5)\n",
                median(emptyTime) / median(bareTime));
    std::printf("time the page adds / cli list:     %.2f (goal 2)\n", added / median(cliTime));
    std::printf("memory the page adds / file size:  %.2f (goal 4); cli: %.2f\n", addedMem / fileMb,
                median(cliMem) / fileMb);
    return 0;
}
