/*
 * Tests the page scanning. pageAnchors finds each a tag with a non-empty href, with its line and
 * column, and skips comments, script and style contents. locatePageLinks and anchorLinks tie rows
 * to those anchors, counting columns in characters of the page's encoding. parseArchiveAnswer
 * takes the closest archived copy from a JSON answer only when it is available.
 */
#include "linkcheck/PageAnchors.h"

#include "linkcheck/ArchiveLookup.h"
#include "linkcheck/PageLinks.h"

#include <gtest/gtest.h>

using namespace rowquill;

TEST(PageAnchors, FindsEveryAnchorWithItsLineAndColumn) {
    const std::string page = "<html><body>\r\n"
                             "<p><a href=\"a.html\">A</a> <A\tCLASS=x HREF=b.html>B</A></p>\n"
                             "<!-- <a href=\"commented.html\">no</a> -->\r"
                             "<script>var s = '<a href=\"script.html\">';</script>\n"
                             "<STYLE>a > b {}</STYLE><abbr title=x>abbr</abbr>\n"
                             "  <a name=\"top\">no href</a><a href=\"\">empty</a>\n"
                             "<a href='q?x=1&amp;y=2&#38;z=&#x41;&eacute;' title=\"a>b\">C</a>\n"
                             "<a href=\"cut";
    const std::vector<PageAnchor> anchors = pageAnchors(page);
    struct Expected {
        const char* href;
        int line, column;
    };
    const Expected expected[] = {
        {"a.html", 2, 4},
        {"b.html", 2, 27},
        // Only references to ASCII characters are decoded.
        {"q?x=1&y=2&z=A&eacute;", 7, 1},
        // A tag the page never closes still counts.
        {"cut", 8, 1},
    };
    ASSERT_EQ(anchors.size(), std::size(expected));
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(anchors[i].href, expected[i].href);
        EXPECT_EQ(anchors[i].line, expected[i].line);
        EXPECT_EQ(anchors[i].column, expected[i].column);
    }
    // rawHref keeps the entities exactly as written in the page.
    EXPECT_EQ(anchors[2].rawHref, "q?x=1&amp;y=2&#38;z=&#x41;&eacute;");
}

TEST(PageAnchors, RowsTakeTheLinesOfTheirAnchorsInOrderAndColumnsCountCharacters) {
    // Shift-JIS: two double-byte characters before the second anchor.
    const std::string page = "<a href=\"x\">1</a>\n\x93\xfa\x96\x7b<a href=\"x\">2</a>\n"
                             "<a href=\"y\">3</a>\n";
    std::vector<PageLink> rows = {{1, "x", "x"}, {2, "x", "x"}, {3, "z", "z"}};
    locatePageLinks(rows, page, Encoding::ShiftJis);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[1].line, 2);
    EXPECT_EQ(rows[1].column, 3);
    EXPECT_EQ(rows[2].line, 0) << "no anchor holds it";

    const std::vector<PageLink> all = anchorLinks(page, Encoding::ShiftJis, rows);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].row, 1);
    // The second x anchor names row 1, the first row holding that address, and y, in no row, gets
    // row 0.
    EXPECT_EQ(all[1].row, 1) << "the first row holding the address";
    EXPECT_EQ(all[2].row, 0);
    EXPECT_EQ(all[2].address, "y");

    // Several anchors on one line: each column counts from the line's start.
    const std::string oneLine = "\x93\xfa<a href=a>1</a>\x96\x7b<a href=b>2</a><a href=c>3</a>";
    const std::vector<PageLink> same = anchorLinks(oneLine, Encoding::ShiftJis);
    ASSERT_EQ(same.size(), 3u);
    EXPECT_EQ(same[0].column, 2);
    EXPECT_EQ(same[1].column, 18);
    EXPECT_EQ(same[2].column, 33);
}

TEST(ArchiveAnswer, NamesTheClosestCopyOnlyWhenItIsAvailable) {
    const ArchivedCopy copy = parseArchiveAnswer(
        R"({"url": "example.com", "archived_snapshots": {"closest": {"status": "200", )"
        R"("available": true, "url": "http://web.archive.org/web/2020/http:\/\/example.com\/", )"
        R"("timestamp": "20200101000000"}}})");
    // The escaped \/ in the JSON comes back as a plain slash.
    EXPECT_EQ(copy.address, "http://web.archive.org/web/2020/http://example.com/");
    EXPECT_EQ(copy.timestamp, "20200101000000");
    // No address for: no closest copy, text that is not JSON, an empty answer, a copy that is not
    // available, and a javascript: url.
    for (const char* none :
         {R"({"archived_snapshots": {}})", "not json", "",
          R"({"archived_snapshots": {"closest": {"available": false, "url": "http://a/"}}})",
          R"({"archived_snapshots": {"closest": {"available": true, "url": "javascript:x"}}})"})
        EXPECT_EQ(parseArchiveAnswer(none).address, "") << none;
}
