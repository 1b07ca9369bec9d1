// The real DefaultApplications: GIO's default application for a URL scheme and its command line.
#include "platform/desktop/DefaultApplications.h"

#include <gio/gio.h>

namespace rowquill {

std::optional<DefaultApplication>
GioDefaultApplications::DefaultForScheme(const std::string& scheme) {
    GAppInfo* info = g_app_info_get_default_for_uri_scheme(scheme.c_str());
    if (!info)
        return std::nullopt;
    DefaultApplication app;
    if (const char* id = g_app_info_get_id(info))
        app.id = id;
    if (const char* line = g_app_info_get_commandline(info))
        app.commandLine = line;
    g_object_unref(info);
    if (app.commandLine.empty())
        return std::nullopt;
    return app;
}

} // namespace rowquill
