#include "cli/CommandRunner.h"

#include "cli/CliOutput.h"
#include "linktable/PageTemplate.h"
#include "platform/text/AtomicWrite.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace rowquill::cli {
namespace {

// The message the editor shows for a page without a closed table.
constexpr const char* kNoLinkTableMessage = "このhtmlファイルは、リンクテーブルがありません。";

// Ends the running command with an exit code and a message for standard error.
struct CommandFailure {
    int code;
    std::string message;
};

[[noreturn]] void fail(std::string message, int code = CommandRunner::Failure) {
    throw CommandFailure{code, std::move(message)};
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The file a save replaces: the target of a symbolic link rather than the link itself.
std::string saveTarget(const std::string& page) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(page, ec);
    return ec ? page : real.string();
}

} // namespace

int CommandRunner::run(const CliArguments& args) {
    try {
        if (args.command == CommandKind::New) {
            newPage(args);
            return Success;
        }
        load(args);
        switch (args.command) {
        case CommandKind::Tables:
            listTables();
            break;
        case CommandKind::List:
            chooseTable(args);
            listRows();
            break;
        case CommandKind::Add:
            chooseTable(args);
            addRow(args);
            save(args);
            break;
        case CommandKind::Delete:
            chooseTable(args);
            deleteRow(args);
            save(args);
            break;
        case CommandKind::Save:
            chooseTable(args);
            save(args);
            break;
        case CommandKind::New:
            break;
        }
        return Success;
    } catch (const CommandFailure& f) {
        out_.flush();
        err_ << "rowquill-cli: " << args.page << ": " << f.message << '\n';
        return f.code;
    }
}

void CommandRunner::load(const CliArguments& args) {
    std::string bytes, error;
    if (!readWholeFile(args.page, bytes, error))
        fail(error);
    engine_.onMessage = [this, &args](const std::string& text) {
        err_ << "rowquill-cli: " << args.page << ": " << text << '\n';
    };
    tablesFound_ = engine_.Load(std::move(bytes));
}

void CommandRunner::chooseTable(const CliArguments& args) {
    if (!tablesFound_)
        fail(kNoLinkTableMessage);
    if (args.table) {
        const int t = *args.table;
        const int count = engine_.TableGrid.rowCount();
        if (t >= count)
            fail("there is no table " + std::to_string(t) + "; the page has " +
                 std::to_string(count) + (count == 1 ? " table" : " tables"));
        if (!engine_.OpenTable(t))
            fail("table " + std::to_string(t) + " cannot be read (it is not closed)");
        return;
    }
    std::vector<int> offered;
    engine_.onChooseTable = [&offered](const std::vector<int>& candidates) {
        offered = candidates;
        return -1;
    };
    if (engine_.ChooseLinkTable())
        return;
    std::string message = std::to_string(offered.size()) +
                          " tables qualify as the link table; choose one with --table N:";
    for (int t : offered) {
        message += "\n  " + std::to_string(t) + "\t" +
                   toUtf8(engine_.TableGrid.view(LinkTableEngine::FirstCell, t), engine_.encoding) +
                   "\t" +
                   toUtf8(engine_.TableGrid.view(LinkTableEngine::SecondCell, t), engine_.encoding);
    }
    fail(message);
}

void CommandRunner::save(const CliArguments& args) {
    std::string error;
    engine_.FindTables();
    if (!engine_.SaveDocument(saveTarget(args.page), error))
        fail(error);
}

std::string CommandRunner::toPage(const std::string& utf8, const char* what) const {
    std::string bytes;
    if (!fromUtf8(utf8, engine_.encoding, bytes))
        fail(std::string("the ") + what + " \"" + utf8 +
             "\" holds a character the page's code page (" + iconvName(engine_.encoding) +
             ") cannot hold, or is not UTF-8");
    return bytes;
}

void CommandRunner::listTables() {
    CliOutput out(out_, engine_.encoding);
    if (tablesFound_) {
        // Every table is checked; the choice itself does not matter here.
        engine_.onChooseTable = [](const std::vector<int>&) { return 0; };
        engine_.ChooseLinkTable();
    }
    const StringTable& grid = engine_.TableGrid;
    for (int t = 0; t < grid.rowCount(); ++t) {
        const std::string index = std::to_string(t);
        const std::string_view start = grid.view(LinkTableEngine::StartLine, t);
        const std::string_view end = grid.view(LinkTableEngine::EndLine, t);
        // The check marks each table that passed.
        if (tablesFound_ && grid.view(LinkTableEngine::Mark, t) == engine_.markLink())
            out.writeRecord({index, start, end, "yes", grid.view(LinkTableEngine::FirstCell, t),
                             grid.view(LinkTableEngine::SecondCell, t)});
        else
            out.writeRecord({index, start, end, "no"});
    }
}

void CommandRunner::listRows() {
    CliOutput out(out_, engine_.encoding);
    const StringTable& grid = engine_.LinkGrid;
    for (int k = 1; k <= engine_.shownRowCount(); ++k)
        out.writeRecord({grid.view(0, k), grid.view(1, k), grid.view(2, k)});
}

void CommandRunner::addRow(const CliArguments& args) {
    // The writer puts the texts in as they stand, so a text that would not read back as the same
    // row is refused rather than written.
    if (!startsWithNoCase(args.address, "http://") && !startsWithNoCase(args.address, "https://"))
        fail("the address must begin with http:// or https://; other addresses are not read "
             "back as link rows");
    if (hasLineBreak(args.address) || args.address.find_first_of("\"<>") != std::string::npos)
        fail("the address must not hold a line break, '\"', '<' or '>'");
    if (hasLineBreak(args.title) || args.title.find('<') != std::string::npos)
        fail("the title must not hold a line break or '<'");
    if (hasLineBreak(args.description) || args.description.find('<') != std::string::npos)
        fail("the description must not hold a line break or '<'");
    const std::string address = toPage(args.address, "address");
    const std::string title = toPage(args.title, "title");
    const std::string description = toPage(args.description, "description");

    const int trailing = engine_.LinkGrid.rowCount() - 1;
    const int r = args.before ? *args.before : trailing;
    if (r > trailing)
        fail("there is no row " + std::to_string(r) + " to add before; the table shows " +
             std::to_string(engine_.shownRowCount()) + " rows (use " + std::to_string(trailing) +
             " or leave out --before to add at the end)");
    // At the trailing row the new row goes before it, in step with its tokens right after the
    // last shown row's "</TR>".
    engine_.onQuestion = [](const std::string&) { return false; };
    const int k = engine_.Insert2(r);
    // A filled last row is followed by a new trailing row, so that the row is stored.
    engine_.SetLinkRow(k, address, title, description);
}

void CommandRunner::deleteRow(const CliArguments& args) {
    const int shown = engine_.shownRowCount();
    if (args.row > shown || !engine_.Delete2(args.row))
        fail("there is no row " + std::to_string(args.row) + "; the table shows " +
             std::to_string(shown) + (shown == 1 ? " row" : " rows"));
}

void CommandRunner::newPage(const CliArguments& args) {
    std::error_code ec;
    if (!args.force && std::filesystem::exists(std::filesystem::symlink_status(args.page, ec)))
        fail("the file exists; give --force to replace it");
    if (hasLineBreak(args.pageTitle) || hasLineBreak(args.heading))
        fail("the title and the heading must not hold a line break");
    // The template declares Shift-JIS.
    std::string title, heading;
    if (!fromUtf8(args.pageTitle, Encoding::ShiftJis, title))
        fail("the title \"" + args.pageTitle + "\" holds a character Shift-JIS cannot hold");
    if (!fromUtf8(args.heading, Encoding::ShiftJis, heading))
        fail("the heading \"" + args.heading + "\" holds a character Shift-JIS cannot hold");
    std::string bytes;
    for (const std::string& line : NewPageLines(title, heading, args.center, true))
        bytes += line + "\r\n";
    std::string error;
    if (!writeFileAtomically(args.force ? saveTarget(args.page) : args.page, bytes, error))
        fail(error);
}

} // namespace rowquill::cli
