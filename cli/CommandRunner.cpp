/*
 * Carries out one parsed command against a page through document_, writing results to out_ and
 * messages to err_. run dispatches on the command kind. Commands that change a page open it with a
 * lock, change it in memory, then save, so a failure before save leaves the file unwritten. Every
 * failure is thrown by fail as a CommandFailure and caught once in run, which prints
 * "rowquill-cli: PAGE: message" and returns its code; running out of memory is reported the same
 * way. Texts from the command line are UTF-8 and are checked, then converted into the page's code
 * page, before they reach the document. set first tries to change the row in place without reading
 * every row, and falls back to a full open.
 */
#include "cli/CommandRunner.h"

#include "cli/CliOutput.h"
#include "cli/LinkCheckCommand.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <new>
#include <optional>
#include <utility>

namespace rowquill::cli {
namespace {

// The message the editor shows for a page without a closed table.
constexpr const char* kNoLinkTableMessage = "このhtmlファイルは、リンクテーブルがありません。";

// Ends the running command with an exit code and a message for standard error.
struct CommandFailure {
    // The exit status run returns for this failure.
    int code;
    std::string message;
};

// Throws instead of returning, so every helper can end the command from any depth, and nothing
// after it runs, save included.
[[noreturn]] void fail(std::string message, int code = CommandRunner::Failure) {
    throw CommandFailure{code, std::move(message)};
}

// Either a carriage return or a line feed counts.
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

// The English message for a failed document operation on `page`.
std::string describe(const DocumentResult& r, const std::string& page) {
    // The reason is read once, and only some messages use it. The return after the switch covers a
    // value outside the listed errors.
    const std::string reason = r.reason();
    switch (r.error) {
    case DocumentError::None:
        return {};
    case DocumentError::CannotOpen:
        return "cannot open " + page + ": " + reason;
    case DocumentError::NotRegularFile:
        // ": reason" is added only when a reason was given.
        return "not a regular file (a folder, FIFO or device is never read or written)" +
               (reason.empty() ? std::string() : ": " + reason);
    case DocumentError::CannotRead:
        return "cannot read " + page + ": " + reason;
    case DocumentError::TooLarge:
        return "the page is too large to hold";
    case DocumentError::OutOfMemory:
        return "out of memory";
    case DocumentError::NoLinkTable:
        return kNoLinkTableMessage;
    case DocumentError::Cancelled:
        return "no link table was chosen";
    case DocumentError::NoSuchTable:
        return "no such table";
    case DocumentError::NothingOpen:
        return "no page is open";
    case DocumentError::ReadOnly:
        return "the page's permission bits forbid writing it; nothing was written";
    case DocumentError::ChangedOnDisk:
        return "the page was changed by another program while this command ran; nothing was "
               "written";
    case DocumentError::Exists:
        return "the file exists; give --force to replace it";
    case DocumentError::CannotWrite:
        return "cannot write " + page + ": " + reason;
    case DocumentError::Busy:
        return "another process holds the page locked; nothing was written";
    }
    return {};
}

} // namespace

int CommandRunner::run(const CliArguments& args) {
    try {
        // Set for the whole command, so each message the document sends goes to standard error
        // under the page's path. args is captured by reference and outlives every call made here.
        document_.onMessage = [this, &args](const std::string& text) {
            err_ << "rowquill-cli: " << args.page << ": " << text << '\n';
        };
        switch (args.command) {
        case CommandKind::New:
            newPage(args);
            break;
        case CommandKind::Tables:
            listTables(args);
            break;
        case CommandKind::List:
            open(args, false);
            listRows();
            break;
        case CommandKind::Add:
            // add and delete open with a lock and cells read on demand. A check that fails in
            // addRow or deleteRow throws before save, so nothing is written.
            open(args, true, Rows::OnDemand);
            addRow(args);
            save();
            break;
        case CommandKind::Delete:
            open(args, true, Rows::OnDemand);
            deleteRow(args);
            save();
            break;
        case CommandKind::Set:
            // A true result means the row was already set and written in place.
            if (setRowInPlace(args))
                break;
            // Only the row set is read whole.
            open(args, true, Rows::OnDemand);
            setRow(args);
            save();
            break;
        case CommandKind::Save:
            // Nothing changes the rows: they need not be read.
            open(args, true, Rows::None);
            save();
            break;
        case CommandKind::Check: {
            std::error_code ec;
            // is_directory reports through ec instead of throwing, so a missing path is not
            // treated as a folder. Both checks return their own exit status.
            if (args.all || std::filesystem::is_directory(args.page, ec))
                return checkLinkFiles(args, out_, err_);
            open(args, false);
            return checkLinks(document_, args, out_, err_);
        }
        }
        return Success;
    } catch (const CommandFailure& f) {
        // Output already produced is flushed first, so it comes out ahead of the message.
        out_.flush();
        err_ << "rowquill-cli: " << args.page << ": " << f.message << '\n';
        return f.code;
    } catch (const std::bad_alloc&) {
        out_.flush();
        err_ << "rowquill-cli: " << args.page << ": out of memory; nothing was written\n";
        return Failure;
    }
}

// Rows::None opens without rows, and Rows::OnDemand with rows whose cells are read on demand. Any
// other value opens with rows and no on-demand cells.
void CommandRunner::open(const CliArguments& args, bool lock, Rows rows) {
    LinkDocument::OpenOptions options;
    options.table = args.table;
    options.lock = lock;
    options.rows = rows != Rows::None;
    options.cellsOnDemand = rows == Rows::OnDemand;
    std::vector<int> offered;
    // The chooser only records the candidates and returns -1. The open then reports Cancelled, and
    // the list is printed below.
    document_.onChooseTable = [&offered](const std::vector<int>& candidates) {
        offered = candidates;
        return -1;
    };
    const DocumentResult r = document_.open(args.page, options);
    if (r.ok())
        return;
    const StringTable& tables = document_.tables();
    if (r.error == DocumentError::NoSuchTable) {
        const int t = *args.table;
        const int count = tables.rowCount();
        // For a page with 2 tables, "--table 5" gives "there is no table 5; the page has 2
        // tables". A lower index names a table that exists but cannot be read.
        if (t >= count)
            fail("there is no table " + std::to_string(t) + "; the page has " +
                 std::to_string(count) + (count == 1 ? " table" : " tables"));
        fail("table " + std::to_string(t) + " cannot be read (it is not closed)");
    }
    if (r.error != DocumentError::Cancelled)
        fail(describe(r, args.page));
    // Each candidate is listed with its index and its first two cells, converted to UTF-8, so the
    // user can choose with --table.
    std::string message = std::to_string(offered.size()) +
                          " tables qualify as the link table; choose one with --table N:";
    const Encoding enc = document_.encoding();
    for (int t : offered) {
        message += "\n  " + std::to_string(t) + "\t" +
                   toUtf8(tables.view(LinkTableEngine::FirstCell, t), enc) + "\t" +
                   toUtf8(tables.view(LinkTableEngine::SecondCell, t), enc);
    }
    fail(message);
}

void CommandRunner::save() {
    const DocumentResult r = document_.save();
    // The message uses the path the save reports, not the one typed.
    if (!r.ok())
        fail(describe(r, r.path));
}

// `what` names the text in the message. The conversion fails both for text that is not UTF-8 and
// for a character the code page lacks.
std::string CommandRunner::toPage(const std::string& utf8, const char* what) const {
    std::string bytes;
    if (!fromUtf8(utf8, document_.encoding(), bytes))
        fail(std::string("the ") + what + " \"" + utf8 +
             "\" holds a character the page's code page (" + iconvName(document_.encoding()) +
             ") cannot hold, or is not UTF-8");
    return bytes;
}

void CommandRunner::listTables(const CliArguments& args) {
    const DocumentResult r = document_.openTables(args.page);
    // A page without a link table still has its tables listed, each marked "no".
    if (!r.ok() && r.error != DocumentError::NoLinkTable)
        fail(describe(r, args.page));
    if (r.ok()) {
        // Every table is checked and marked; the choice itself does not matter here.
        document_.checkTables();
    }
    CliOutput out(out_, document_.encoding());
    const StringTable& grid = document_.tables();
    // Each table gets one record: index, start line, end line and "yes" or "no". A table that
    // passed also gets its first two cells and its reading.
    for (int t = 0; t < grid.rowCount(); ++t) {
        const std::string index = std::to_string(t);
        const std::string_view start = grid.view(LinkTableEngine::StartLine, t);
        const std::string_view end = grid.view(LinkTableEngine::EndLine, t);
        // The check marks each table that passed.
        if (r.ok() && grid.view(LinkTableEngine::Mark, t) == document_.markLink())
            out.writeRecord({index, start, end, "yes", grid.view(LinkTableEngine::FirstCell, t),
                             grid.view(LinkTableEngine::SecondCell, t),
                             document_.engine().ReadingOf(t)});
        else
            out.writeRecord({index, start, end, "no"});
    }
}

// Rows run from 1 to rowCount, and each record holds columns 0 to 2 of that row.
void CommandRunner::listRows() {
    CliOutput out(out_, document_.encoding());
    const StringTable& grid = document_.rows();
    for (int k = 1; k <= document_.rowCount(); ++k)
        out.writeRecord({grid.view(0, k), grid.view(1, k), grid.view(2, k)});
}

void CommandRunner::checkAddress(const std::string& address) const {
    // The writer puts the texts in as they stand, so a text that would not read back as the same
    // row is refused rather than written.
    // A table written by hand reads any address back (relative ones are common there).
    if (!document_.engine().HandReading() && !startsWithNoCase(address, "http://") &&
        !startsWithNoCase(address, "https://"))
        fail("the address must begin with http:// or https://; other addresses are not read "
             "back as link rows");
    // This is refused for every table, hand-written ones included.
    if (hasLineBreak(address) || address.find_first_of("\"<>") != std::string::npos)
        fail("the address must not hold a line break, '\"', '<' or '>'");
}

// The writer puts a text in as it stands, where a "<" would begin a tag; a table written by
// hand takes it as text (written as a reference).
void CommandRunner::checkTitle(const std::string& title) const {
    // A line break is refused for every table, and '<' only for tables the writer produced.
    if (hasLineBreak(title) ||
        (!document_.engine().HandReading() && title.find('<') != std::string::npos))
        fail("the title must not hold a line break or '<'");
}

void CommandRunner::checkDescription(const std::string& description) const {
    if (hasLineBreak(description) ||
        (!document_.engine().HandReading() && description.find('<') != std::string::npos))
        fail("the description must not hold a line break or '<'");
}

// Every text is checked before any is converted, and all are converted before the document
// changes. A failure therefore leaves the rows untouched.
void CommandRunner::addRow(const CliArguments& args) {
    checkAddress(args.address);
    checkTitle(args.title);
    checkDescription(args.description);
    const std::string address = toPage(args.address, "address");
    const std::string title = toPage(args.title, "title");
    const std::string description = toPage(args.description, "description");

    // With 5 rows shown, the end is row 6. Leaving out --before, or giving 6, appends, 7 fails and
    // 2 inserts before the second row.
    const int shown = document_.rowCount();
    const int trailing = shown + 1;
    const int r = args.before ? *args.before : trailing;
    if (r > trailing)
        fail("there is no row " + std::to_string(r) + " to add before; the table shows " +
             std::to_string(shown) + " rows (use " + std::to_string(trailing) +
             " or leave out --before to add at the end)");
    if (r == trailing) {
        document_.appendRow(address, title, description);
        return;
    }
    // insertRow returns the index to fill, and setRow may refuse the texts after the row was
    // inserted.
    const int k = document_.insertRow(r);
    if (!document_.setRow(k, address, title, description))
        failRefused();
}

// Used only when the document refused a change, never for a bad row number.
void CommandRunner::failRefused() const {
    // The document told why (through onMessage).
    fail("the row was not changed; nothing was written");
}

void CommandRunner::deleteRow(const CliArguments& args) {
    // The count is read before the deletion. A false result means a refusal when the document gave
    // a reason, and otherwise a row past the end.
    const int shown = document_.rowCount();
    if (document_.deleteRow(args.row))
        return;
    if (!document_.refusal().empty())
        failRefused();
    fail("there is no row " + std::to_string(args.row) + "; the table shows " +
         std::to_string(shown) + (shown == 1 ? " row" : " rows"));
}

// Only the cells named are checked. A row above the count shown fails, and the parser has already
// refused rows below 1.
void CommandRunner::checkSetRow(const CliArguments& args, int shown) const {
    // The same checks as for a new row, for the cells named.
    if (args.addressGiven)
        checkAddress(args.address);
    if (args.titleGiven)
        checkTitle(args.title);
    if (args.descriptionGiven)
        checkDescription(args.description);
    if (args.row > shown)
        fail("there is no row " + std::to_string(args.row) + "; the table shows " +
             std::to_string(shown) + (shown == 1 ? " row" : " rows"));
}

// Index 0 is the address, 1 the title, 2 the description. A cell not named stays empty and is left
// as it is.
std::array<std::optional<std::string>, 3>
CommandRunner::cellsToSet(const CliArguments& args) const {
    std::array<std::optional<std::string>, 3> cells;
    if (args.addressGiven)
        cells[0] = toPage(args.address, "address");
    if (args.titleGiven)
        cells[1] = toPage(args.title, "title");
    if (args.descriptionGiven)
        cells[2] = toPage(args.description, "description");
    return cells;
}

void CommandRunner::setRow(const CliArguments& args) {
    checkSetRow(args, document_.rowCount());
    const std::array<std::optional<std::string>, 3> cells = cellsToSet(args);
    // A false result fails the command only when the document gave a refusal.
    for (int col = 0; col < 3; ++col)
        if (const std::optional<std::string>& text = cells[static_cast<std::size_t>(col)])
            if (!document_.setCell(col, args.row, *text) && !document_.refusal().empty())
                failRefused();
}

// Returns false to make run take the full open, and true once the row has been set and saved.
bool CommandRunner::setRowInPlace(const CliArguments& args) {
    // A page too small to be set in place is read once, with its rows.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(args.page, error);
    // This is skipped when a table was named, when the size cannot be read, or when the page is
    // below inPlaceFromBytes.
    if (args.table || error || size < document_.inPlaceFromBytes)
        return false;
    // The page opened without its rows. Whatever fails or has anything to say here is met again,
    // and told, when the page is opened with its rows.
    bool spoke = false;
    // While the page opens, messages only set spoke, and the old listener is put back straight
    // after the open.
    const auto onMessage =
        std::exchange(document_.onMessage, [&spoke](const std::string&) { spoke = true; });
    // A page that would need a choice of table is declined here, and the full open shows the
    // choice.
    document_.onChooseTable = [](const std::vector<int>&) { return -1; };
    LinkDocument::OpenOptions options;
    options.lock = true;
    options.rows = false;
    options.rowsInPlace = true;
    const DocumentResult opened = document_.open(args.page, options);
    document_.onMessage = onMessage;
    // The lock is not waited for twice.
    if (opened.error == DocumentError::Busy)
        fail(describe(opened, args.page));
    // shown is -1 when the open failed, when the document said anything, or when rowsInPlace
    // reports no count.
    const int shown = opened.ok() && !spoke ? document_.rowsInPlace() : -1;
    if (shown < 0) {
        // The page is closed so that the full open starts afresh.
        document_.close();
        return false;
    }
    checkSetRow(args, shown);
    // No result means the row could not be set in place, and the full open is tried. A result with
    // an error ends the command.
    const std::optional<DocumentResult> r = document_.setRowInPlace(args.row, cellsToSet(args));
    if (!r) {
        document_.close();
        return false;
    }
    if (!r->ok())
        fail(describe(*r, r->path));
    return true;
}

// Both texts are checked and converted before the page is built in memory. Only then is it
// written, by saveAs with --force or by saveNew otherwise.
void CommandRunner::newPage(const CliArguments& args) {
    if (hasLineBreak(args.pageTitle) || hasLineBreak(args.heading))
        fail("the title and the heading must not hold a line break");
    // The template declares Shift-JIS.
    std::string title, heading;
    if (!fromUtf8(args.pageTitle, Encoding::ShiftJis, title))
        fail("the title \"" + args.pageTitle + "\" holds a character Shift-JIS cannot hold");
    if (!fromUtf8(args.heading, Encoding::ShiftJis, heading))
        fail("the heading \"" + args.heading + "\" holds a character Shift-JIS cannot hold");
    document_.newPage(title, heading, args.center, args.page);
    // Without --force the file is created only where none stands, in one step with no window
    // for another process between the check and the write.
    const DocumentResult r =
        args.force ? document_.saveAs(args.page) : document_.saveNew(args.page);
    if (!r.ok())
        fail(describe(r, args.page));
}

} // namespace rowquill::cli
