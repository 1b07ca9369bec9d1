#pragma once

// ProcessLauncher: the interface that starts outside programs from an argument vector; the real one
// is QtProcessLauncher.cpp.
#include <string>
#include <vector>

namespace rowquill {

// Starts outside programs. A program is always started from an argument vector, never through a
// shell, so no argument is read as shell syntax; nothing waits for the program to end.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts argv[0] with the rest of `argv` as its arguments, in Rowquill's own environment and
    // current folder. False when the program could not be started (or `argv` is empty). `pid`,
    // when given, receives the new process's id.
    virtual bool StartDetached(const std::vector<std::string>& argv, long long* pid = nullptr) = 0;
};

// The real launcher: QProcess::startDetached (the started process is not a child left to reap).
class QtProcessLauncher : public ProcessLauncher {
public:
    bool StartDetached(const std::vector<std::string>& argv, long long* pid = nullptr) override;
};

} // namespace rowquill
