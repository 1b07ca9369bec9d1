#pragma once

namespace rowquill {

class DdeServiceBackend;
class DefaultApplications;
class ProcessLauncher;
class UrlOpener;
class WindowSystem;

// The outside services the unit func works with. None is owned; each must outlive its users.
struct BrowserServices {
    ProcessLauncher* processes = nullptr;
    UrlOpener* opener = nullptr;
    DefaultApplications* defaultApps = nullptr;
    DdeServiceBackend* dde = nullptr;
    WindowSystem* windows = nullptr;
};

} // namespace rowquill
