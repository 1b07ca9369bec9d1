// Launching: the editor's command, the default browser's command built from the desktop's
// default handler, and the mail address.
#include "browser/func.h"

#include "tests/support/DesktopFakes.h"

#include <gtest/gtest.h>

namespace rowquill {
namespace {

using testing::FakeDefaultApplications;
using testing::FakeProcessLauncher;
using testing::FakeUrlOpener;
using Argv = std::vector<std::string>;

// Each case is checked two ways. The text form wraps the program and the file each in double
// quotes and leaves any inner quotes as they are. The launcher gets exactly two elements, the
// program and the file, unchanged, so blanks and quotes never split an argument.
TEST(ExecWithFile, StartsTheProgramWithThePageAsOneArgument) {
    struct Case {
        const char* program;
        const char* file;
        const char* commandLine;
    };
    const Case cases[] = {
        {"/usr/bin/editor", "/home/u/links.html", R"("/usr/bin/editor" "/home/u/links.html")"},
        // Blanks and quotes stay inside their own argument.
        {"/opt/My Editor/ed it", "/tmp/a \"b\".html",
         R"("/opt/My Editor/ed it" "/tmp/a "b".html")"},
        // No page open: an empty pair of quotes, an empty argument.
        {"/usr/bin/editor", "", R"("/usr/bin/editor" "")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(ExecWithFileCommandLine(c.program, c.file), c.commandLine);
        // A fresh launcher for each case means `started` holds only this call's start attempt, so
        // a size of one shows there was exactly one attempt.
        FakeProcessLauncher processes;
        ExecWithFile(processes, c.program, c.file);
        ASSERT_EQ(processes.started.size(), 1u);
        EXPECT_EQ(processes.started[0], (Argv{c.program, c.file}));
    }
}

// When the launcher reports failure, ExecWithFile still makes one attempt, does not retry and does
// not throw.
TEST(ExecWithFile, AProgramThatCannotStartIsIgnored) {
    FakeProcessLauncher processes;
    processes.succeed = false;
    ExecWithFile(processes, "/no/such/program", "/tmp/page.html");
    EXPECT_EQ(processes.started.size(), 1u);
}

// The quoted form is searched for first, and the bare `%1` only when no quoted form exists. The
// match is cut together with the one character just before it. For example, `browser -url="%1"`
// loses `="%1"` and leaves `browser -url`, while `browser "%1" -new-window` loses ` "%1"` and
// leaves `browser -new-window`.
TEST(RemovePlaceholder, CutsThePlaceholderWithTheCharacterBeforeIt) {
    struct Case {
        const char* command;
        const char* expected;
    };
    const Case cases[] = {
        {R"(browser "%1")", "browser"},
        {R"(browser "%1" -new-window)", "browser -new-window"},
        {"browser %1", "browser"},
        {"browser %1 --flag", "browser --flag"},
        {"browser", "browser"},
        // Only the quoted form goes when both are there.
        {R"(browser %1 "%1")", "browser %1"},
        // Only the first occurrence.
        {"browser %1 %1", "browser %1"},
        // A placeholder that starts the command has no character before it and stays.
        {"%1 browser", "%1 browser"},
        {R"("%1" browser)", R"("%1" browser)"},
        // The character before is cut whatever it is.
        {R"(browser -url="%1")", "browser -url"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(RemovePlaceholder(c.command), c.expected);
    }
}

// The command line is the registered text with its placeholder cut, then a blank, then the
// address, with any quotes in the registered text kept. For argv, that text is split on blanks
// outside double quotes and the address is appended whole. Example: `"/opt/My Browser/run" "%1"
// --private` becomes `"/opt/My Browser/run" --private`, which splits into two elements before the
// address is added.
TEST(BuildBrowserCommand, AppendsTheAddressAsItsOwnArgument) {
    struct Case {
        const char* registered;
        const char* address;
        const char* commandLine;
        Argv argv;
    };
    // The last case shows the address is never split or interpreted. It becomes a single argv
    // element, however many blanks or shell characters it holds.
    const Case cases[] = {
        {"/usr/bin/firefox %1",
         "http://a.example/",
         "/usr/bin/firefox http://a.example/",
         {"/usr/bin/firefox", "http://a.example/"}},
        {"browser",
         "http://a.example/",
         "browser http://a.example/",
         {"browser", "http://a.example/"}},
        {R"("/opt/My Browser/run" "%1" --private)",
         "http://a.example/x y",
         R"("/opt/My Browser/run" --private http://a.example/x y)",
         {"/opt/My Browser/run", "--private", "http://a.example/x y"}},
        // Shell syntax in the address stays text of one argument.
        {"browser %1",
         "http://a/;rm -rf ~ `x` $(y)",
         "browser http://a/;rm -rf ~ `x` $(y)",
         {"browser", "http://a/;rm -rf ~ `x` $(y)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registered);
        const BrowserCommand run = BuildBrowserCommand(c.registered, c.address);
        EXPECT_EQ(run.commandLine, c.commandLine);
        EXPECT_EQ(run.argv, c.argv);
    }
}

// RegDefaultValue answers two registry-style reads from the desktop's default http handler, both
// only under HKEY_CLASSES_ROOT. The key ".htm" yields the handler's id. The key
// "<id>\shell\open\command" yields its exec line, with `%u` rewritten to `%1`.
TEST(RegDefaultValue, AnswersTheTwoReadsFromTheDefaultHttpHandler) {
    FakeDefaultApplications defaults;
    defaults.app = DefaultApplication{"firefox-esr.desktop", "/usr/lib/firefox-esr/firefox-esr %u"};
    // The "unchanged" marker shows whether a read wrote its out parameter. A false return must
    // leave it alone.
    std::string value = "unchanged";
    EXPECT_TRUE(RegDefaultValue(defaults, RootKey::HKEY_CLASSES_ROOT, ".htm", value));
    EXPECT_EQ(value, "firefox-esr.desktop");
    EXPECT_TRUE(RegDefaultValue(defaults, RootKey::HKEY_CLASSES_ROOT,
                                "firefox-esr.desktop\\shell\\open\\command", value));
    EXPECT_EQ(value, "/usr/lib/firefox-esr/firefox-esr %1");
    // Each read asks the defaults service for the "http" handler afresh, so two reads mean two
    // queries.
    EXPECT_EQ(defaults.asked, (std::vector<std::string>{"http", "http"}));

    struct Miss {
        RootKey root;
        const char* key;
    };
    // Each of these misses in a different way: the wrong root key, a different extension, an id
    // that is not the handler's, and the handler's key without its `\command` part.
    const Miss misses[] = {
        {RootKey::HKEY_CURRENT_USER, ".htm"},
        {RootKey::HKEY_CLASSES_ROOT, ".html"},
        {RootKey::HKEY_CLASSES_ROOT, "other.desktop\\shell\\open\\command"},
        {RootKey::HKEY_CLASSES_ROOT, "firefox-esr.desktop\\shell\\open"},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.key);
        value = "unchanged";
        EXPECT_FALSE(RegDefaultValue(defaults, m.root, m.key, value));
        EXPECT_EQ(value, "unchanged");
    }
    // With no default handler at all, even the extension read fails.
    defaults.app.reset();
    EXPECT_FALSE(RegDefaultValue(defaults, RootKey::HKEY_CLASSES_ROOT, ".htm", value));
    EXPECT_EQ(value, "unchanged");
}

// Field codes `%U`, `%u` and `%f` become `%1`, and `%c` and `%i` are removed. Trace for `--name=%c
// %i %u`: the blanks around the removed codes stay, giving `--name=` then two blanks then `%1`. A
// doubled `%%` becomes a single `%`.
TEST(RegDefaultValue, FieldCodesBecomeThePlaceholderOrGo) {
    const std::pair<const char*, const char*> cases[] = {
        {"chromium %U", "chromium %1"},
        {"browser %f --x", "browser %1 --x"},
        {"browser --name=%c %i %u", "browser --name=  %1"},
        {"browser 100%% %u", "browser 100% %1"},
    };
    for (const auto& [exec, expected] : cases) {
        SCOPED_TRACE(exec);
        FakeDefaultApplications defaults;
        defaults.app = DefaultApplication{"b.desktop", exec};
        std::string value;
        ASSERT_TRUE(RegDefaultValue(defaults, RootKey::HKEY_CLASSES_ROOT,
                                    "b.desktop\\shell\\open\\command", value));
        EXPECT_EQ(value, expected);
    }
}

// The fixture hands BrowserServices pointers to its own fake members. By default the handler's
// exec line ends in `%U`, which a fallback launch turns into the bare program plus the address.
class OpenInBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.processes = &processes;
        services.opener = &opener;
        services.defaultApps = &defaults;
        defaults.app = DefaultApplication{"chromium.desktop", "/usr/bin/chromium %U"};
    }
    FakeProcessLauncher processes;
    FakeUrlOpener opener;
    FakeDefaultApplications defaults;
    BrowserServices services;
};

// A successful desktop open ends the call, so neither the default handler nor the launcher is
// touched.
TEST_F(OpenInBrowserTest, TheDesktopsOpenComesFirstAndNothingElseIsAsked) {
    EXPECT_TRUE(OpenInBrowser(services, "http://a.example/"));
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"http://a.example/"}));
    EXPECT_TRUE(defaults.asked.empty());
    EXPECT_TRUE(processes.started.empty());
}

// When the desktop open fails, the handler's `%U` becomes `%1` and is then cut, and the program
// starts with the address as its second element. The result follows the launcher: a failed start
// gives false.
TEST_F(OpenInBrowserTest, WhenOpenFailsTheDefaultBrowsersCommandRuns) {
    opener.succeed = false;
    EXPECT_TRUE(OpenInBrowser(services, "http://a.example/"));
    ASSERT_EQ(processes.started.size(), 1u);
    EXPECT_EQ(processes.started[0], (Argv{"/usr/bin/chromium", "http://a.example/"}));

    processes.succeed = false;
    EXPECT_FALSE(OpenInBrowser(services, "http://a.example/"));
}

// Without a handler there is nothing to start, and the call reports false.
TEST_F(OpenInBrowserTest, NoDefaultBrowserGivesFalseWithoutStartingAnything) {
    opener.succeed = false;
    defaults.app.reset();
    EXPECT_FALSE(OpenInBrowser(services, "http://a.example/"));
    EXPECT_TRUE(processes.started.empty());
}

// The prefix is used as given, so it already ends in `?`. After it come `subject=` with the UTF-8
// percent-encoded subject built around the name, then `&body=` with an encoded single blank, then
// a trailing `&`.
TEST(ComposeMail, SubjectAndBodyAreUtf8PercentEncoded) {
    const std::string expected = "mailto:someone@example.org?subject="
                                 "%E3%80%8ERowquill%E3%80%8F%E3%81%AB%E3%81%A4%E3%81%84%E3%81%A6"
                                 "&body=%20&";
    EXPECT_EQ(ComposeMailText("mailto:someone@example.org?", "Rowquill"), expected);
    FakeUrlOpener opener;
    opener.succeed = false; // a failure is ignored
    // ComposeMail passes exactly the composed text to the opener, once.
    ComposeMail(opener, "mailto:someone@example.org?", "Rowquill");
    EXPECT_EQ(opener.opened, (std::vector<std::string>{expected}));
}

// Versions 1 to 3 each map to a service name string. Zero, negative or larger versions give a null
// pointer, which is why the bad cases compare with nullptr rather than as strings.
TEST(NetscapeServices, PickedByNetscapeVer) {
    EXPECT_STREQ(NetscapeService(1), "Netscape");
    EXPECT_STREQ(NetscapeService(2), "NSShell");
    EXPECT_STREQ(NetscapeService(3), "Netscape6");
    for (const int bad : {0, 4, -1, 100})
        EXPECT_EQ(NetscapeService(bad), nullptr) << bad;
}

// Only a dot in the last path component counts, and only from its last dot onward. So
// `/opt/v1.2/browser` keeps its dot, `br.ows.er` becomes `br.ows`, and an empty path stays empty.
TEST(WithoutExtension, DropsTheFileNamesExtensionOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/firefox", "/usr/bin/firefox"},
        {"/opt/browser/run.sh", "/opt/browser/run"},
        {"/opt/v1.2/browser", "/opt/v1.2/browser"},
        {"/opt/v1.2/br.ows.er", "/opt/v1.2/br.ows"},
        {"iexplore.exe", "iexplore"},
        {"", ""},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(WithoutExtension(path), expected) << path;
}

} // namespace
} // namespace rowquill
