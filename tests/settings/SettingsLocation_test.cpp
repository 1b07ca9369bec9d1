/*
 * Checks where the settings file and the preview copy are placed. SettingsLocationFor puts the ini
 * beside the executable when that folder is writable and outside /usr, and otherwise in the
 * configuration folder it is given. Writability can be injected as a FolderWritable or tested for
 * real by IsWritableFolder. UserConfigFolder follows the environment, and PreviewCopyPath moves
 * copies out of shared folders into a private one.
 */
#include "settings/SettingsLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rowquill {
namespace {

namespace fs = std::filesystem;

class SettingsLocation : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("rowquill-location-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // bin is the executable folder the cases point into; the test folder itself is closed to
        // other users.
        fs::create_directories(dir_ / "bin");
        ::chmod(dir_.c_str(), 0700);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string at(const std::string& rel) const { return (dir_ / rel).string(); }
    fs::path dir_;
};

TEST_F(SettingsLocation, BesideAWritableFolderElseInTheConfigurationFolder) {
    const std::string config = at("config/rowquill/");
    const auto yes = [](const std::string&) { return true; };
    const auto no = [](const std::string&) { return false; };
    struct Case {
        std::string exe;
        bool writable;
        std::string expected;
    } cases[] = {
        {at("bin/rowquill"), true, at("bin/rowquill.ini")},   // a build or a copied folder
        {at("bin/rowquill"), false, config + "rowquill.ini"}, // read-only folder
        {"/usr/bin/rowquill", true, config + "rowquill.ini"}, // installed, even for root
        {"/usr/local/bin/rowquill", true, config + "rowquill.ini"},
        {at("bin/rowquill.exe"), true, at("bin/rowquill.ini")},
    };
    // The ini takes the executable's name with .ini in place of any extension; the injected answer
    // decides only outside /usr, since the installed cases go to the configuration folder even
    // when reported writable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe + (c.writable ? " writable" : " read-only"));
        EXPECT_EQ(SettingsLocationFor(c.exe, config,
                                      c.writable ? FolderWritable(yes) : FolderWritable(no)),
                  c.expected);
    }
    // The real test of a folder this process made.
    EXPECT_EQ(SettingsLocationFor(at("bin/rowquill"), config), at("bin/rowquill.ini"));
    EXPECT_TRUE(IsWritableFolder(at("bin")));
    // A folder that does not exist is not writable.
    EXPECT_FALSE(IsWritableFolder(at("missing")));
}

TEST_F(SettingsLocation, AReallyReadOnlyFolderSendsTheSettingsToTheConfigurationFolder) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write into any folder";
    ::chmod(at("bin").c_str(), 0555);
    EXPECT_FALSE(IsWritableFolder(at("bin")));
    // A configuration folder given without a trailing delimiter gets one before the file name,
    // unlike config above, which already ends in one.
    EXPECT_EQ(SettingsLocationFor(at("bin/rowquill"), at("config")),
              at("config") + "/rowquill.ini");
    ::chmod(at("bin").c_str(), 0755);
}

TEST_F(SettingsLocation, ConfigurationFolderFollowsXdgConfigHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldXdg ? oldXdg : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", at("xdg").c_str(), 1);
    // An absolute XDG_CONFIG_HOME is used as given.
    EXPECT_EQ(UserConfigFolder(), at("xdg") + "/rowquill/");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ::setenv("HOME", at("home").c_str(), 1);
    // A relative XDG_CONFIG_HOME is ignored, and HOME/.config is used instead.
    EXPECT_EQ(UserConfigFolder(), at("home") + "/.config/rowquill/");
    ::setenv("HOME", savedHome.c_str(), 1);
    // The environment is put back so later tests in the process see it as before.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsLocation, PreviewCopyInASharedFolderGoesIntoAPrivateOne) {
    const std::string own = at("own") + "/";
    fs::create_directories(own);
    ::chmod(own.c_str(), 0755);
    // A folder that only its owner may write takes the copy directly.
    EXPECT_EQ(PreviewCopyPath(own, "@temp@.html"), own + "@temp@.html");

    const std::string shared = at("shared") + "/";
    fs::create_directories(shared);
    ::chmod(shared.c_str(), 01777); // like /tmp
    const std::string path = PreviewCopyPath(shared, "@temp@.html");
    // In a sticky, world-writable folder the copy goes into a subfolder named after the user id,
    // made with mode 0700 and reused on later calls.
    const std::string expectedFolder = shared + "rowquill-" + std::to_string(::getuid());
    EXPECT_EQ(path, expectedFolder + "/@temp@.html");
    struct stat st {};
    // lstat, so that a link is reported as a link and not as its target.
    ASSERT_EQ(::lstat(expectedFolder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(PreviewCopyPath(shared, "@temp@.html"), path); // the same folder next time

    // A link planted under the private folder's name is not followed.
    fs::remove_all(expectedFolder);
    fs::create_directories(at("elsewhere"));
    fs::create_directory_symlink(at("elsewhere"), expectedFolder);
    const std::string avoided = PreviewCopyPath(shared, "@temp@.html");
    // With a link under the usual name, a new name with a dash suffix is chosen, and nothing lands
    // in the link's target.
    EXPECT_EQ(avoided.rfind(expectedFolder + "-", 0), 0u) << avoided;
    EXPECT_EQ(avoided.find(at("elsewhere")), std::string::npos);
}

} // namespace
} // namespace rowquill
