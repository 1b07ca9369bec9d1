#pragma once

#include <string>
#include <vector>

// Runs the built rowquill-cli with an argument vector (no shell) and collects what it printed.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CliRun runCli(const std::vector<std::string>& args);
