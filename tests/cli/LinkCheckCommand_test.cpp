/*
 * Runs the built program's `check` command on pages written through PageFixture, with a
 * LocalHttpServer answering the links. The tests assert standard output in TSV, CSV or JSON, the
 * exit codes (0 when all links answer, 3 when a link is dead or in error, 1 when the check cannot
 * run, 2 for a usage error), standard error, and how often the server was asked. The fixture
 * clears proxy variables and points XDG_CACHE_HOME at a directory of its own, so kept results
 * carry over only between runs inside one test. Helpers build pages, parse CSV and JSON, and run
 * the program on a pseudo-terminal to capture progress output.
 */
#include "CliRunner.h"
#include "LocalHttpServer.h"
#include "PageFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A page in the writer's layout whose link rows hold these addresses.
std::string pageWithAddresses(const std::vector<std::string>& addresses) {
    // The head is three lines and each row eight, with the anchor on the row's third line.
    // "<HTML>\n<BODY>" is the first 13 characters of the page.
    std::string s = "<HTML>\n<BODY>\n<TABLE BORDER=\"1\">\n";
    int n = 0;
    for (const std::string& a : addresses) {
        // Titles are numbered from 1, T1, T2 and so on, matching the row numbers in the output.
        const std::string title = "T" + std::to_string(++n);
        s += "<TR>\n<TD>\n<A HREF=\"" + a + "\" TITLE=\"" + title + "\">" + title +
             "</A>\n</TD>\n<TD>\n" + sjis("説明") + "\n</TD>\n</TR>\n";
    }
    return s + "</TABLE>\n</BODY></HTML>\n";
}

class LinkCheckCommandTest : public PageFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first, so `dir` exists before the cache path is derived from it.
        PageFixture::SetUp();
        // The command inherits this environment: no proxy of the machine may stand in the way.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                 "ALL_PROXY", "no_proxy", "NO_PROXY"})
            ::unsetenv(name);
        // Results kept by one test are never seen by another (a port may come round again).
        cacheDir = dir.string() + "-cache";
        ::setenv("XDG_CACHE_HOME", cacheDir.c_str(), 1);
    }
    void TearDown() override {
        // The cache directory is a sibling of `dir`, so the base TearDown does not remove it; it
        // is removed here.
        std::filesystem::remove_all(cacheDir);
        PageFixture::TearDown();
    }
    std::string cacheDir;
    LocalHttpServer server;
};

} // namespace

TEST_F(LinkCheckCommandTest, PrintsOneLinePerRowAndExitsThreeOnADeadLink) {
    // Redirects: a moved link's final address keeps the `#top` fragment, and a redirected one
    // gives no fragment. The unresolvable host yields "dead" with an empty code.
    const std::string page = writePage(
        "links.html", pageWithAddresses({server.url("/ok"), server.url("/moved#top"),
                                         server.url("/found"), server.url("/missing"),
                                         server.url("/error"), "http://no-such-host.invalid/"}));
    const std::string before = readFile(page);
    const CliRun run = runCli({"check", page});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.err, "");
    // Each row's anchor stands on the third line of its eight, after the table's three.
    const auto where = [&](int row, const std::string& address) {
        return "\t" + std::to_string(8 * row - 2) + "\t1\t" + address + "\n";
    };
    // Each line holds row, status, code, final address (empty without a redirect), reason, then
    // line, column and address from `where`.
    EXPECT_EQ(run.out,
              "1\tok\t200\t\tHTTP 200 OK" + where(1, server.url("/ok")) + "2\tmoved\t200\t" +
                  server.url("/ok#top") + "\tmoved permanently (1 redirect)" +
                  where(2, server.url("/moved#top")) + "3\tredirected\t200\t" + server.url("/ok") +
                  "\tredirected (1 redirect)" + where(3, server.url("/found")) +
                  "4\tdead\t404\t\tHTTP 404 Not Found" + where(4, server.url("/missing")) +
                  "5\terror\t500\t\tHTTP 500 Internal Server Error" +
                  where(5, server.url("/error")) + "6\tdead\t\t\tthe host name does not resolve" +
                  where(6, "http://no-such-host.invalid/"));
    // A check never writes the page.
    EXPECT_EQ(readFile(page), before);
    // A file count of one shows that no backup or temporary file is left beside the page.
    EXPECT_EQ(fileCount(), 1);
}

TEST_F(LinkCheckCommandTest, ExitsZeroWhenEveryLinkAnswers) {
    const std::string page = writePage(
        "links.html", pageWithAddresses({server.url("/ok"), server.url("/moved"),
                                         server.url("/moved-then-found"), server.url("/no-head")}));
    // `--jobs 1` checks one address at a time. Four newlines mean one line for each of the four
    // rows.
    const CliRun run = runCli({"check", page, "--jobs", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);
}

TEST_F(LinkCheckCommandTest, TimeoutAndTableOptionsApply) {
    // Table 0 is a layout table; table 1 holds the links.
    const std::string page =
        writePage("links.html", "<HTML><BODY>\n<TABLE>\n<TR><TD>layout</TD></TR>\n</TABLE>\n" +
                                    pageWithAddresses({server.url("/slow")}).substr(13));
    // `--table 1` checks only the second table. The 0.5 timeout turns the slow answer into an
    // error with an empty code.
    const CliRun run = runCli({"check", page, "--table", "1", "--timeout", "0.5"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.out,
              "1\terror\t\t\tno answer in the time allowed\t9\t1\t" + server.url("/slow") + "\n");
}

TEST_F(LinkCheckCommandTest, ExitsOneWhenTheCheckCannotRun) {
    // A missing page, and a page without a table, both exit with 1. The reason goes to standard
    // error and nothing goes to standard output.
    EXPECT_EQ(runCli({"check", path("none.html")}).exitCode, 1);
    const std::string noTable = writePage("plain.html", "<HTML><BODY><P>x</P></BODY></HTML>\n");
    const CliRun run = runCli({"check", noTable});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
    // Bad usage gives 2 even on a page that could not be checked anyway. The server is never asked
    // in any of these runs.
    EXPECT_EQ(runCli({"check", noTable, "--jobs", "0"}).exitCode, 2);
    EXPECT_TRUE(server.requests().empty());
}

namespace {

// A hand-written page: a table of two rows, and links before and after it in the text, one of
// them twice, one in a comment (not a link).
std::string handWrittenPage(const LocalHttpServer& server) {
    return "<html><body>\n"
           "<p>See <a class=\"x\" href=\"" +
           server.url("/gone") + "\">gone</a> and <A HREF=" + server.url("/ok?a=1&amp;b=2") +
           ">ok</A>.</p>\n"
           "<!-- <a href=\"" +
           server.url("/error") +
           "\">old</a> -->\n"
           "<table>\n"
           "<tr><td><a href=\"" +
           server.url("/moved") + "\">" + sjis("移転") +
           "</a></td><td>d</td></tr>\n"
           "<tr><td><a href=\"" +
           server.url("/ok") +
           "\">t</a></td><td>d</td></tr>\n"
           "</table>\n"
           "<p>" +
           sjis("日本") + "<a href='" + server.url("/gone") + "'>again</a></p>\n</body></html>\n";
}

// Splits CSV text (RFC 4180) into records of fields.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    // Records start with one empty field and split only on CRLF, so a bare newline stays inside
    // the field text.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one literal quote, and the index skips its
            // second half.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                records.back().back() += text[++i];
            else if (c == '"')
                quoted = false;
            else
                records.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            records.emplace_back(1);
        } else {
            records.back().back() += c;
        }
    }
    // Text ending in CRLF leaves a last record with one empty field, which is dropped.
    if (records.back().size() == 1 && records.back()[0].empty())
        records.pop_back();
    return records;
}

QJsonArray parseJson(const std::string& text) {
    QJsonParseError error;
    // A parse error fails the test, but an empty array is still returned, so the caller's size
    // check fails instead of the test crashing.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return doc.array();
}

} // namespace

TEST_F(LinkCheckCommandTest, AllChecksEveryAnchorOfThePageOnceWithItsLine) {
    const std::string page = writePage("hand.html", handWrittenPage(server));
    // `--all` checks every anchor of the page in text order, not just table rows, and reports row
    // 0 for each. The escaped `&amp;` becomes `&` in the address, and the dead /gone link gives
    // exit code 3.
    const CliRun run = runCli({"check", page, "--all", "--format", "json"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    const QJsonArray links = parseJson(run.out);
    ASSERT_EQ(links.size(), 5);
    struct Expected {
        int line, column;
        const char* address;
        const char* status;
    };
    const std::string text = handWrittenPage(server);
    const std::size_t line2 = text.find('\n') + 1;
    const int secondColumn = static_cast<int>(text.find("<A HREF", line2) - line2) + 1;
    const Expected expected[] = {
        {2, 8, "/gone", "dead"},   {2, secondColumn, "/ok?a=1&b=2", "ok"},
        {5, 9, "/moved", "moved"}, {6, 9, "/ok", "ok"},
        {8, 6, "/gone", "dead"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject l = links[i].toObject();
        EXPECT_EQ(l["line"].toInt(), expected[i].line);
        EXPECT_EQ(l["column"].toInt(), expected[i].column);
        EXPECT_EQ(l["address"].toString().toStdString(), server.url(expected[i].address));
        EXPECT_EQ(l["status"].toString().toStdString(), expected[i].status);
        EXPECT_EQ(l["row"].toInt(), 0);
    }
    // Columns count characters: the two before the last anchor are Japanese (four bytes).
    // Every hop of the moved link, with its code.
    const QJsonArray hops = links[2].toObject()["hops"].toArray();
    ASSERT_EQ(hops.size(), 2);
    EXPECT_EQ(hops[0].toObject()["address"].toString().toStdString(), server.url("/moved"));
    EXPECT_EQ(hops[0].toObject()["code"].toInt(), 301);
    EXPECT_EQ(hops[1].toObject()["address"].toString().toStdString(), server.url("/ok"));
    EXPECT_EQ(hops[1].toObject()["code"].toInt(), 200);
    // The address on the page twice was asked once; the one in a comment never.
    EXPECT_EQ(server.requestCount("/gone"), 1);
    EXPECT_EQ(server.requestCount("/error"), 0);
    EXPECT_EQ(run.err, "");
}

TEST_F(LinkCheckCommandTest, CsvIsReadBackFieldForField) {
    const std::string page = writePage(
        "links.html", pageWithAddresses({server.url("/ok?x=1,2"), server.url("/missing")}));
    const CliRun run = runCli({"check", page, "--format", "csv"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    const auto records = parseCsv(run.out);
    ASSERT_EQ(records.size(), 3u) << run.out;
    EXPECT_EQ(records[0], (std::vector<std::string>{"row", "status", "code", "final_address",
                                                    "reason", "line", "column", "address"}));
    EXPECT_EQ(records[1], (std::vector<std::string>{"1", "ok", "200", "", "HTTP 200 OK", "6", "1",
                                                    server.url("/ok?x=1,2")}));
    EXPECT_EQ(records[2][1], "dead");
    EXPECT_EQ(records[2][7], server.url("/missing"));
}

TEST_F(LinkCheckCommandTest, ASecondCheckIsAnsweredFromTheResultsKept) {
    const std::string page = writePage(
        "links.html",
        pageWithAddresses({server.url("/ok"), server.url("/gone"), server.url("/error")}));
    // The first run keeps its results, and the JSON flag `cached` marks the links the second run
    // took from them instead of asking.
    const CliRun first = runCli({"check", page});
    const std::size_t asked = server.requests().size();
    const CliRun second = runCli({"check", page, "--format", "json"});
    EXPECT_EQ(first.exitCode, 3);
    EXPECT_EQ(second.exitCode, 3);
    // Only the error (which may pass) is asked again.
    EXPECT_EQ(server.requests().size(), asked + 1);
    EXPECT_EQ(server.requestCount("/error"), 2);
    const QJsonArray links = parseJson(second.out);
    ASSERT_EQ(links.size(), 3);
    EXPECT_TRUE(links[0].toObject()["cached"].toBool());
    EXPECT_EQ(links[1].toObject()["status"].toString(), "dead");
    EXPECT_TRUE(links[1].toObject()["cached"].toBool());
    EXPECT_FALSE(links[2].toObject()["cached"].toBool());
    // --no-cache asks every address again.
    runCli({"check", page, "--no-cache"});
    EXPECT_EQ(server.requestCount("/ok"), 2);
}

TEST_F(LinkCheckCommandTest, AFolderIsCheckedPageByPageWithEachAddressOnce) {
    std::filesystem::create_directories(dir / "sub");
    writePage("a.html", pageWithAddresses({server.url("/ok"), server.url("/missing")}));
    writePage("sub/b.htm", pageWithAddresses({server.url("/ok")}));
    writePage("notes.txt", "<a href=\"" + server.url("/error") + "\">x</a>");
    const CliRun run = runCli({"check", dir.string()});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    const std::string a = path("a.html"), b = path("sub/b.htm");
    EXPECT_EQ(run.out, a + "\t1\tok\t200\t\tHTTP 200 OK\t6\t1\t" + server.url("/ok") + "\n" + a +
                           "\t2\tdead\t404\t\tHTTP 404 Not Found\t14\t1\t" +
                           server.url("/missing") + "\n" + b +
                           "\t1\tok\t200\t\tHTTP 200 OK\t6\t1\t" + server.url("/ok") + "\n");
    EXPECT_EQ(server.requestCount("/ok"), 1);
    EXPECT_EQ(server.requestCount("/error"), 0);

    // With --all, relative addresses are looked up beside their own page.
    writePage("sub/here.html", "x");
    // here.html exists beside c.html, so it is ok. ../here.html would be in `dir`, where no such
    // file exists, so it is dead.
    writePage("sub/c.html", "<a href=\"here.html\">1</a>\n<a href=\"../here.html\">2</a>\n");
    const CliRun all = runCli({"check", dir.string(), "--all", "--no-cache", "--format", "csv"});
    const auto records = parseCsv(all.out);
    std::vector<std::string> found;
    // With the page path as the first CSV field, status is field 2 and the address field 8.
    for (const auto& r : records)
        if (r[0] == path("sub/c.html"))
            found.push_back(r[2] + " " + r[8]);
    EXPECT_EQ(found, (std::vector<std::string>{"ok here.html", "dead ../here.html"})) << all.out;
}

TEST_F(LinkCheckCommandTest, SuggestAsksTheArchiveServiceForDeadLinksOnly) {
    // The fake archive returns a snapshot only for requests whose path mentions "missing"; every
    // other request gets an empty result.
    LocalHttpServer archive(LocalHttpServer::Mode::Http, [](const HttpRequest& request) {
        HttpReply r;
        if (request.path.find("missing") != std::string::npos)
            r.body = R"({"url": "x", "archived_snapshots": {"closest": {"status": "200",)"
                     R"( "available": true, "url": "http://archive.test/web/2020/x",)"
                     R"( "timestamp": "20200101000000"}}})";
        else
            r.body = R"({"archived_snapshots": {}})";
        return r;
    });
    const std::string page = writePage(
        "links.html",
        pageWithAddresses({server.url("/ok"), server.url("/missing"), server.url("/gone")}));
    // Without --suggest the service is never asked.
    runCli({"check", page, "--no-cache"});
    EXPECT_TRUE(archive.requests().empty());
    // Naming the archive service turns suggestions on. Only the two dead links, /missing and
    // /gone, are looked up, each with its address percent-encoded in the query.
    const CliRun run = runCli({"check", page, "--no-cache", "--format", "json", "--archive-service",
                               archive.url("/available")});
    const QJsonArray links = parseJson(run.out);
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].toObject()["archive"].toString(), "");
    EXPECT_EQ(links[1].toObject()["archive"].toString(), "http://archive.test/web/2020/x");
    EXPECT_EQ(links[2].toObject()["archive"].toString(), "");
    const std::vector<HttpRequest> asked = archive.requests();
    ASSERT_EQ(asked.size(), 2u);
    for (const HttpRequest& r : asked)
        EXPECT_TRUE(r.path.starts_with("/available?url=http%3A%2F%2F127.0.0.1%3A")) << r.path;
}

namespace {

// Runs rowquill-cli with its standard error on a pseudo-terminal and standard output into
// `outPath`; returns what the terminal showed.
std::string runOnTerminal(const std::vector<std::string>& args, const std::string& outPath) {
    // The child's standard error is the terminal's slave side, so it sees a terminal there, while
    // standard output goes to `outPath`.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    std::vector<std::string> store = {ROWQUILL_CLI_PATH};
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // O_NOCTTY keeps the slave from becoming the child's controlling terminal.
    posix_spawn_file_actions_addopen(&actions, 2, slave.c_str(), O_RDWR | O_NOCTTY, 0);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::string shown;
    // Read until the program has ended and the terminal has nothing more; a generous deadline.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    bool exited = false;
    // Data is read in 100 ms polls. The exit is checked only after a round without data, and one
    // more empty round follows it, so output written just before exit is still read.
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                shown.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
        }
        if (exited)
            break;
        exited = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    // If the deadline passes, the child is killed and reaped so none is left running, and the test
    // fails.
    if (!exited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "rowquill-cli did not end";
    }
    ::close(master);
    return shown;
}

} // namespace

TEST_F(LinkCheckCommandTest, ProgressShowsOnATerminalOnly) {
    const std::string page =
        writePage("links.html", pageWithAddresses({server.url("/ok"), server.url("/gone")}));
    // On a terminal the count "2 / 2" appears, while the results file holds only the two result
    // lines and no progress text.
    const std::string shown = runOnTerminal({"check", page}, path("out.tsv"));
    EXPECT_NE(shown.find("2 / 2"), std::string::npos) << shown;
    // The results go to standard output, never the progress.
    const std::string out = readFile(path("out.tsv"));
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    EXPECT_EQ(out.find(" / "), std::string::npos);
    // Into a file, standard error stays empty.
    EXPECT_EQ(runCli({"check", page, "--no-cache"}).err, "");
}

TEST_F(LinkCheckCommandTest, AnArchiveServiceThatDoesNotAnswerIsReported) {
    // The checker's own link is still dead, so the exit code stays 3. The archive failure is
    // reported on standard error, and the line ends with an empty archive field.
    RefusingPort refusing;
    const std::string page = writePage("links.html", pageWithAddresses({server.url("/missing")}));
    const CliRun run = runCli({"check", page, "--archive-service",
                               "http://127.0.0.1:" + std::to_string(refusing.port()) + "/a"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("did not answer"), std::string::npos) << run.err;
    // The link is still reported, with no copy.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    EXPECT_TRUE(run.out.ends_with("\t\n")) << run.out;
}
