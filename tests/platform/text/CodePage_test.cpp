/*
 * Pins down how detectEncoding picks a page's code page and how toUtf8 and fromUtf8 move text
 * between that code page and UTF-8. A byte-order mark wins first. Next, bytes that hold non-ASCII
 * UTF-8 beat any declaration. After that comes a recognised charset in a meta tag, and a page with
 * no declaration is judged by its bytes, with plain ASCII getting ShiftJis. fromUtf8 reports
 * through its return value whether every character could be written. asciiUpper must not touch a
 * byte that is the second half of a double-byte character.
 */
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

using namespace rowquill;

// Charset names and the attributes around them match in any case, with any quoting or attribute
// order. x-sjis maps to ShiftJis, and ISO-8859-1 and latin1 map to Windows1252.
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

// What a page's bytes say beats what it declares, and a page that declares nothing is judged by
// its bytes; the page's text then reads as written and new text goes back in the same code page.
TEST(CodePage, TheBytesDecideTheCodePage) {
    const std::string title = "\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xAF\xE9\x9B\x86 "
                              "caf\xC3\xA9"; // "リンク集 café" in UTF-8
    const std::string sjisText = "\x83\x8A\x83\x93\x83\x4E\x8F\x57\x82\xCC\x83\x79\x81"
                                 "\x5B\x83\x57\x82\xC5\x82\xB7\x81\x42\x93\xFA\x96\x7B"
                                 "\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67";
    const std::string latinText = "Caf\xE9 cr\xE8me br\xFBl\xE9"
                                  "e, na\xEFve fa\xE7"
                                  "ade "
                                  "\x93quoted\x94 \x80 5";
    struct Case {
        const char* what;
        std::string page;
        Encoding expected;
        std::string text;  // the page's text in UTF-8
        const char* added; // new text, written in the code page read
    } cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF<meta charset=\"shift_jis\"><p>" + title, Encoding::Utf8,
         title, "ノート"},
        {"UTF-8 that declares nothing", "<html><p>" + title + "</p>", Encoding::Utf8, title,
         "ノート"},
        {"UTF-8 that declares Shift-JIS",
         "<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=x-sjis\"><p>" + title,
         Encoding::Utf8, title, "ノート"},
        {"UTF-8 that declares windows-1252", "<meta charset=\"windows-1252\"><p>" + title,
         Encoding::Utf8, title, "ノート"},
        {"windows-1252 that declares nothing", "<html><p>" + latinText + "</p>",
         Encoding::Windows1252, "Café crème brûlée, naïve façade “quoted” € 5", "déjà"},
        {"Shift-JIS that declares nothing", "<html><p>" + sjisText + "</p>", Encoding::ShiftJis,
         "リンク集のページです。日本語のテキスト", "ノート"},
        {"a few words of Shift-JIS that declare nothing", "<p>\x90\x56\x82\xb5\x82\xa2\x91\xe8</p>",
         Encoding::ShiftJis, "新しい題", "ノート"},
        {"Shift-JIS as declared", "<meta charset=\"shift_jis\"><p>" + sjisText, Encoding::ShiftJis,
         "リンク集のページです。日本語のテキスト", "ノート"},
        {"ASCII that declares nothing: the default", "<p>plain</p>", Encoding::ShiftJis, "plain",
         "ノート"},
    };
    // Each case also writes new text in the detected code page and reads it back, so a code page
    // that cannot hold that text shows up even when the search passes.
    for (const Case& c : cases) {
        const Encoding enc = detectEncoding(c.page);
        EXPECT_EQ(enc, c.expected) << c.what;
        // The page's text is searched for rather than compared, because the converted page still
        // holds its markup.
        EXPECT_NE(toUtf8(c.page, enc).find(c.text), std::string::npos) << c.what;
        std::string written;
        // added must fit the detected code page: déjà is used for windows-1252, which cannot hold
        // the Japanese used in the other cases.
        ASSERT_TRUE(fromUtf8(c.added, enc, written)) << c.what;
        EXPECT_EQ(toUtf8(written, enc), c.added) << c.what;
    }
}

// Bytes that are not UTF-8 (a stray continuation byte, an overlong form, a surrogate, a sequence
// cut short) keep the page's declaration.
TEST(CodePage, BytesThatAreNotUtf8KeepTheDeclaration) {
    // The prefix is pure ASCII, so only the tail decides whether the page passes as UTF-8.
    for (const char* tail : {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE3\x83", "\xF5\x80\x80\x80"})
        EXPECT_EQ(detectEncoding(std::string("<meta charset=\"euc-jp\"><p>") + tail),
                  Encoding::EucJp)
            << tail;
}

TEST(CodePage, ConvertsShiftJisBothWays) {
    const std::string sjis = "\x83\x8a\x83\x93\x83\x4e"; // リンク
    EXPECT_EQ(toUtf8(sjis, Encoding::ShiftJis), "リンク");
    std::string back;
    ASSERT_TRUE(fromUtf8("リンク", Encoding::ShiftJis, back));
    EXPECT_EQ(back, sjis);
}

// Each pair must convert exactly in both directions, so no byte may be lost or substituted.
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
    // Japanese text has no form in windows-1252, so the conversion reports failure.
    EXPECT_FALSE(fromUtf8("リンク", Encoding::Windows1252, out));
}

// Characters outside the target code page make fromUtf8 return false, while plain ASCII goes into
// EucJp.
TEST(CodePage, RefusesCharactersTheCodePageCannotHold) {
    std::string out;
    EXPECT_FALSE(fromUtf8("emoji \xF0\x9F\x98\x80", Encoding::ShiftJis, out));
    // Invalid UTF-8 input fails even when the target is UTF-8 itself.
    EXPECT_FALSE(fromUtf8("\xFF bad utf-8", Encoding::Utf8, out));
    EXPECT_TRUE(fromUtf8("ok", Encoding::EucJp, out));
}

TEST(CodePage, UndecodableBytesBecomeReplacementCharacters) {
    // Under Utf8 the stray 0x80 becomes U+FFFD, the bytes EF BF BD, and the text around it is
    // kept.
    EXPECT_EQ(toUtf8("a\x80z", Encoding::Utf8), "a\xEF\xBF\xBDz");
}

// With no encoding given, the call treats 0x83 as a lead byte, as Shift-JIS does.
TEST(CodePage, AsciiUpperLeavesDoubleByteCharactersAlone) {
    // The second byte of this Shift-JIS character is 'a' (0x61).
    EXPECT_EQ(asciiUpper("<td>\x83\x61x"), "<TD>\x83\x61X");
    // In Big5 too ("\xA4\x61" is one character); windows-1252 has no double-byte characters.
    EXPECT_EQ(asciiUpper("<td>\xA4\x61x", Encoding::Big5), "<TD>\xA4\x61X");
    // 0xE9 is a single character in windows-1252, so the x after it is still raised to X.
    EXPECT_EQ(asciiUpper("<td>\xE9x", Encoding::Windows1252), "<TD>\xE9X");
}
