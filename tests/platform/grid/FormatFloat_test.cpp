/*
 * Table-driven tests for FormatFloat and StrToFloat. FormatFloat renders a double through a
 * display format of up to three ';'-separated sections (positive, negative, zero) and uses the
 * given or default separators. StrToFloat parses text with a FormatSettings decimal separator and
 * returns an empty optional when it rejects the text. Each row pairs an input with the exact
 * expected string or value.
 */
#include "platform/grid/FormatFloat.h"

#include <gtest/gtest.h>

namespace rowquill {
namespace {

// One row: format string, input value and the exact text expected.
struct FormatCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(FormatFloat, FormatsByTheDisplayFormatSyntax) {
    // Rows pin down rounding on the decimal value. 2.675 has no exact binary form, yet "0.00" must
    // still give 2.68, and -0.04 under "0.0" rounds to zero and so loses its minus sign. In
    // "0.0#0" the last '0' sets the fewest decimals, so 1.5 becomes 1.500.
    const FormatCase cases[] = {
        {"0.00", 1234.5, "1234.50"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 999, "999"},
        {"0.00;(0.00)", -1234.5, "(1234.50)"},
        {"0.00;(0.00)", 3, "3.00"},
        {"0.00;;\"zero\"", 0, "zero"},
        {"0.00;;'zero'", 5, "5.00"},
        {"#,##0;-#,##0;", 0, "0"}, // an empty zero section falls back to the positive one
        {"0.00;", -2, "-2.00"},    // an empty negative section too, with a minus sign
        {"#.##", 0, ""},
        {"#.##", 0.5, ".5"},
        {"0", 2.5, "3"}, // half away from zero
        {"0", -2.5, "-3"},
        {"0.00", 0.125, "0.13"}, // rounded on the decimal value, not the binary one
        {"0.00", 2.675, "2.68"},
        {"0.0", 9.96, "10.0"},
        {"0.0", -0.04, "0.0"}, // rounds to zero: no minus sign
        {"0.0;-0.0;\"nil\"", -0.04, "nil"},
        {"000", 7, "007"},
        {"#", 1234567, "1234567"},
        {"0#", 5, "05"},
        {"0.###", 1.5, "1.5"},
        {"0.###", 2, "2"},
        {"0.0#0", 1.5, "1.500"}, // the rightmost "0" sets the fewest decimals
        {"00-00", 1234, "12-34"},
        {"00-00", 123456, "1234-56"},
        {"\"¥\"#,##0", 1000, "¥1,000"},
        {"'pre'0' post'", 5, "pre5 post"},
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E-00", 0.00012345, "1.23E-04"},
        {"0.00E-00", 12345, "1.23E04"},
        {"0.0e+0", 0, "0.0e+0"},
        {"0.##E+000", 1500000, "1.5E+006"},
        {"0.00", 1e20, "1E20"}, // too large for fixed notation
        {"", 1234.5, "1234.5"},
        {"", -0.25, "-0.25"},
        {"", 1e20, "1E20"},
        {"", 0.00001, "1E-5"},
        {"", 0.0001, "0.0001"},
        {"", 0, "0"},
        {"abc", 5, "abc"},
    };
    // The format and value are streamed so a failing row can be found in the table.
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.expected)
            << "format " << c.format << " value " << c.value;
}

TEST(FormatFloat, UsesTheGivenSeparators) {
    // The first field is the decimal separator and the second the thousands separator, as
    // "1.234,50" for 1234.5 shows.
    const FormatSettings german{",", "."};
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, german), "1.234,50");
    EXPECT_EQ(FormatFloat("", 0.5, german), "0,5");
}

// Infinities and NaN ignore the format and come out as fixed words.
TEST(FormatFloat, NonFiniteValues) {
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
}

struct ParseCase {
    const char* text;
    const char* decimal;
    // An empty optional means the text must be rejected, for example trailing junk, a lone sign,
    // overflow as in 1e999, hex, or the words inf and nan.
    std::optional<double> expected;
};

TEST(StrToFloat, ReadsNumbersWithTheLocaleSeparator) {
    const ParseCase cases[] = {
        {"1.5", ".", 1.5},    {" 2 ", ".", 2.0},     {"-3.25", ".", -3.25}, {"+4", ".", 4.0},
        {"1e3", ".", 1000.0}, {"2.5E-1", ".", 0.25}, {".5", ".", 0.5},      {"5.", ".", 5.0},
        {"1,5", ",", 1.5},    {"1,5", ".", {}},      {"1.5", ",", {}},      {"1,000", ".", {}},
        {"", ".", {}},        {"  ", ".", {}},       {"abc", ".", {}},      {"1e", ".", {}},
        {"-", ".", {}},       {".", ".", {}},        {"1e999", ".", {}},    {"12abc", ".", {}},
        {"1 2", ".", {}},     {"0x10", ".", {}},     {"inf", ".", {}},      {"nan", ".", {}},
    };
    for (const ParseCase& c : cases) {
        // The thousands separator is always the other of '.' and ',', so it never equals the
        // decimal one. "1,000" under '.' is therefore rejected, which shows that grouping is not
        // accepted.
        const FormatSettings fs{c.decimal, c.decimal[0] == '.' ? "," : "."};
        EXPECT_EQ(StrToFloat(c.text, fs), c.expected) << "text '" << c.text << "'";
    }
}

} // namespace
} // namespace rowquill
