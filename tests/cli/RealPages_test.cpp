/*
 * Runs the command-line tool over every file that realPageFiles yields, and only ever on copies
 * written into the fixture's temporary folder. The output of `tables` is parsed into TableLine
 * records. Each closed table is then taken in turn as the link table: it is listed, saved, listed
 * again and saved a second time. keepsLinesOutsideTable decides whether the save touched only that
 * table's own lines.
 */
#include "CliRunner.h"
#include "PageFixture.h"
#include "tests/support/RealPages.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// One record of `tables` output: the table's index and the page lines where it starts and ends.
// end stays -1 when the table is never closed.
struct TableLine {
    int index = 0, start = 0, end = -1;
};

// Reads only the first three tab-separated fields of each line and ignores the check flag and
// cells after them. An empty third field, as in "3\t12\t\tno", gives end -1. A non-numeric index
// or start makes std::stoi throw, which fails the test.
std::vector<TableLine> parseTables(const std::string& out) {
    std::vector<TableLine> tables;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string index, start, end;
        std::getline(fields, index, '\t');
        std::getline(fields, start, '\t');
        std::getline(fields, end, '\t');
        tables.push_back({std::stoi(index), std::stoi(start), end.empty() ? -1 : std::stoi(end)});
    }
    return tables;
}

class RealPagesTest : public PageFixture {};

// Every closed table of every real page, taken as the link table: listing works, a save keeps
// every line outside the table byte for byte and the rows as they were listed, and a second save
// changes nothing.
TEST_F(RealPagesTest, SaveKeepsEveryLineOutsideTheLinkTable) {
    // Skips rather than fails, so a checkout without the pages still passes.
    if (!std::filesystem::is_directory(ROWQUILL_REAL_PAGES))
        GTEST_SKIP() << "no real pages beside this checkout: " << ROWQUILL_REAL_PAGES;
    int pages = 0;
    for (const std::filesystem::path& path : rowquill::testing::realPageFiles()) {
        ++pages;
        const std::string name = path.filename().string();
        const std::string original = readFile(path.string());
        const std::string page = writePage(name, original);

        const CliRun tables = runCli({"tables", page});
        ASSERT_EQ(tables.exitCode, 0) << name << tables.err;
        const std::vector<TableLine> found = parseTables(tables.out);
        if (found.empty()) {
            // A page of links without a table (lists, paragraphs) has no link table to open.
            EXPECT_EQ(runCli({"list", page}).exitCode, 1) << name;
            continue;
        }
        const CliRun list = runCli({"list", page});
        // With more than one candidate, `list` alone may refuse and point to --table, so either
        // outcome is accepted.
        EXPECT_TRUE(list.exitCode == 0 || list.err.find("--table") != std::string::npos)
            << name << list.err;

        for (const TableLine& t : found) {
            // An unclosed table has no end line to check the saved bytes against, so it is
            // skipped.
            if (t.end < 0)
                continue;
            // Puts the original bytes back before each table, since the previous table's save may
            // have rewritten the page.
            writePage(name, original);
            const std::string table = std::to_string(t.index);
            const CliRun before = runCli({"list", page, "--table", table});
            ASSERT_EQ(before.exitCode, 0) << name << " table " << table << before.err;
            const CliRun save = runCli({"save", page, "--table", table});
            ASSERT_EQ(save.exitCode, 0) << name << " table " << table << save.err;

            const std::string saved = readFile(page);
            ASSERT_TRUE(rowquill::testing::keepsLinesOutsideTable(original, saved, t.start, t.end))
                << name << " table " << table;

            // Listing after the save must print what was listed before it, so the save kept the
            // rows as listed.
            EXPECT_EQ(runCli({"list", page, "--table", table}).out, before.out)
                << name << " table " << table;
            // A second save of the saved page must give back the same bytes.
            ASSERT_EQ(runCli({"save", page, "--table", table}).exitCode, 0);
            EXPECT_EQ(readFile(page), saved) << name << " table " << table;
        }
    }
    // Makes an empty folder fail instead of passing with nothing checked.
    EXPECT_GE(pages, 1) << "no pages in " << ROWQUILL_REAL_PAGES;
}

} // namespace
