#include "CliRunner.h"
#include "PageFixture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// The file's lines, each with its own ending.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.push_back(bytes.substr(start, i + 1 - start));
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

struct TableLine {
    int index = 0, start = 0, end = -1;
};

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
    if (!std::filesystem::is_directory(ROWQUILL_REAL_PAGES))
        GTEST_SKIP() << "no real pages beside this checkout: " << ROWQUILL_REAL_PAGES;
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ROWQUILL_REAL_PAGES)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".htm" && ext != ".html")
            continue;
        ++pages;
        const std::string name = entry.path().filename().string();
        const std::string original = readFile(entry.path().string());
        const std::string page = writePage(name, original);

        const CliRun tables = runCli({"tables", page});
        ASSERT_EQ(tables.exitCode, 0) << name << tables.err;
        const std::vector<TableLine> found = parseTables(tables.out);
        ASSERT_FALSE(found.empty()) << name;
        const CliRun list = runCli({"list", page});
        EXPECT_TRUE(list.exitCode == 0 || list.err.find("--table") != std::string::npos)
            << name << list.err;

        for (const TableLine& t : found) {
            if (t.end < 0)
                continue;
            writePage(name, original);
            const std::string table = std::to_string(t.index);
            const CliRun before = runCli({"list", page, "--table", table});
            ASSERT_EQ(before.exitCode, 0) << name << " table " << table << before.err;
            const CliRun save = runCli({"save", page, "--table", table});
            ASSERT_EQ(save.exitCode, 0) << name << " table " << table << save.err;

            const std::string saved = readFile(page);
            const std::vector<std::string> in = linesOf(original), out = linesOf(saved);
            ASSERT_GE(out.size(), static_cast<std::size_t>(t.start)) << name;
            for (int i = 0; i < t.start; ++i)
                ASSERT_EQ(out[i], in[i]) << name << " table " << table << " line " << i;
            const std::size_t after = in.size() - static_cast<std::size_t>(t.end) - 1;
            ASSERT_GE(out.size(), after + t.start) << name;
            for (std::size_t i = 1; i <= after; ++i)
                ASSERT_EQ(out[out.size() - i], in[in.size() - i])
                    << name << " table " << table << " line " << in.size() - i;

            EXPECT_EQ(runCli({"list", page, "--table", table}).out, before.out)
                << name << " table " << table;
            ASSERT_EQ(runCli({"save", page, "--table", table}).exitCode, 0);
            EXPECT_EQ(readFile(page), saved) << name << " table " << table;
        }
    }
    EXPECT_GE(pages, 1) << "no pages in " << ROWQUILL_REAL_PAGES;
}

} // namespace
