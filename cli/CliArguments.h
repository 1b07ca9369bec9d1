#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rowquill::cli {

enum class CommandKind { Tables, List, Add, Delete, Save, New, Set, Check };

// The command line of rowquill-cli after parsing. Texts are still UTF-8, as typed.
struct CliArguments {
    CommandKind command = CommandKind::Tables;
    std::string page;
    std::optional<int> table; // --table N
    // add
    std::string address;
    std::string title;
    std::string description;
    std::optional<int> before; // --before ROW
    // delete, set
    int row = 0;
    // set: which cells are named (their texts are address, title, description)
    bool addressGiven = false;
    bool titleGiven = false;
    bool descriptionGiven = false;
    // new
    std::string pageTitle; // --title
    std::string heading;   // --heading
    bool center = false;
    bool force = false;
    // check
    std::optional<double> timeout; // --timeout S, seconds per request
    std::optional<int> jobs;       // --jobs N, connections at once
    std::optional<int> perHost;    // --per-host N, connections at once to one host and port
    std::string format = "tsv";    // --format tsv|json|csv
    bool all = false;              // --all: every anchor of the page, not only the rows
    bool noCache = false;          // --no-cache: results kept from earlier checks are not used
    bool suggest = false;          // --suggest: archived copies looked up for dead links
    std::string archiveService;    // --archive-service URL: the lookup asked for them
};

// Outcome of parsing: either arguments to run, a request for help, or a usage error.
struct ParsedCommandLine {
    enum class Status { Run, Help, UsageError };
    Status status = Status::UsageError;
    CliArguments args;
    std::string error;
};

// Parses the arguments after the program name. Options may stand anywhere, as "--opt VALUE" or
// "--opt=VALUE"; "--" ends the options, so that a text starting with "-" can be given.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& argv);

// The usage text printed for --help and after a usage error.
const char* usageText();

} // namespace rowquill::cli
