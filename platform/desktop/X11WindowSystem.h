#pragma once

// X11WindowSystem: the real WindowSystem, over X11 (EWMH client list, window names and classes) and
// AT-SPI for a browser's address box.
#include "platform/desktop/WindowSystem.h"

#include <memory>
#include <string>

namespace rowquill {

// A browser's address box shows a web address without its "http://": such a text gets it back.
// A text that starts with a scheme ("https:", "file:", "about:"...) is kept; a host with a port
// ("localhost:8080/") has no scheme; a bare path is a local page.
std::string AddressWithScheme(std::string shown);

// The real window system: the X11 desktop's client list (EWMH, in stacking order), window
// titles, class names and children, and a browser's address field read through the
// accessibility bus (AT-SPI). The address field of a browser window's tool bar is listed as the
// window's last descendant with the class name "Edit". Without a display every list is empty.
class X11WindowSystem : public WindowSystem {
public:
    X11WindowSystem();
    ~X11WindowSystem() override;

    std::vector<WindowHandle> TopLevelWindows() override;
    std::vector<WindowHandle> Descendants(WindowHandle window) override;
    std::optional<std::string> WindowText(WindowHandle window) override;
    std::optional<std::string> ClassName(WindowHandle window) override;
    bool IsWindow(WindowHandle window) override;
    std::optional<std::string> GetText(WindowHandle window,
                                       std::chrono::milliseconds timeout) override;
    long long WindowProcess(WindowHandle window) override;
    void Iconify(WindowHandle window) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace rowquill
