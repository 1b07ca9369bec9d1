// Link tables written by hand: finding them, reading their rows, and edits that change only the
// edited text.
#include "linktable/LinkDocument.h"
#include "tests/support/DeleteEveryRow.h"
#include "tests/support/HandEditProperties.h"
#include "tests/support/HandPageGenerator.h"
#include "tests/support/HandRoundTrip.h"
#include "tests/support/RealPages.h"

#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace rowquill {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows rowsOf(const LinkDocument& doc) {
    Rows out;
    for (int k = 1; k <= doc.rowCount(); ++k)
        out.push_back({doc.rows().cell(0, k), doc.rows().cell(1, k), doc.rows().cell(2, k)});
    return out;
}

// Opens `bytes`, taking the first candidate when several qualify.
void openPage(LinkDocument& doc, const std::string& bytes) {
    doc.onChooseTable = [](const std::vector<int>&) { return 0; };
    ASSERT_TRUE(doc.openText(bytes, "page.html", {}).ok());
}

struct ReadCase {
    const char* what;
    const char* page;
    Rows rows;
};

const ReadCase kReadCases[] = {
    {"cells with attributes, link in the second cell, lower case, no </tr>",
     "<table class=links>\n"
     "<tr><td width=20>1</td><td class=t><a href=\"http://a/\">Alpha</a></td><td>first</td>\n"
     "<tr><td width=20>2</td><td class=t><a href='http://b/'>Beta</a></td><td>second</td>\n"
     "</table>\n",
     {{"http://a/", "Alpha", "first"}, {"http://b/", "Beta", "second"}}},
    {"<th> cells, unquoted href, inline tags around the title, runs joined",
     "<TABLE>\n"
     "<TR><TH><A TARGET=_blank HREF=http://a/><B>Al</B><FONT color=red>pha</FONT></A></TH>"
     "<TD>one<BR>two</TD></TR>\n"
     "<TR><TH><A\n  HREF=\"http://b/\"\n>  Beta\n  site </A></TH><TD>  x  </TD></TR>\n"
     "</TABLE>\n",
     {{"http://a/", "Alpha", "one two"}, {"http://b/", "Beta site", "x"}}},
    {"an image link gives its alt; a banner beside its name gives the name",
     "<table>\n"
     "<tr><td><a href=\"http://a/\"><img src=a.gif alt=\"Alpha logo\"></a></td><td "
     "class=d>d1</td>\n"
     "<tr><td><a href=\"http://b/\"><img src=b.gif alt=\"B\"></a> <a href=\"http://b/\">Beta</a>"
     "</td><td>d2</td></tr>\n"
     "</table>\n",
     {{"http://a/", "Alpha logo", "d1"}, {"http://b/", "Beta", "d2"}}},
    {"category rows show without an address; rows after the last link and comments are not",
     "<table>\n"
     "<tr><th colspan=2>Tools</th></tr>\n"
     "<tr><td><a href=\"http://a/\">A</a></td><td>a</td></tr>\n"
     "<!-- <tr><td><a href=\"http://x/\">X</a></td></tr> -->\n"
     "<tr><td><a href=\"http://b/\">B</a> <a href=\"http://c/\">C</a></td></tr>\n"
     "<tr><td><a href=\"#top\">Top</a></td></tr>\n"
     "<tr><td>&nbsp;</td></tr>\n"
     "</table>\n",
     {{"", "Tools", ""}, {"http://a/", "A", "a"}, {"http://b/", "B", "C"}, {"#top", "Top", ""}}},
    {"the innermost table owns the rows; a layout table is no candidate",
     "<table><tr><td>menu</td><td>\n"
     "<table>\n"
     "<tr><td><a href=\"http://a/\">A</a></td></tr><tr><td><a href=\"http://b/\">B</a></td></tr>\n"
     "</table>\n"
     "</td></tr></table>\n",
     {{"http://a/", "A", ""}, {"http://b/", "B", ""}}},
    {"a table the design's check passes, whose design reading hides the rows after the last "
     "http address",
     "<table>\n"
     "<tr><td><a href=\"http://a.example/\">A</a></td><td>x</td></tr>\n"
     "<tr><td><a href=\"mailto:b@example.jp\">B</a></td><td>y</td></tr>\n"
     "<tr><td><a href=\"c.html\">C</a></td><td>z</td></tr>\n"
     "</table>\n",
     {{"http://a.example/", "A", "x"}, {"mailto:b@example.jp", "B", "y"}, {"c.html", "C", "z"}}},
    {"a table the design's check passes with its links in the second cell",
     "<table>\n"
     "<tr><td>1</td><td><a href=\"http://a.example/\">A</a> first</td></tr>\n"
     "<tr><td>2</td><td><a href=\"http://b.example/\">B</a> second</td></tr>\n"
     "</table>\n",
     {{"http://a.example/", "A", "first"}, {"http://b.example/", "B", "second"}}},
};

TEST(HandReading, ReadsRowsAsAPersonDoes) {
    for (const ReadCase& c : kReadCases) {
        LinkDocument doc;
        openPage(doc, c.page);
        EXPECT_TRUE(doc.engine().HandReading()) << c.what;
        EXPECT_EQ(rowsOf(doc), c.rows) << c.what;
        EXPECT_EQ(doc.text(), c.page) << c.what << ": a save without an edit is byte for byte";
    }
}

// The scan of lines never sees a table closed whose opening and closing tags share a line; the
// hand-written reading finds it, and then it is read as any table found so (as designed, when it
// passes the check as these do).
TEST(HandReading, TablesOnOneLineAreFound) {
    const ReadCase cases[] = {
        {"a table on one line, which the scan of lines never sees closed",
         "<html>\n<body>\n<table><tr><td><a href=\"http://a/\">A</a></td><td>a</td></tr>"
         "<tr><td><a href=\"http://b/\">B</a></td><td>b</td></tr></table>\n</body>\n</html>\n",
         {{"http://a/", "A", "a"}, {"http://b/", "B", "b"}}},
        {"a whole page on one line, without a line break at its end",
         "<html><body><h1>Links</h1><table><tr><td><a href=\"http://a/\">A</a><td>a<tr><td>"
         "<a href=\"http://b/\">B</a><td>b</table></body></html>",
         {{"http://a/", "A", "a"}, {"http://b/", "B", "b"}}},
    };
    for (const ReadCase& c : cases) {
        LinkDocument doc;
        openPage(doc, c.page);
        EXPECT_EQ(rowsOf(doc), c.rows) << c.what;
        EXPECT_EQ(doc.text(), c.page) << c.what << ": a save without an edit is byte for byte";
        // An edit reads back, and the page up to the table stays as it was.
        ASSERT_TRUE(doc.setCell(1, 2, "Bee")) << c.what;
        const std::string edited = doc.text();
        const std::string page = c.page;
        EXPECT_EQ(edited.substr(0, page.find("<table")), page.substr(0, page.find("<table")));
        LinkDocument again;
        openPage(again, edited);
        Rows rows = c.rows;
        rows[1][1] = "Bee";
        EXPECT_EQ(rowsOf(again), rows) << c.what;
    }
}

// A table on one line that holds no links opens as the first table of any page does when no
// table qualifies, with no link row to show; a page without a table has no link table.
TEST(HandReading, ATableOnOneLineWithoutLinksOpensWithoutRows) {
    const std::string page = "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>\n";
    LinkDocument doc;
    ASSERT_TRUE(doc.openText(page, "page.html", {}).ok());
    EXPECT_EQ(doc.rowCount(), 0);
    EXPECT_EQ(doc.text(), page);
    LinkDocument none;
    EXPECT_EQ(none.openText("<p>no table</p>", "page.html", {}).error, DocumentError::NoLinkTable);
    EXPECT_FALSE(none.isOpen());
}

// When no table qualifies, the first table is read by the hand-written reading: its rows show
// with their texts and an edit changes only the edited text, never the heading row's markup.
TEST(HandReading, WhenNoTableQualifiesTheFirstIsReadInPlace) {
    const std::string page = "<table class=layout>\n"
                             "<tr><td colspan=2 class=head><h1>Links</h1></td></tr>\n"
                             "<tr><td>note one</td></tr>\n"
                             "<tr><td>note two</td></tr>\n"
                             "<tr><td>note three</td></tr>\n"
                             "<tr><td><a href=\"http://a/\">A</a> first</td></tr>\n"
                             "<tr><td>note four</td></tr>\n"
                             "</table>\n";
    LinkDocument doc;
    openPage(doc, page);
    EXPECT_TRUE(doc.candidates().empty());
    EXPECT_TRUE(doc.engine().HandReading());
    EXPECT_EQ(doc.tableIndex(), 0);
    ASSERT_EQ(doc.rowCount(), 5);
    EXPECT_EQ(rowsOf(doc)[4], (std::vector<std::string>{"http://a/", "A", "first"}));
    EXPECT_EQ(doc.text(), page);
    ASSERT_TRUE(doc.setCell(1, 1, "Link list"));
    std::string expected = page;
    expected.replace(expected.find("Links"), 5, "Link list");
    EXPECT_EQ(doc.text(), expected);
}

// The writer's own pages read as designed: a new page's empty table, and the same page saved
// with rows.
TEST(HandReading, TheWritersPagesKeepTheDesignsReading) {
    LinkDocument doc;
    doc.newPage("t", "h", false, "new.html");
    EXPECT_FALSE(doc.engine().HandReading());
    const std::string empty = doc.text();
    LinkDocument again;
    openPage(again, empty);
    EXPECT_FALSE(again.engine().HandReading());
    EXPECT_EQ(again.rowCount(), 0);
    for (int i = 0; i < 3; ++i)
        again.appendRow("http://" + std::to_string(i) + ".example/", "T", "D");
    LinkDocument withRows;
    openPage(withRows, again.text());
    EXPECT_FALSE(withRows.engine().HandReading());
    EXPECT_EQ(withRows.engine().ReadingOf(withRows.tableIndex()), "design");
    EXPECT_EQ(withRows.rowCount(), 3);
}

// A table whose last row was deleted stays readable and takes new rows, wherever its tags stand:
// on lines of their own, or on one line the scan of lines never sees closed.
TEST(HandReading, ATableLeftWithoutRowsTakesNewRows) {
    const std::string oneRow =
        "<html><body>\n"
        "text <table BORDER=\"0\"><tr><td><a href=\"HTTP://www.example.com/cgi?a=1&b=2\" "
        "target=\"_blank\">a b</a></td><td>desc\n"
        "</table>\n"
        "</body></html>\n";
    const std::string oneLine = "<html><body>\ntext <table BORDER=\"0\"></table>\n</body></html>\n";
    for (const std::string& start : {oneRow, oneLine}) {
        std::string page = start;
        if (page == oneRow) {
            LinkDocument doc;
            openPage(doc, page);
            ASSERT_EQ(doc.rowCount(), 1);
            ASSERT_TRUE(doc.deleteRow(1));
            page = doc.text();
        }
        SCOPED_TRACE(page);
        LinkDocument emptied;
        openPage(emptied, page);
        EXPECT_EQ(emptied.rowCount(), 0);
        EXPECT_EQ(emptied.text(), page);
        ASSERT_EQ(emptied.appendRow("http://new.example.com/", "New", "added"), 1);
        const std::string added = emptied.text();
        EXPECT_TRUE(added.starts_with("<html><body>\ntext <table BORDER=\"0\">")) << added;
        LinkDocument back;
        openPage(back, added);
        EXPECT_EQ(rowsOf(back), (Rows{{"http://new.example.com/", "New", "added"}}));
        ASSERT_EQ(back.appendRow("http://second.example.com/", "Second", ""), 2);
        LinkDocument twice;
        openPage(twice, back.text());
        EXPECT_EQ(twice.rowCount(), 2);
    }
}

TEST(HandReading, PagesTheDesignReadsKeepTheDesignsReading) {
    const std::string page = "<TABLE>\r\n<TR>\r\n<TD>\r\n<A HREF=\"http://a/\">A</A>\r\n</TD>\r\n"
                             "<TD>\r\na\r\n</TD>\r\n</TR>\r\n<TR>\r\n<TD>\r\n"
                             "<A HREF=\"http://b/\">B</A>\r\n</TD>\r\n<TD>\r\nb\r\n</TD>\r\n"
                             "</TR>\r\n</TABLE>\r\n";
    LinkDocument doc;
    openPage(doc, page);
    EXPECT_FALSE(doc.engine().HandReading());
    EXPECT_EQ(doc.engine().ReadingOf(0), "design");
}

struct EditCase {
    const char* what;
    int row, col;
    const char* text;
    const char* before;
    const char* after;
};

const char* const kTwoRows =
    "<table>\n"
    "  <tr><td class=a><a href=\"http://a/\" target=_blank><b>Alpha</b></a></td>"
    "<td><font size=2>first</font></td></tr>\n"
    "  <tr><td class=a><a href=http://b/>B<i>eta</i></a></td></tr>\n"
    "</table>\n";

const EditCase kEditCases[] = {
    {"address, quotes kept", 1, 0, "http://new/", kTwoRows,
     "<table>\n"
     "  <tr><td class=a><a href=\"http://new/\" target=_blank><b>Alpha</b></a></td>"
     "<td><font size=2>first</font></td></tr>\n"
     "  <tr><td class=a><a href=http://b/>B<i>eta</i></a></td></tr>\n"
     "</table>\n"},
    {"an unquoted address that needs quotes gets them", 2, 0, "http://b/?a b", kTwoRows,
     "<table>\n"
     "  <tr><td class=a><a href=\"http://a/\" target=_blank><b>Alpha</b></a></td>"
     "<td><font size=2>first</font></td></tr>\n"
     "  <tr><td class=a><a href=\"http://b/?a b\">B<i>eta</i></a></td></tr>\n"
     "</table>\n"},
    {"title inside its inline tags", 1, 1, "Omega", kTwoRows,
     "<table>\n"
     "  <tr><td class=a><a href=\"http://a/\" target=_blank><b>Omega</b></a></td>"
     "<td><font size=2>first</font></td></tr>\n"
     "  <tr><td class=a><a href=http://b/>B<i>eta</i></a></td></tr>\n"
     "</table>\n"},
    {"a change over several runs replaces the text it spans and keeps the tags between", 2, 1,
     "Gamma", kTwoRows,
     "<table>\n"
     "  <tr><td class=a><a href=\"http://a/\" target=_blank><b>Alpha</b></a></td>"
     "<td><font size=2>first</font></td></tr>\n"
     "  <tr><td class=a><a href=http://b/>Gamm<i>a</i></a></td></tr>\n"
     "</table>\n"},
    {"description in place", 1, 2, "one", kTwoRows,
     "<table>\n"
     "  <tr><td class=a><a href=\"http://a/\" target=_blank><b>Alpha</b></a></td>"
     "<td><font size=2>one</font></td></tr>\n"
     "  <tr><td class=a><a href=http://b/>B<i>eta</i></a></td></tr>\n"
     "</table>\n"},
    {"a new description gets a cell like the anchor's", 2, 2, "two", kTwoRows,
     "<table>\n"
     "  <tr><td class=a><a href=\"http://a/\" target=_blank><b>Alpha</b></a></td>"
     "<td><font size=2>first</font></td></tr>\n"
     "  <tr><td class=a><a href=http://b/>B<i>eta</i></a></td><td class=a>two</td></tr>\n"
     "</table>\n"},
    {"a table emptied of its rows on one line takes a new row", 1, 0, "http://new.example.com/",
     "<html><body>\ntext <table BORDER=\"0\"></table>\n</body></html>\n",
     "<html><body>\ntext <table BORDER=\"0\">\n<TR>\n<TD>\n"
     "<A HREF=\"http://new.example.com/\"></A>\n</TD>\n<TD>\n<BR>\n</TD>\n</TR></table>\n"
     "</body></html>\n"},
};

TEST(HandReading, AnEditChangesOnlyTheEditedText) {
    for (const EditCase& c : kEditCases) {
        LinkDocument doc;
        openPage(doc, c.before);
        doc.setCell(c.col, c.row, c.text);
        EXPECT_EQ(doc.text(), c.after) << c.what;
        LinkDocument back;
        openPage(back, doc.text());
        EXPECT_EQ(back.rows().cell(c.col, c.row), c.text) << c.what << ": reads back";
    }
}

// A row may hold more than its three cells: its other anchors, nested tables' included, are
// named in their order, the row's own link (and the anchor repeating it for a title) left out.
TEST(HandReading, ARowNamesTheLinksItHoldsBesidesItsOwn) {
    const std::string page =
        "<table>\n"
        "<tr><td>News: <a href=\"http://a.example/\">A</a> <a href='http://b.example/'>B</a>"
        " <A HREF=http://c.example/>C</A><a name=\"x\">no link</a></td></tr>\n"
        "<tr><td><a href=\"http://d.example/\"><img src=\"d.png\"></a>"
        "<a href=\"http://d.example/\">Dee</a></td><td>plain</td></tr>\n"
        "<tr><td><a href=\"http://e.example/\">E</a><table><tr><td>"
        "<a href=\"http://f.example/\">F</a></td></tr></table></td></tr>\n"
        "</table>\n";
    LinkDocument doc;
    openPage(doc, page);
    ASSERT_TRUE(doc.engine().HandReading());
    ASSERT_EQ(doc.rowCount(), 3);
    EXPECT_EQ(doc.rows().cell(0, 1), "http://a.example/");
    EXPECT_EQ(doc.otherLinks(1),
              (std::vector<std::string>{"http://b.example/", "http://c.example/"}));
    EXPECT_TRUE(doc.otherLinks(2).empty());
    EXPECT_EQ(doc.otherLinks(3), (std::vector<std::string>{"http://f.example/"}));
    EXPECT_TRUE(doc.otherLinks(0).empty());
    EXPECT_TRUE(doc.otherLinks(4).empty());
    // The design's reading has one link a row.
    LinkDocument plain;
    openPage(plain, "<TABLE>\r\n<TR>\r\n<TD>\r\n<A HREF=\"http://a.example/\" TITLE=\"A\">A</A>"
                    "\r\n</TD>\r\n<TD>\r\nd\r\n</TD>\r\n</TR>\r\n</TABLE>\r\n");
    EXPECT_TRUE(plain.otherLinks(1).empty());
}

TEST(HandReading, NewRowsCopyTheirNeighbourAndDeletedRowsGoWithTheirLine) {
    LinkDocument doc;
    openPage(doc, kTwoRows);
    ASSERT_EQ(doc.appendRow("http://c/", "Gamma", "third"), 3);
    EXPECT_EQ(doc.text(), "<table>\n"
                          "  <tr><td class=a><a href=\"http://a/\" target=_blank><b>Alpha</b></a>"
                          "</td><td><font size=2>first</font></td></tr>\n"
                          "  <tr><td class=a><a href=http://b/>B<i>eta</i></a></td></tr>\n"
                          "  <tr><td class=a><a href=http://c/>Gamma<i></i></a></td>"
                          "<td class=a>third</td></tr>\n"
                          "</table>\n");
    ASSERT_EQ(doc.insertRow(1), 1);
    doc.setRow(1, "http://z/", "Zeta", "zero");
    EXPECT_EQ(doc.text(), "<table>\n"
                          "  <tr><td class=a><a href=\"http://z/\" target=_blank><b>Zeta</b></a>"
                          "</td><td><font size=2>zero</font></td></tr>\n"
                          "  <tr><td class=a><a href=\"http://a/\" target=_blank><b>Alpha</b></a>"
                          "</td><td><font size=2>first</font></td></tr>\n"
                          "  <tr><td class=a><a href=http://b/>B<i>eta</i></a></td></tr>\n"
                          "  <tr><td class=a><a href=http://c/>Gamma<i></i></a></td>"
                          "<td class=a>third</td></tr>\n"
                          "</table>\n");
    ASSERT_TRUE(doc.deleteRow(1));
    ASSERT_TRUE(doc.deleteRow(3));
    EXPECT_EQ(doc.text(), kTwoRows);
}

// The real pages kept beside the project, each with its link rows as a person reads them: the
// number of rows shown and one link row written down from the page.
struct RealPage {
    const char* file;
    int table; // -1: the only candidate
    int rows;
    int row;
    Rows expected;
};

const RealPage kRealPages[] = {
    {"chorotyper__dakexn__link.htm",
     -1,
     9,
     2,
     {{"https://twitter.com/7402P", "Twitter",
       "ツイッターです｡毎日どうでもいいことをつぶやいています｡"}}},
    {"earthimmigrant__home__link.htm",
     -1,
     5,
     2,
     {{"https://www.youtube.com/@user_earthimmigrants", "YouTube", ""}}},
    {"Ryuusuke-Azuma__Kazekima-homepage__link.htm",
     -1,
     6,
     5,
     {{"http://www.openoffice.org", "Use OpenOffice.org",
       "・openoffice Microsoft Officeと高い相互運用性を備えた統合オフィスソフト"}}},
    {"sakabar__parro_typing__link.html",
     -1,
     1,
     1,
     {{"http://homeposition.net/~m%28as%29m/", "m(as)mのホームポジション",
       "m(as)m様のサイト。漢字直接入力や各種キーボードが紹介されています。"}}},
    {"rellab__homepage__link-j.html",
     0,
     -1,
     2,
     {{"http://www.orsj.or.jp/", "ＯＲ学会",
       "オペレーションズ・リサーチ学会The Operations Research Society of Japan"}}},
    {"langrid__crest-digitalcity__patrick_links.html",
     -1,
     53,
     2,
     {{"http://www5.ocn.ne.jp/~bmx/", "BMX Street", ""}}},
    {"KANITASTE__naramania1999__rinku.htm",
     -1,
     17,
     2,
     {{"http://www.pref.nara.jp/", "奈良県", "當麻寺中之坊"}}},
    // Many links in one cell: the first is the row's link, the others its description.
    {"tanseikai__onumayasuaki__link_j.html",
     -1,
     4,
     2,
     {{"http://asiansil.web.fc2.com/", "アジア国際法学会日本協会", "*"}}},
    {"Gyrobot__Legacy-Website__links.htm",
     2,
     -1,
     2,
     {{"http://www.ondrives.com", "Ondrives.com",
       "Gearboxes, fasteners, bearings etc. Formally HPC-Drives."}}},
    {"retronetworking__isdn4linux-web__links.shtml",
     -1,
     -1,
     1,
     {{"http://www.mhessler.de/i4lfaq/", "Homepage of the I4L FAQ", ""}}},
    // An image link in one cell and its text link in the next: the text is the title.
    {"fusehighschool3731__web__Link.htm", -1, 20, 2, {{"http://www.fuse-dosokai.com/", "*", "*"}}},
    // Big5: each entry takes two rows, the second its description without a link.
    {"CQD__eldoran.org__link.htm",
     -1,
     7,
     2,
     {{"",
       "製作 Eldoran 系列動畫的 SUNRISE "
       "的官方網頁，最新有「完全勝利」資料，是必去之地！但很久才更新 ...",
       ""}}},
    // A title broken into runs by inline tags reads as the page shows it.
    {"fansoft__fansoft.github.io__links.htm",
     -1,
     11,
     1,
     {{"http://www.wikipedia.de", "SPECIFIC SEARCH", "*"}}},
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every "<…>" of a page, in order, alt texts left out (an image link's title is its alt): an
// edit of a title leaves them all as they were.
std::vector<std::string> tagsOf(const std::string& page) {
    static const std::regex alt(R"(alt\s*=\s*("[^"]*"|'[^']*'|[^\s>]*))", std::regex::icase);
    std::vector<std::string> tags;
    std::size_t at = 0;
    while ((at = page.find('<', at)) != std::string::npos) {
        const std::size_t end = page.find('>', at);
        if (end == std::string::npos)
            break;
        tags.push_back(std::regex_replace(page.substr(at, end + 1 - at), alt, "alt="));
        at = end + 1;
    }
    return tags;
}

TEST(HandReading, RealPagesShowTheirLinkRows) {
    if (rowquill::testing::realPageFiles().empty())
        GTEST_SKIP() << "no real pages beside the project";
    for (const RealPage& p : kRealPages) {
        const std::string bytes = readFile(std::string(ROWQUILL_REAL_PAGES) + "/" + p.file);
        LinkDocument doc;
        LinkDocument::OpenOptions options;
        if (p.table >= 0)
            options.table = p.table;
        doc.onChooseTable = [](const std::vector<int>&) { return 0; };
        ASSERT_TRUE(doc.openText(bytes, p.file, options).ok()) << p.file;
        if (p.rows >= 0) {
            EXPECT_EQ(doc.rowCount(), p.rows) << p.file;
        }
        if (p.row > 0 && !p.expected.empty()) {
            const Rows rows = rowsOf(doc);
            ASSERT_GE(static_cast<int>(rows.size()), p.row) << p.file;
            // "*" leaves a cell unchecked.
            const std::vector<std::string>& row = rows[static_cast<std::size_t>(p.row - 1)];
            for (std::size_t c = 0; c < 3; ++c) {
                if (p.expected[0][c] != "*") {
                    EXPECT_EQ(toUtf8(row[c], doc.encoding()), p.expected[0][c])
                        << p.file << " column " << c;
                }
            }
        }
    }
}

// Every real page: a save without an edit is byte for byte; a one-cell edit changes bytes only
// inside the edited text; an added and a deleted row read back.
TEST(HandReading, RealPagesRoundTrip) {
    std::vector<std::string> files;
    for (const std::filesystem::path& p : rowquill::testing::realPageFiles())
        files.push_back(p.string());
    if (files.empty())
        GTEST_SKIP() << "no real pages beside the project";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = readFile(file);
        LinkDocument doc;
        doc.onChooseTable = [](const std::vector<int>&) { return 0; };
        if (!doc.openText(bytes, file, {}).ok())
            continue; // a page without a table
        EXPECT_TRUE(doc.isOpen());
        EXPECT_EQ(doc.text(), bytes) << file;
        if (!doc.engine().HandReading() || doc.rowCount() == 0)
            continue;
        int link = 1;
        while (link <= doc.rowCount() && doc.rows().cell(0, link).empty())
            ++link;
        ASSERT_LE(link, doc.rowCount()) << file;
        const Rows before = rowsOf(doc);

        doc.setCell(1, link, "EDITED");
        const std::string edited = doc.text();
        EXPECT_EQ(tagsOf(edited), tagsOf(bytes)) << file << ": only text changed";
        LinkDocument back;
        openPage(back, edited);
        Rows expected = before;
        expected[static_cast<std::size_t>(link - 1)][1] = "EDITED";
        EXPECT_EQ(rowsOf(back), expected) << file;

        LinkDocument added;
        openPage(added, bytes);
        added.appendRow("http://example.com/new", "New", "added");
        LinkDocument addedBack;
        openPage(addedBack, added.text());
        Rows withNew = before;
        withNew.push_back({"http://example.com/new", "New", "added"});
        EXPECT_EQ(rowsOf(addedBack), withNew) << file;

        ASSERT_TRUE(added.deleteRow(added.rowCount()));
        EXPECT_EQ(added.text(), bytes) << file << ": add then delete gives the page back";
    }
}

} // namespace
} // namespace rowquill

namespace rowquill {
namespace {

// Generated hand-written pages: a save without an edit is byte for byte, a one-cell edit stays
// inside its row and reads back.
TEST(HandReading, GeneratedPagesRoundTripThroughOneEdit) {
    std::mt19937 random(20261216);
    for (int i = 0; i < 3000; ++i) {
        testing::HandPageGenerator generator([&random](unsigned n) { return random() % n; });
        const std::string page = generator.page();
        const int col = static_cast<int>(random() % 3);
        const std::string text = generator.word();
        const int row = static_cast<int>(random() % 16);
        const std::string fault = testing::handEditRoundTrip(page, row, col, text);
        EXPECT_EQ(fault, "") << "column " << col << " := " << text << " in\n" << page;
        const testing::EditProperties properties(page, {});
        if (const int n = properties.rowCount(); n > 0 && properties.handReading()) {
            EXPECT_EQ(properties.all(1 + row % n, generator.word()), "") << "in\n" << page;
        }
    }
}

// Generated hand-written pages stay readable after every delete, and an emptied table takes rows.
TEST(HandReading, GeneratedPagesStayReadableAfterEveryDelete) {
    std::mt19937 random(20261217);
    for (int i = 0; i < 300; ++i) {
        testing::HandPageGenerator generator([&random](unsigned n) { return random() % n; });
        const std::string page = generator.page();
        EXPECT_EQ(testing::deleteEveryRow(page), "") << page;
    }
}

} // namespace
} // namespace rowquill
