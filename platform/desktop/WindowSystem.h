#pragma once

// WindowSystem: the interface to the desktop's windows (listing, titles, class names, children, a
// browser's address box); the real one is X11WindowSystem.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rowquill {

// A window of the desktop, or a control inside one; 0 is no window.
using WindowHandle = std::uint64_t;

// The desktop's windows as the browser capture reads them: top-level windows in the system's
// order, their descendants, titles and class names, and the text of another program's edit
// control. Texts are UTF-8.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // The top-level windows, topmost first.
    virtual std::vector<WindowHandle> TopLevelWindows() = 0;
    // Every descendant of `window`, in the system's enumeration order.
    virtual std::vector<WindowHandle> Descendants(WindowHandle window) = 0;
    // The window's title; nothing when it cannot be read.
    virtual std::optional<std::string> WindowText(WindowHandle window) = 0;
    // The window's class name ("Edit" for an edit control); nothing when it cannot be read.
    virtual std::optional<std::string> ClassName(WindowHandle window) = 0;
    virtual bool IsWindow(WindowHandle window) = 0;
    // Asks the window's program for the text of its edit control; nothing when it does not
    // answer within `timeout` or the control is gone.
    virtual std::optional<std::string> GetText(WindowHandle window,
                                               std::chrono::milliseconds timeout) = 0;
    // The process that owns a top-level window, 0 when unknown.
    virtual long long WindowProcess(WindowHandle window) = 0;
    // Iconifies a top-level window without activating it.
    virtual void Iconify(WindowHandle window) = 0;
};

} // namespace rowquill
