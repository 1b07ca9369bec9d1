/*
 * Turns the words after the program name into a CliArguments record for one command. A fixed table
 * gives each command its name, its kind, how many positional words it takes (the page included)
 * and the options it accepts. parseCommandLine looks the first word up there, then walks the rest,
 * splitting options from positional words, checking each option against that command's list and
 * converting its value. Last it checks the positional count and fills the fields only some
 * commands use. Any problem returns a UsageError with a message, a help word returns Help, and
 * only a line that passed every check returns Run.
 */
#include "cli/CliArguments.h"

#include <charconv>
#include <string_view>

namespace rowquill::cli {
namespace {

// One row of the command table. For add, 3 to 4 positional words means the page, address and
// title, then an optional description.
struct CommandInfo {
    std::string_view name;
    CommandKind kind;
    int minPositional; // the page included
    int maxPositional;
    std::vector<std::string_view> options; // the options the command takes
};

// Built once, on the first call. parseCommandLine searches it by name, and each name in it is
// distinct.
const std::vector<CommandInfo>& commands() {
    static const std::vector<CommandInfo> table = {
        {"tables", CommandKind::Tables, 1, 1, {}},
        {"list", CommandKind::List, 1, 1, {"--table"}},
        {"add", CommandKind::Add, 3, 4, {"--before", "--table"}},
        {"delete", CommandKind::Delete, 2, 2, {"--table"}},
        {"save", CommandKind::Save, 1, 1, {"--table"}},
        {"new", CommandKind::New, 1, 1, {"--title", "--heading", "--center", "--force"}},
        {"set", CommandKind::Set, 2, 2, {"--address", "--title", "--description", "--table"}},
        {"check",
         CommandKind::Check,
         1,
         1,
         {"--table", "--timeout", "--jobs", "--per-host", "--format", "--all", "--no-cache",
          "--suggest", "--archive-service"}},
    };
    return table;
}

// The options that need a value, given after "=" or as the next word. The flags --all, --no-cache,
// --suggest, --center and --force are not here, so giving them "=value" is refused.
bool takesValue(std::string_view option) {
    return option == "--table" || option == "--before" || option == "--title" ||
           option == "--heading" || option == "--address" || option == "--description" ||
           option == "--timeout" || option == "--jobs" || option == "--per-host" ||
           option == "--format" || option == "--archive-service";
}

// A whole non-negative decimal number that fits an int.
std::optional<int> parseNumber(std::string_view text) {
    int value = 0;
    // A leading sign is refused before parsing, so "-3" and "+3" both fail rather than reading as
    // numbers. Leading zeros pass: "007" gives 7.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used: "3x" stops at 'x' and is refused. A value too large for an int
    // ends with result_out_of_range and is refused too.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A number of seconds above zero and at most an hour ("10", "0.5").
std::optional<double> parseSeconds(std::string_view text) {
    double value = 0;
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0) || value > 3600)
        return std::nullopt;
    return value;
}

// The usage error carries only the message; its args stay at their defaults.
ParsedCommandLine usageError(std::string message) {
    ParsedCommandLine r;
    r.status = ParsedCommandLine::Status::UsageError;
    r.error = std::move(message);
    return r;
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& argv) {
    if (argv.empty())
        return usageError("no command given");
    // The help words are looked for here only in the command's place. Later, only "-h" and
    // "--help" ask for help, and only before "--".
    if (argv[0] == "-h" || argv[0] == "--help" || argv[0] == "help") {
        ParsedCommandLine r;
        r.status = ParsedCommandLine::Status::Help;
        return r;
    }
    const CommandInfo* info = nullptr;
    for (const CommandInfo& c : commands())
        if (c.name == argv[0])
            info = &c;
    // The first word must be a command name, and an unknown one is refused before any option is
    // read.
    if (!info)
        return usageError("unknown command \"" + argv[0] + "\"");

    ParsedCommandLine result;
    CliArguments& args = result.args;
    args.command = info->kind;
    std::vector<std::string> positional;
    bool titleSeen = false, headingSeen = false;
    bool optionsEnded = false;

    for (std::size_t i = 1; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        // After "--" every word is positional. So is a word shorter than two characters or not
        // starting with '-': a lone "-" or an empty word counts as positional.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        // The "--" itself is consumed and not kept as a positional word.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help wins wherever it stands, but only when no earlier word has already caused a usage
        // error.
        if (arg == "-h" || arg == "--help") {
            result.status = ParsedCommandLine::Status::Help;
            return result;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Only words starting with "--" are split at their first '=': "--title=a=b" gives the name
        // "--title" and the value "a=b". A single-dash word such as "-x=1" keeps its whole text as
        // the name, and no listed option matches it.
        if (const std::size_t eq = arg.find('=');
            eq != std::string::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        bool known = false;
        // The option must be in this command's own list: "--title" is refused for list, though
        // other commands take it.
        for (std::string_view o : info->options)
            known = known || o == name;
        if (!known)
            return usageError(std::string(info->name) + " takes no option \"" + name + "\"");
        if (takesValue(name)) {
            // The next word becomes the value even when it starts with '-', so "--title -x" sets
            // the title to "-x". "--title=" gives an empty value that counts as given.
            if (!value) {
                if (i + 1 >= argv.size())
                    return usageError(name + " needs a value");
                // Advancing i here keeps the value word from being read again as a positional
                // word.
                value = argv[++i];
            }
        } else if (value) {
            return usageError(name + " takes no value");
        }

        // Each option overwrites its field, so when an option is repeated the last one counts.
        if (name == "--table") {
            args.table = parseNumber(*value);
            if (!args.table)
                return usageError("--table needs a table index (0, 1, ...), not \"" + *value +
                                  "\"");
        } else if (name == "--before") {
            args.before = parseNumber(*value);
            // Zero parses as a number, but rows start at 1, so "--before 0" is refused.
            if (!args.before || *args.before < 1)
                return usageError("--before needs a row number (1, 2, ...), not \"" + *value +
                                  "\"");
        } else if (name == "--title") {
            // Every command stores --title in pageTitle. For set it is moved into the row's title
            // once all the words have been read.
            args.pageTitle = *value;
            titleSeen = true;
        } else if (name == "--address") {
            args.address = *value;
            args.addressGiven = true;
        } else if (name == "--description") {
            args.description = *value;
            args.descriptionGiven = true;
        } else if (name == "--heading") {
            args.heading = *value;
            headingSeen = true;
        } else if (name == "--timeout") {
            args.timeout = parseSeconds(*value);
            if (!args.timeout)
                return usageError("--timeout needs a number of seconds above 0 and at most 3600, "
                                  "not \"" +
                                  *value + "\"");
        } else if (name == "--jobs") {
            args.jobs = parseNumber(*value);
            // --jobs and --per-host accept the same range of 1 to 64, checked after the text
            // parses.
            if (!args.jobs || *args.jobs < 1 || *args.jobs > 64)
                return usageError("--jobs needs a number of connections from 1 to 64, not \"" +
                                  *value + "\"");
        } else if (name == "--per-host") {
            args.perHost = parseNumber(*value);
            if (!args.perHost || *args.perHost < 1 || *args.perHost > 64)
                return usageError("--per-host needs a number of connections from 1 to 64, not \"" +
                                  *value + "\"");
        } else if (name == "--format") {
            if (*value != "tsv" && *value != "json" && *value != "csv")
                return usageError("--format needs tsv, json or csv, not \"" + *value + "\"");
            args.format = *value;
        } else if (name == "--archive-service") {
            if (!value->starts_with("http://") && !value->starts_with("https://"))
                return usageError("--archive-service needs an http or https address, not \"" +
                                  *value + "\"");
            args.archiveService = *value;
            // Naming an archive service also turns on the lookup, as --suggest does.
            args.suggest = true;
        } else if (name == "--all") {
            args.all = true;
        } else if (name == "--no-cache") {
            args.noCache = true;
        } else if (name == "--suggest") {
            args.suggest = true;
        } else if (name == "--center") {
            args.center = true;
        } else if (name == "--force") {
            args.force = true;
        }
    }

    // The count is checked only after every word has been read, so options may stand between
    // positional words.
    const int count = static_cast<int>(positional.size());
    if (count < info->minPositional)
        return usageError(std::string(info->name) + ": missing arguments");
    if (count > info->maxPositional)
        return usageError(std::string(info->name) + ": too many arguments");
    // Every command in the table needs at least one positional word, so positional[0] exists once
    // the count check has passed.
    args.page = positional[0];
    // An empty word reaches this point as a positional word and is refused as the page.
    if (args.page.empty())
        return usageError("the page path is empty");

    switch (info->kind) {
    case CommandKind::Add:
        // add's count is 3 or 4, giving page, address, title and then an optional description.
        args.address = positional[1];
        args.title = positional[2];
        if (count > 3)
            args.description = positional[3];
        break;
    case CommandKind::Delete:
    case CommandKind::Set: {
        // delete and set take exactly two positional words, so positional[1] is the row. Rows are
        // numbered from 1, so "0" and "x" are both refused.
        const std::optional<int> row = parseNumber(positional[1]);
        if (!row || *row < 1)
            return usageError(std::string(info->name) + " needs a row number (1, 2, ...), not \"" +
                              positional[1] + "\"");
        args.row = *row;
        if (info->kind == CommandKind::Set) {
            // For set, --title names the row's title, not a new page's.
            args.title = args.pageTitle;
            args.titleGiven = titleSeen;
            args.pageTitle.clear();
            // At least one cell must be named. set does not take --heading, so headingSeen plays
            // no part here.
            if (!args.addressGiven && !args.titleGiven && !args.descriptionGiven)
                return usageError("set needs --address, --title or --description");
        }
        break;
    }
    case CommandKind::New:
        // new needs both texts, though either may be empty: "--title=" counts as given.
        if (!titleSeen || !headingSeen)
            return usageError("new needs --title and --heading");
        break;
    default:
        break;
    }
    // Run is reached only after every check above has passed.
    result.status = ParsedCommandLine::Status::Run;
    return result;
}

// One fixed text, the same on every call.
const char* usageText() {
    return "Usage:\n"
           "  rowquill-cli tables PAGE\n"
           "  rowquill-cli list PAGE [--table N]\n"
           "  rowquill-cli add PAGE ADDRESS TITLE [DESCRIPTION] [--before ROW] [--table N]\n"
           "  rowquill-cli delete PAGE ROW [--table N]\n"
           "  rowquill-cli set PAGE ROW [--address A] [--title T] [--description D] [--table N]\n"
           "  rowquill-cli save PAGE [--table N]\n"
           "  rowquill-cli new PAGE --title T --heading H [--center] [--force]\n"
           "  rowquill-cli check PAGE|DIR [--all] [--table N] [--timeout S] [--jobs N]\n"
           "      [--per-host N] [--format tsv|json|csv] [--no-cache] [--suggest]\n"
           "      [--archive-service URL]\n"
           "\n"
           "Texts are UTF-8; pages are read and written in their own code page.\n"
           "Rows are numbered from 1, tables from 0 as \"tables\" lists them.\n"
           "\"--\" ends the options, so that a text may begin with \"-\".\n"
           "Commands that change a page hold a lock on it from reading to writing, and write\n"
           "nothing when another program changed it meanwhile.\n"
           "\"check\" looks at the address of every row (with --all: of every link of the\n"
           "page; given a folder: of every page under it) over HTTP or in the file system\n"
           "and prints per link: row, status (ok, moved, redirected, dead, error, skipped),\n"
           "HTTP code, final address, reason, line, column, address (a folder: the page\n"
           "first); --format json adds every redirect hop. It never changes a page.\n"
           "--timeout is per address (default 10 s), --jobs the connections at once\n"
           "(default 8), --per-host those to one host and port (default 2). Results are\n"
           "kept a day in the user's cache folder; --no-cache asks every address again.\n"
           "--suggest looks up an archived copy of each dead link.\n"
           "Exit status: 0 done, 1 error (nothing written), 2 bad usage; check: 3 when a\n"
           "link is dead or in error.\n";
}

} // namespace rowquill::cli
