// The address read from a browser's address box: a shown address without its scheme.
#include "platform/desktop/X11WindowSystem.h"

#include <gtest/gtest.h>

namespace rowquill {
namespace {

TEST(AddressWithScheme, GivesBackTheSchemeABrowserHides) {
    const std::pair<const char*, const char*> cases[] = {
        {"example.org/page", "http://example.org/page"},
        {"127.0.0.1:8080/a.html", "http://127.0.0.1:8080/a.html"},
        {"localhost:8080/a.html", "http://localhost:8080/a.html"},
        {"http://example.org/", "http://example.org/"},
        {"https://example.org/", "https://example.org/"},
        {"file:///tmp/a.html", "file:///tmp/a.html"},
        {"about:blank", "about:blank"},
        {"/tmp/links.html", "file:///tmp/links.html"},
        {"mailto:a@example.org", "mailto:a@example.org"},
        {"", ""},
    };
    // Each shown address is printed when its case fails.
    for (const auto& [shown, expected] : cases)
        EXPECT_EQ(AddressWithScheme(shown), expected) << shown;
}

} // namespace
} // namespace rowquill
