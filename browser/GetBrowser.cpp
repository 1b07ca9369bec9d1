// Capturing the page a running browser shows, from its window title and address box.
#include "browser/GetBrowser.h"

#include <cstring>

namespace rowquill {
namespace {

// A window title is read into a 256-byte buffer asking for 255, so at most 254 bytes stay.
constexpr std::size_t kTitleBytes = 254;

// The first `limit` bytes of UTF-8 `text`, never ending inside a character.
std::string utf8Prefix(std::string text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    text.resize(n);
    return text;
}

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

} // namespace

const BrowserMarker BrowserNames[7] = {
    {"Microsoft Internet Explorer", 3},
    {"Netscape", 3},
    {"ｲﾝﾀｰﾈｯﾄ ｴｸｽﾌﾟﾛｰﾗ", 3},
    {" — Mozilla Firefox", 0},
    {" - Mozilla Firefox", 0},
    {" - Chromium", 0},
    {" - Google Chrome", 0},
};

bool BrowserFound = false;
WindowHandle BrowserWnd = 0;
std::string BrowserTitle;
WindowHandle EditWnd = 0;

bool EnumBrowserProc(WindowSystem& windows, WindowHandle window, std::intptr_t) {
    const std::string title =
        utf8Prefix(windows.WindowText(window).value_or(std::string()), kTitleBytes);
    if (title.empty())
        return true;
    bool named = false;
    for (const BrowserMarker& m : BrowserNames)
        named = named || contains(title, m.text);
    if (!named)
        return true;
    if (contains(title, "Hidden") || contains(title, "NetscapeSlaveWindow"))
        return true;
    BrowserWnd = window;
    BrowserTitle = title;
    BrowserFound = true;
    return false;
}

bool EnumEditProc(WindowSystem& windows, WindowHandle window, std::intptr_t tag) {
    if (tag != 1)
        return true;
    const std::optional<std::string> name = windows.ClassName(window);
    if (!name)
        return true;
    if (name->size() == 4 && ::strncasecmp(name->c_str(), "Edit", 4) == 0)
        EditWnd = window;
    return true;
}

TGetBrowser::TGetBrowser(WindowSystem& windows, std::function<void(const std::string&)> message)
    : windows_(windows), message_(std::move(message)) {
    BrowserFound = false;
    BrowserWnd = 0;
    BrowserTitle.clear();
    EditWnd = 0;
}

bool TGetBrowser::FindEditHandle(WindowHandle Window, WindowHandle& Edit) {
    if (!windows_.IsWindow(Window))
        return false;
    EditWnd = 0;
    for (const WindowHandle child : windows_.Descendants(Window))
        if (!EnumEditProc(windows_, child, 1))
            break;
    if (!windows_.IsWindow(EditWnd))
        return false;
    Edit = EditWnd;
    return true;
}

bool TGetBrowser::GetBrowserInfo() {
    for (const WindowHandle w : windows_.TopLevelWindows())
        if (!EnumBrowserProc(windows_, w, 0))
            break;
    if (!BrowserFound) {
        if (message_)
            message_(kNoBrowserMessage);
        return false;
    }
    if (!FindEditHandle(BrowserWnd, EditHandle))
        return false;
    // A browser that does not answer in time counts as a failed capture.
    const std::optional<std::string> address = windows_.GetText(EditHandle, kAddressTimeout);
    if (!address)
        return false;
    // The whole address is kept: a shortened one would be a broken link.
    PageUrl = *address;
    PageTitle = BrowserTitle;
    TrimTitle();
    return true;
}

void TGetBrowser::TrimTitle() {
    for (const BrowserMarker& m : BrowserNames) {
        const auto at = PageTitle.find(m.text);
        if (at == std::string::npos)
            continue;
        // 1-based position P above separator + 1 keeps at least one byte of page title.
        const std::size_t p = at + 1;
        if (p > static_cast<std::size_t>(m.separatorBytes) + 1) {
            PageTitle.resize(p - 1 - static_cast<std::size_t>(m.separatorBytes));
            return;
        }
    }
    PageTitle = kNoTitle;
}

} // namespace rowquill
