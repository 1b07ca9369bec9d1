/*
 * Starts the built command-line program through posix_spawn with an argument vector, so no shell
 * is involved, and redirects its standard output and error into fresh temporary files. finishCli
 * then polls for the exit up to a deadline, kills the child if it runs late, reads both files back
 * and deletes them. Starting and finishing are separate calls so that several children can run at
 * once; runCli simply chains the two. Temporary names combine the process id with an atomic
 * counter, so parallel test processes and threads never share a file.
 */
#include "CliRunner.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

CliProcess startCli(const std::vector<std::string>& args, const std::string& stdoutPath,
                    const std::vector<std::string>& launcher) {
    static std::atomic<int> counter{0};
    const std::string base =
        std::filesystem::temp_directory_path() /
        ("rowquill-cli-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    CliProcess p;
    // When the caller supplies its own stdout path, outPath stays empty, so finishCli neither
    // reads nor deletes the caller's file.
    p.outPath = stdoutPath.empty() ? base + ".out" : std::string();
    p.errPath = base + ".err";

    // The launcher's words come first, so the program path and its arguments become the launcher's
    // arguments.
    std::vector<std::string> argvStore = launcher;
    argvStore.push_back(ROWQUILL_CLI_PATH);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of argvStore, which must not change or be destroyed before
    // posix_spawn returns.
    for (std::string& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1,
                                     stdoutPath.empty() ? p.outPath.c_str() : stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, p.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // posix_spawn does not search PATH, so argv[0] (the launcher's first word when one is given)
    // must be a usable path. Its result is an error number, not a value left in errno.
    const int rc = posix_spawn(&p.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argvStore[0]);
    return p;
}

CliRun finishCli(const CliProcess& p, int seconds) {
    int status = 0;
    bool killed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        // WNOHANG returns 0 while the child still runs, so the loop polls every 2 ms instead of
        // blocking.
        const pid_t done = ::waitpid(p.pid, &status, WNOHANG);
        if (done == p.pid)
            break;
        if (done < 0 && errno != EINTR)
            break;
        // After the kill the loop keeps going until waitpid reaps the child, so no zombie is left
        // behind.
        if (!killed && std::chrono::steady_clock::now() > deadline) {
            // A command that hangs is a failure of its own; the test must not hang with it.
            ::kill(p.pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    CliRun run;
    // The exit code is -1 after a kill, the exit status after a normal exit, and otherwise 128
    // plus the signal number. For example, a child ended by signal 9 reports 137.
    run.exitCode = killed ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!p.outPath.empty()) {
        run.out = slurp(p.outPath);
        std::remove(p.outPath.c_str());
    }
    run.err = slurp(p.errPath);
    std::remove(p.errPath.c_str());
    return run;
}

CliRun runCli(const std::vector<std::string>& args) {
    return finishCli(startCli(args));
}
