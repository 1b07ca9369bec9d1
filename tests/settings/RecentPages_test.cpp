/*
 * Checks the recent-pages list: first its ordering rules in memory, then how it is written to and
 * read from the Recent section of the settings file. The list tests apply Add and Remove steps and
 * compare Paths, newest first. The file tests build a list with listOf, save it with
 * SaveRecentPages and load it back with LoadRecentPages, leaving the rest of the file untouched.
 */
#include "settings/RecentPages.h"

#include "platform/text/AtomicWrite.h"
#include "platform/text/TIniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace rowquill {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentPagesTest, KeepsTheNewestFirstEachOnceAndAtMostEight) {
    struct Step {
        char op; // '+' adds, '-' removes
        std::string path;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Paths expected;
    };
    // Add puts a path first, moving it up if already present and dropping the oldest past eight;
    // adding an empty path or removing an absent one changes nothing. Re-adding /1 to a full list
    // moves it up instead of adding a ninth, so nothing falls out.
    const Case cases[] = {
        {"newest first", {{'+', "/a"}, {'+', "/b"}, {'+', "/c"}}, {"/c", "/b", "/a"}},
        {"reopened moves up",
         {{'+', "/a"}, {'+', "/b"}, {'+', "/c"}, {'+', "/a"}},
         {"/a", "/c", "/b"}},
        {"empty ignored", {{'+', "/a"}, {'+', ""}}, {"/a"}},
        {"removed", {{'+', "/a"}, {'+', "/b"}, {'-', "/a"}, {'-', "/x"}}, {"/b"}},
        {"the ninth pushes out the oldest",
         {{'+', "/1"},
          {'+', "/2"},
          {'+', "/3"},
          {'+', "/4"},
          {'+', "/5"},
          {'+', "/6"},
          {'+', "/7"},
          {'+', "/8"},
          {'+', "/9"}},
         {"/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
        {"a full list reopening its last keeps all",
         {{'+', "/1"},
          {'+', "/2"},
          {'+', "/3"},
          {'+', "/4"},
          {'+', "/5"},
          {'+', "/6"},
          {'+', "/7"},
          {'+', "/8"},
          {'+', "/1"}},
         {"/1", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
        // Names differ by bytes: case and the code page are the file system's business.
        {"byte-exact names", {{'+', "/A.html"}, {'+', "/a.html"}}, {"/a.html", "/A.html"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, so no case carries entries into the next.
        RecentPages pages;
        for (const Step& s : c.steps) {
            if (s.op == '+')
                pages.Add(s.path);
            else
                pages.Remove(s.path);
        }
        EXPECT_EQ(pages.Paths(), c.expected);
    }
}

class RecentPagesFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rowquill-recent-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ini_ = (dir_ / "rowquill.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void put(const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(writeFileAtomically(ini_, bytes, error)) << error;
    }
    std::string contents() const {
        std::string bytes, error;
        EXPECT_TRUE(readWholeFile(ini_, bytes, error)) << error;
        return bytes;
    }
    // Adds from the oldest end because each Add puts its path first: for {/c, /b, /a} it adds /a,
    // /b, /c, and Paths gives {/c, /b, /a} back.
    static RecentPages listOf(const Paths& newestFirst) {
        RecentPages pages;
        for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it)
            pages.Add(*it);
        return pages;
    }

    std::filesystem::path dir_;
    std::string ini_;
};

TEST_F(RecentPagesFileTest, AMissingFileOrSectionGivesAnEmptyList) {
    EXPECT_TRUE(LoadRecentPages(ini_).Paths().empty());
    put("[Window]\r\nLeft=3\r\n");
    // A file without a Recent section reads as an empty list rather than failing.
    EXPECT_TRUE(LoadRecentPages(ini_).Paths().empty());
}

// Whatever a file name holds comes back byte for byte: blanks and quotes at its ends, Shift-JIS
// and UTF-8 bytes, brackets and equals signs.
TEST_F(RecentPagesFileTest, PathsComeBackAsWritten) {
    const Paths paths = {
        "/home/u/links.html",
        "/home/u/ trailing blank.html ",
        "\"/quoted\"",
        "'/single'",
        "/home/u/\x83\x8a\x83\x93\x83\x4e.html", // リンク in Shift-JIS, with a "N" second byte
        "/home/u/\xe3\x83\xaa\xe3\x83\xb3\xe3\x82\xaf.html",
        "/a=b/[c];d.html",
    };
    // Blanks at the ends must come back here, though a hand-edited value loses them to trimming.
    ASSERT_TRUE(SaveRecentPages(ini_, listOf(paths)));
    EXPECT_EQ(LoadRecentPages(ini_).Paths(), paths);
}

TEST_F(RecentPagesFileTest, KeepsTheOtherSettingsAndEmptiesKeysBeyondTheList) {
    put("[Window]\r\nLeft=3\r\n[Recent]\r\nFile1=/old1\r\nFile2=/old2\r\nFile3=/old3\r\n");
    // A one-entry list saved over three entries leaves File3 as an empty key rather than deleting
    // it, and no old path text remains anywhere in the file.
    ASSERT_TRUE(SaveRecentPages(ini_, listOf({"/new"})));
    EXPECT_EQ(LoadRecentPages(ini_).Paths(), (Paths{"/new"}));
    const TIniFile ini(ini_);
    EXPECT_EQ(ini.ReadInteger("Window", "Left", 0), 3);
    EXPECT_EQ(ini.ReadString("Recent", "File3", "x"), "");
    EXPECT_EQ(contents().find("/old"), std::string::npos);
}

// A file edited by hand: gaps, repeats and more than the list holds are read sensibly.
TEST_F(RecentPagesFileTest, AHandEditedSectionIsReadInKeyOrder) {
    put("[Recent]\nFile2=/b\nFile1=/a\nFile4=/a\nFile5=  /c  \nFile9=/ninth\n");
    // Keys are read in number order, File1, File2, File4, File5, whatever their order in the file;
    // the repeated /a under File4 is dropped, the blanks around /c are trimmed and File9 is not
    // read.
    EXPECT_EQ(LoadRecentPages(ini_).Paths(), (Paths{"/a", "/b", "/c"}));
}

// A name holding a line break cannot be a value of the file; the rest of the list is kept.
TEST_F(RecentPagesFileTest, PathsTheFileCannotHoldAreLeftOut) {
    // One byte longer than the longest value the ini file accepts.
    const std::string tooLong = "/" + std::string(TIniFile::kMaxStringLength, 'x');
    // The save still succeeds: only the two entries that cannot be stored are left out, and /a and
    // /b keep their order.
    ASSERT_TRUE(SaveRecentPages(ini_, listOf({"/a", "/line\nbreak", tooLong, "/b"})));
    EXPECT_EQ(LoadRecentPages(ini_).Paths(), (Paths{"/a", "/b"}));
}

TEST_F(RecentPagesFileTest, AnUnwritableFileIsReportedNotThrown) {
    std::filesystem::create_directories(ini_); // a folder where the file should be
    // Saving over a folder gives false instead of an exception.
    EXPECT_FALSE(SaveRecentPages(ini_, listOf({"/a"})));
}

} // namespace
} // namespace rowquill
