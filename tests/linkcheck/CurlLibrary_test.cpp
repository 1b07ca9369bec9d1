/*
 * Tests loading libcurl at run time: the library the build names loads with every function and
 * parses a URL, a missing file names itself in the error on each try, and a library that loads but
 * lacks libcurl's functions is refused.
 */
#include "linkcheck/CurlLibrary.h"

#include <gtest/gtest.h>

#include <string>

using namespace rowquill;

TEST(CurlLibrary, TheLibraryBuiltAgainstLoadsWithEveryFunctionOnce) {
    std::string error;
    const CurlLibrary* curl = loadCurlLibrary(curlLibraryName(), error);
    ASSERT_NE(curl, nullptr) << error;
    EXPECT_TRUE(error.empty());
    // The library works: a URL parses through it.
    CURLU* u = curl->url();
    char* host = nullptr;
    ASSERT_EQ(curl->url_set(u, CURLUPART_URL, "http://Example.com:8080/a", 0), CURLUE_OK);
    ASSERT_EQ(curl->url_get(u, CURLUPART_HOST, &host, 0), CURLUE_OK);
    EXPECT_STREQ(host, "Example.com");
    curl->free(host);
    curl->url_cleanup(u);
    // A second load of the same name must return the very same pointer, not a new table.
    EXPECT_EQ(loadCurlLibrary(curlLibraryName(), error), curl);
}

TEST(CurlLibrary, AMissingLibraryGivesTheLoadersReasonEveryTime) {
    // Two attempts, so a failed load must fill in the reason again rather than return null
    // silently the second time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        EXPECT_EQ(loadCurlLibrary("librowquill-no-such-curl.so.9", error), nullptr);
        EXPECT_NE(error.find("librowquill-no-such-curl.so.9"), std::string::npos) << error;
    }
}

TEST(CurlLibrary, ALibraryWithoutTheFunctionsIsRefused) {
    // The C library loads but holds none of libcurl's functions.
    std::string error;
    EXPECT_EQ(loadCurlLibrary("libc.so.6", error), nullptr);
    // The error names the missing function, here the first of libcurl's that the C library lacks.
    EXPECT_NE(error.find("curl_global_init"), std::string::npos) << error;
}
