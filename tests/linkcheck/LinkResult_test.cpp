/*
 * Tests describeLinkResult's wording: HTTP problems give the code, the reason phrase where one is
 * known and the number of redirects, and skipped results name their scheme. It also checks one
 * status name and the isLinkProblem split between problem and non-problem statuses.
 */
#include "linkcheck/LinkResult.h"

#include <gtest/gtest.h>

using namespace rowquill;

TEST(LinkResult, ReasonsNameTheCodeAndTheRedirects) {
    LinkResult r;
    r.status = LinkStatus::Dead;
    r.problem = LinkProblem::HttpStatus;
    r.httpCode = 404;
    EXPECT_EQ(describeLinkResult(r), "HTTP 404 Not Found");
    r.redirects = 2;
    EXPECT_EQ(describeLinkResult(r), "HTTP 404 Not Found after 2 redirects");
    r.httpCode = 418;
    r.redirects = 0;
    // 418 comes out with no reason phrase, only the number.
    EXPECT_EQ(describeLinkResult(r), "HTTP 418");

    LinkResult skipped;
    skipped.problem = LinkProblem::NotChecked;
    skipped.detail = "mailto";
    EXPECT_EQ(describeLinkResult(skipped), "not checked: mailto: addresses are not checked");
    EXPECT_STREQ(linkStatusName(LinkStatus::Redirected), "redirected");
    EXPECT_TRUE(isLinkProblem(LinkStatus::Error));
    EXPECT_FALSE(isLinkProblem(LinkStatus::Moved));
}
