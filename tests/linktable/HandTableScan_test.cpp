// Finding the tables and rows of a hand-written page: lexed in two halves at once, the result is
// the one lexing from the start alone gives, wherever the second half begins.
#include "linktable/HandTableScan.h"
#include "tests/support/HandPageGenerator.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace rowquill {
namespace {

std::string describe(const std::vector<hand::FoundTable>& tables) {
    std::ostringstream out;
    for (const hand::FoundTable& t : tables) {
        out << "table " << t.open << '-' << t.close << '-' << t.closeEnd << " links " << t.linkRows
            << " texts " << t.textRows << '\n';
        for (const hand::FoundRow& r : t.rows)
            out << "  row " << r.begin << '-' << r.end << (r.link ? " link" : "")
                << (r.text ? " text" : "") << '\n';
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
        const std::string alone = describe(hand::scanTables(page, 0));
        for (std::size_t half = 1; half < page.size(); ++half)
            ASSERT_EQ(describe(hand::scanTables(page, half)), alone)
                << "second half from " << half << " of\n"
                << page;
    }
    std::mt19937 random(20261217);
    for (int i = 0; i < 300; ++i) {
        testing::HandPageGenerator generator([&random](unsigned n) { return random() % n; });
        const std::string page = generator.page();
        const std::string alone = describe(hand::scanTables(page, 0));
        for (int k = 0; k < 8; ++k) {
            const std::size_t half = 1 + random() % (page.size() - 1);
            ASSERT_EQ(describe(hand::scanTables(page, half)), alone)
                << "second half from " << half << " of\n"
                << page;
        }
    }
}

} // namespace
} // namespace rowquill
