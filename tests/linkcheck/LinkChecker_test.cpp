/*
 * Runs LinkChecker against LocalHttpServer instances on the loopback address to fix how each
 * server answer maps to a LinkStatus and LinkProblem, which requests are sent (HEAD first, GET as
 * a fallback, one more try for /busy and /unavailable), and the connection limits per host, per
 * server and overall. The fixture clears proxy variables and sets a timeout; check() builds a
 * LinkChecker from the fixture's options and collects the reported results by index. Tests of
 * cancel() and slow answers run the checker on a second thread. The servers' request logs and
 * in-progress counts are the evidence for timing and limits.
 */
#include "linkcheck/LinkChecker.h"

#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

using namespace rowquill;
using namespace std::chrono_literals;

namespace {

// Waits for a condition, polling, with a generous deadline for a loaded machine.
bool waitFor(const std::function<bool()>& condition, std::chrono::seconds deadline = 60s) {
    // The condition is tested before the deadline, so one that already holds returns at once;
    // false comes back only after the deadline has passed with the condition still false.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// options is changed in each test body before check() reads it, and completed keeps run()'s return
// from the latest check.
class LinkCheckerTest : public ::testing::Test {
protected:
    // unsetenv changes the whole process's environment, so clearing it here keeps one test's proxy
    // settings out of the next.
    void SetUp() override {
        // Proxies of the machine running the tests must not stand between the checker and the
        // local server.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                 "ALL_PROXY", "no_proxy", "NO_PROXY"})
            ::unsetenv(name);
        // Tests that expect a timeout lower this before checking.
        options.timeoutSeconds = 20;
    }

    // Runs a check and returns the results in the order of the addresses.
    std::vector<std::optional<LinkResult>> check(const std::vector<std::string>& addresses) {
        // A new checker for each call, so options changed in the test body take effect.
        LinkChecker checker(options);
        // One slot per address, filled by the index the callback gives; an address never reported
        // stays empty, and a second report for the same index fails the test.
        std::vector<std::optional<LinkResult>> results(addresses.size());
        completed = checker.run(addresses, [&](std::size_t i, const LinkResult& r) {
            EXPECT_FALSE(results[i]) << "reported twice: " << addresses[i];
            results[i] = r;
        });
        return results;
    }
    // value_or gives a default LinkResult when nothing was reported, so the caller's field checks
    // fail instead of throwing bad_optional_access.
    LinkResult checkOne(const std::string& address) {
        const auto results = check({address});
        EXPECT_TRUE(completed);
        return results.at(0).value_or(LinkResult{});
    }

    LinkCheckOptions options;
    bool completed = false;
};

// finalPath is the path expected in finalAddress; when it is empty, finalAddress must be empty
// too.
struct WebCase {
    const char* path;
    LinkStatus status;
    int code;
    const char* finalPath; // "" when no final address is given
    LinkProblem problem = LinkProblem::None;
    int redirects = 0;
};

// For example, /moved-on reaches /ok after two redirects and is Moved, /moved-dead follows one
// redirect to a 404 and is Dead with /missing as its final address, and /loop stops after ten
// redirects with TooManyRedirects and the last code 302.
const WebCase kWebCases[] = {
    {"/ok", LinkStatus::Ok, 200, ""},
    {"/moved", LinkStatus::Moved, 200, "/ok", LinkProblem::None, 1},
    {"/moved-on", LinkStatus::Moved, 200, "/ok", LinkProblem::None, 2},
    {"/found", LinkStatus::Redirected, 200, "/ok", LinkProblem::None, 1},
    {"/moved-then-found", LinkStatus::Redirected, 200, "/ok", LinkProblem::None, 2},
    {"/moved-dead", LinkStatus::Dead, 404, "/missing", LinkProblem::HttpStatus, 1},
    {"/loop", LinkStatus::Error, 302, "/loop", LinkProblem::TooManyRedirects, 10},
    {"/missing", LinkStatus::Dead, 404, "", LinkProblem::HttpStatus},
    {"/gone", LinkStatus::Dead, 410, "", LinkProblem::HttpStatus},
    {"/error", LinkStatus::Error, 500, "", LinkProblem::HttpStatus},
    {"/no-head", LinkStatus::Ok, 200, ""},
    {"/drop-head", LinkStatus::Ok, 200, ""},
    {"/busy", LinkStatus::Ok, 200, ""},
    {"/unavailable", LinkStatus::Error, 503, "", LinkProblem::HttpStatus},
    {"/not-http", LinkStatus::Error, 0, "", LinkProblem::NotHttp},
};

} // namespace

TEST_F(LinkCheckerTest, EachAnswerOfTheServerGivesItsStatus) {
    LocalHttpServer server;
    std::vector<std::string> addresses;
    for (const WebCase& c : kWebCases)
        addresses.push_back(server.url(c.path));
    const auto results = check(addresses);
    ASSERT_TRUE(completed);
    for (std::size_t i = 0; i < std::size(kWebCases); ++i) {
        const WebCase& c = kWebCases[i];
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(results[i]);
        const LinkResult& r = *results[i];
        EXPECT_EQ(r.status, c.status) << describeLinkResult(r);
        EXPECT_EQ(r.httpCode, c.code);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.redirects, c.redirects);
        // *c.finalPath is false only for an empty string.
        EXPECT_EQ(r.finalAddress, *c.finalPath ? server.url(c.finalPath) : "");
    }
    // HEAD first; GET only where HEAD was refused or dropped, never after a HEAD whose answer
    // says something about the page; the 429 and 503 asked once more.
    for (const char* path : {"/ok", "/missing", "/gone", "/error", "/not-http"})
        EXPECT_EQ(server.requestCount(path, "GET"), 0) << path;
    // /no-head refuses its HEAD, so exactly one GET follows it.
    EXPECT_EQ(server.requestCount("/no-head", "HEAD"), 1);
    EXPECT_EQ(server.requestCount("/no-head", "GET"), 1);
    // /drop-head drops the HEAD's connection, and one GET follows.
    EXPECT_EQ(server.requestCount("/drop-head", "GET"), 1);
    EXPECT_EQ(server.requestCount("/busy"), 2);
    EXPECT_EQ(server.requestCount("/unavailable"), 2);
    // Eleven requests: the first plus the ten redirects followed, matching redirects = 10.
    EXPECT_EQ(server.requestCount("/loop"), 11);
}

// Each hop keeps the address asked and the code it answered, from the first address to the final
// 200.
TEST_F(LinkCheckerTest, EachRedirectHopIsKeptWithItsCode) {
    LocalHttpServer server;
    const LinkResult r = checkOne(server.url("/moved-on"));
    const std::vector<LinkHop> hops = {
        {server.url("/moved-on"), 308}, {server.url("/moved"), 301}, {server.url("/ok"), 200}};
    EXPECT_EQ(r.hops, hops);
    // The refused HEAD of /no-head is not a hop: only the GET's 200 is kept.
    EXPECT_EQ(checkOne(server.url("/no-head")).hops,
              (std::vector<LinkHop>{{server.url("/no-head"), 200}}));
}

TEST_F(LinkCheckerTest, AHeadThatNeverAnswersIsAskedAgainWithGetInTheSameTime) {
    LocalHttpServer server;
    // A two-second budget keeps the hanging cases short.
    options.timeoutSeconds = 2;
    const LinkResult r = checkOne(server.url("/hang-head"));
    EXPECT_EQ(r.status, LinkStatus::Ok) << describeLinkResult(r);
    EXPECT_EQ(server.requestCount("/hang-head", "HEAD"), 1);
    EXPECT_EQ(server.requestCount("/hang-head", "GET"), 1);
    // Where GET hangs too, the address times out once, HEAD and GET in the one time allowed.
    const LinkResult slow = checkOne(server.url("/slow"));
    EXPECT_EQ(slow.problem, LinkProblem::Timeout);
    EXPECT_EQ(server.requestCount("/slow"), 2);
}

TEST_F(LinkCheckerTest, AnAnswerThatIsNotHttpIsSaidSo) {
    LocalHttpServer server;
    const LinkResult r = checkOne(server.url("/not-http"));
    EXPECT_EQ(r.problem, LinkProblem::NotHttp);
    EXPECT_EQ(describeLinkResult(r), "the server did not answer in HTTP");
}

TEST_F(LinkCheckerTest, ARetryWaitsForRetryAfter) {
    LocalHttpServer server;
    EXPECT_EQ(checkOne(server.url("/busy")).status, LinkStatus::Ok);
    const std::vector<HttpRequest> log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    // The second request must come at least a second after the first, the pause the server asks
    // for.
    EXPECT_GE(log[1].received - log[0].received, 1s);
}

TEST_F(LinkCheckerTest, AnAddressInSeveralRowsIsAskedOnceAndReportedForEach) {
    LocalHttpServer server;
    const auto results = check({server.url("/gone"), server.url("/ok"), server.url("/gone")});
    ASSERT_TRUE(completed);
    ASSERT_TRUE(results[0] && results[2]);
    EXPECT_EQ(results[0]->status, LinkStatus::Dead);
    EXPECT_EQ(results[2]->status, LinkStatus::Dead);
    // /gone appears twice but is asked only once, and both of its rows still get a Dead result.
    EXPECT_EQ(server.requestCount("/gone", "HEAD"), 1);
}

TEST_F(LinkCheckerTest, AMovedAddressKeepsItsFragment) {
    LocalHttpServer server;
    const LinkResult r = checkOne(server.url("/moved#part"));
    EXPECT_EQ(r.status, LinkStatus::Moved);
    // The fragment is put back on the final address after following the redirect.
    EXPECT_EQ(r.finalAddress, server.url("/ok#part"));
}

TEST_F(LinkCheckerTest, ConnectionFailuresAreDeadOrErrors) {
    LocalHttpServer server;
    LocalHttpServer tls(LocalHttpServer::Mode::SelfSignedTls);
    RefusingPort refusing;
    // Four seconds is enough for the local failures and bounds the /slow case.
    options.timeoutSeconds = 4;
    const std::vector<std::string> addresses = {
        "http://127.0.0.1:" + std::to_string(refusing.port()) + "/",
        "http://no-such-host.invalid/",
        server.url("/slow"),
        // A server that answers TLS with plain bytes, and one with a self-signed certificate.
        "https://127.0.0.1:" + std::to_string(server.port()) + "/ok",
        tls.url("/ok", "localhost"),
    };
    // Expected in address order: refused port, unresolvable .invalid name, hanging answer, plain
    // bytes where TLS was expected, and a self-signed certificate.
    const auto results = check(addresses);
    ASSERT_TRUE(completed);
    const std::pair<LinkStatus, LinkProblem> expected[] = {
        {LinkStatus::Dead, LinkProblem::ConnectionRefused},
        {LinkStatus::Dead, LinkProblem::NameNotResolved},
        {LinkStatus::Error, LinkProblem::Timeout},
        {LinkStatus::Error, LinkProblem::Tls},
        {LinkStatus::Error, LinkProblem::Tls},
    };
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        SCOPED_TRACE(addresses[i]);
        ASSERT_TRUE(results[i]);
        EXPECT_EQ(results[i]->status, expected[i].first) << describeLinkResult(*results[i]);
        EXPECT_EQ(results[i]->problem, expected[i].second);
    }
    // The self-signed case must carry a detail text, not just the Tls problem.
    EXPECT_FALSE(results[4]->detail.empty());
}

TEST_F(LinkCheckerTest, LocalFilesAreLookedUpBesideThePage) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "rowquill-linkcheck-files";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "here.html") << "x";
    std::ofstream(dir / "a b.html") << "x";
    // Relative addresses resolve against this folder.
    options.pageFolder = dir.string();
    const std::vector<std::string> addresses = {"sub/here.html",
                                                "sub/gone.html",
                                                "a%20b.html#x",
                                                "file://" + (dir / "a b.html").string(),
                                                "file://" + (dir / "none.html").string(),
                                                "#top",
                                                "mailto:a@example.com",
                                                "ftp://example.com/"};
    const auto results = check(addresses);
    // The folder is removed before any ASSERT can leave the test early and leave it behind.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(completed);
    // "a%20b.html#x" is found because the %20 is decoded and the fragment dropped; "#top" is Ok
    // without a lookup, and mailto and ftp are Skipped.
    const LinkStatus expected[] = {LinkStatus::Ok,      LinkStatus::Dead,   LinkStatus::Ok,
                                   LinkStatus::Ok,      LinkStatus::Dead,   LinkStatus::Ok,
                                   LinkStatus::Skipped, LinkStatus::Skipped};
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        SCOPED_TRACE(addresses[i]);
        ASSERT_TRUE(results[i]);
        EXPECT_EQ(results[i]->status, expected[i]) << describeLinkResult(*results[i]);
    }
    EXPECT_EQ(results[1]->problem, LinkProblem::MissingFile);
    // detail holds the full path that was looked up.
    EXPECT_EQ(results[1]->detail, (dir / "sub" / "gone.html").string());
}

TEST_F(LinkCheckerTest, WithoutItsHttpLibraryWebAddressesFailAndTheRestAreChecked) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "rowquill-linkcheck-nolibrary";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "here.html") << "x";
    options.pageFolder = dir.string();
    // A library that cannot load should fail only the web addresses.
    options.curlLibrary = "librowquill-no-such-curl.so.9";
    const auto results =
        check({"http://example.com/", "here.html", "https://example.com/a", "mailto:a@b.c"});
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(completed);
    // Indices 0 and 2 are the two web addresses, and each detail names the library that failed to
    // load.
    for (std::size_t i : {0u, 2u}) {
        ASSERT_TRUE(results[i]);
        EXPECT_EQ(results[i]->status, LinkStatus::Error);
        EXPECT_EQ(results[i]->problem, LinkProblem::Network);
        EXPECT_NE(results[i]->detail.find("librowquill-no-such-curl.so.9"), std::string::npos)
            << results[i]->detail;
    }
    ASSERT_TRUE(results[1]);
    EXPECT_EQ(results[1]->status, LinkStatus::Ok);
    ASSERT_TRUE(results[3]);
    // The file is still found and the mailto still skipped without the library.
    EXPECT_EQ(results[3]->status, LinkStatus::Skipped);
}

TEST_F(LinkCheckerTest, TheProxyOfTheEnvironmentIsUsed) {
    // The local server stands in as the proxy and records each request's host.
    LocalHttpServer proxy;
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
    ::setenv("http_proxy", proxyUrl.c_str(), 1);
    // Only the proxy can reach this name.
    const LinkResult viaProxy = checkOne("http://far-away.invalid/ok");
    ::setenv("no_proxy", "far-away.invalid", 1);
    // With no_proxy naming the host, the check goes direct and the .invalid name cannot resolve.
    const LinkResult direct = checkOne("http://far-away.invalid/ok");
    ::unsetenv("http_proxy");
    ::unsetenv("no_proxy");
    EXPECT_EQ(viaProxy.status, LinkStatus::Ok) << describeLinkResult(viaProxy);
    // Exactly one request reached the proxy, so the direct check went past it.
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_TRUE(proxy.requests()[0].viaProxy);
    EXPECT_EQ(proxy.requests()[0].host, "far-away.invalid");
    EXPECT_EQ(direct.status, LinkStatus::Dead);
}

// Ten names map to one server, so the server's counts per name show the per-host limit and its
// overall count shows the global limit.
TEST_F(LinkCheckerTest, ThousandLinksOverTenHostsKeepTheConnectionLimits) {
    LocalHttpServer server;
    std::vector<std::string> addresses;
    for (int h = 0; h < 10; ++h)
        options.hostAddresses.push_back("h" + std::to_string(h) +
                                        ".test:" + std::to_string(server.port()) + ":127.0.0.1");
    for (int i = 0; i < 1000; ++i)
        addresses.push_back(
            server.url("/wait/5?" + std::to_string(i), "h" + std::to_string(i % 10) + ".test"));
    const auto results = check(addresses);
    ASSERT_TRUE(completed);
    for (const auto& r : results)
        ASSERT_TRUE(r && r->status == LinkStatus::Ok);
    // At most eight at once overall and at least two, so the check did run side by side.
    EXPECT_LE(server.maxInProgress(), 8);
    EXPECT_GE(server.maxInProgress(), 2);
    for (int h = 0; h < 10; ++h)
        EXPECT_LE(server.maxInProgress("h" + std::to_string(h) + ".test"), 2);
    // Exactly one request per address: no GET fallbacks and no retries.
    EXPECT_EQ(server.requests().size(), 1000u);
}

// The most intervals [received, received + length) that overlap, over the logs of servers.
int mostAtOnce(const std::vector<const LocalHttpServer*>& servers,
               std::chrono::milliseconds length) {
    // A sweep over start and end edges: each request adds one at its receipt and removes one after
    // length. Edges at equal times put -1 before +1, so one interval ending just as another starts
    // is not an overlap. With receipts at 0 and 40 ms and length 40 ms the edges run +1, -1, +1,
    // -1 and the result is 1.
    std::vector<std::pair<std::chrono::steady_clock::time_point, int>> edges;
    for (const LocalHttpServer* s : servers)
        for (const HttpRequest& r : s->requests()) {
            edges.emplace_back(r.received, 1);
            edges.emplace_back(r.received + length, -1);
        }
    std::sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    int now = 0, most = 0;
    for (const auto& [when, step] : edges)
        most = std::max(most, now += step);
    return most;
}

TEST_F(LinkCheckerTest, ServersOnOneAddressHaveALimitEach) {
    std::vector<std::unique_ptr<LocalHttpServer>> servers;
    std::vector<const LocalHttpServer*> all;
    for (int s = 0; s < 8; ++s) {
        servers.push_back(std::make_unique<LocalHttpServer>());
        all.push_back(servers.back().get());
    }
    std::vector<std::string> addresses;
    for (int i = 0; i < 160; ++i)
        addresses.push_back(servers[i % 8]->url("/wait/40?" + std::to_string(i)));
    const auto results = check(addresses);
    ASSERT_TRUE(completed);
    for (const auto& r : results)
        ASSERT_TRUE(r && r->status == LinkStatus::Ok);
    for (const auto& server : servers)
        EXPECT_LE(server->maxInProgress("127.0.0.1"), 2);
    // Eight servers at two connections each would allow sixteen: the jobs hold them to eight,
    // and the servers were asked side by side, not two at a time over the address.
    const int most = mostAtOnce(all, 40ms);
    EXPECT_LE(most, 8);
    // At least four at once shows that more than two requests ran over the one address, so the
    // limit is per server.
    EXPECT_GE(most, 4);
}

TEST_F(LinkCheckerTest, ARestAskedByOneServerHoldsBackOnlyThatServer) {
    LocalHttpServer busy;
    LocalHttpServer other;
    // One connection per host, so only a rest held per server would let the other server go ahead.
    options.perHost = 1;
    std::vector<std::string> addresses = {busy.url("/busy")};
    for (int i = 0; i < 4; ++i)
        addresses.push_back(other.url("/ok?" + std::to_string(i)));
    check(addresses);
    ASSERT_TRUE(completed);
    const std::vector<HttpRequest> busyLog = busy.requests();
    ASSERT_EQ(busyLog.size(), 2u);
    const std::vector<HttpRequest> otherLog = other.requests();
    ASSERT_EQ(otherLog.size(), 4u);
    // All four requests to the other server arrive before the busy server's retry.
    for (const HttpRequest& r : otherLog)
        EXPECT_LT(r.received, busyLog[1].received);
}

TEST_F(LinkCheckerTest, ASlowAnswerDoesNotHoldBackItsHostsOtherAddresses) {
    LocalHttpServer server;
    options.perHost = 1;
    // A long timeout means the slow request cannot finish during the test; cancel() ends it.
    options.timeoutSeconds = 300;
    // Once an answer takes longer than 0.2 s, the slow request stops holding its host's single
    // slot.
    options.slowAnswerSeconds = 0.2;
    std::vector<std::string> addresses = {server.url("/slow?1")};
    for (int i = 0; i < 3; ++i)
        addresses.push_back(server.url("/ok?" + std::to_string(i)));
    LinkChecker checker(options);
    std::atomic<int> answered{0};
    std::thread run([&] {
        checker.run(addresses, [&](std::size_t i, const LinkResult& r) {
            // Counts Ok results for the three /ok addresses, indices 1 to 3.
            answered += i >= 1 && r.status == LinkStatus::Ok;
        });
    });
    // The pages that answer are checked long before the slow ones could time out.
    const bool done = waitFor([&] { return answered == 3; });
    checker.cancel();
    // cancel() must end run() even with /slow still waiting.
    run.join();
    EXPECT_TRUE(done);
    // The host's limit is let off for the slow request only.
    EXPECT_LE(server.maxInProgress("127.0.0.1"), 2);
}

TEST_F(LinkCheckerTest, JobsCapTheConnections) {
    LocalHttpServer server;
    // Three jobs over six hosts: the job count, not the host limits, is the cap here.
    options.jobs = 3;
    std::vector<std::string> addresses;
    for (int h = 0; h < 6; ++h)
        options.hostAddresses.push_back("h" + std::to_string(h) +
                                        ".test:" + std::to_string(server.port()) + ":127.0.0.1");
    for (int i = 0; i < 60; ++i)
        addresses.push_back(
            server.url("/wait/10?" + std::to_string(i), "h" + std::to_string(i % 6) + ".test"));
    check(addresses);
    ASSERT_TRUE(completed);
    EXPECT_LE(server.maxInProgress(), 3);
    // At least two at once shows the jobs ran side by side.
    EXPECT_GE(server.maxInProgress(), 2);
}

TEST_F(LinkCheckerTest, AHostThatKeepsRefusingRestsAndKeepsItsLimit) {
    LocalHttpServer server;
    std::vector<std::string> addresses;
    for (int i = 0; i < 4; ++i)
        addresses.push_back(server.url("/unavailable?" + std::to_string(i)));
    const auto results = check(addresses);
    ASSERT_TRUE(completed);
    for (const auto& r : results)
        EXPECT_TRUE(r && r->status == LinkStatus::Error && r->httpCode == 503);
    std::vector<HttpRequest> log = server.requests();
    // Eight requests: each of the four 503 answers is asked once more.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_LE(server.maxInProgress("127.0.0.1"), 2);
    // Every 503 asks for a second's rest: no more than the two requests already under way arrive
    // before it has passed, retries or not.
    for (std::size_t i = 2; i < log.size(); i += 2)
        EXPECT_GE(log[i].received - log[i - 2].received, 1s) << i;
}

TEST_F(LinkCheckerTest, CancelStopsARunningCheck) {
    LocalHttpServer server;
    // A long timeout so the requests are still in progress when cancel() comes.
    options.timeoutSeconds = 120;
    std::vector<std::string> addresses;
    for (int i = 0; i < 40; ++i)
        addresses.push_back(server.url("/slow?" + std::to_string(i)));
    LinkChecker checker(options);
    std::atomic<int> reported{0};
    // Set only when run() returns, so an empty value shows that it never did.
    std::optional<bool> finished;
    std::thread run([&] {
        finished = checker.run(addresses, [&](std::size_t, const LinkResult&) { ++reported; });
    });
    // Cancel only after requests are in progress, so the in-progress work is what gets stopped.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() >= 2; }));
    checker.cancel();
    run.join();
    ASSERT_TRUE(finished);
    EXPECT_FALSE(*finished);
    // A cancelled run reports nothing, not even results for the requests already started.
    EXPECT_EQ(reported, 0);
    EXPECT_TRUE(checker.cancelled());
}

TEST_F(LinkCheckerTest, ACheckCancelledBeforeItStartsChecksNothing) {
    LocalHttpServer server;
    LinkChecker checker(options);
    checker.cancel();
    int reported = 0;
    // Even the mailto address, which needs no network, is not reported, and run() returns false.
    EXPECT_FALSE(checker.run({server.url("/ok"), "mailto:x@example.com"},
                             [&](std::size_t, const LinkResult&) { ++reported; }));
    EXPECT_EQ(reported, 0);
    EXPECT_TRUE(server.requests().empty());
}
