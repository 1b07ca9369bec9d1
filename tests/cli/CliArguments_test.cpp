/*
 * Tests parseCommandLine, which turns an argument vector into a status (Run, Help or UsageError),
 * an error text and a filled args record. Positional words are taken in order for each command.
 * Options may stand anywhere, as `--name value` or `--name=value`, and `--` ends option parsing.
 * Numeric options that are not given stay unset, and plain flags default to false. The second test
 * feeds misuse and requires UsageError with a non-empty message each time.
 */
#include "cli/CliArguments.h"

#include <gtest/gtest.h>

using namespace rowquill::cli;
using Status = ParsedCommandLine::Status;

TEST(CliArgumentsTest, ParsesEachCommandWithOptionsAnywhere) {
    // The options are interleaved with the positionals: `--table 2` stands before the page and
    // `--before=3` between title and description. The four positional words still land in order as
    // page, address, title and description.
    ParsedCommandLine p =
        parseCommandLine({"add", "--table", "2", "p.html", "http://a/", "T", "--before=3", "D"});
    ASSERT_EQ(p.status, Status::Run) << p.error;
    EXPECT_EQ(p.args.command, CommandKind::Add);
    EXPECT_EQ(p.args.page, "p.html");
    EXPECT_EQ(p.args.address, "http://a/");
    EXPECT_EQ(p.args.title, "T");
    EXPECT_EQ(p.args.description, "D");
    EXPECT_EQ(p.args.table, 2);
    EXPECT_EQ(p.args.before, 3);

    p = parseCommandLine({"delete", "p.html", "7"});
    ASSERT_EQ(p.status, Status::Run);
    EXPECT_EQ(p.args.row, 7);
    // `table` is optional, so EXPECT_FALSE here means not given, not a table numbered zero.
    EXPECT_FALSE(p.args.table);

    // An empty `--title` still counts as given and is kept as an empty string. `--center` takes no
    // value, and `force` stays false because it is not named.
    p = parseCommandLine({"new", "p.html", "--title", "", "--heading=H", "--center"});
    ASSERT_EQ(p.status, Status::Run) << p.error;
    EXPECT_EQ(p.args.pageTitle, "");
    EXPECT_EQ(p.args.heading, "H");
    EXPECT_TRUE(p.args.center);
    EXPECT_FALSE(p.args.force);

    // After "--" a text may begin with "-".
    p = parseCommandLine({"add", "p.html", "--", "http://a/", "-dash-", "--table"});
    ASSERT_EQ(p.status, Status::Run) << p.error;
    EXPECT_EQ(p.args.title, "-dash-");
    EXPECT_EQ(p.args.description, "--table");
    // After `--`, "--table" is plain text for the description, so the table option stays unset.
    EXPECT_FALSE(p.args.table);

    p = parseCommandLine({"check", "--timeout=0.5", "p.html", "--jobs", "3", "--table", "1"});
    ASSERT_EQ(p.status, Status::Run) << p.error;
    EXPECT_EQ(p.args.command, CommandKind::Check);
    EXPECT_EQ(p.args.timeout, 0.5);
    EXPECT_EQ(p.args.jobs, 3);
    EXPECT_EQ(p.args.table, 1);
    // The defaults of `check`: timeout, jobs and per-host unset, format "tsv", and every flag off.
    p = parseCommandLine({"check", "p.html"});
    ASSERT_EQ(p.status, Status::Run) << p.error;
    EXPECT_FALSE(p.args.timeout);
    EXPECT_FALSE(p.args.jobs);
    EXPECT_FALSE(p.args.perHost);
    EXPECT_EQ(p.args.format, "tsv");
    EXPECT_FALSE(p.args.all || p.args.noCache || p.args.suggest);
    p = parseCommandLine({"check", "dir", "--per-host=4", "--format", "json", "--all", "--no-cache",
                          "--archive-service", "http://127.0.0.1:9/a"});
    ASSERT_EQ(p.status, Status::Run) << p.error;
    EXPECT_EQ(p.args.perHost, 4);
    EXPECT_EQ(p.args.format, "json");
    EXPECT_TRUE(p.args.all && p.args.noCache);
    // Naming a lookup service asks for suggestions.
    EXPECT_TRUE(p.args.suggest);
    EXPECT_EQ(p.args.archiveService, "http://127.0.0.1:9/a");

    // A help request wins over anything else on the line, whether or not a command precedes it.
    EXPECT_EQ(parseCommandLine({"--help"}).status, Status::Help);
    EXPECT_EQ(parseCommandLine({"list", "p.html", "-h"}).status, Status::Help);
}

TEST(CliArgumentsTest, RejectsBadUsage) {
    // Rejected here: no arguments, an unknown command, a missing or extra positional, an option
    // with a missing, non-numeric, negative or overflowing value, and options another command does
    // not take. Also rejected: `--table 0` for tables, `--before 0`, row 0, an empty page, `new`
    // without both title and heading, `=value` on a flag, a timeout that is not a positive plain
    // decimal, jobs of 0 or 65, and an ftp archive address.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", "p.html"},
        {"list"},
        {"list", "p.html", "extra"},
        {"list", "p.html", "--table"},
        {"list", "p.html", "--table", "x"},
        {"list", "p.html", "--table", "-1"},
        {"list", "p.html", "--table", "99999999999999"},
        {"list", "p.html", "--before", "1"},
        {"tables", "p.html", "--table", "0"},
        {"add", "p.html", "http://a/"},
        {"add", "p.html", "http://a/", "T", "D", "extra"},
        {"add", "p.html", "http://a/", "T", "--before", "0"},
        {"delete", "p.html"},
        {"delete", "p.html", "0"},
        {"delete", "p.html", "1x"},
        {"save", ""},
        {"save", "p.html", "--center"},
        {"new", "p.html", "--title", "T"},
        {"new", "p.html", "--heading", "H"},
        {"new", "p.html", "--title", "T", "--heading", "H", "--center=yes"},
        {"check"},
        {"check", "p.html", "extra"},
        {"check", "p.html", "--timeout", "0"},
        {"check", "p.html", "--timeout", "-1"},
        {"check", "p.html", "--timeout", "ten"},
        {"check", "p.html", "--timeout", "1e3"},
        {"check", "p.html", "--jobs", "0"},
        {"check", "p.html", "--jobs", "65"},
        {"check", "p.html", "--before", "1"},
        {"check", "p.html", "--per-host", "0"},
        {"check", "p.html", "--format", "xml"},
        {"check", "p.html", "--all=yes"},
        {"check", "p.html", "--archive-service", "ftp://a/"},
        {"list", "p.html", "--jobs", "2"},
    };
    for (const auto& args : cases) {
        const ParsedCommandLine p = parseCommandLine(args);
        // The joined arguments label each failure, so the failing case can be told apart.
        std::string joined;
        for (const std::string& a : args)
            joined += a + " ";
        EXPECT_EQ(p.status, Status::UsageError) << joined;
        EXPECT_FALSE(p.error.empty()) << joined;
    }
}
