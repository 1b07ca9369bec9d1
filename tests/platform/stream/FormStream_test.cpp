/*
 * Checks the tagged binary form that TWriter writes and TReader reads back, and the property lists
 * that WriteProperties and ReadProperties build on top of it. Every write test decodes its own
 * output again and requires AtEnd, so a reader that takes too few or too many bytes fails. A bad
 * stream must raise EFormReadError and leave the position inside the data. Properties reach the
 * filer through a callback and are matched by name when they are read.
 */
#include "platform/stream/Filer.h"
#include "platform/stream/FormReader.h"
#include "platform/stream/FormWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace rowquill {
namespace {

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

// An integer takes the first width it fits: one byte from -128 to 127, then two bytes, then four,
// little-endian after the tag. For example, 128 is 0x0080, so it is written as 3 then 0x80 0x00,
// and -129 is 0xFF7F, so it is written as 3 then 0x7F 0xFF.
TEST(FormWriter, IntegersTakeTheSmallestForm) {
    struct Case {
        std::int32_t value;
        std::string expected;
    } cases[] = {
        {0, bytes({2, 0x00})},
        {127, bytes({2, 0x7F})},
        {-128, bytes({2, 0x80})},
        {128, bytes({3, 0x80, 0x00})},
        {-129, bytes({3, 0x7F, 0xFF})},
        {32767, bytes({3, 0xFF, 0x7F})},
        {-32768, bytes({3, 0x00, 0x80})},
        {32768, bytes({4, 0x00, 0x80, 0x00, 0x00})},
        {-32769, bytes({4, 0xFF, 0x7F, 0xFF, 0xFF})},
        {INT32_MAX, bytes({4, 0xFF, 0xFF, 0xFF, 0x7F})},
        {INT32_MIN, bytes({4, 0x00, 0x00, 0x00, 0x80})},
    };
    for (const Case& c : cases) {
        TWriter w;
        w.WriteInteger(c.value);
        EXPECT_EQ(w.Data(), c.expected) << c.value;
        TReader r(w.Data());
        EXPECT_EQ(r.ReadInteger(), c.value);
        EXPECT_TRUE(r.AtEnd());
    }
}

// A length up to 255 fits in the one byte after tag 6. From 256 on the tag is 12 with a four-byte
// little-endian length, so 300 = 0x012C gives 0x2C 0x01 0 0.
TEST(FormWriter, StringsUseTheShortFormUpTo255Bytes) {
    struct Case {
        std::size_t length;
        std::string header;
    } cases[] = {
        {0, bytes({6, 0})},
        {255, bytes({6, 0xFF})},
        {256, bytes({12, 0x00, 0x01, 0, 0})},
        {300, bytes({12, 0x2C, 0x01, 0, 0})},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        TWriter w;
        w.WriteString(text);
        EXPECT_EQ(w.Data(), c.header + text) << c.length;
        TReader r(w.Data());
        EXPECT_EQ(r.ReadString(), text);
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(FormWriter, ValuesRoundTripInSequence) {
    TWriter w;
    w.WriteListBegin();
    w.WriteBoolean(true);
    w.WriteBoolean(false);
    w.WriteString("\x83\x8A\x83\x93\x83\x4E"); // Shift-JIS bytes go through unchanged
    w.WriteInteger(-5);
    w.WriteListEnd();
    // The list start is 1, true is 9, false is 8, the string is tag 6 with length 6, -5 is the one
    // byte 0xFB, and the end marker is 0.
    EXPECT_EQ(w.Data(), bytes({1, 9, 8, 6, 6, 0x83, 0x8A, 0x83, 0x93, 0x83, 0x4E, 2, 0xFB, 0}));
    TReader r(w.Data());
    r.ReadListBegin();
    // EndOfList only looks at the next byte: it is false before the items and true on the 0, which
    // ReadListEnd then consumes.
    EXPECT_FALSE(r.EndOfList());
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_EQ(r.ReadString(), "\x83\x8A\x83\x93\x83\x4E");
    EXPECT_EQ(r.ReadInteger(), -5);
    EXPECT_TRUE(r.EndOfList());
    r.ReadListEnd();
    EXPECT_TRUE(r.AtEnd());
}

// Each case breaks one rule: data cut short, a declared length far beyond the bytes left, a tag
// other than the one asked for, an unknown tag, or a list with no end.
TEST(FormReader, BadStreamsRaiseReadErrors) {
    struct Case {
        const char* what;
        std::string data;
        void (*read)(TReader&);
    } cases[] = {
        {"empty stream", "", [](TReader& r) { r.ReadInteger(); }},
        {"int16 cut short", bytes({3, 0x01}), [](TReader& r) { r.ReadInteger(); }},
        {"int32 cut short", bytes({4, 1, 2, 3}), [](TReader& r) { r.ReadInteger(); }},
        {"short string cut", bytes({6, 5, 'a', 'b'}), [](TReader& r) { r.ReadString(); }},
        {"short string without length", bytes({6}), [](TReader& r) { r.ReadString(); }},
        {"long string length cut", bytes({12, 5, 0}), [](TReader& r) { r.ReadString(); }},
        {"long string huge length", bytes({12, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}),
         [](TReader& r) { r.ReadString(); }},
        {"string where an integer is", bytes({6, 0}), [](TReader& r) { r.ReadInteger(); }},
        {"integer where a string is", bytes({2, 0}), [](TReader& r) { r.ReadString(); }},
        {"integer where a Boolean is", bytes({2, 1}), [](TReader& r) { r.ReadBoolean(); }},
        {"Boolean where an integer is", bytes({9}), [](TReader& r) { r.ReadInteger(); }},
        {"unknown tag", bytes({5, 0, 0}), [](TReader& r) { r.ReadInteger(); }},
        {"no list start", bytes({2, 0}), [](TReader& r) { r.ReadListBegin(); }},
        {"no list end", bytes({2, 0}), [](TReader& r) { r.ReadListEnd(); }},
        {"list end missing", bytes({1, 2, 0}), [](TReader& r) { r.SkipValue(); }},
        {"name cut", bytes({8, 'C', 'e'}), [](TReader& r) { r.ReadStr(); }},
        {"end of list peeked at the end", "", [](TReader& r) { (void)r.EndOfList(); }},
    };
    for (const Case& c : cases) {
        // A copy on the heap of exactly the stream's size lets AddressSanitizer see overreads.
        const std::string data = c.data;
        TReader r(data);
        EXPECT_THROW(c.read(r), EFormReadError) << c.what;
        // Even after a failure, the reader's position must not have run past the data.
        EXPECT_LE(r.Position(), data.size()) << c.what;
    }
}

TEST(FormReader, SkipValueSkipsNestedListsWhole) {
    // The outer list holds the integer 7, an inner list holding the string a and true, the long
    // string b, and its end 0. Then 3 1 0 is the integer 1, which must be the next value after the
    // skip.
    const std::string data = bytes({1, 2, 7, 1, 6, 1, 'a', 9, 0, 12, 1, 0, 0, 0, 'b', 0, 3, 1, 0});
    TReader r(data);
    r.SkipValue();
    EXPECT_EQ(r.ReadInteger(), 1);
    EXPECT_TRUE(r.AtEnd());

    // 100000 list starts closed by as many ends form one value, so SkipValue must get through that
    // depth in a single call.
    const std::string deep = std::string(100000, '\x01') + std::string(100000, '\x00');
    TReader d(deep);
    d.SkipValue();
    EXPECT_TRUE(d.AtEnd());
}

TEST(FormReader, IdentifiersRoundTripAndAreSkipped) {
    TWriter w;
    w.WriteIdent("LinkGrid");
    w.WriteInteger(5);
    // Tag 7 starts an identifier, followed by its length 8 and the name; 5 then follows as 2 5.
    EXPECT_EQ(w.Data(), bytes({7, 8, 'L', 'i', 'n', 'k', 'G', 'r', 'i', 'd', 2, 5}));
    TReader r(w.Data());
    EXPECT_EQ(r.ReadIdent(), "LinkGrid");
    TReader skip(w.Data());
    skip.SkipValue();
    EXPECT_EQ(skip.ReadInteger(), 5);
    TReader wrong(bytes({6, 1, 'a'}));
    EXPECT_THROW(wrong.ReadIdent(), EFormReadError);
}

// A small component with two defined properties, as a grid defines CellData and CellKind.
struct TwoProperties {
    std::int32_t number = 0;
    std::string text;
    // This is passed as the has-data flag for Text, so false leaves Text out of the written list.
    bool writeText = true;
    void DefineProperties(TFiler& filer) {
        filer.DefineProperty(
            "Number", [this](TReader& r) { number = r.ReadInteger(); },
            [this](TWriter& w) { w.WriteInteger(number); }, true);
        filer.DefineProperty(
            "Text", [this](TReader& r) { text = r.ReadString(); },
            [this](TWriter& w) { w.WriteString(text); }, writeText);
    }
    // The callback captures this, so the object must outlive every use of what definer returns.
    TDefineProperties definer() {
        return [this](TFiler& f) { DefineProperties(f); };
    }
};

TEST(Filer, WritesAndReadsDefinedPropertiesByName) {
    TwoProperties source;
    source.number = 300;
    source.text = "abc";
    TWriter w;
    WriteProperties(w, source.definer());
    // Each property is its name as a length byte plus letters, with no tag, followed by its value.
    // 300 takes the two-byte form, and a 0 closes the list.
    EXPECT_EQ(w.Data(), bytes({6,   'N', 'u', 'm', 'b', 'e', 'r', 3,   0x2C, 0x01, 4,
                               'T', 'e', 'x', 't', 6,   3,   'a', 'b', 'c',  0}));
    TwoProperties target;
    TReader r(w.Data());
    ReadProperties(r, target.definer());
    EXPECT_EQ(target.number, 300);
    EXPECT_EQ(target.text, "abc");
    EXPECT_TRUE(r.AtEnd());
}

TEST(Filer, PropertiesWithoutDataAreLeftOut) {
    TwoProperties source;
    source.writeText = false;
    TWriter w;
    WriteProperties(w, source.definer());
    EXPECT_EQ(w.Data(), bytes({6, 'N', 'u', 'm', 'b', 'e', 'r', 2, 0, 0}));
}

TEST(Filer, UnknownPropertyOrMissingEndFails) {
    TwoProperties target;
    // Other is not a defined property name, so ReadProperties must throw.
    const std::string unknown = bytes({5, 'O', 't', 'h', 'e', 'r', 2, 1, 0});
    TReader r1(unknown);
    EXPECT_THROW(ReadProperties(r1, target.definer()), EFormReadError);
    // Text is already set before the missing end is found, so a failed read can leave the target
    // partly filled.
    const std::string noEnd = bytes({4, 'T', 'E', 'X', 'T', 6, 1, 'z'});
    TReader r2(noEnd);
    EXPECT_THROW(ReadProperties(r2, target.definer()), EFormReadError);
    EXPECT_EQ(target.text, "z"); // names match ignoring case
}

} // namespace
} // namespace rowquill
