// The DDE conversation: manual connect, one start of the service application, close.
#include "browser/DdeClientConv.h"

#include "tests/support/DesktopFakes.h"

#include <gtest/gtest.h>

namespace rowquill {
namespace {

using testing::FakeDdeBackend;
using Log = std::vector<std::string>;

// In manual mode, setting the application and the link only records them. Execute without a
// conversation fails before the backend is ever called.
TEST(TDdeClientConv, SettingTheLinkDoesNotConnect) {
    FakeDdeBackend backend;
    TDdeClientConv conv(&backend);
    EXPECT_EQ(conv.ConnectMode, TDdeClientConv::ddeManual);
    conv.SetServiceApplication("/usr/bin/browser");
    conv.SetLink("Iexplore", "WWW_OpenURL");
    EXPECT_TRUE(backend.log.empty());
    EXPECT_FALSE(conv.ExecuteMacro("\"x\"", false));
    EXPECT_TRUE(backend.log.empty());
}

TEST(TDdeClientConv, OpenLinkStartsTheServiceApplicationOnceWhenNoServerAnswers) {
    // Each connect attempt takes the next value of answers; log lists the backend calls that are
    // expected, in order.
    struct Case {
        const char* name;
        std::vector<bool> answers;
        bool startSucceeds;
        const char* app;
        bool opened;
        Log log;
    };
    // Traces: "answers after the start" fails the first connect, starts /b, then connects. "cannot
    // start" stops after the start. With no application there is no start at all, and the brackets
    // stay empty.
    const Case cases[] = {
        {"answers at once", {true}, true, "/b", true, {"connect S T [/b]"}},
        {"answers after the start",
         {false, true},
         true,
         "/b",
         true,
         {"connect S T [/b]", "start [/b]", "connect S T [/b]"}},
        {"never answers",
         {false, false},
         true,
         "/b",
         false,
         {"connect S T [/b]", "start [/b]", "connect S T [/b]"}},
        {"cannot start", {false, true}, false, "/b", false, {"connect S T [/b]", "start [/b]"}},
        {"no service application", {false, true}, true, "", false, {"connect S T []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDdeBackend backend;
        backend.answers = c.answers;
        backend.startSucceeds = c.startSucceeds;
        TDdeClientConv conv(&backend);
        conv.SetServiceApplication(c.app);
        conv.SetLink("S", "T");
        EXPECT_EQ(conv.OpenLink(), c.opened);
        EXPECT_EQ(backend.log, c.log);
    }
}

// The document set before the start is handed to the started application.
TEST(TDdeClientConv, AStartedServiceApplicationOpensTheServiceDocument) {
    FakeDdeBackend backend;
    backend.answers = {false, true};
    TDdeClientConv conv(&backend);
    conv.SetServiceApplication("/usr/bin/browser");
    conv.SetServiceDocument("/tmp/a b.html");
    conv.SetLink("Iexplore", "WWW_OpenURL");
    EXPECT_FALSE(conv.Busy());
    ASSERT_TRUE(conv.OpenLink());
    EXPECT_EQ(backend.startDocuments, std::vector<std::string>{"/tmp/a b.html"});
    // Busy follows the backend's own busy state.
    backend.busy = true;
    EXPECT_TRUE(conv.Busy());
}

TEST(TDdeClientConv, ExecuteGoesOverTheStandingConversationAndCloseEndsIt) {
    FakeDdeBackend backend;
    backend.answers = {true};
    TDdeClientConv conv(&backend);
    conv.SetLink("Netscape6", "WWW_OpenURL");
    ASSERT_TRUE(conv.OpenLink());
    EXPECT_TRUE(conv.ExecuteMacro("\"/tmp/a b.html\"", false));
    conv.CloseLink();
    EXPECT_FALSE(conv.Connected());
    EXPECT_FALSE(conv.ExecuteMacro("\"/tmp/a b.html\"", false));
    // After the close, the failed execute reaches no backend, so the log ends with the disconnect.
    EXPECT_EQ(backend.log,
              (Log{"connect Netscape6 WWW_OpenURL []", "execute \"/tmp/a b.html\"", "disconnect"}));
}

} // namespace
} // namespace rowquill
