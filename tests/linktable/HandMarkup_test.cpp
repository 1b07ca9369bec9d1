// Telling tags apart for the hand-written reading: every letter case, and names that only look
// alike.
#include "linktable/HandMarkup.h"

#include <gtest/gtest.h>

namespace rowquill {
namespace {

using hand::TagClass;

TEST(HandMarkup, TagsAreToldApartInAnyLetterCase) {
    const struct {
        const char* name;
        TagClass tag;
    } cases[] = {
        {"a", TagClass::Anchor},       {"A", TagClass::Anchor},      {"p", TagClass::Gap},
        {"b", TagClass::Other},        {"td", TagClass::Cell},       {"TH", TagClass::Cell},
        {"tR", TagClass::Row},         {"tt", TagClass::Other},      {"h1", TagClass::Gap},
        {"H6", TagClass::Gap},         {"h7", TagClass::Other},      {"h\x11", TagClass::Other},
        {"Br", TagClass::Gap},         {"li", TagClass::Gap},        {"DT", TagClass::Gap},
        {"dd", TagClass::Gap},         {"dl", TagClass::Gap},        {"UL", TagClass::Gap},
        {"ol", TagClass::Gap},         {"hr", TagClass::Gap},        {"img", TagClass::Image},
        {"IMG", TagClass::Image},      {"Div", TagClass::Gap},       {"bdi", TagClass::Other},
        {"table", TagClass::Table},    {"TABLE", TagClass::Table},   {"tabla", TagClass::Other},
        {"TBody", TagClass::Section},  {"thead", TagClass::Section}, {"TFOOT", TagClass::Section},
        {"tfoo\x14", TagClass::Other}, {"center", TagClass::Gap},    {"caption", TagClass::Gap},
        {"BlockQuote", TagClass::Gap}, {"font", TagClass::Other},    {"span", TagClass::Other},
        {"", TagClass::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hand::classOf(c.name), c.tag) << '"' << c.name << '"';
}

TEST(HandMarkup, TextShowsAsABrowserShowsItAndIsWrittenBackWithTheReferencesItNeeds) {
    const struct {
        const char* page;
        const char* shown;
    } cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&quot;x&quot; &lt;b&gt; &#39;y&#x27; &AMP;", "\"x\" <b> 'y' &"},
        {"&nbsp;a&nbsp;&nbsp;b \n c&#160;", "a b c"},
        {"R&D &copy; &#12354; &unknown; & x &amp", "R&D &copy; &#12354; &unknown; & x &amp"},
        {"&#0; &#x110000; &#9999999999;", "&#0; &#x110000; &#9999999999;"},
    };
    for (const auto& c : cases) {
        std::string shown;
        hand::appendCollapsed(c.page, shown);
        EXPECT_EQ(shown, c.shown) << c.page;
        // Written back, the shown text shows as itself.
        std::string again;
        hand::appendCollapsed(hand::escapeText(shown), again);
        EXPECT_EQ(again, shown) << c.page;
    }
    EXPECT_EQ(hand::escapeText("a < b & c &amp; d &x;"), "a &lt; b & c &amp;amp; d &amp;x;");
    EXPECT_EQ(hand::escapeAttribute("a\"b'c&amp;", '"'), "a&quot;b'c&amp;amp;");
    EXPECT_EQ(hand::escapeAttribute("a\"b'c", '\''), "a\"b&#39;c");
}

} // namespace
} // namespace rowquill
