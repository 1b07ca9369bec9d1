#include "CliRunner.h"
#include "LocalHttpServer.h"
#include "PageFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A page in the writer's layout whose link rows hold these addresses.
std::string pageWithAddresses(const std::vector<std::string>& addresses) {
    std::string s = "<HTML>\n<BODY>\n<TABLE BORDER=\"1\">\n";
    int n = 0;
    for (const std::string& a : addresses) {
        const std::string title = "T" + std::to_string(++n);
        s += "<TR>\n<TD>\n<A HREF=\"" + a + "\" TITLE=\"" + title + "\">" + title +
             "</A>\n</TD>\n<TD>\n" + sjis("説明") + "\n</TD>\n</TR>\n";
    }
    return s + "</TABLE>\n</BODY></HTML>\n";
}

class LinkCheckCommandTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // The command inherits this environment: no proxy of the machine may stand in the way.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                 "ALL_PROXY", "no_proxy", "NO_PROXY"})
            ::unsetenv(name);
    }
    LocalHttpServer server;
};

} // namespace

TEST_F(LinkCheckCommandTest, PrintsOneLinePerRowAndExitsThreeOnADeadLink) {
    const std::string page = writePage(
        "links.html", pageWithAddresses({server.url("/ok"), server.url("/moved#top"),
                                         server.url("/found"), server.url("/missing"),
                                         server.url("/error"), "http://no-such-host.invalid/"}));
    const std::string before = readFile(page);
    const CliRun run = runCli({"check", page});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "1\tok\t200\t\tHTTP 200 OK\n"
                       "2\tmoved\t200\t" +
                           server.url("/ok#top") +
                           "\tmoved permanently (1 redirect)\n"
                           "3\tredirected\t200\t" +
                           server.url("/ok") +
                           "\tredirected (1 redirect)\n"
                           "4\tdead\t404\t\tHTTP 404 Not Found\n"
                           "5\terror\t500\t\tHTTP 500 Internal Server Error\n"
                           "6\tdead\t\t\tthe host name does not resolve\n");
    // A check never writes the page.
    EXPECT_EQ(readFile(page), before);
    EXPECT_EQ(fileCount(), 1);
}

TEST_F(LinkCheckCommandTest, ExitsZeroWhenEveryLinkAnswers) {
    const std::string page = writePage(
        "links.html", pageWithAddresses({server.url("/ok"), server.url("/moved"),
                                         server.url("/moved-then-found"), server.url("/no-head")}));
    const CliRun run = runCli({"check", page, "--jobs", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);
}

TEST_F(LinkCheckCommandTest, TimeoutAndTableOptionsApply) {
    // Table 0 is a layout table; table 1 holds the links.
    const std::string page =
        writePage("links.html", "<HTML><BODY>\n<TABLE>\n<TR><TD>layout</TD></TR>\n</TABLE>\n" +
                                    pageWithAddresses({server.url("/slow")}).substr(13));
    const CliRun run = runCli({"check", page, "--table", "1", "--timeout", "0.5"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.out, "1\terror\t\t\tno answer in the time allowed\n");
}

TEST_F(LinkCheckCommandTest, ExitsOneWhenTheCheckCannotRun) {
    EXPECT_EQ(runCli({"check", path("none.html")}).exitCode, 1);
    const std::string noTable = writePage("plain.html", "<HTML><BODY><P>x</P></BODY></HTML>\n");
    const CliRun run = runCli({"check", noTable});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
    EXPECT_EQ(runCli({"check", noTable, "--jobs", "0"}).exitCode, 2);
    EXPECT_TRUE(server.requests().empty());
}
