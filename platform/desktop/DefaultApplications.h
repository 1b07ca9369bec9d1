#pragma once

// DefaultApplications: the interface to the desktop's default application for a URL scheme; the
// real one is GIO's (GioDefaultApplications.cpp).
#include <optional>
#include <string>

namespace rowquill {

// The desktop's default application for a URL scheme.
struct DefaultApplication {
    std::string id;          // the application's desktop id, e.g. "firefox-esr.desktop"
    std::string commandLine; // its command line with the desktop's field codes (%u, %U, %f, %F)
};

// Looks up the desktop's default applications.
class DefaultApplications {
public:
    virtual ~DefaultApplications() = default;
    // The default handler of `scheme` ("http"), or nothing when the desktop names none.
    virtual std::optional<DefaultApplication> DefaultForScheme(const std::string& scheme) = 0;
};

// The real lookup: GIO's g_app_info_get_default_for_uri_scheme.
class GioDefaultApplications : public DefaultApplications {
public:
    std::optional<DefaultApplication> DefaultForScheme(const std::string& scheme) override;
};

} // namespace rowquill
