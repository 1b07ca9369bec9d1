#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

using namespace rowquill;

TEST(CodePage, DetectsTheDeclaredEncoding) {
    struct Case {
        const char* page;
        Encoding expected;
    } cases[] = {
        {"<html><body>plain</body></html>", Encoding::ShiftJis},
        {"\xEF\xBB\xBF<html>", Encoding::Utf8},
        {"<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=x-sjis\">",
         Encoding::ShiftJis},
        {"<meta charset=\"utf-8\">", Encoding::Utf8},
        {"<meta http-equiv=Content-Type content='text/html; charset=EUC-JP'>", Encoding::EucJp},
        {"<meta name=\"x\"><meta charset=UTF-8>", Encoding::Utf8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectEncoding(c.page), c.expected) << c.page;
}

TEST(CodePage, ConvertsShiftJisBothWays) {
    const std::string sjis = "\x83\x8a\x83\x93\x83\x4e"; // リンク
    EXPECT_EQ(toUtf8(sjis, Encoding::ShiftJis), "リンク");
    std::string back;
    ASSERT_TRUE(fromUtf8("リンク", Encoding::ShiftJis, back));
    EXPECT_EQ(back, sjis);
}

TEST(CodePage, RefusesCharactersTheCodePageCannotHold) {
    std::string out;
    EXPECT_FALSE(fromUtf8("emoji \xF0\x9F\x98\x80", Encoding::ShiftJis, out));
    EXPECT_FALSE(fromUtf8("\xFF bad utf-8", Encoding::Utf8, out));
    EXPECT_TRUE(fromUtf8("ok", Encoding::EucJp, out));
}

TEST(CodePage, UndecodableBytesBecomeReplacementCharacters) {
    EXPECT_EQ(toUtf8("a\x80z", Encoding::Utf8), "a\xEF\xBF\xBDz");
}

TEST(CodePage, AsciiUpperLeavesDoubleByteCharactersAlone) {
    // The second byte of this Shift-JIS character is 'a' (0x61).
    EXPECT_EQ(asciiUpper("<td>\x83\x61x"), "<TD>\x83\x61X");
}
