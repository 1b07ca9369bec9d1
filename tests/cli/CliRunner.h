#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Runs the built rowquill-cli with an argument vector (no shell) and collects what it printed.
struct CliRun {
    int exitCode = -1; // -1 when it had to be killed for running too long
    std::string out;
    std::string err;
};

CliRun runCli(const std::vector<std::string>& args);

// A rowquill-cli started and not yet waited for, so that several can run at once.
struct CliProcess {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

// Starts rowquill-cli with `args`. `stdoutPath` replaces the captured standard output (such as
// /dev/full); `launcher` is a program and its arguments the command is started through (such as
// prlimit with a memory limit).
CliProcess startCli(const std::vector<std::string>& args, const std::string& stdoutPath = {},
                    const std::vector<std::string>& launcher = {});
// Waits for the process, at most `seconds` before it is killed, and collects what it printed.
CliRun finishCli(const CliProcess& process, int seconds = 120);
