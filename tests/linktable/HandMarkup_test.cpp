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

} // namespace
} // namespace rowquill
