/*
 * Checks TIniFile, which reads and writes sections and keys in a text settings file; the file's
 * bytes are set and inspected through writeFileAtomically and readWholeFile. Each test works in
 * its own folder under the temporary directory, which is removed afterwards. Reads trim, unquote,
 * cap and parse values and fall back to a default. Writes edit the file in place and must refuse
 * bad names or line breaks before touching anything.
 */
#include "platform/text/TIniFile.h"

#include "platform/text/AtomicWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rowquill {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and different tests from sharing a
        // folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("rowquill-ini-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "test.ini").string();
    }
    void TearDown() override {
        ::chmod(dir_.c_str(), 0755);
        std::filesystem::remove_all(dir_);
    }
    void put(const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(writeFileAtomically(path_, bytes, error)) << error;
    }
    std::string contents() const {
        std::string bytes, error;
        // EXPECT is used here because a gtest ASSERT needs a function that returns void.
        EXPECT_TRUE(readWholeFile(path_, bytes, error)) << error;
        return bytes;
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreatedByReading) {
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("Window", "Left", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("Window", "Left", 42), 42);
    EXPECT_TRUE(ini.ReadBool("Window", "Left", true));
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(IniFileTest, ReadsStringsLikeTheProfileFunctions) {
    // Spaces around keys and values are dropped, and one pair of matching quotes is stripped while
    // an unmatched quote stays. Names match in any case, and of two sections with the same name
    // only the first is read.
    put("; comment=not a key\r\n"
        "[Directory]\r\n"
        "IniDir = /home/user/links/  \r\n"
        "Quoted=\"  padded  \"\r\n"
        "Single='x'\r\n"
        "HalfQuoted=\"abc\r\n"
        "Empty=\r\n"
        "Equals=a=b\r\n"
        "  [ Other ]  \r\n"
        "IniDir=other\r\n"
        "[directory]\r\n"
        "IniDir=second section of the same name is not read\r\n");
    TIniFile ini(path_);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Directory", "IniDir", "/home/user/links/"},
        {"DIRECTORY", "inidir", "/home/user/links/"},
        {"Directory", "Quoted", "  padded  "},
        {"Directory", "Single", "x"},
        {"Directory", "HalfQuoted", "\"abc"},
        {"Directory", "Empty", ""},
        {"Directory", "Equals", "a=b"},
        {"Other", "IniDir", "other"},
        {"Directory", "Missing", "(default)"},
        {"Missing", "IniDir", "(default)"},
        {"Directory", "; comment", "(default)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "(default)"), c.expected)
            << c.section << "/" << c.key;
}

// Values may be decimal, or hex after $ or 0x, with a sign. $FFFFFFFF wraps to -1, while anything
// beyond 32 bits, partial or empty yields the default -7.
TEST_F(IniFileTest, ReadsIntegersDecimalAndHexadecimal) {
    struct Case {
        const char* text;
        std::int32_t expected; // -7 is the default
    } cases[] = {
        {"193", 193},
        {"-25", -25},
        {"+4", 4},
        {"$1F", 31},
        {"0x1f", 31},
        {"0X10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -7},
        {"$100000000", -7},
        {"", -7},
        {"abc", -7},
        {"12px", -7},
        {"$", -7},
        {"0x", -7},
        {"1 2", -7},
        {"$G1", -7},
        {"-", -7},
        {"  600  ", 600},
        {"\"12\"", 12},
    };
    std::string file = "[Option]\n";
    // Each case becomes the key kN, where N is its index, in one Option section.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file += "k" + std::to_string(i) + "=" + cases[i].text + "\n";
    put(file);
    TIniFile ini(path_);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.ReadInteger("Option", "k" + std::to_string(i), -7), cases[i].expected)
            << "value " << cases[i].text;
    // Nonzero integers such as 193 and -25 read as true.
    EXPECT_TRUE(ini.ReadBool("Option", "k0", false));
    EXPECT_TRUE(ini.ReadBool("Option", "k1", false));
    EXPECT_FALSE(ini.ReadBool("Option", "missing", false));
}

TEST_F(IniFileTest, StringsAreCutAt2047Bytes) {
    const std::string longValue(3000, 'a');
    put("[S]\nlong=" + longValue + "\nexact=" + std::string(2047, 'b') + "\n");
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("S", "long", ""), std::string(2047, 'a'));
    EXPECT_EQ(ini.ReadString("S", "exact", ""), std::string(2047, 'b'));
    // The cap holds for the default too: a 3000-byte default comes back as 2047 bytes.
    EXPECT_EQ(ini.ReadString("S", "missing", longValue).size(), 2047u);
}

TEST_F(IniFileTest, WritesCreateFileSectionAndKeyInOrder) {
    TIniFile ini(path_);
    ini.WriteInteger("Window", "Left", -3);
    ini.WriteString("Directory", "IniDir", "/tmp/x/");
    ini.WriteInteger("Window", "Top", 5);
    ini.WriteBool("Option", "Flag", true);
    // A new file uses CRLF, sections appear in the order they were first written, a new key goes
    // at the end of its section, and true is written as 1.
    EXPECT_EQ(contents(), "[Window]\r\nLeft=-3\r\nTop=5\r\n[Directory]\r\nIniDir=/tmp/x/\r\n"
                          "[Option]\r\nFlag=1\r\n");
    TIniFile again(path_);
    EXPECT_EQ(again.ReadInteger("Window", "Top", 0), 5);
    EXPECT_TRUE(again.ReadBool("Option", "Flag", false));
}

TEST_F(IniFileTest, WritesKeepOtherLinesAsTheyWere) {
    put("; settings\n[Window]\nLeft = 10\n; note\nWidth=600\n\n[Mine]\nx=1\n\n[Window]\nLeft=dup");
    TIniFile ini(path_);
    ini.WriteInteger("window", "LEFT", 20);
    ini.WriteInteger("Window", "Height", 450);
    ini.WriteString("Grid", "width0", "193");
    // Existing LF endings stay, and LEFT=20 replaces Left = 10 in the caller's spelling. Height
    // goes after the last key of the first Window section, before its blank line, the second
    // Window section is untouched, and the last line gains its missing newline.
    EXPECT_EQ(contents(), "; settings\n[Window]\nLEFT=20\n; note\nWidth=600\nHeight=450\n\n"
                          "[Mine]\nx=1\n\n[Window]\nLeft=dup\n[Grid]\nwidth0=193\n");
}

TEST_F(IniFileTest, ValuesRoundTripExactly) {
    // Values that the read rules would trim, unquote or take for a comment must still come back
    // exactly.
    const std::string values[] = {"  leading and trailing  ", "\"quoted\"",     "'single'", "a=b",
                                  "\x83\x8a\x83\x93\x83\x4e", ";not a comment", ""};
    {
        TIniFile ini(path_);
        for (std::size_t i = 0; i < std::size(values); ++i)
            ini.WriteString("S", "k" + std::to_string(i), values[i]);
    }
    // The writing object is gone before this one opens, so every value comes from the file alone.
    TIniFile ini(path_);
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(ini.ReadString("S", "k" + std::to_string(i), "(default)"), values[i]);
}

TEST_F(IniFileTest, BadNamesAndLineBreaksAreRefusedWithoutTouchingTheFile) {
    put("[S]\nk=1\n");
    TIniFile ini(path_);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "k", "1\r\n[Evil]\r\nx=2"},
        {"S", "k", "line\nbreak"},
        {"S]x", "k", "v"},
        {"S\n", "k", "v"},
        {"", "k", "v"},
        {"S", "a=b", "v"},
        {"S", "", "v"},
        {"S", "[k", "v"},
        {"S", ";k", "v"},
    };
    // Line breaks in any part, an empty section or one holding ], and a key that is empty, holds
    // =, or starts with [ or ; are all refused.
    for (const Case& c : cases)
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), EIniFileError) << c.key;
    // Neither the file nor the object's view of it has changed.
    EXPECT_EQ(contents(), "[S]\nk=1\n");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
}

TEST_F(IniFileTest, FailedWriteThrowsAndLeavesFileAndObjectAsTheyWere) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into a read-only folder";
    put("[S]\nk=1\n");
    TIniFile ini(path_);
    // A folder without write permission makes replacing the file fail.
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    EXPECT_THROW(ini.WriteString("S", "k", "2"), EIniFileError);
    ::chmod(dir_.c_str(), 0755);
    EXPECT_EQ(contents(), "[S]\nk=1\n");
    // The object still reports the old value, so it did not keep the refused change.
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
}

TEST_F(IniFileTest, WriteToAnUnwritablePlaceThrows) {
    TIniFile missingFolder((dir_ / "no-such-folder" / "x.ini").string());
    EXPECT_THROW(missingFolder.WriteInteger("S", "k", 1), EIniFileError);
    // A folder where the file should be: even root cannot rename a file over it.
    std::filesystem::create_directories(dir_ / "taken.ini" / "inside");
    TIniFile folder((dir_ / "taken.ini").string());
    EXPECT_THROW(folder.WriteInteger("S", "k", 1), EIniFileError);
    // The failed write left the folder and its content in place.
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "taken.ini" / "inside"));
}

} // namespace
} // namespace rowquill
