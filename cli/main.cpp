#include "cli/CliArguments.h"
#include "cli/CommandRunner.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace rowquill::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedCommandLine parsed = parseCommandLine(args);
    switch (parsed.status) {
    case ParsedCommandLine::Status::Help:
        std::cout << usageText();
        return CommandRunner::Success;
    case ParsedCommandLine::Status::UsageError:
        std::cerr << "rowquill-cli: " << parsed.error << "\n\n" << usageText();
        return CommandRunner::BadUsage;
    case ParsedCommandLine::Status::Run:
        break;
    }
    CommandRunner runner(std::cout, std::cerr);
    const int code = runner.run(parsed.args);
    std::cout.flush();
    if (!std::cout)
        return CommandRunner::Failure;
    return code;
}
