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
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">", Encoding::Big5},
        {"<meta charset='Big5-HKSCS'>", Encoding::Big5},
        {"<META CONTENT=\"text/html; charset=windows-1252\" HTTP-EQUIV=\"Content-Type\">",
         Encoding::Windows1252},
        {"<meta http-equiv=Content-Type content=\"text/html; charset=ISO-8859-1\">",
         Encoding::Windows1252},
        {"<meta charset=latin1>", Encoding::Windows1252},
        // Names that only begin like a known one are no declaration of it.
        {"<meta charset=\"big5x\">", Encoding::ShiftJis},
        {"<meta charset=\"iso-8859-15\">", Encoding::ShiftJis},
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

TEST(CodePage, ConvertsBig5AndWindows1252BothWays) {
    struct Case {
        Encoding enc;
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {Encoding::Big5, "\xB3\x73\xB5\xB2", "連結"},
        {Encoding::Windows1252, "caf\xE9 \x80 \x93x\x94", "café € “x”"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf8(c.bytes, c.enc), c.utf8) << iconvName(c.enc);
        std::string back;
        ASSERT_TRUE(fromUtf8(c.utf8, c.enc, back)) << iconvName(c.enc);
        EXPECT_EQ(back, c.bytes) << iconvName(c.enc);
    }
    std::string out;
    EXPECT_FALSE(fromUtf8("リンク", Encoding::Windows1252, out));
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
    // In Big5 too ("\xA4\x61" is one character); windows-1252 has no double-byte characters.
    EXPECT_EQ(asciiUpper("<td>\xA4\x61x", Encoding::Big5), "<TD>\xA4\x61X");
    EXPECT_EQ(asciiUpper("<td>\xE9x", Encoding::Windows1252), "<TD>\xE9X");
}
