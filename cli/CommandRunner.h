#pragma once

#include "cli/CliArguments.h"
#include "linktable/LinkDocument.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>

namespace rowquill::cli {

// Runs one rowquill-cli command on a page: opens it as a document (locked while a command that
// changes it runs), and lists, edits or saves it. Errors go to `err`; on any error nothing is
// written.
class CommandRunner {
public:
    enum ExitCode { Success = 0, Failure = 1, BadUsage = 2 };

    CommandRunner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
        // One command makes one change and saves it: nothing is ever undone.
        document_.setKeepsHistory(false);
    }

    // Returns the process exit code.
    int run(const CliArguments& args);

private:
    // How much of the rows a command reads: every cell, none (a command that changes no row),
    // or each row's cells when the command needs them (one that changes a few).
    enum class Rows { All, None, OnDemand };
    // Opens the page and chooses its link table (--table or the one candidate).
    void open(const CliArguments& args, bool lock, Rows rows = Rows::All);
    void save();
    // The argument's UTF-8 text in the page's code page; fails for a character it cannot hold.
    std::string toPage(const std::string& utf8, const char* what) const;

    void listTables(const CliArguments& args);
    void listRows();
    void addRow(const CliArguments& args);
    // Ends the command after the document refused a change (it told why).
    [[noreturn]] void failRefused() const;
    void deleteRow(const CliArguments& args);
    void setRow(const CliArguments& args);
    // `set` of one row of a large table without reading the others (see
    // LinkDocument::setRowInPlace), saved; false (nothing done, the page closed) when the page
    // must be opened with its rows.
    bool setRowInPlace(const CliArguments& args);
    // The cells `set` names, in the page's code page (address, title, description).
    std::array<std::optional<std::string>, 3> cellsToSet(const CliArguments& args) const;
    // The checks of `set` before anything changes: the texts given, then the row against the
    // `shown` rows.
    void checkSetRow(const CliArguments& args, int shown) const;
    void newPage(const CliArguments& args);
    // The checks `add` and `set` make of a row's texts before they go into the page.
    void checkAddress(const std::string& address) const;
    void checkTitle(const std::string& title) const;
    void checkDescription(const std::string& description) const;

    std::ostream& out_;
    std::ostream& err_;
    LinkDocument document_;
};

} // namespace rowquill::cli
