/*
 * Parses the command line and prints help or a usage error, or else hands the arguments to a
 * CommandRunner. It then makes sure standard output really took what was written before returning
 * the exit code.
 */
#include "cli/CliArguments.h"
#include "cli/CommandRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace {

int runCommandLine(int argc, char** argv) {
    using namespace rowquill::cli;
    // argv[0], the program's name, is left out.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedCommandLine parsed = parseCommandLine(args);
    switch (parsed.status) {
    case ParsedCommandLine::Status::Help:
        std::cout << usageText();
        return CommandRunner::Success;
    case ParsedCommandLine::Status::UsageError:
        // A usage error puts the message and the usage text on standard error and exits with 2.
        std::cerr << "rowquill-cli: " << parsed.error << "\n\n" << usageText();
        return CommandRunner::BadUsage;
    case ParsedCommandLine::Status::Run:
        break;
    }
    CommandRunner runner(std::cout, std::cerr);
    return runner.run(parsed.args);
}

} // namespace

int main(int argc, char** argv) {
    using rowquill::cli::CommandRunner;
    int code = CommandRunner::Failure;
    try {
        code = runCommandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "rowquill-cli: out of memory; nothing was written\n";
        code = CommandRunner::Failure;
    }
    // errno is cleared first, so the message names the flush's own error and adds no reason when
    // errno stays 0.
    errno = 0;
    std::cout.flush();
    // What was printed must have arrived: a full disk or a closed pipe is an error too.
    if (!std::cout || std::fflush(stdout) != 0) {
        const int err = errno;
        std::cerr << "rowquill-cli: cannot write to standard output"
                  << (err ? std::string(": ") + std::strerror(err) : std::string()) << '\n';
        // A failed write turns even a successful command into 1.
        return CommandRunner::Failure;
    }
    return code;
}
