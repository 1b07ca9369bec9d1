// Finding the tables and rows of a hand-written page: lexed in two halves at once, the result is
// the one lexing from the start alone gives, wherever the second half begins; rows read from the
// scan's pieces read as rows lexed alone.
#include "linktable/HandTable.h"
#include "linktable/HandTableScan.h"
#include "tests/support/HandPageGenerator.h"
#include "tests/support/RealPages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace rowquill {
namespace {

std::string describe(const hand::ScannedPage& scanned) {
    std::ostringstream out;
    for (const hand::FoundTable& t : scanned.tables) {
        out << "table " << t.open << '-' << t.close << '-' << t.closeEnd << " links " << t.linkRows
            << " texts " << t.textRows << '\n';
        for (const hand::FoundRow& r : t.rows)
            out << "  row " << r.begin << '-' << r.end << " from piece " << r.firstPiece
                << (r.link ? " link" : "") << (r.text ? " text" : "") << '\n';
    }
    std::size_t begin = 0;
    for (std::size_t i = 0; i < scanned.pieceCount(); ++i) {
        const hand::LexedPiece& p = scanned.piece(i);
        out << begin << '-' << p.end() << ' ' << static_cast<int>(p.kind) << ' '
            << static_cast<int>(p.tag) << (p.shown ? " shown" : "") << '\n';
        begin = p.end();
    }
    return out.str();
}

// Pages whose middle stands inside pieces that hold "<" of their own: a comment, a quoted
// attribute, a script, text with a bare "<", a tag split over lines, an unclosed quote.
const char* const kAwkwardPages[] = {
    "<table><tr><td><a href=x>A</a><td>a<tr><td><!-- <tr><td><a href=y>no</a> --><a "
    "href=z>Z</a></table>",
    "<TABLE><TR><TD><A HREF='a<b>c'>one</A></TD></TR><TR><TD><A\nHREF=\"d>e\"\n>two</A> 3 < 4 "
    "<tr><td><a href=f>three</a></table>",
    "<table><tr><td><script>document.write('<tr><td><a href=q>x</a>')</script><a "
    "href=s>S</a><tr><td><style>td{}</style><a href=t>T</a></tbody><tr><td>note</table>",
    "<table><tr><td><a href=\"open>unclosed</a><tr><td><a href=u>U</a></td></tr></table>",
    "<table><tr><td><table><tr><td><a href=i>in</a><tr><td><a href=j>J</a></table><a "
    "href=o>out</a><tr><td>x</table><table><tr><td><a href=k>K",
};

TEST(HandTableScan, EverySecondHalfGivesTheTablesOfOneLexing) {
    for (const std::string page : kAwkwardPages) {
        const std::string alone = describe(hand::scanPage(page, 0));
        for (std::size_t half = 1; half < page.size(); ++half)
            ASSERT_EQ(describe(hand::scanPage(page, half)), alone)
                << "second half from " << half << " of\n"
                << page;
    }
    std::mt19937 random(20261217);
    for (int i = 0; i < 300; ++i) {
        testing::HandPageGenerator generator([&random](unsigned n) { return random() % n; });
        const std::string page = generator.page();
        const std::string alone = describe(hand::scanPage(page, 0));
        for (int k = 0; k < 8; ++k) {
            const std::size_t half = 1 + random() % (page.size() - 1);
            ASSERT_EQ(describe(hand::scanPage(page, half)), alone)
                << "second half from " << half << " of\n"
                << page;
        }
    }
}

// Every row of every table of `page`, read from the pieces of a scan whose second half begins at
// `half`, lexed alone, and from the full parse that edits take.
void expectRowsReadAlike(const std::string& page, const std::string& name, std::size_t half = 0) {
    const auto bytes = std::make_shared<const std::string>(page);
    const hand::ScannedPage scanned = hand::scanPage(*bytes, half);
    for (const hand::FoundTable& table : scanned.tables) {
        const hand::HandTable t(bytes, *bytes, table, table.open, table.closeEnd, "\n");
        for (int i = 0; i < t.rowCount(); ++i) {
            hand::RowCells kept, alone, full;
            t.readRow(i, scanned, table, kept);
            t.readRow(i, alone);
            const std::string_view text = t.rowText(i);
            hand::readCells(text, hand::parseRow(text), full);
            for (const hand::RowCells* cells : {&kept, &full}) {
                EXPECT_EQ(cells->address, alone.address)
                    << name << " row " << i << " half " << half;
                EXPECT_EQ(cells->title, alone.title) << name << " row " << i << " half " << half;
                EXPECT_EQ(cells->description, alone.description)
                    << name << " row " << i << " half " << half;
            }
        }
    }
}

// Rows whose texts are joined from several runs: gaps inside and after the anchor, an image
// beside the title, blanks and "&nbsp;" around runs, the title's anchor left open.
const char* const kJoinedRows =
    "<table><tr><td><a href=x>one<br>two</a> three<BR>four<td>five"
    "<tr><th><a href='y'><img src=i alt=I>Name</a><p>six</p><td>&nbsp; seven  eight&nbsp;"
    "<tr><td><a href=z>&nbsp;A\r\n B <b>C</b></a><!-- x --> D <a href=w>E</a><td><td>F"
    "<tr><td><a href=v>G<td>H<br>\t<td>I</tr></table>";

TEST(HandTableScan, RowsReadFromTheScansPiecesReadAsRowsLexedAlone) {
    for (const std::string page : kAwkwardPages)
        for (std::size_t half = 0; half < page.size(); ++half)
            expectRowsReadAlike(page, page, half);
    expectRowsReadAlike(kJoinedRows, kJoinedRows);
    std::mt19937 random(20261218);
    for (int i = 0; i < 300; ++i) {
        testing::HandPageGenerator generator([&random](unsigned n) { return random() % n; });
        const std::string page = generator.page();
        expectRowsReadAlike(page, page);
        expectRowsReadAlike(page, page, random() % page.size());
    }
    for (const std::filesystem::path& file : testing::realPageFiles()) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        expectRowsReadAlike(bytes.str(), file.filename().string());
    }
}

} // namespace
} // namespace rowquill
