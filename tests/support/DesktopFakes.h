#pragma once

// Scripted stand-ins for the outside services of launching and capturing: each records what it
// was asked and answers as the test set it up.
#include "platform/desktop/DdeServiceBackend.h"
#include "platform/desktop/DefaultApplications.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/UrlOpener.h"
#include "platform/desktop/WindowSystem.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rowquill::testing {

class FakeProcessLauncher : public ProcessLauncher {
public:
    bool StartDetached(const std::vector<std::string>& argv, long long* pid = nullptr) override {
        started.push_back(argv);
        if (pid)
            *pid = 1000 + static_cast<long long>(started.size());
        return succeed;
    }
    std::vector<std::vector<std::string>> started;
    bool succeed = true;
};

class FakeUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& address) override {
        opened.push_back(address);
        return succeed;
    }
    std::vector<std::string> opened;
    bool succeed = true;
};

class FakeDefaultApplications : public DefaultApplications {
public:
    std::optional<DefaultApplication> DefaultForScheme(const std::string& scheme) override {
        asked.push_back(scheme);
        return app;
    }
    std::optional<DefaultApplication> app;
    std::vector<std::string> asked;
};

// A DDE backend whose servers answer from a script: `answers` holds the results of the
// successive Connect calls (false once it runs out). Every call is logged as one line.
class FakeDdeBackend : public DdeServiceBackend {
public:
    bool Connect(const std::string& service, const std::string& topic,
                 const std::string& serviceApplication) override {
        log.push_back("connect " + service + " " + topic + " [" + serviceApplication + "]");
        const bool ok = next < answers.size() && answers[next];
        ++next;
        connected = ok;
        return ok;
    }
    bool StartServiceApplication(const std::string& serviceApplication,
                                 const std::string& document) override {
        log.push_back("start [" + serviceApplication + "]");
        startDocuments.push_back(document);
        return startSucceeds;
    }
    bool Execute(const std::string& command) override {
        log.push_back("execute " + command);
        return connected;
    }
    void Disconnect() override {
        log.push_back("disconnect");
        connected = false;
    }
    bool Busy() override { return busy; }
    std::vector<bool> answers;
    std::size_t next = 0;
    bool startSucceeds = true;
    bool connected = false;
    bool busy = false;
    std::vector<std::string> log;
    std::vector<std::string> startDocuments; // the document of each start, in order
};

// A desktop of scripted windows: top-level windows in the order given, each with a title, a
// class name and descendants; `texts` answers the address request (a missing entry does not
// answer in time).
class FakeWindowSystem : public WindowSystem {
public:
    struct Window {
        std::string title;
        std::string className;
        std::vector<WindowHandle> children;
        long long pid = 0;
    };
    std::vector<WindowHandle> topLevel;
    std::map<WindowHandle, Window> windows;
    std::map<WindowHandle, std::string> texts;
    std::vector<WindowHandle> titlesRead;                         // in the order asked
    std::vector<std::pair<WindowHandle, long long>> textRequests; // window, timeout in ms
    std::vector<WindowHandle> iconified;

    // Adds a top-level window (at the end of the system's order) and returns its handle.
    WindowHandle addTopLevel(const std::string& title, std::vector<WindowHandle> children = {}) {
        const WindowHandle h = nextHandle++;
        windows[h] = {title, "Frame", std::move(children), 0};
        topLevel.push_back(h);
        return h;
    }
    // Adds a control of class `className`, with `text` as its answer to the address request.
    WindowHandle addControl(const std::string& className, std::optional<std::string> text = {}) {
        const WindowHandle h = nextHandle++;
        windows[h] = {"", className, {}, 0};
        if (text)
            texts[h] = *text;
        return h;
    }

    std::vector<WindowHandle> TopLevelWindows() override { return topLevel; }
    std::vector<WindowHandle> Descendants(WindowHandle window) override {
        auto it = windows.find(window);
        return it == windows.end() ? std::vector<WindowHandle>{} : it->second.children;
    }
    std::optional<std::string> WindowText(WindowHandle window) override {
        titlesRead.push_back(window);
        auto it = windows.find(window);
        if (it == windows.end())
            return std::nullopt;
        return it->second.title;
    }
    std::optional<std::string> ClassName(WindowHandle window) override {
        auto it = windows.find(window);
        if (it == windows.end())
            return std::nullopt;
        return it->second.className;
    }
    bool IsWindow(WindowHandle window) override { return windows.count(window) != 0; }
    std::optional<std::string> GetText(WindowHandle window,
                                       std::chrono::milliseconds timeout) override {
        textRequests.emplace_back(window, static_cast<long long>(timeout.count()));
        auto it = texts.find(window);
        if (it == texts.end())
            return std::nullopt;
        return it->second;
    }
    long long WindowProcess(WindowHandle window) override {
        auto it = windows.find(window);
        return it == windows.end() ? 0 : it->second.pid;
    }
    void Iconify(WindowHandle window) override { iconified.push_back(window); }

private:
    WindowHandle nextHandle = 0x100;
};

} // namespace rowquill::testing
