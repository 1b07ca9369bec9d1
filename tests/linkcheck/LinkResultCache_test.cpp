/*
 * Tests LinkResultCache against one results file: entries put and saved come back field by field
 * in a new cache on the same file while younger than the age limit. Errors and unresolved names
 * are never kept. A save merges with entries another cache wrote. A file with a wrong header or
 * damaged lines gives an empty cache.
 */
#include "linkcheck/LinkResultCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace rowquill;

namespace {

class LinkResultCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing a folder.
        dir = std::filesystem::temp_directory_path() /
              ("rowquill-link-results-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // The "sub" folder is never created here, so save() has to create it.
        file = (dir / "sub" / "results.tsv").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string file;
};

LinkResult moved() {
    LinkResult r;
    r.status = LinkStatus::Moved;
    r.httpCode = 200;
    r.redirects = 1;
    r.finalAddress = "http://b/#x";
    // Tab, newline and backslash in detail must survive the tab-separated file unchanged.
    r.detail = "tab\there\nline \\ back";
    r.hops = {{"http://a/", 301}, {"http://b/", 200}};
    return r;
}

} // namespace

TEST_F(LinkResultCacheTest, KeptResultsComeBackWholeUntilTheyAreTooOld) {
    // A fixed "now" passed to each cache makes ages exact: with a limit of 3600 s an entry is
    // found at now + 3000 but gone at now + 4000.
    const std::time_t now = 1'000'000;
    {
        // The scope ends this cache before the file is read back.
        LinkResultCache cache(file, 3600, now);
        cache.put("http://a/#x", moved());
        LinkResult error;
        error.status = LinkStatus::Error;
        error.problem = LinkProblem::Timeout;
        cache.put("http://slow/", error);
        LinkResult unresolved;
        unresolved.status = LinkStatus::Dead;
        unresolved.problem = LinkProblem::NameNotResolved;
        cache.put("http://unresolved/", unresolved);
        std::string reason;
        ASSERT_TRUE(cache.save(reason)) << reason;
    }
    LinkResultCache later(file, 3600, now + 3000);
    const std::optional<LinkResult> r = later.find("http://a/#x");
    ASSERT_TRUE(r);
    const LinkResult expected = moved();
    EXPECT_EQ(r->status, expected.status);
    EXPECT_EQ(r->httpCode, 200);
    EXPECT_EQ(r->redirects, 1);
    EXPECT_EQ(r->finalAddress, expected.finalAddress);
    EXPECT_EQ(r->detail, expected.detail);
    EXPECT_EQ(r->hops, expected.hops);
    // An error may pass, and so may a name that does not resolve: neither is kept.
    EXPECT_FALSE(later.find("http://slow/"));
    EXPECT_FALSE(later.find("http://unresolved/"));
    EXPECT_FALSE(LinkResultCache(file, 3600, now + 4000).find("http://a/#x"));

    // Another check's results are merged, not lost, when this one saves.
    LinkResultCache other(file, 3600, now + 10);
    LinkResult dead;
    dead.status = LinkStatus::Dead;
    dead.problem = LinkProblem::HttpStatus;
    dead.httpCode = 410;
    other.put("http://c/", dead);
    std::string reason;
    ASSERT_TRUE(other.save(reason));
    LinkResultCache both(file, 3600, now + 20);
    EXPECT_TRUE(both.find("http://a/#x"));
    EXPECT_TRUE(both.find("http://c/"));
}

TEST_F(LinkResultCacheTest, ADamagedFileIsTakenAsEmpty) {
    std::filesystem::create_directories(dir / "sub");
    // A first line that is not the expected header rejects the file, even though a line follows
    // it.
    std::ofstream(file) << "something else\n1\thttp://a/\t0\t0\t200\t0\t\t\n";
    EXPECT_FALSE(LinkResultCache(file, 3600).find("http://a/"));
    std::ofstream(file)
        << "rowquill link results 1\nx\thttp://a/\n99\thttp://b/\t77\t0\t0\t0\t\t\n";
    EXPECT_FALSE(LinkResultCache(file, 1e12).find("http://a/"));
    EXPECT_FALSE(LinkResultCache(file, 1e12).find("http://b/"));
}
