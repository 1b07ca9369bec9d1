/*
 * Checks how the settings file is read, defaulted and written back. Each test gets an empty folder
 * of its own. It writes raw file bytes with put and runs LoadSettings or SaveSettings on a
 * Settings and a WindowSettings. It then compares fields, or the exact bytes read back with
 * contents. In the round trips, what SaveSettings writes must come back field for field from
 * LoadSettings, and a save rewrites an existing file rather than starting a new one.
 */
#include "settings/IniFile.h"

#include "platform/text/AtomicWrite.h"
#include "platform/text/TIniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace rowquill {
namespace {

// The folder name joins the process id and the test name, so concurrent runs and sibling tests do
// not share a file; it is wiped first in case an earlier run left it behind.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rowquill-settings-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ini_ = (dir_ / "rowquill.ini").string();
        exeFolder_ = dir_.string() + "/";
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

    std::filesystem::path dir_;
    std::string ini_;
    std::string exeFolder_;
};

TEST_F(SettingsTest, FirstStartWithoutFileGivesDefaults) {
    Settings s;
    s.IE = "stale";
    WindowSettings w;
    w.Left = 99;
    // Loading overwrites the fields it reads, so the stale values set above must not survive, and
    // reading alone must not create the file.
    LoadSettings(ini_, s, w);
    EXPECT_EQ(w.Left, 0);
    EXPECT_EQ(w.Top, 0);
    EXPECT_EQ(w.Width, 600);
    EXPECT_EQ(w.Height, 450);
    EXPECT_EQ(w.Col0Width, 193);
    EXPECT_EQ(w.Col1Width, 193);
    EXPECT_EQ(s.IE, "");
    EXPECT_EQ(s.NS, "");
    EXPECT_EQ(s.editer, "");
    EXPECT_EQ(s.NetscapeVer, 3);
    EXPECT_EQ(s.IniDir, exeFolder_);
    EXPECT_FALSE(std::filesystem::exists(ini_));
}

TEST_F(SettingsTest, DefaultColumnWidthFollowsWindowWidthAndGridLines) {
    struct Case {
        int width, gridLine, expected;
    } cases[] = {{600, 1, 193}, {601, 1, 193}, {602, 1, 194}, {600, 2, 192},
                 {20, 1, 0},    {10, 1, -3},   {0, 0, -5}};
    // The cases fit (width - 16 - 4 * gridLine) / 3, with division truncating toward zero: 600,1
    // gives 580 / 3 = 193, 10,1 gives -10 / 3 = -3, and 0,0 gives -16 / 3 = -5, so small windows
    // yield zero or negative widths unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(DefaultColumnWidth(c.width, c.gridLine), c.expected)
            << c.width << " " << c.gridLine;
}

TEST_F(SettingsTest, MissingWidth1AndBadWidthFallBackToD) {
    put("[Window]\nWidth=900\n[Grid]\nwidth0=250\n");
    Settings s;
    WindowSettings w;
    LoadSettings(ini_, s, w);
    EXPECT_EQ(w.Width, 900);
    EXPECT_EQ(w.Col0Width, 250);
    EXPECT_EQ(w.Col1Width, (900 - 16 - 4) / 3);

    // The same objects are loaded again: width0 is now absent, so both columns go back to the
    // default for the fallen-back width 600; the $ and 0x forms are read as hex, $1F4 being 500.
    put("[Window]\nWidth=wide\nHeight=$1F4\n[Option]\nNetscapeVer=0x2\n");
    LoadSettings(ini_, s, w);
    EXPECT_EQ(w.Width, 600);
    EXPECT_EQ(w.Height, 500);
    EXPECT_EQ(w.Col0Width, 193);
    EXPECT_EQ(w.Col1Width, 193);
    EXPECT_EQ(s.NetscapeVer, 2);
}

TEST_F(SettingsTest, GridLineWidthEntersD) {
    Settings s;
    WindowSettings w;
    w.GridLineWidth = 4;
    LoadSettings(ini_, s, w);
    // Loading leaves GridLineWidth as it was set, and it enters the default at four per unit: (600
    // - 16 - 16) / 3 = 189.
    EXPECT_EQ(w.Col0Width, (600 - 16 - 16) / 3);
}

TEST_F(SettingsTest, IniDirIsKeptOnlyWhenItIsAnExistingFolder) {
    std::filesystem::create_directories(dir_ / "pages");
    const std::string pagesNoDelimiter = (dir_ / "pages").string();
    struct Case {
        std::string stored;
        std::string expected;
    } cases[] = {
        {pagesNoDelimiter, pagesNoDelimiter}, // used as written when it exists
        {pagesNoDelimiter + "/", pagesNoDelimiter + "/"},
        {(dir_ / "gone").string(), exeFolder_},
        {ini_, exeFolder_}, // a file, not a folder
        {"", exeFolder_},
    };
    for (const Case& c : cases) {
        put("[Directory]\nIniDir=" + c.stored + "\n");
        Settings s;
        WindowSettings w;
        LoadSettings(ini_, s, w);
        EXPECT_EQ(s.IniDir, c.expected) << c.stored;
    }
}

TEST_F(SettingsTest, TheLinkCheckTimeoutIsReadAndKeptBySaving) {
    Settings s;
    WindowSettings w;
    LoadSettings(ini_, s, w);
    EXPECT_EQ(s.CheckTimeout, 10);
    // CRLF line ends are read like LF; before this, with no file, the timeout was 10.
    put("[Option]\r\nNetscapeVer=2\r\nCheckTimeout=3\r\n");
    LoadSettings(ini_, s, w);
    EXPECT_EQ(s.CheckTimeout, 3);
    // The save rewrites a file that already holds CheckTimeout=3, and a fresh Settings loaded
    // afterwards proves the value is still there.
    ASSERT_TRUE(SaveSettings(ini_, s, w));
    Settings again;
    LoadSettings(ini_, again, w);
    EXPECT_EQ(again.CheckTimeout, 3);
}

TEST_F(SettingsTest, SaveWritesSectionsInOrderAndLoadReadsThemBack) {
    Settings s;
    s.IniDir = exeFolder_;
    s.IE = "/usr/bin/iexplore";
    s.NS = "/opt/netscape/netscape";
    s.editer = "/usr/bin/\x83\x47\x83\x66\x83\x42\x83\x5e"; // Shift-JIS bytes stay bytes
    s.NetscapeVer = 1;
    WindowSettings w{-10, 20, 800, 640, 150, 260, 1};
    // Filled in member order, so 150 and 260 are the column widths and the final 1 is the grid
    // line width, which the file does not hold.
    ASSERT_TRUE(SaveSettings(ini_, s, w));
    // Sections come out in a fixed order with CRLF line ends, and values are written as raw bytes
    // with no quoting.
    EXPECT_EQ(contents(), "[Window]\r\nLeft=-10\r\nTop=20\r\nWidth=800\r\nHeight=640\r\n"
                          "[Directory]\r\nIniDir=" +
                              exeFolder_ +
                              "\r\n"
                              "[Filename]\r\nIE=/usr/bin/iexplore\r\nNS=/opt/netscape/netscape\r\n"
                              "editer=" +
                              s.editer +
                              "\r\n"
                              "[Option]\r\nNetscapeVer=1\r\n"
                              "[Grid]\r\nwidth0=150\r\nwidth1=260\r\n");
    Settings s2;
    WindowSettings w2;
    LoadSettings(ini_, s2, w2);
    EXPECT_EQ(s2.IniDir, s.IniDir);
    EXPECT_EQ(s2.IE, s.IE);
    EXPECT_EQ(s2.NS, s.NS);
    EXPECT_EQ(s2.editer, s.editer);
    EXPECT_EQ(s2.NetscapeVer, 1);
    EXPECT_EQ(w2.Left, -10);
    EXPECT_EQ(w2.Top, 20);
    EXPECT_EQ(w2.Width, 800);
    EXPECT_EQ(w2.Height, 640);
    EXPECT_EQ(w2.Col0Width, 150);
    EXPECT_EQ(w2.Col1Width, 260);
}

TEST_F(SettingsTest, SaveKeepsForeignSectionsAndComments) {
    put("; hand-written\r\n[Window]\r\nLeft=5\r\n[Extra]\r\nkeep=me\r\n");
    Settings s;
    WindowSettings w;
    LoadSettings(ini_, s, w);
    // Load then save over a hand-written file: the leading comment stays first, Left keeps its
    // place with the missing Top added after it, and the unknown section survives.
    ASSERT_TRUE(SaveSettings(ini_, s, w));
    const std::string text = contents();
    EXPECT_EQ(text.rfind("; hand-written\r\n[Window]\r\nLeft=5\r\nTop=0\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Extra]\r\nkeep=me\r\n"), std::string::npos) << text;
}

TEST_F(SettingsTest, FailedSaveStopsQuietlyKeepingEarlierKeys) {
    Settings s;
    s.IniDir = exeFolder_;
    s.IE = "/bin/with\nnewline"; // refused: it would add lines to the file
    WindowSettings w;
    // Saving goes key by key and stops at the refused value without throwing, so Window and
    // Directory are already written while IE and the later Grid section never arrive.
    EXPECT_FALSE(SaveSettings(ini_, s, w));
    TIniFile ini(ini_);
    EXPECT_EQ(ini.ReadInteger("Window", "Height", -1), 450);
    EXPECT_EQ(ini.ReadString("Directory", "IniDir", ""), exeFolder_);
    EXPECT_FALSE(ini.ValueExists("Filename", "IE"));
    EXPECT_FALSE(ini.SectionExists("Grid"));

    EXPECT_FALSE(SaveSettings((dir_ / "missing" / "rowquill.ini").string(), s, w));
}

TEST(SettingsFilePath, ReplacesTheExtension) {
    // The extension is replaced, or added when there is none; the dot in the folder name a.b is
    // not taken for one.
    EXPECT_EQ(SettingsFilePathFor("/opt/rowquill/bin/rowquill"), "/opt/rowquill/bin/rowquill.ini");
    EXPECT_EQ(SettingsFilePathFor("/opt/a.b/rowquill.exe"), "/opt/a.b/rowquill.ini");
}

} // namespace
} // namespace rowquill
