// Finding a browser among the desktop's windows and reading its page's address and title.
#include "browser/GetBrowser.h"

#include "tests/support/DesktopFakes.h"

#include <gtest/gtest.h>

namespace rowquill {
namespace {

using testing::FakeWindowSystem;

TEST(TrimTitle, CutsTheBrowsersNameAndItsSeparator) {
    struct Case {
        std::string title;
        std::string expected;
    };
    // Markers are tried in list order, and the text before the first that qualifies is kept. When
    // no marker qualifies, the fixed no-title text replaces the title.
    const Case cases[] = {
        {"Links - Microsoft Internet Explorer", "Links"},
        {"Links - Netscape", "Links"},
        {"Links - ｲﾝﾀｰﾈｯﾄ ｴｸｽﾌﾟﾛｰﾗ", "Links"},
        {"日本語のページ - Microsoft Internet Explorer", "日本語のページ"},
        // The name first: no title, unless another marker stands further on.
        {"Netscape: Links", "■タイトルなし"},
        {"Netscape - Links - Microsoft Internet Explorer", "Netscape - Links"},
        // The marker at position 5 keeps exactly one byte.
        {"A - Netscape", "A"},
        // At position 4 (or less) it does not count.
        {" - Netscape", "■タイトルなし"},
        // The first marker in the list order wins, not the first in the title.
        {"Netscape news - Microsoft Internet Explorer", "Netscape news"},
        {"Microsoft Internet Explorer tips - Netscape", "Microsoft Internet Explorer tips"},
        // Today's browsers: the marker carries its separator.
        {"Example Domain — Mozilla Firefox", "Example Domain"},
        {"Example Domain - Mozilla Firefox", "Example Domain"},
        {"Example Domain - Chromium", "Example Domain"},
        {"Example Domain - Google Chrome", "Example Domain"},
        {"X - Chromium", "X"},
        {" - Chromium", "■タイトルなし"},
        {"Netscape history — Mozilla Firefox", "Netscape history"},
        {"no browser here", "■タイトルなし"},
    };
    FakeWindowSystem windows;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new finder for each case, with PageTitle set by hand and trimmed in place.
        TGetBrowser finder(windows, nullptr);
        finder.PageTitle = c.title;
        finder.TrimTitle();
        EXPECT_EQ(finder.PageTitle, c.expected);
    }
}

TEST(EnumBrowserProc, TakesTheFirstWindowWhoseTitleNamesABrowser) {
    struct Case {
        std::vector<std::string> titles;
        int expected; // index of the window taken, -1 for none
    };
    const Case cases[] = {
        {{"", "Editor", "A - Netscape", "B - Chromium"}, 2},
        {{"B - Chromium", "A - Netscape"}, 0},
        // Hidden and slave windows are passed over.
        {{"Netscape Hidden", "NetscapeSlaveWindow", "C - Mozilla Firefox"}, 2},
        // Markers are case-sensitive.
        {{"a - netscape", "b - chromium"}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        // A new window system for each case. The finder built below also clears the found window
        // left by the case before.
        FakeWindowSystem windows;
        std::vector<WindowHandle> handles;
        for (const std::string& t : c.titles)
            handles.push_back(windows.addTopLevel(t));
        TGetBrowser finder(windows, nullptr);
        // Enumeration stops on the first false, as the system's own enumeration does, so a false
        // return means a window was taken.
        for (const WindowHandle w : windows.TopLevelWindows())
            if (!EnumBrowserProc(windows, w, 0))
                break;
        EXPECT_EQ(BrowserFound, c.expected >= 0);
        if (c.expected >= 0) {
            EXPECT_EQ(BrowserWnd, handles[static_cast<std::size_t>(c.expected)]);
            EXPECT_EQ(BrowserTitle, c.titles[static_cast<std::size_t>(c.expected)]);
            // The enumeration stopped at the window taken.
            EXPECT_EQ(windows.titlesRead.size(), static_cast<std::size_t>(c.expected) + 1);
        }
    }
}

TEST(EnumBrowserProc, ReadsAtMost254BytesOfTitleAndNeverHalfACharacter) {
    FakeWindowSystem windows;
    // 253 bytes, then a three-byte character that would end past byte 254.
    const std::string head = "X - Chromium " + std::string(240, 'a');
    const std::string title = head + "あいう";
    windows.addTopLevel(title);
    TGetBrowser finder(windows, nullptr);
    // False because a window was taken, which stops the enumeration.
    EXPECT_FALSE(EnumBrowserProc(windows, windows.topLevel[0], 0));
    EXPECT_EQ(BrowserTitle, head);
}

// The class is matched regardless of case, since "EDIT" is taken. The last match in child order
// wins, so search is chosen over address. A window without an edit, and an unknown handle, give
// false and leave edit as it was.
TEST(FindEditHandle, KeepsTheLastEditClassDescendant) {
    FakeWindowSystem windows;
    const WindowHandle other = windows.addControl("Button");
    const WindowHandle address = windows.addControl("Edit", "http://a.example/");
    const WindowHandle search = windows.addControl("EDIT", "search words");
    const WindowHandle browser = windows.addTopLevel("A - Netscape", {address, other, search});
    const WindowHandle plain = windows.addTopLevel("B - Netscape", {other});
    TGetBrowser finder(windows, nullptr);
    WindowHandle edit = 0;
    EXPECT_TRUE(finder.FindEditHandle(browser, edit));
    EXPECT_EQ(edit, search);
    edit = 0;
    EXPECT_FALSE(finder.FindEditHandle(plain, edit));
    EXPECT_FALSE(finder.FindEditHandle(0xdead, edit));
    EXPECT_EQ(edit, 0u);
    // Only the tag 1 looks at the window.
    EditWnd = 0;
    // Tag 2 keeps the enumeration going (true) and records nothing.
    EXPECT_TRUE(EnumEditProc(windows, address, 2));
    EXPECT_EQ(EditWnd, 0u);
}

TEST(GetBrowserInfo, ReadsTheAddressAndTheTrimmedTitle) {
    FakeWindowSystem windows;
    const WindowHandle edit = windows.addControl("Edit", "http://a.example/page?q=1");
    // This window's title carries no marker, so the search passes on to the Firefox window.
    windows.addTopLevel("Rowquill");
    windows.addTopLevel("A page — Mozilla Firefox", {edit});
    std::vector<std::string> messages;
    TGetBrowser finder(windows, [&](const std::string& m) { messages.push_back(m); });
    ASSERT_TRUE(finder.GetBrowserInfo());
    EXPECT_EQ(finder.EditHandle, edit);
    EXPECT_EQ(finder.PageUrl, "http://a.example/page?q=1");
    EXPECT_EQ(finder.PageTitle, "A page");
    EXPECT_TRUE(messages.empty());
    // The address is asked for with the two-second limit.
    ASSERT_EQ(windows.textRequests.size(), 1u);
    // Each request records the handle and its time limit in milliseconds.
    EXPECT_EQ(windows.textRequests[0], (std::pair<WindowHandle, long long>{edit, 2000}));
}

TEST(GetBrowserInfo, FailuresLeaveNothingRead) {
    struct Case {
        const char* name;
        bool browser;
        bool edit;
        bool answers;
        bool message;
    };
    // Only a missing browser gives a message. A missing box and a silent box fail quietly. Address
    // and title stay empty in every case.
    const Case cases[] = {
        {"no browser window", false, false, false, true},
        {"no address box", true, false, false, false},
        {"browser does not answer in time", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowSystem windows;
        std::vector<WindowHandle> children;
        if (c.edit)
            children.push_back(c.answers ? windows.addControl("Edit", "http://x/")
                                         : windows.addControl("Edit"));
        windows.addTopLevel(c.browser ? "X - Chromium" : "Terminal", children);
        std::vector<std::string> messages;
        TGetBrowser finder(windows, [&](const std::string& m) { messages.push_back(m); });
        EXPECT_FALSE(finder.GetBrowserInfo());
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{"ブラウザはありません。"}
                                      : std::vector<std::string>{});
        EXPECT_TRUE(finder.PageUrl.empty());
        EXPECT_TRUE(finder.PageTitle.empty());
    }
}

TEST(GetBrowserInfo, AnAddressLongerThan255BytesIsKeptWhole) {
    FakeWindowSystem windows;
    // 17 bytes of prefix plus 400 gives 417 bytes, far past the 254-byte cap on titles, and still
    // read whole.
    const std::string address = "http://a.example/" + std::string(400, 'x');
    const WindowHandle edit = windows.addControl("Edit", address);
    windows.addTopLevel("Long - Chromium", {edit});
    TGetBrowser finder(windows, nullptr);
    ASSERT_TRUE(finder.GetBrowserInfo());
    EXPECT_EQ(finder.PageUrl, address);
}

TEST(TGetBrowser, ConstructionResetsTheFinderState) {
    // These globals are shared by the enumeration callbacks. Construction clears them, so one
    // search cannot reuse a window found by another.
    BrowserFound = true;
    BrowserWnd = 7;
    BrowserTitle = "old";
    EditWnd = 9;
    FakeWindowSystem windows;
    TGetBrowser finder(windows, nullptr);
    EXPECT_FALSE(BrowserFound);
    EXPECT_EQ(BrowserWnd, 0u);
    EXPECT_TRUE(BrowserTitle.empty());
    EXPECT_EQ(EditWnd, 0u);
}

} // namespace
} // namespace rowquill
