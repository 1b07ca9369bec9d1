#pragma once

// UrlOpener: the interface to the desktop's "open" of an address; the real one is
// DesktopUrlOpener.cpp.
#include <string>

namespace rowquill {

// The desktop's "open" of an address: the handler the desktop has for its scheme (the default
// browser for web addresses and local pages, the mail program for mailto).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // `address` is a URL in UTF-8 as text (already percent-encoded where needed). True when a
    // handler was started for it.
    virtual bool Open(const std::string& address) = 0;
};

// The real opener: QDesktopServices::openUrl.
class DesktopUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& address) override;
};

} // namespace rowquill
