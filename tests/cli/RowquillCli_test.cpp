/*
 * Drives the rowquill command-line tool end to end through runCli, startCli and finishCli. Each
 * test writes pages into the fixture's temporary folder and then checks the exit code, standard
 * output, standard error and the bytes left on disk. Pages are built with writerPage and rowLines
 * in the layout the tool writes rows in, so an edit's expected result is simply another writerPage
 * call. Texts reach the tool as UTF-8 and must land in the page's code page; a page without a
 * charset holds Shift-JIS, as sjis converts. Many cases also check fileCount, so a command must
 * leave no extra file in the folder.
 */
#include "CliRunner.h"
#include "PageFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Fields hold bytes in the page's encoding, not UTF-8; kFirst's title and description are
// Shift-JIS.
struct Row {
    std::string address, title, description;
};

// A row in the writer's layout.
std::string rowLines(const Row& r, const std::string& eol = "\r\n") {
    // A row takes nine lines: <TR>, <TD>, the anchor line carrying the title both as TITLE and as
    // link text, </TD>, <TD>, the description, </TD>, </TR>, plus a separate </A> line when the
    // title is empty.
    std::string s = "<TR>" + eol + "<TD>" + eol + "<A HREF=\"" + r.address + "\" TITLE=\"" +
                    r.title + "\">" + r.title;
    s += r.title.empty() ? eol + "</A>" + eol : "</A>" + eol;
    return s + "</TD>" + eol + "<TD>" + eol + r.description + eol + "</TD>" + eol + "</TR>" + eol;
}

// A page whose link table (lines 3 on) is in the writer's layout.
std::string writerPage(const std::vector<Row>& rows, const std::string& eol = "\r\n") {
    // The Shift-JIS paragraph before the table gives every page non-ASCII bytes outside the table,
    // and a save must keep them.
    std::string s = "<HTML>" + eol + "<BODY>" + eol + "<P>" + sjis("前文") + "</P>" + eol +
                    "<TABLE BORDER=\"1\">" + eol;
    for (const Row& r : rows)
        s += rowLines(r, eol);
    // Lines after </TABLE> give every page text after the table that edits must also keep.
    return s + "</TABLE>" + eol + "<P>after</P>" + eol + "</BODY></HTML>" + eol;
}

// kSecond covers an https address, an ASCII title and an empty description, which lists as an
// empty third field.
const Row kFirst{"http://first.example/", sjis("最初の題"), sjis("一つ目の説明")};
const Row kSecond{"https://second.example/", "Second", ""};

class CliTest : public PageFixture {};

// Four tables: a layout table, two candidates (one without addresses) and an unclosed one.
const char* const kManyTables = "<HTML><BODY>\n"
                                "<TABLE>\n"
                                "<TR><TD>layout</TD></TR>\n"
                                "</TABLE>\n"
                                "<table border=1>\n"
                                "<tr><td>Alpha</td><td>first</td></tr>\n"
                                "<tr><td>Beta</td><td>second</td></tr>\n"
                                "</table>\n"
                                "<TABLE>\n"
                                "<TR><TD><A HREF=\"http://c/\">Gamma</A></TD><TD>third</TD></TR>\n"
                                "<TR><TD><A HREF=\"http://d/\">Delta</A></TD><TD>fourth</TD></TR>\n"
                                "</TABLE>\n"
                                "<TABLE>\n"
                                "<TR><TD>open</TD></TR>\n"
                                "</BODY></HTML>";

// Each line gives the index, the first and last page line counted from 0 (empty when never closed)
// and yes or no for candidate. Candidates then add their first two cells and a last field,
// "design" for both here. Table 1 counts as a candidate even though it has no addresses.
TEST_F(CliTest, TablesListsEveryRecordedTableWithItsCheckAndFirstCells) {
    const std::string page = writePage("many.html", kManyTables);
    const CliRun run = runCli({"tables", page});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "0\t1\t3\tno\n"
                       "1\t4\t7\tyes\tAlpha\tfirst\tdesign\n"
                       "2\t8\t11\tyes\tGamma\tthird\tdesign\n"
                       "3\t12\t\tno\n");

    // A page whose only table is never closed has no link table, but the table is listed.
    const std::string open = writePage("open.html", "<P>\n<TABLE>\n<TR><TD>x</TD></TR>\n");
    const CliRun tables = runCli({"tables", open});
    EXPECT_EQ(tables.exitCode, 0);
    EXPECT_EQ(tables.out, "0\t1\t\tno\n");
}

TEST_F(CliTest, TwoCandidatesNeedTableAndTableChoosesAnyClosedTable) {
    const std::string page = writePage("many.html", kManyTables);
    // With two candidates, list, save and add each exit 1. The error names every candidate by
    // index and first cells, so the user can pick one.
    CliRun run = runCli({"list", page});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--table"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1\tAlpha\tfirst"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("2\tGamma\tthird"), std::string::npos) << run.err;
    EXPECT_EQ(runCli({"save", page}).exitCode, 1);
    EXPECT_EQ(runCli({"add", page, "http://x/", "X"}).exitCode, 1);

    // --table may name any closed table, candidate or not. Table 0, the layout table, succeeds
    // with no rows, while table 3 (unclosed) and table 4 (no such table) fail.
    run = runCli({"list", page, "--table", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "http://c/\tGamma\tthird\nhttp://d/\tDelta\tfourth\n");
    run = runCli({"list", page, "--table=0"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(runCli({"list", page, "--table", "3"}).exitCode, 1); // never closed
    EXPECT_EQ(runCli({"list", page, "--table", "4"}).exitCode, 1);
    // None of the listing commands above wrote to the page.
    EXPECT_EQ(readFile(page), kManyTables);

    // Saving without an edit leaves every row as it stands, whatever its layout.
    run = runCli({"save", page, "--table", "2"});
    // Table 2 keeps each row on one line, not the writer's layout, yet an unedited save leaves it
    // alone. fileCount of 1 shows the save left no temporary file.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readFile(page), kManyTables);
    EXPECT_EQ(fileCount(), 1);
}

TEST_F(CliTest, SaveKeepsWriterLayoutAndRowlessTablesByteForByte) {
    // Each page is saved without --table and must come back byte for byte, whether it has CRLF
    // endings, LF endings, mixed endings without a final one, or rows with relative addresses.
    const std::vector<std::string> pages = {
        writerPage({kFirst, kSecond}),
        writerPage({kFirst, kSecond}, "\n"),
        // Mixed endings, a missing final ending, a table without rows.
        "<HTML>\r\n<TABLE>\n</TABLE>\r<P>x</P>\n</HTML>",
        // Rows without http addresses show nothing, so nothing is rewritten.
        "<TABLE>\r\n<TR><TD><A HREF=\"a.html\">A</A></TD><TD>x</TD></TR>\r\n"
        "<TR><TD>  <A HREF=b.html>B</A></TD><TD>y</TD></TR>\r\n</TABLE>",
    };
    // The same file name is rewritten each round, so one file in the folder means the save added
    // nothing beside it.
    for (const std::string& bytes : pages) {
        const std::string page = writePage("page.html", bytes);
        const CliRun run = runCli({"save", page});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(readFile(page), bytes);
        EXPECT_EQ(fileCount(), 1);
    }
}

TEST_F(CliTest, ListPrintsShownRowsAsUtf8) {
    const std::string page = writePage("page.html", writerPage({kFirst, kSecond}));
    // Shift-JIS cells come out as UTF-8, one tab-separated line per row. An empty description
    // still leaves its trailing tab.
    const CliRun run = runCli({"list", page});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "http://first.example/\t最初の題\t一つ目の説明\n"
                       "https://second.example/\tSecond\t\n");
}

TEST_F(CliTest, AddPutsTheRowAtTheEndOrBeforeARow) {
    const Row added{"http://new.example/", sjis("新しい題"), sjis("新しい説明")};
    struct Case {
        std::vector<std::string> extra;
        std::vector<Row> before, after;
    };
    // --before N inserts before row N counting from 1. N one past the last row (3 with two rows)
    // appends like no option, and --before 1 is allowed on an empty table.
    const std::vector<Case> cases = {
        {{}, {kFirst, kSecond}, {kFirst, kSecond, added}},
        {{"--before", "3"}, {kFirst, kSecond}, {kFirst, kSecond, added}},
        {{"--before", "1"}, {kFirst, kSecond}, {added, kFirst, kSecond}},
        {{"--before=2"}, {kFirst, kSecond}, {kFirst, added, kSecond}},
        {{}, {}, {added}},
        {{"--before", "1"}, {}, {added}},
    };
    for (const Case& c : cases) {
        const std::string page = writePage("page.html", writerPage(c.before));
        // Title and description are passed as UTF-8; the expected page holds them as the Shift-JIS
        // bytes in added.
        std::vector<std::string> args = {"add", page, added.address, "新しい題", "新しい説明"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(readFile(page), writerPage(c.after)) << c.before.size() << " rows";
        EXPECT_EQ(fileCount(), 1);
    }
    // Without a description the description line is empty.
    const std::string page = writePage("page.html", writerPage({kFirst}));
    // With an empty title and no description the row takes rowLines' empty-title layout: empty
    // TITLE, </A> on its own line, and an empty description line.
    EXPECT_EQ(runCli({"add", page, "http://t/", ""}).exitCode, 0);
    EXPECT_EQ(readFile(page), writerPage({kFirst, {"http://t/", "", ""}}));
}

TEST_F(CliTest, DeleteRemovesTheRowsLines) {
    // Deleting row 1 or row 2 must remove exactly that row's lines and leave the rest of the page
    // identical.
    for (int row : {1, 2}) {
        const std::string page = writePage("page.html", writerPage({kFirst, kSecond}));
        const CliRun run = runCli({"delete", page, std::to_string(row)});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(readFile(page), writerPage({row == 1 ? kSecond : kFirst}));
    }
}

TEST_F(CliTest, ErrorsExitNonZeroAndWriteNothing) {
    const std::string original = writerPage({kFirst, kSecond});
    const std::string page = path("page.html");
    // The table here is never closed, so the page has no link table.
    const std::string noTable = writePage("plain.html", "<HTML>\n<TABLE>\n<TR><TD>x\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // In these cases, exit 2 is for malformed commands: missing cells for set, row 0, no file, an
    // unknown command, a non-numeric row and an option the command does not take. Exit 1 is for
    // input the page refuses: texts Shift-JIS cannot hold or that are not UTF-8, non-http
    // addresses, markup or line breaks in cells, rows past the end (--before 4 with two rows), and
    // `new` over an existing file.
    const std::vector<Case> cases = {
        {{"list", path("missing.html")}, 1, "missing.html"},
        {{"list", dir.string()}, 1, ""},
        {{"list", noTable}, 1, "このhtmlファイルは、リンクテーブルがありません。"},
        {{"save", noTable}, 1, "このhtmlファイルは、リンクテーブルがありません。"},
        {{"add", page, "http://a/", "€"}, 1, "cannot hold"},
        {{"add", page, "http://a/", "T", "😀"}, 1, "cannot hold"},
        {{"add", page, "http://a/", "\xff\xfe"}, 1, "cannot hold"},
        {{"add", page, "other.html", "T"}, 1, "http://"},
        {{"add", page, "", "T"}, 1, "http://"},
        {{"add", page, "http://a/\"b", "T"}, 1, "address"},
        {{"add", page, "http://a/", "two\nlines"}, 1, "title"},
        {{"add", page, "http://a/", "<b>T</b>"}, 1, "title"},
        {{"add", page, "http://a/", "T", "a\r\nb"}, 1, "description"},
        {{"add", page, "http://a/", "T", "--before", "4"}, 1, "row 4"},
        {{"delete", page, "3"}, 1, "row 3"},
        {{"set", page, "3", "--title", "T"}, 1, "row 3"},
        {{"set", page, "1", "--address", "other.html"}, 1, "http://"},
        {{"set", page, "1", "--title", "<b>T</b>"}, 1, "title"},
        {{"set", page, "1", "--description", "a\nb"}, 1, "description"},
        {{"set", page, "1", "--title", "€"}, 1, "cannot hold"},
        {{"set", page, "1"}, 2, "set needs"},
        {{"set", page, "0", "--title", "T"}, 2, "row number"},
        {{"list", page, "--table", "1"}, 1, "table 1"},
        {{"new", page, "--title", "T", "--heading", "H"}, 1, "--force"},
        {{"new", page, "--title", "€", "--heading", "H", "--force"}, 1, "title"},
        {{"list"}, 2, "Usage"},
        {{"remove", page}, 2, "remove"},
        {{"delete", page, "first"}, 2, "first"},
        {{"list", page, "--before", "1"}, 2, "--before"},
    };
    for (const Case& c : cases) {
        // page.html is restored before every case, so each case is judged on its own.
        writePage("page.html", original);
        const CliRun run = runCli(c.args);
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        EXPECT_EQ(run.exitCode, c.exitCode) << joined << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << joined << run.err;
        EXPECT_EQ(run.out, "") << joined;
        EXPECT_EQ(readFile(page), original) << joined;
        // Two files, page.html and plain.html, show that no failing command created or left a
        // file.
        EXPECT_EQ(fileCount(), 2) << joined;
    }
}

TEST_F(CliTest, TextsGoInAndOutInThePagesCodePage) {
    // UTF-8 by its charset; LF endings and no final line ending stay.
    const std::string utf8Head = "<HTML><HEAD><META charset=\"utf-8\"></HEAD>\n<TABLE>\n";
    // The charset selects UTF-8, so the emoji that Shift-JIS cannot hold is accepted. The added
    // row follows the page's LF endings, and the missing final line ending stays missing.
    std::string page = writePage("utf8.html", utf8Head + "</TABLE>\n</HTML>");
    CliRun run = runCli({"add", page, "http://u/", "絵文字😀", "説明"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readFile(page),
              utf8Head + rowLines({"http://u/", "絵文字😀", "説明"}, "\n") + "</TABLE>\n</HTML>");
    run = runCli({"list", page});
    EXPECT_EQ(run.out, "http://u/\t絵文字😀\t説明\n");

    // EUC-JP by its charset.
    std::string euc;
    // These EUC-JP bytes serve as both title and description of the stored row and of the row
    // expected after add.
    ASSERT_TRUE(rowquill::fromUtf8("日本語", rowquill::Encoding::EucJp, euc));
    const std::string eucHead = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                "charset=EUC-JP\">\r\n<TABLE>\r\n";
    // EUC-JP is declared through a META HTTP-EQUIV Content-Type, with CRLF endings that the added
    // row must follow.
    page = writePage("euc.html", eucHead + rowLines({"http://e/", euc, euc}) + "</TABLE>\r\n");
    run = runCli({"list", page});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "http://e/\t日本語\t日本語\n");
    EXPECT_EQ(runCli({"add", page, "http://f/", "日本語", "日本語"}).exitCode, 0);
    EXPECT_EQ(readFile(page), eucHead + rowLines({"http://e/", euc, euc}) +
                                  rowLines({"http://f/", euc, euc}) + "</TABLE>\r\n");
    // A tab inside a text is shown as a blank so the record keeps three fields.
    page = writePage("tab.html",
                     "<TABLE>\n" + rowLines({"http://t/", "a\tb", "c"}, "\n") + "</TABLE>\n");
    // The tab becomes a blank only in the listing; the page bytes are unchanged.
    EXPECT_EQ(runCli({"list", page}).out, "http://t/\ta b\tc\n");
    // A title holding ">" and a description holding ">" and quotes read back as given.
    EXPECT_EQ(runCli({"add", page, "http://g/", "a>b", "\"x\" > y"}).exitCode, 0);
    // The earlier row still lists with its tab shown as a blank, and the new row's ">" and quotes
    // come back unchanged.
    EXPECT_EQ(runCli({"list", page}).out, "http://t/\ta b\tc\nhttp://g/\ta>b\t\"x\" > y\n");
}

TEST_F(CliTest, NewWritesTheTemplateAndRefusesAnExistingFile) {
    const std::string page = path("new.html");
    // The template has 19 line feeds and CRLF endings. Title and heading are stored in Shift-JIS,
    // and --center wraps the heading in CENTER.
    CliRun run = runCli({"new", page, "--title", "題名", "--heading", "見出し", "--center"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = readFile(page);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 19);
    EXPECT_NE(bytes.find("\r\n" + sjis("<TITLE>題名</TITLE>") + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n" + sjis("<CENTER><H1>見出し</H1></CENTER>") + "\r\n"),
              std::string::npos);
    EXPECT_EQ(runCli({"tables", page}).out, "0\t10\t11\tno\n");
    run = runCli({"list", page});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");

    // An existing file is refused without --force and left untouched. With --force, empty title
    // and heading are accepted.
    EXPECT_EQ(runCli({"new", page, "--title", "", "--heading", ""}).exitCode, 1);
    EXPECT_EQ(readFile(page), bytes);
    run = runCli({"new", page, "--title", "", "--heading", "", "--force"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(readFile(page).find("\r\n<TITLE></TITLE>\r\n<"), std::string::npos);
    EXPECT_NE(readFile(page).find("\r\n<H1></H1>\r\n"), std::string::npos);
    EXPECT_EQ(fileCount(), 1);
}

TEST_F(CliTest, SaveThroughASymbolicLinkWritesItsTarget) {
    const std::string target = writePage("target.html", writerPage({kFirst}));
    const std::string link = path("link.html");
    // The link points at the page that already holds kFirst.
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(runCli({"add", link, "http://l/", "L"}).exitCode, 0);
    // The add must rewrite the target and keep the link a link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(target), writerPage({kFirst, {"http://l/", "L", ""}}));
}

// Only the named cells change. Case two mixes the --opt=value form with a separate value. Case
// three sets a description that is already empty, so the page stays the same.
TEST_F(CliTest, SetChangesTheNamedCellsOfOneRow) {
    struct Case {
        std::vector<std::string> args;
        std::vector<Row> after;
    };
    const std::vector<Case> cases = {
        {{"2", "--title", "新しい題"}, {kFirst, {kSecond.address, sjis("新しい題"), ""}}},
        {{"1", "--description=d", "--address", "https://moved.example/"},
         {{"https://moved.example/", kFirst.title, "d"}, kSecond}},
        {{"2", "--description", ""}, {kFirst, kSecond}},
    };
    for (const Case& c : cases) {
        const std::string page = writePage("page.html", writerPage({kFirst, kSecond}));
        std::vector<std::string> args = {"set", page};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(readFile(page), writerPage(c.after)) << c.args[0] << c.args[1];
        EXPECT_EQ(fileCount(), 1);
    }
}

// Commands that change one page at the same time run one after the other: every row added is
// kept, and of two new pages at one name exactly one is created.
TEST_F(CliTest, ConcurrentCommandsLoseNothing) {
    const std::string page = path("page.html");
    // Six rounds give overlapping runs several chances to interleave.
    for (int round = 0; round < 6; ++round) {
        writePage("page.html", writerPage({kFirst}));
        std::vector<CliProcess> running;
        // All three adds are started before any is finished, so they can run at the same time.
        for (int i = 0; i < 3; ++i)
            running.push_back(
                startCli({"add", page, "http://r" + std::to_string(i) + ".example/", "R"}));
        for (const CliProcess& p : running) {
            const CliRun run = finishCli(p);
            EXPECT_EQ(run.exitCode, 0) << run.err;
        }
        // Every address must be present; their order is not checked.
        const std::string bytes = readFile(page);
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(bytes.find("http://r" + std::to_string(i) + ".example/"), std::string::npos)
                << "round " << round << " lost row " << i;
        // One file shows no lock or temporary file was left behind.
        EXPECT_EQ(fileCount(), 1);
    }

    const std::string created = path("new.html");
    for (int round = 0; round < 6; ++round) {
        std::filesystem::remove(created);
        std::vector<CliProcess> running;
        // Three `new` runs race for one name. Losers must fail with a message pointing at --force,
        // and exactly one may succeed.
        for (const char* title : {"one", "two", "three"})
            running.push_back(startCli({"new", created, "--title", title, "--heading", "H"}));
        int succeeded = 0;
        for (const CliProcess& p : running) {
            const CliRun run = finishCli(p);
            EXPECT_TRUE(run.exitCode == 0 || run.err.find("--force") != std::string::npos)
                << run.err;
            succeeded += run.exitCode == 0;
        }
        EXPECT_EQ(succeeded, 1) << "round " << round;
        // The folder holds page.html from the first part and new.html.
        EXPECT_EQ(fileCount(), 2);
    }
}

// A save that would write the file's own bytes leaves the file alone: same inode (so hard links
// stay shared), same time, and no error for a page nobody may write.
TEST_F(CliTest, SaveOfAnUnchangedPageWritesNothing) {
    const std::string bytes = writerPage({kFirst, kSecond});
    const std::string page = writePage("page.html", bytes);
    const std::string twin = path("twin.html");
    // The twin shares the page's inode, so replacing the page by a new file would separate the
    // two.
    std::filesystem::create_hard_link(page, twin);
    const auto time = std::filesystem::last_write_time(page);
    struct stat before {};
    ::stat(page.c_str(), &before);
    // The page is made owner-read-only, so the save can exit 0 only if it attempts no write.
    std::filesystem::permissions(page, std::filesystem::perms::owner_read);
    const CliRun run = runCli({"save", page});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    struct stat after {};
    ::stat(page.c_str(), &after);
    // Same inode and same modification time show the file was neither replaced nor rewritten.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(std::filesystem::last_write_time(page), time);
    EXPECT_EQ(readFile(twin), bytes);
    EXPECT_EQ(fileCount(), 2);
}

// What must not be replaced is refused with a message, at once (a FIFO is never waited on) and
// without a byte written.
TEST_F(CliTest, PagesThatMustNotBeReplacedAreRefused) {
    const std::string fifo = path("fifo.html");
    // A FIFO at a page path must be refused, not opened and waited on.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string readOnly = writePage("readonly.html", writerPage({kFirst}));
    // 0444 lets everyone read the file but nobody write it.
    std::filesystem::permissions(readOnly, static_cast<std::filesystem::perms>(0444));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Reading commands are refused on the FIFO and on the character devices /dev/null and
    // /dev/zero too, not only writing ones. Writes to the read-only page, including `new --force`,
    // must report a permission error.
    const std::vector<Case> cases = {
        {{"list", fifo}, "not a regular file"},
        {{"add", fifo, "http://a/", "A"}, "not a regular file"},
        {{"save", "/dev/null"}, "not a regular file"},
        {{"tables", "/dev/zero"}, "not a regular file"},
        {{"add", readOnly, "http://a/", "A"}, "permission"},
        {{"set", readOnly, "1", "--title", "T"}, "permission"},
        {{"new", readOnly, "--title", "T", "--heading", "H", "--force"}, "permission"},
    };
    for (const Case& c : cases) {
        const CliRun run = finishCli(startCli(c.args), 30);
        EXPECT_EQ(run.exitCode, 1) << c.args[0] << " " << c.args[1] << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(readFile(readOnly), writerPage({kFirst}));
    // Only the FIFO and the read-only page remain, so nothing was created.
    EXPECT_EQ(fileCount(), 2);
}

TEST_F(CliTest, FailedOutputAndExhaustedMemoryEndWithAMessage) {
    const std::string page = writePage("page.html", writerPage({kFirst, kSecond}));
    // Standard output goes to /dev/full, where writes fail, so list must end with exit 1 and name
    // standard output.
    CliRun run = finishCli(startCli({"list", page}, "/dev/full"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;

#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit and the address checker's shadow memory do not mix";
#else
    // A page larger than the memory the command may take.
    std::string rows;
    const std::string row = rowLines(kFirst);
    // Whole rows are appended until the text reaches 48 MiB (48 << 20 bytes).
    while (rows.size() < 48u << 20)
        rows += row;
    const std::string big =
        writePage("big.html", "<HTML>\r\n<TABLE>\r\n" + rows + "</TABLE>\r\n</HTML>\r\n");
    // The test's own copy is freed before the child starts.
    rows.clear();
    rows.shrink_to_fit();
    // prlimit caps the child's address space at 100000000 bytes. add, run on the 48 MiB page under
    // that cap, must end with exit 1 and an out-of-memory message rather than crash.
    run = finishCli(
        startCli({"add", big, "http://m/", "M"}, {}, {"/usr/bin/prlimit", "--as=100000000", "--"}));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("out of memory"), std::string::npos) << run.err;
#endif
}

// `set` of a row of a large page goes without reading the other rows; `--table 0` reads them
// all. Both must write the same bytes, refuse the same things with the same words, and leave the
// page alone when the text is the cell's.
TEST_F(CliTest, SetOfALargePageWritesAndRefusesAsReadingEveryRowDoes) {
    std::vector<Row> rows;
    // Odd rows get an empty description and even rows a Shift-JIS one, so both description shapes
    // occur. Row r is listed as row r + 1.
    for (int r = 0; r < 12000; ++r)
        rows.push_back({"http://h" + std::to_string(r) + ".example/", "T" + std::to_string(r),
                        r % 2 ? "" : sjis("説明")});
    const std::string input = writerPage(rows);
    // Twelve thousand rows in this layout come to more than 1 MiB; the assertion makes sure the
    // page stays that large.
    ASSERT_GE(input.size(), std::size_t{1} << 20);
    struct Case {
        std::vector<std::string> args;
        bool changes;
    };
    // Rows 4500 and 12000 (the last) really change. Row 1 already has title "T0", so it stays the
    // same. Row 12001, markup in a title, an ftp address and an emoji Shift-JIS cannot hold are
    // all refused.
    const Case cases[] = {
        {{"4500", "--title", "題名: a > b", "--description", ""}, true},
        {{"12000", "--address", "https://new.example/"}, true},
        {{"1", "--title", "T0"}, false},
        {{"12001", "--title", "x"}, false},
        {{"2", "--title", "a<b"}, false},
        {{"2", "--address", "ftp://x/"}, false},
        {{"2", "--title", "😀"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        const std::string inPlace = writePage("in-place.html", input);
        const std::string usual = writePage("usual.html", input);
        std::vector<std::string> args{"set", inPlace};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun a = runCli(args);
        args[1] = usual;
        // The same command run on the copy, with --table 0 added.
        args.insert(args.end(), {"--table", "0"});
        const CliRun b = runCli(args);
        EXPECT_EQ(a.exitCode, b.exitCode);
        EXPECT_EQ(a.out, b.out);
        // Errors may name the page, so the first mention of the in-place copy's path is swapped
        // for the other path before comparing.
        std::string err = a.err;
        if (const std::size_t at = err.find(inPlace); at != std::string::npos)
            err.replace(at, inPlace.size(), usual);
        EXPECT_EQ(err, b.err);
        EXPECT_EQ(readFile(inPlace), readFile(usual));
        // Only the cases marked as changes may leave bytes different from the input.
        EXPECT_EQ(readFile(inPlace) != input, c.changes);
    }
}

} // namespace
