#pragma once

#include "cli/CliArguments.h"
#include "linktable/LinkTableEngine.h"

#include <ostream>
#include <string>

namespace rowquill::cli {

// Runs one rowquill-cli command on a page: loads it into the link-table engine, chooses the link
// table, and lists, edits or saves it. Errors go to `err`; on any error nothing is written.
class CommandRunner {
public:
    enum ExitCode { Success = 0, Failure = 1, BadUsage = 2 };

    CommandRunner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // Returns the process exit code.
    int run(const CliArguments& args);

private:
    void load(const CliArguments& args);
    void chooseTable(const CliArguments& args);
    void save(const CliArguments& args);
    // The argument's UTF-8 text in the page's code page; fails for a character it cannot hold.
    std::string toPage(const std::string& utf8, const char* what) const;

    void listTables();
    void listRows();
    void addRow(const CliArguments& args);
    void deleteRow(const CliArguments& args);
    void newPage(const CliArguments& args);

    std::ostream& out_;
    std::ostream& err_;
    LinkTableEngine engine_;
    bool tablesFound_ = false;
};

} // namespace rowquill::cli
