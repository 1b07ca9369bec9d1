#pragma once

#include "platform/desktop/WindowSystem.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace rowquill {

// A marker that tells a browser window by its title, and how many bytes just before it (the
// " - " between the page title and the browser's name) go with it when the title is cut.
struct BrowserMarker {
    const char* text; // UTF-8
    int separatorBytes;
};

// The markers in the order TrimTitle tries them: the three of the older browsers (each after a
// three-byte separator), then today's browsers, whose markers carry their separator.
extern const BrowserMarker BrowserNames[7];

// The finder's state, kept for the enumeration callbacks; one capture at a time, on the main
// thread. A TGetBrowser resets it when created.
extern bool BrowserFound;
extern WindowHandle BrowserWnd;
extern std::string BrowserTitle;
extern WindowHandle EditWnd;

// Enumeration callbacks: `tag` is the caller's; each answers whether the enumeration goes on.
// EnumBrowserProc takes the first top-level window whose title names a browser.
bool EnumBrowserProc(WindowSystem& windows, WindowHandle window, std::intptr_t tag);
// With tag 1, keeps in EditWnd the last descendant of class "Edit" (any case).
bool EnumEditProc(WindowSystem& windows, WindowHandle window, std::intptr_t tag);

// Finds the page a running browser shows: its address (read from the browser's address box)
// and its title (cut from the browser window's title). Texts are UTF-8.
class TGetBrowser {
public:
    static constexpr const char* kNoBrowserMessage = "ブラウザはありません。";
    static constexpr const char* kNoTitle = "■タイトルなし";
    // How long the browser is given to answer the request for its address.
    static constexpr std::chrono::milliseconds kAddressTimeout{2000};

    // `message` shows a message to the user (UTF-8); `windows` must outlive the object.
    TGetBrowser(WindowSystem& windows, std::function<void(const std::string&)> message);

    WindowHandle EditHandle = 0;
    std::string PageUrl;
    std::string PageTitle;

    // False when no usable browser window was found (with a message when there is none at all).
    bool GetBrowserInfo();
    bool FindEditHandle(WindowHandle Window, WindowHandle& Edit);
    void TrimTitle();

private:
    WindowSystem& windows_;
    std::function<void(const std::string&)> message_;
};

} // namespace rowquill
