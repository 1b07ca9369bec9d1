// Round trips of many generated pages built from awkward fragments (fixed seed): lines outside
// the link table stay, rows survive a save, and a second save changes nothing.
#include "linktable/LinkTableEngine.h"

#include "EngineTesting.h"
#include "linktable/LinkDocument.h"
#include "linktable/RowWindow.h"
#include "linktable/TableBytesScan.h"
#include "linktable/TableSplitter.h"
#include "linktable/WideBlocks.h"
#include "tests/support/RealPages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

namespace rowquill::testing {
namespace {

const char* const kFragments[] = {
    "<TR>",
    "<TR>",
    "<TD>",
    "<TD>",
    "<td>",
    "</TD>",
    "</TR>",
    "</tr>",
    "<A HREF=\"http://h.example/p\">",
    "<a href=\"HTTPS://S.example/\">",
    "<A HREF='rel.html'>",
    "<A HREF=mailto:a@b>",
    "<A HREF=\"http://open>",
    "</A>",
    "Title",
    "desc text",
    "  ",
    "\t",
    "<IMG alt=\"a<b\">",
    "<B>",
    "</B>",
    "<TD width=\"1\">",
    "<TR class=x>",
    "<BR>",
    "<A\n",
    "x>",
    "\x82\xa0\x82\x60",
    "a>b",
    "<!-- c -->",
    "<TH>",
};

std::string randomPage(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* endings[] = {"\n", "\r\n", "\r"};
    auto eol = [&] { return std::string(endings[pick(4) == 0 ? pick(3) : 1]); };
    std::string page;
    const int before = pick(3);
    for (int i = 0; i < before; ++i)
        page += "<P>line " + std::to_string(i) + eol();
    const int tables = 1 + pick(2);
    for (int t = 0; t < tables; ++t) {
        page += (pick(3) == 0 ? "  <table border=1>" : "<TABLE>") + eol();
        const int lines = pick(12);
        for (int l = 0; l < lines; ++l) {
            const int pieces = pick(6);
            std::string line;
            for (int p = 0; p < pieces; ++p)
                line += kFragments[pick(static_cast<int>(std::size(kFragments)))];
            // Fragments holding a line break become two lines with this line's ending.
            std::string e = eol();
            for (std::size_t at = 0; (at = line.find('\n', at)) != std::string::npos;
                 at += e.size())
                line.replace(at, 1, e);
            page += line + e;
        }
        page += (pick(4) == 0 ? "</TABLE> after" : "</TABLE>") + eol();
        page += "<P>between" + eol();
    }
    if (pick(3) == 0)
        page.resize(page.find_last_not_of("\r\n") + 1);
    return page;
}

TEST(RandomPages, RoundTripsKeepLinesRowsAndAreStable) {
    std::mt19937 rng(20240611);
    int withRows = 0;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const std::string input = randomPage(rng);
        std::string shown;
        for (char c : input)
            shown += c == '\r'   ? std::string("\\r")
                     : c == '\n' ? std::string("\\n\n")
                                 : std::string(1, c);
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration << "\n" << shown);
        LinkTableEngine e;
        if (!open(e, input))
            continue;
        const long long first = e.TableGrid.number(LinkTableEngine::StartLine, e.TableIndex);
        const long long last = e.TableGrid.number(LinkTableEngine::EndLine, e.TableIndex);
        const auto rows = shownRows(e);
        const std::string saved = save(e);
        if (rows.empty()) {
            ASSERT_EQ(saved, input);
            continue;
        }
        ++withRows;
        // Lines outside the table; the table's last line may gain the ending it lacked only
        // when the writer put new lines after it, which it never does.
        ASSERT_TRUE(keepsLinesOutsideTable(input, saved, first, last));

        // Reread the same table: a table that passed the check only through a "<TR>" inside a
        // row without "</TR>" no longer passes once that row is rewritten.
        LinkTableEngine again;
        ASSERT_TRUE(again.Load(saved));
        ASSERT_TRUE(again.OpenTable(e.TableIndex));
        ASSERT_EQ(shownRows(again), rows);
        ASSERT_EQ(save(again), saved);
        ASSERT_EQ(save(e), saved);
    }
    EXPECT_GT(withRows, 100);
}

// A page of rows in the writer's ten tokens, laid out in the ways pages have them: the writer's
// lines, one row to a line, several rows on a line, text and comments between rows.
std::string randomWriterPage(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* endings[] = {"\n", "\r\n", "\r"};
    const std::string eol = endings[pick(3)];
    std::string page =
        pick(2) ? "<HTML><BODY>" + eol + "<TABLE>" + eol : "<P>text<TABLE BORDER=1>" + eol;
    const int rows = 1 + pick(12);
    for (int r = 0; r < rows; ++r) {
        const std::string n = std::to_string(r);
        std::vector<std::string> lines =
            writerRow("http://h" + n + ".example/", pick(4) ? "T" + n : "", pick(4) ? "d" + n : "");
        std::string row;
        const int layout = pick(3);
        for (std::size_t i = 0; i < lines.size(); ++i)
            row += lines[i] + (layout == 0 || i + 1 == lines.size() ? eol : std::string());
        if (layout == 2 && page.size() >= eol.size())
            page.resize(page.size() - eol.size()); // on the line of the row before
        page += row;
        if (pick(5) == 0)
            page += pick(2) ? "<!-- group " + n + " -->" + eol : "  " + eol;
    }
    page += pick(2) ? "</TABLE>" + eol + "</BODY></HTML>" + eol : "</TABLE>after";
    return page;
}

// A save after a few edited rows replaces only the lines around them; it must write exactly
// what rebuilding every line of the table writes.
TEST(RandomPages, SavingEditedRowsInPlaceWritesWhatARebuildWrites) {
    std::mt19937 rng(20261217);
    int patched = 0;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const std::string input = iteration % 2 ? randomWriterPage(rng) : randomPage(rng);
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration << "\n" << input);
        LinkTableEngine inPlace;
        LinkTableEngine rebuilt;
        if (!open(inPlace, input) || !open(rebuilt, input) || inPlace.shownRowCount() == 0)
            continue;
        const int shown = inPlace.shownRowCount();
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < edits; ++i) {
            const int k = 1 + static_cast<int>(rng() % static_cast<unsigned>(shown));
            const int col = 1 + static_cast<int>(rng() % 2);
            const std::string text =
                "edit " + std::to_string(i) + (rng() % 2 ? "" : " longer text");
            inPlace.SetLinkCell(col, k, text);
            rebuilt.SetLinkCell(col, k, text);
        }
        inPlace.StoreShownRows();
        rebuilt.StoreShownRows();
        if (LinkTableEngineTestAccess::patched(inPlace))
            ++patched;
        LinkTableEngineTestAccess::forgetPatch(rebuilt);
        const std::string saved = save(inPlace);
        ASSERT_EQ(saved, save(rebuilt));
        // Later saves and edits go on from the lines written.
        inPlace.SetLinkCell(2, 1, "again");
        rebuilt.SetLinkCell(2, 1, "again");
        ASSERT_EQ(save(inPlace), save(rebuilt));
    }
    EXPECT_GT(patched, 500);
}

// What opening a page as a document showed: the outcome, the tables found and marked, the chosen
// one, the engine's messages and the bytes a save would write.
struct OpenedPage {
    DocumentError error = DocumentError::None;
    int table = -1;
    std::vector<int> candidates;
    std::vector<std::vector<std::string>> tables;
    std::vector<std::string> messages;
    std::string saved;
    bool operator==(const OpenedPage&) const = default;
};

OpenedPage openPage(const std::string& input, bool rows, int choice) {
    LinkDocument doc;
    OpenedPage seen;
    doc.onMessage = [&seen](const std::string& text) { seen.messages.push_back(text); };
    doc.onChooseTable = [choice](const std::vector<int>& candidates) {
        return choice < 0 ? -1 : std::min(choice, static_cast<int>(candidates.size()) - 1);
    };
    LinkDocument::OpenOptions options;
    options.rows = rows;
    seen.error = doc.openText(input, "page.html", options).error;
    seen.table = doc.tableIndex();
    seen.candidates = doc.candidates();
    for (int t = 0; t < doc.tables().rowCount(); ++t) {
        seen.tables.emplace_back();
        for (int c = 0; c < doc.tables().colCount(); ++c)
            seen.tables.back().push_back(doc.tables().cell(c, t));
    }
    if (doc.isOpen())
        seen.saved = doc.text();
    return seen;
}

// A page opened without its rows (a save of it as it stands) keeps no table's tokens: its tables
// are only checked. The check must come out as the one that reads the rows: the same tables
// marked with the same first cells, the same table chosen or the same failure, the same messages,
// and a save that writes the page as it was.
TEST(RandomPages, OpeningWithoutRowsChecksTheTablesAsReadingThemDoes) {
    std::mt19937 rng(20261218);
    int opened = 0;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const std::string input = iteration % 3 == 2 ? randomWriterPage(rng) : randomPage(rng);
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration << "\n" << input);
        // The first candidate, the last one, or a cancelled choice.
        const int choice = iteration % 3 == 0 ? 0 : iteration % 3 == 1 ? 9 : -1;
        const OpenedPage withRows = openPage(input, true, choice);
        const OpenedPage withoutRows = openPage(input, false, choice);
        ASSERT_EQ(withoutRows.error, withRows.error);
        ASSERT_EQ(withoutRows.table, withRows.table);
        ASSERT_EQ(withoutRows.candidates, withRows.candidates);
        ASSERT_EQ(withoutRows.tables, withRows.tables);
        ASSERT_EQ(withoutRows.messages, withRows.messages);
        if (withRows.error == DocumentError::None) {
            ++opened;
            ASSERT_EQ(withoutRows.saved, input);
            ASSERT_EQ(withRows.saved, input);
        }
    }
    EXPECT_GT(opened, 1000);
}

// The tokens of a table as "text@line:col".
std::vector<std::string> tokenList(const TokenTable& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.rowCount(); ++i)
        out.push_back(t.cell(0, i) + "@" + t.cell(1, i) + ":" + t.cell(2, i));
    return out;
}

// Lines of the page joined now and then, so that tables, rows and tags share lines and a line
// can hold a table's end and the next one's start.
std::string joinSomeLines(const std::string& page, std::mt19937& rng) {
    std::string out;
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i] == '\n' && rng() % 3 == 0)
            continue;
        out += page[i];
    }
    return out;
}

// Pages with tags that hide a "<TD>" or run into the closing line, near the table's end, where
// the last bytes are looked at one by one. "@" stands for 0 to 16 blanks, so that they fall at
// every place of a block of bytes.
std::vector<std::string> awkwardPages() {
    const char* const patterns[] = {
        "<TABLE>\n<TR><TD>a<TD>b</TR>\n<TR>@<TD>c<TD>d<A t=\"<TD>\"><TR></TABLE>\n",
        "<TABLE>\n<TR><TD>a<TD>b</TR>\n<TR>@<TD>c<TD>d<A t=\"<TR>\"></TABLE>\n",
        "<TABLE>\n<TR><TD>a<TD>b</TR>\n<TR>@<TD>c<TD>d<A\nx</TABLE><TD>\n",
        "<TABLE>\r<TR><TD>a<TD>b</TR>\r<TR>@<TD>c<TD>d<B\r</TABLE>\r",
        "<TABLE><TR><TD>a<TD>b</TR><TR>@<TD>c<TD>d</TR><TR <TD>></TABLE>",
        "<table><tr><td>a<td>b</tr><tr>@<td>c<td>d</tr></table><table><tr><td>e</table>",
    };
    std::vector<std::string> awkward;
    for (const char* pattern : patterns) {
        for (int blanks = 0; blanks <= 16; ++blanks) {
            std::string page = pattern;
            page.replace(page.find('@'), 1, std::string(static_cast<std::size_t>(blanks), ' '));
            awkward.push_back(page);
        }
    }
    return awkward;
}

// Finding the tables and checking them in the page's bytes gives what the scan and the split of
// its lines give: the same tables, the same check and the same first row's tokens.
TEST(RandomPages, TablesFoundAndCheckedInTheBytesAsInTheLines) {
    const std::vector<std::string> awkward = awkwardPages();
    std::mt19937 rng(20261217);
    int passed = 0;
    for (int iteration = 0; iteration < 4000; ++iteration) {
        std::string input;
        if (static_cast<std::size_t>(iteration) < awkward.size()) {
            input = awkward[static_cast<std::size_t>(iteration)];
        } else {
            input = iteration % 3 == 2 ? randomWriterPage(rng) : randomPage(rng);
            if (iteration % 2 == 1)
                input = joinSomeLines(input, rng);
        }
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration << "\n" << input);

        LinkTableEngine inLines;
        DocumentText& doc = LinkTableEngineTestAccess::document(inLines);
        ASSERT_TRUE(doc.load(input));
        ASSERT_GE(doc.lineCount(), 0); // the lines are found before the scan
        const bool anyInLines = inLines.FindTables();
        LinkTableEngine inBytes;
        ASSERT_EQ(inBytes.Load(input), anyInLines);
        ASSERT_EQ(inBytes.TableGrid.rowCount(), inLines.TableGrid.rowCount());
        for (int t = 0; t < inLines.TableGrid.rowCount(); ++t) {
            for (int c = LinkTableEngine::StartLine; c <= LinkTableEngine::EndCol; ++c) {
                ASSERT_EQ(inBytes.TableGrid.cell(c, t), inLines.TableGrid.cell(c, t))
                    << "table " << t << " column " << c;
            }
        }

        const std::vector<TableInBytes> tables = FindTablesInBytes(input);
        for (const TableInBytes& table : tables) {
            if (table.endLine < 0)
                continue;
            TokenTable lineRow, byteRow;
            SplitFindings lineFindings, byteFindings;
            CheckLines(doc, table.startLine, table.endLine, table.startCol, table.endCol, lineRow,
                       lineFindings);
            CheckTableBytes(input, table, byteRow, byteFindings);
            ASSERT_EQ(byteFindings.check.passed(), lineFindings.check.passed());
            ASSERT_EQ(byteFindings.check.oneRowOfTwoCells(),
                      lineFindings.check.oneRowOfTwoCells());
            if (!byteFindings.stopped) {
                ASSERT_EQ(byteFindings.check.rowTags(), lineFindings.check.rowTags());
            }
            if (lineFindings.check.passed() || lineFindings.check.oneRowOfTwoCells()) {
                ++passed;
                ASSERT_EQ(tokenList(byteRow), tokenList(lineRow));
            }
        }
    }
    EXPECT_GT(passed, 500);
}

// Looking for tables, and checking one, in two halves at once gives what one scan gives, wherever
// the second half begins: inside a table or outside one, inside a tag, before the first row, in a
// row whose check fails. The awkward pages are halved at every byte.
TEST(RandomPages, ScanningInTwoHalvesGivesWhatOneScanGives) {
    const std::vector<std::string> awkward = awkwardPages();
    std::mt19937 rng(20261220);
    int checkedInTwo = 0;
    for (std::size_t iteration = 0; iteration < awkward.size() + 1500; ++iteration) {
        const bool isAwkward = iteration < awkward.size();
        std::string input = isAwkward            ? awkward[iteration]
                            : iteration % 3 == 2 ? randomWriterPage(rng)
                                                 : randomPage(rng);
        if (!isAwkward && iteration % 2 == 1)
            input = joinSomeLines(input, rng);
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration << "\n" << input);
        std::vector<std::size_t> places;
        for (std::size_t k = 0; k < (isAwkward ? input.size() + 1 : 4); ++k)
            places.push_back(isAwkward ? k
                                       : std::uniform_int_distribution<std::size_t>(
                                             0, input.size())(rng));
        const std::vector<TableInBytes> tables = FindTablesInBytes(input);
        for (std::size_t at : places)
            ASSERT_EQ(FindTablesInBytesInTwo(input, at), tables) << "halved at " << at;
        for (const TableInBytes& table : tables) {
            if (table.endLine < 0)
                continue;
            TokenTable oneRow;
            SplitFindings one;
            CheckTableBytes(input, table, oneRow, one, true);
            for (std::size_t at : places) {
                SCOPED_TRACE(::testing::Message() << "table at line " << table.startLine
                                                  << ", halved at " << at);
                TokenTable twoRow;
                SplitFindings two;
                CheckTableBytesInTwo(input, table, twoRow, two, at, true);
                ASSERT_EQ(two.check, one.check);
                ASSERT_EQ(two.stopped, one.stopped);
                ASSERT_EQ(two.rowTagBytes, one.rowTagBytes);
                ASSERT_EQ(tokenList(twoRow), tokenList(oneRow));
                ++checkedInTwo;
            }
        }
    }
    EXPECT_GT(checkedInTwo, 5000);
}

// What the scans in the bytes found in a page: its tables and, for each closed one, the check's
// answers, where its "<TR>" tags begin and its first row's tokens.
std::vector<std::string> scanFindings(const std::string& page) {
    std::vector<std::string> out;
    for (const TableInBytes& table : FindTablesInBytes(page)) {
        out.push_back(std::to_string(table.startLine) + ":" + std::to_string(table.startCol) +
                      "-" + std::to_string(table.endLine) + ":" + std::to_string(table.endCol) +
                      " " + std::to_string(table.firstLineBegin) + " " +
                      std::to_string(table.lastLineBegin) + " " +
                      std::to_string(table.lastLineEnd));
        if (table.endLine < 0)
            continue;
        TokenTable firstRow;
        SplitFindings findings;
        CheckTableBytes(page, table, firstRow, findings, true);
        std::string seen = std::to_string(findings.check.rowTags()) + " " +
                           std::to_string(findings.check.passed()) + " " +
                           std::to_string(findings.check.oneRowOfTwoCells()) + " " +
                           std::to_string(findings.stopped) + " rows at";
        for (std::size_t at : findings.rowTagBytes)
            seen += " " + std::to_string(at);
        out.push_back(seen);
        for (const std::string& token : tokenList(firstRow))
            out.push_back(token);
        // Without places to note, the check runs on a path of its own: every count it keeps.
        TokenTable unnoted;
        SplitFindings checked;
        CheckTableBytes(page, table, unnoted, checked);
        const CheckCounts& c = checked.check.counts();
        out.push_back("counts " + std::to_string(c.rowTags) + " " + std::to_string(c.cells) + " " +
                      std::to_string(c.most) + " " + std::to_string(c.least) + " " +
                      std::to_string(c.cellsBeforeFirstRow) + " " + std::to_string(c.started) +
                      " " + std::to_string(checked.stopped));
    }
    return out;
}

// The scans sixty-four and thirty-two bytes at a time find what the scans sixteen bytes at a
// time find: pages shifted by every place in a block, the awkward ones included, and pages long
// enough to be scanned in two halves.
TEST(RandomPages, WideScansFindWhatNarrowScansFind) {
    using wideblocks::Width;
    wideblocks::limitWidth(Width::SixtyFour);
    const Width widest = wideblocks::width();
    if (widest == Width::Sixteen)
        GTEST_SKIP() << "this processor has no wide vector steps";
    std::vector<std::string> pages = awkwardPages();
    std::mt19937 rng(20261222);
    for (int i = 0; i < 600; ++i) {
        std::string page = i % 3 == 2 ? randomWriterPage(rng) : randomPage(rng);
        if (i % 2 == 1)
            page = joinSomeLines(page, rng);
        pages.push_back(std::string(rng() % 64, i % 4 == 0 ? '\n' : ' ') + page);
    }
    // Rows of every length from a few bytes (several in a block) to a few blocks, some with a
    // row of one or three cells that fails the check at its end or at the next row's tag.
    for (int i = 0; i < 200; ++i) {
        std::string page = "<TABLE>\n";
        const int rows = 20 + static_cast<int>(rng() % 60);
        const int bad = i % 3 == 0 ? -1 : static_cast<int>(rng() % static_cast<unsigned>(rows));
        for (int r = 0; r < rows; ++r) {
            page += rng() % 2 ? "<tr>" : "<TR>";
            const int cells = r == bad ? (i % 2 ? 1 : 3) : 2;
            for (int c = 0; c < cells; ++c)
                page += (rng() % 2 ? "<td>" : "<TD>") + std::string(rng() % 40, 'x');
            if (rng() % 3 == 0)
                page += "\n";
        }
        pages.push_back(page + "\n</TABLE>\n");
    }
    for (int i = 0; i < 6; ++i) {
        std::string page;
        while (page.size() < (std::size_t{3} << 20) / 2)
            page += i % 2 ? randomWriterPage(rng) : joinSomeLines(randomWriterPage(rng), rng);
        pages.push_back(page);
    }
    int compared = 0;
    for (const std::string& page : pages) {
        SCOPED_TRACE(page.size() < 2000 ? page : std::to_string(page.size()) + " bytes");
        wideblocks::limitWidth(Width::Sixteen);
        const std::vector<std::string> narrow = scanFindings(page);
        for (const Width wide : {Width::ThirtyTwo, Width::SixtyFour}) {
            if (wide > widest)
                continue;
            wideblocks::limitWidth(wide);
            ASSERT_EQ(scanFindings(page), narrow) << static_cast<int>(wide);
        }
        wideblocks::limitWidth(Width::SixtyFour);
        compared += static_cast<int>(narrow.size());
    }
    EXPECT_GT(compared, 2000);
}

// A table split in two halves on two threads gives the tokens and findings of one split, at any
// line it is halved at: tags over several lines, row and cell tags on either side, a check that
// fails in either half (with and without stopping there).
TEST(RandomPages, SplittingInTwoHalvesGivesWhatOneSplitGives) {
    std::mt19937 rng(20261219);
    int halved = 0;
    for (int iteration = 0; iteration < 1500; ++iteration) {
        std::string input = iteration % 3 == 2 ? randomWriterPage(rng) : randomPage(rng);
        if (iteration % 2 == 1)
            input = joinSomeLines(input, rng);
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration << "\n" << input);
        DocumentText doc;
        ASSERT_TRUE(doc.load(input));
        for (const TableInBytes& table : FindTablesInBytes(input)) {
            if (table.endLine <= table.startLine)
                continue;
            for (bool stop : {false, true}) {
                TokenTable whole;
                whole.borrowFrom(doc.bytes());
                SplitFindings one;
                SplitLines(doc, table.startLine, table.endLine, table.startCol, table.endCol, whole,
                           one, stop);
                const int lines = table.endLine - table.startLine;
                for (int tries = 0; tries < 4; ++tries) {
                    const int second = table.startLine + 1 + static_cast<int>(rng() % lines);
                    SCOPED_TRACE(::testing::Message() << "second half from line " << second
                                                      << (stop ? ", stopping" : ""));
                    TokenTable halves;
                    halves.borrowFrom(doc.bytes());
                    SplitFindings two;
                    SplitLinesInTwo(doc, table.startLine, table.endLine, table.startCol,
                                    table.endCol, halves, two, stop, second);
                    ++halved;
                    ASSERT_EQ(tokenList(halves), tokenList(whole));
                    ASSERT_TRUE(two.check == one.check);
                    ASSERT_EQ(two.stopped, one.stopped);
                    ASSERT_EQ(two.openLine, one.openLine);
                    ASSERT_EQ(two.openCol, one.openCol);
                    ASSERT_EQ(two.closeLine, one.closeLine);
                    ASSERT_EQ(two.closeCol, one.closeCol);
                    ASSERT_EQ(two.rowTokens, one.rowTokens);
                    ASSERT_EQ(two.rowEndTokens, one.rowEndTokens);
                }
            }
        }
    }
    EXPECT_GT(halved, 2000);
}

// A table long enough to be split in two halves whose halves cannot be joined (a row of three
// cells in the second half, or a tag across the middle line) is split again in one go, once: as a
// check of its lines finds, and as a split halved elsewhere gives.
TEST(RandomPages, ALargeTableWhoseHalvesCannotBeJoinedIsSplitInOneGo) {
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "large tables are split in two halves only with a second processor";
    const int rows = kSplitInTwoLines / 4 + 100;
    // Four lines a row; the table's lines are 1 to 4 * rows + 2, halved at its middle line.
    const int middle = 1 + (4 * rows + 2) / 2;
    const auto page = [&](int badRow, bool tagAcrossMiddle) {
        std::vector<std::string> lines = {"<HTML>", "<TABLE>"};
        for (int r = 0; r < rows; ++r) {
            lines.push_back("<TR>");
            lines.push_back("<TD><A HREF=\"http://example.jp/" + std::to_string(r) +
                            "/\">title</A>");
            lines.push_back("<TD>description" + std::string(r == badRow ? "<TD>third" : ""));
            lines.push_back("</TR>");
        }
        lines.push_back("</TABLE>");
        lines.push_back("</HTML>");
        if (tagAcrossMiddle) {
            lines[static_cast<std::size_t>(middle - 1)] += "<B";
            lines[static_cast<std::size_t>(middle)].insert(0, "class=x>");
        }
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    };
    struct Case {
        const char* what;
        int badRow;
        bool tagAcrossMiddle;
    };
    for (const Case& c : {Case{"a row of three cells late", rows - 5, false},
                          Case{"a tag across the middle line", -1, true}}) {
        SCOPED_TRACE(c.what);
        DocumentText doc;
        ASSERT_TRUE(doc.load(page(c.badRow, c.tagAcrossMiddle)));
        const int first = 1, last = 4 * rows + 2;
        ASSERT_EQ(doc.line(last), "</TABLE>");
        for (const bool stop : {false, true}) {
            SCOPED_TRACE(stop ? "stopping" : "not stopping");
            TokenTable tokens;
            tokens.borrowFrom(doc.bytes());
            SplitFindings split;
            SplitLines(doc, first, last, 1, 1, tokens, split, stop);
            TokenTable firstRow;
            SplitFindings checked;
            CheckLines(doc, first, last, 1, 1, firstRow, checked, stop);
            EXPECT_TRUE(split.check == checked.check);
            EXPECT_EQ(split.stopped, checked.stopped);
            EXPECT_EQ(split.closeLine, checked.closeLine);
            // Halved at a line no tag crosses, the split is joined, and gives the one split.
            TokenTable elsewhere;
            elsewhere.borrowFrom(doc.bytes());
            SplitFindings elsewhereFindings;
            SplitLinesInTwo(doc, first, last, 1, 1, elsewhere, elsewhereFindings, stop,
                            first + 4 * (rows / 4) + 1);
            EXPECT_EQ(tokenList(tokens), tokenList(elsewhere));
        }
    }
}

// Every cell of the link grid, a few rows past its count (cells kept there show when it grows).
std::vector<std::string> gridCells(const LinkTableEngine& e) {
    std::vector<std::string> cells{std::to_string(e.LinkGrid.rowCount())};
    for (int k = 0; k < e.LinkGrid.rowCount() + 3; ++k)
        for (int c = 0; c < 3; ++c)
            cells.push_back(e.LinkGrid.cell(c, k));
    for (int k = 0; k < e.TrGrid.rowCount(); ++k)
        cells.push_back(e.TrGrid.cell(0, k) + "-" + e.TrGrid.cell(1, k));
    return cells;
}

// Rows read on demand read as a read of every row reads them, and the edits made through them
// (cells set or typed, rows inserted, deleted or appended, in turn) save the same bytes.
TEST(RandomPages, RowsReadOnDemandReadAndSaveAsAFullRead) {
    std::mt19937 rng(20261219);
    int onDemand = 0;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const std::string input = iteration % 2 ? randomWriterPage(rng) : randomPage(rng);
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration << "\n" << input);
        LinkTableEngine full;
        LinkTableEngine lazy;
        lazy.readCellsOnDemand = true;
        // As a document reads, and as designed only.
        full.readHandWritten = lazy.readHandWritten = iteration % 4 < 2;
        const bool opened = open(full, input);
        ASSERT_EQ(open(lazy, input), opened);
        if (!opened)
            continue;
        ASSERT_EQ(lazy.shownRowCount(), full.shownRowCount());
        ASSERT_EQ(lazy.TrGrid.rowCount(), full.TrGrid.rowCount());
        if (!lazy.AllRowCellsRead())
            ++onDemand;
        const int rows = full.LinkGrid.rowCount();
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const int k = 1 + pick(rows - 1);
        lazy.ReadRowCells(k);
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(lazy.LinkGrid.cell(c, k), full.LinkGrid.cell(c, k)) << "row " << k;
        // A few changes, made to both; edits are stored before rows move, as a document does.
        std::string changes;
        const int steps = 1 + pick(3);
        for (int step = 0; step < steps; ++step) {
            const int change = pick(5);
            const int row = step == 0 ? k : 1 + pick(std::max(full.LinkGrid.rowCount() - 1, 1));
            const std::string text = "new " + std::to_string(pick(3));
            const int col = pick(3);
            changes += " " + std::to_string(change) + "@" + std::to_string(row);
            for (LinkTableEngine* e : {&full, &lazy}) {
                if (change >= 2)
                    e->StoreShownRows();
                switch (change) {
                case 0:
                    e->SetLinkCell(col, row, text);
                    break;
                case 1:
                    e->TypeLinkCell(1 + (iteration % 2), row, text);
                    break;
                case 2:
                    e->Insert2(row);
                    break;
                case 3:
                    e->Delete2(row);
                    break;
                case 4:
                    e->SetLinkRow(e->Insert2(e->LinkGrid.rowCount() - 1), "http://n.example/", text,
                                  "");
                    break;
                }
            }
            ASSERT_EQ(lazy.LinkGrid.rowCount(), full.LinkGrid.rowCount()) << changes;
        }
        ASSERT_EQ(save(lazy), save(full)) << changes;
        for (int r = 1; r < std::max(lazy.LinkGrid.rowCount() + 3, lazy.TrGrid.rowCount()); ++r)
            lazy.ReadRowCells(r);
        ASSERT_TRUE(lazy.AllRowCellsRead());
        ASSERT_EQ(gridCells(lazy), gridCells(full)) << changes;
    }
    EXPECT_GT(onDemand, 500);
}

// The most common ending counted in the bytes is the one the document's lines have.
TEST(RandomPages, UsualEndingCountedInTheBytesIsTheLinesOne) {
    std::vector<std::string> pages = {"", "x", "\r", "\n", "\r\n", "a\rb\nc\r\n",
                                      "\r\r\n\n", "\n\r\n\r", "\r\n\n\r\r"};
    std::mt19937 rng(20261221);
    const char pieces[] = {'\r', '\n', 'x', 'y'};
    for (int i = 0; i < 400; ++i) {
        std::string page(rng() % 80, ' ');
        for (char& c : page)
            c = pieces[rng() % 4];
        pages.push_back(page);
    }
    // Large enough to be counted in two halves, with a CR LF across the middle.
    std::string large(std::size_t{1} << 21, 'x');
    for (std::size_t at = 0; at < large.size(); at += 1 + rng() % 64)
        large[at] = pieces[rng() % 2];
    large[large.size() / 2 - 1] = '\r';
    large[large.size() / 2] = '\n';
    pages.push_back(large);
    for (const std::string& page : pages) {
        DocumentText doc;
        ASSERT_TRUE(doc.load(page));
        // Counted thirty-two bytes at a time where the processor can, and sixteen.
        for (const bool wide : {true, false}) {
            wideblocks::limitWidth(wide ? wideblocks::Width::SixtyFour
                                        : wideblocks::Width::Sixteen);
            ASSERT_EQ(UsualEndingOfBytes(page), doc.usualEnding()) << page.size() << " " << wide;
        }
        wideblocks::limitWidth(wideblocks::Width::SixtyFour);
    }
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeText(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Two copies of a page in a folder of their own: one to be set the usual way (opened with its
// rows read on demand, as the command line's `set` opens it), one to be set in place (opened
// without its rows).
class TwoCopies {
public:
    explicit TwoCopies(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~TwoCopies() { std::filesystem::remove_all(dir_); }

    // Writes `input` to both copies and opens them; false when either cannot be opened.
    bool open(const std::string& input, LinkDocument& usual, LinkDocument& inPlace) const {
        writeText(usualPath(), input);
        writeText(inPlacePath(), input);
        LinkDocument::OpenOptions withRows;
        withRows.cellsOnDemand = true;
        LinkDocument::OpenOptions withoutRows;
        withoutRows.rows = false;
        withoutRows.rowsInPlace = true;
        return usual.open(usualPath().string(), withRows).ok() &&
               inPlace.open(inPlacePath().string(), withoutRows).ok();
    }
    std::string usualBytes() const { return fileText(usualPath()); }
    std::string inPlaceBytes() const { return fileText(inPlacePath()); }
    // Another program's bytes in place of the copy to be set in place.
    void replaceInPlaceCopy(const std::string& bytes) const {
        std::string error;
        ASSERT_TRUE(writeFileAtomically(inPlacePath().string(), bytes, error)) << error;
    }

private:
    std::filesystem::path usualPath() const { return dir_ / "usual.html"; }
    std::filesystem::path inPlacePath() const { return dir_ / "in-place.html"; }
    std::filesystem::path dir_;
};

// A row set in place writes what opening the page with its rows, setting the cells and saving
// writes, and the row count it goes by is the one the grid shows; a row it cannot set so is left
// to that usual way untouched.
TEST(RandomPages, ARowSetInPlaceSavesWhatReadingTheRowsSaves) {
    const TwoCopies copies("rowquill-inplace");
    std::mt19937 rng(20261220);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int inPlace = 0;
    int refused = 0;
    for (int iteration = 0; iteration < 2500; ++iteration) {
        std::string input = iteration % 4 == 3 ? randomPage(rng) : randomWriterPage(rng);
        if (iteration % 7 == 5)
            input = joinSomeLines(input, rng);
        // Now and then the last row without an address, the closing tag after blanks or on the
        // last row's line, or a row's "<TR>" after blanks.
        const auto replaceLast = [&input](const std::string& from, const std::string& to) {
            if (const std::size_t at = input.rfind(from); at != std::string::npos)
                input.replace(at, from.size(), to);
        };
        switch (pick(8)) {
        case 0:
            replaceLast("HREF=\"http://h", "HREF=\"\" X=\"");
            break;
        case 1:
            replaceLast("</TABLE>", " </TABLE>");
            break;
        case 2:
            replaceLast("</TR>", "</TR></TABLE><!--");
            break;
        case 3:
            if (const std::size_t at = input.find("<TR>", pick(std::max<int>(input.size(), 1)));
                at != std::string::npos)
                input.insert(at, " ");
            break;
        default:
            break;
        }
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration << "\n" << input);
        LinkDocument usual;
        LinkDocument document;
        document.inPlaceFromBytes = 0;
        if (!copies.open(input, usual, document) || usual.rowCount() == 0)
            continue;
        const int shown = usual.rowCount();
        const int row = 1 + pick(shown);
        // Texts that go in as they are, that the writer must escape, empty ones, and the
        // address the row has (a writer's page has row k's at "h<k-1>").
        std::array<std::optional<std::string>, 3> cells;
        for (int c = 0; c < 3; ++c) {
            switch (pick(6)) {
            case 0:
                cells[c] = "new " + std::to_string(pick(5));
                break;
            case 1:
                cells[c] = "";
                break;
            case 2:
                cells[c] = c == 0 ? "http://x.example/a?b=c" : "a>b http://c";
                break;
            case 3:
                cells[c] = c == 0 ? "http://h" + std::to_string(row - 1) + ".example/" : "T0";
                break;
            default:
                break;
            }
        }
        for (int c = 0; c < 3; ++c)
            if (cells[c])
                usual.setCell(c, row, *cells[c]);
        const DocumentResult usualSaved = usual.save();

        const int rows = document.rowsInPlace();
        std::optional<DocumentResult> saved;
        if (rows >= 0) {
            ASSERT_EQ(rows, shown);
            ASSERT_FALSE(document.setRowInPlace(rows + 1, cells));
            saved = document.setRowInPlace(row, cells);
        }
        if (!saved) {
            ++refused;
            ASSERT_EQ(copies.inPlaceBytes(), input);
            continue;
        }
        ++inPlace;
        ASSERT_EQ(saved->error, usualSaved.error);
        ASSERT_EQ(saved->unchanged, usualSaved.unchanged);
        ASSERT_EQ(copies.inPlaceBytes(), copies.usualBytes());
    }
    EXPECT_GT(inPlace, 250);
    EXPECT_GT(refused, 300);
}

// A page large enough to be set in place as it comes (and checked in two halves): rows at its
// start, middle and end, one of them written by hand in lower case, are set as reading the rows
// sets them.
TEST(RandomPages, RowsOfALargePageAreSetInPlaceAsReadingTheRowsSetsThem) {
    const TwoCopies copies("rowquill-inplace-large");
    const int count = 12000;
    std::string input = "<HTML><BODY>\r\n<TABLE BORDER=1>\r\n";
    for (int r = 0; r < count; ++r) {
        for (const std::string& line :
             writerRow("http://h" + std::to_string(r) + ".example/", "T" + std::to_string(r),
                       r % 3 ? "d" : ""))
            input += line + "\r\n";
        if (r == count / 2)
            input += "<tr>\r\n<td><a href=\"http://hand.example/\">hand</a></td>\r\n"
                     "<td>by hand</td>\r\n</tr>\r\n";
    }
    input += "</TABLE>\r\n</BODY></HTML>\r\n";
    ASSERT_GE(input.size(), std::size_t{1} << 20);
    for (const int row : {1, 2, count / 2 + 1, count / 2 + 2, count + 1}) {
        SCOPED_TRACE(row);
        LinkDocument usual;
        LinkDocument document;
        ASSERT_TRUE(copies.open(input, usual, document));
        usual.setCell(1, row, "edited: a > b");
        usual.setCell(2, row, "");
        ASSERT_TRUE(usual.save().ok());
        ASSERT_EQ(document.rowsInPlace(), count + 1);
        const std::optional<DocumentResult> saved =
            document.setRowInPlace(row, {std::nullopt, "edited: a > b", ""});
        ASSERT_TRUE(saved);
        ASSERT_TRUE(saved->ok());
        ASSERT_FALSE(document.isOpen());
        const std::string bytes = copies.inPlaceBytes();
        ASSERT_NE(bytes, input);
        ASSERT_EQ(bytes, copies.usualBytes());
    }
    // A page another program rewrote since it was read is left as that program wrote it.
    LinkDocument usual;
    LinkDocument document;
    ASSERT_TRUE(copies.open(input, usual, document));
    ASSERT_EQ(document.rowsInPlace(), count + 1);
    const std::string theirs = input + "<!-- theirs -->\r\n";
    copies.replaceInPlaceCopy(theirs);
    const std::optional<DocumentResult> refused =
        document.setRowInPlace(2, {std::nullopt, "mine", std::nullopt});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error, DocumentError::ChangedOnDisk);
    EXPECT_EQ(copies.inPlaceBytes(), theirs);
}

// Every row of the real pages set in place, where it can be, writes what reading the rows writes;
// where it cannot (the pages written by hand), the page is left as it was.
TEST(RandomPages, RowsOfTheRealPagesAreSetInPlaceOnlyAsReadingTheRowsSetsThem) {
    const TwoCopies copies("rowquill-inplace-real");
    for (const std::filesystem::path& page : realPageFiles()) {
        const std::string input = fileText(page);
        for (int row = 1;; ++row) {
            SCOPED_TRACE(page.filename().string() + " row " + std::to_string(row));
            LinkDocument usual;
            LinkDocument document;
            document.inPlaceFromBytes = 0;
            if (!copies.open(input, usual, document) || row > usual.rowCount())
                break;
            usual.setCell(1, row, "Edited");
            const DocumentResult usualSaved = usual.save();
            const std::optional<DocumentResult> saved =
                document.setRowInPlace(row, {std::nullopt, "Edited", std::nullopt});
            if (!saved) {
                ASSERT_EQ(copies.inPlaceBytes(), input);
                continue;
            }
            ASSERT_EQ(saved->error, usualSaved.error);
            ASSERT_EQ(copies.inPlaceBytes(), copies.usualBytes());
        }
    }
}

} // namespace
} // namespace rowquill::testing
