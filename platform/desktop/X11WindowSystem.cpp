// X11WindowSystem: the real WindowSystem, over X11 (EWMH client list, window names and classes) and
// AT-SPI for a browser's address box.
#include "platform/desktop/X11WindowSystem.h"

#include <atspi/atspi.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <deque>

namespace rowquill {
namespace {

// Handles of accessible objects (the address field) carry this bit; X11 ids never do.
constexpr WindowHandle kAccessibleBit = WindowHandle{1} << 63;
// Bounds of the walk through a browser window's accessible tree.
constexpr int kMaxNodes = 4000;
// Bounds both the recursion through X child windows and the depth of the accessible-tree walk.
constexpr int kMaxDepth = 40;

// Set by recordXError and read by XErrorTrap::failed; it is kept per thread.
thread_local bool xFailed = false;
// Installed as the Xlib error handler: it notes the failure instead of letting the default handler
// end the process.
int recordXError(Display*, XErrorEvent*) {
    xFailed = true;
    return 0;
}

// Catches the X errors of the calls made while it lives (a window may vanish at any time).
class XErrorTrap {
public:
    // Clears the flag and keeps the previous handler, which the destructor puts back.
    explicit XErrorTrap(Display* dpy) : dpy_(dpy) {
        xFailed = false;
        old_ = XSetErrorHandler(recordXError);
    }
    ~XErrorTrap() { XSetErrorHandler(old_); }
    // XSync makes the server answer every request sent so far, so their errors reach recordXError
    // before the flag is read.
    bool failed() {
        XSync(dpy_, False);
        return xFailed;
    }

private:
    Display* dpy_;
    XErrorHandler old_;
};

bool readProperty(Display* dpy, Window w, Atom property, Atom type,
                  std::vector<unsigned char>& bytes, int& format, unsigned long& items) {
    Atom actualType = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XErrorTrap trap(dpy);
    // Reads up to 1<<20 items from offset 0 and leaves the property in place; anything beyond that
    // is not read.
    const int rc = XGetWindowProperty(dpy, w, property, 0, 1L << 20, False, type, &actualType,
                                      &format, &items, &after, &data);
    const bool ok = rc == Success && !trap.failed() && data && actualType != None;
    if (ok) {
        // Xlib hands 32-bit data back as an array of long, so each item takes sizeof(long) bytes:
        // three window ids of format 32 on a 64-bit system make 24 bytes. Formats 8 and 16 take 1
        // and 2 bytes per item.
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        bytes.assign(data, data + items * unit);
    }
    // Whatever Xlib returned is freed even when the read counts as failed.
    if (data)
        XFree(data);
    return ok;
}

std::vector<WindowHandle> windowList(Display* dpy, const char* name) {
    std::vector<WindowHandle> out;
    std::vector<unsigned char> bytes;
    int format = 0;
    unsigned long items = 0;
    // Any property that is missing, unreadable or not of format 32 gives an empty list.
    if (!readProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, name, False), XA_WINDOW, bytes,
                      format, items) ||
        format != 32)
        return out;
    // Each item is a long as Xlib stores it; going through unsigned long keeps a large id from
    // being sign-extended into the handle.
    const auto* ids = reinterpret_cast<const long*>(bytes.data());
    for (unsigned long i = 0; i < items; ++i)
        out.push_back(static_cast<WindowHandle>(static_cast<unsigned long>(ids[i])));
    return out;
}

// Depth first: each child is appended, then its own subtree, so every window's descendants follow
// it. Called with depth kMaxDepth, it lists one level only, because the children's own calls start
// at kMaxDepth + 1 and return at once.
void collectChildren(Display* dpy, Window w, std::vector<WindowHandle>& out, int depth) {
    if (depth > kMaxDepth)
        return;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    XErrorTrap trap(dpy);
    const Status ok = XQueryTree(dpy, w, &root, &parent, &children, &n);
    if (!ok || trap.failed()) {
        if (children)
            XFree(children);
        return;
    }
    // The ids are copied so Xlib's array can be freed before the recursion.
    std::vector<Window> list(children, children + n);
    if (children)
        XFree(children);
    for (const Window c : list) {
        out.push_back(c);
        collectChildren(dpy, c, out, depth + 1);
    }
}

// Takes ownership of a GLib string: it copies the text and frees the original; null gives "".
std::string takeString(gchar* s) {
    std::string out = s ? s : "";
    g_free(s);
    return out;
}

bool hasState(AtspiAccessible* a, AtspiStateType state) {
    AtspiStateSet* set = atspi_accessible_get_state_set(a);
    if (!set)
        return false;
    const bool has = atspi_state_set_contains(set, state);
    g_object_unref(set);
    return has;
}

// A role that cannot be read comes back as ATSPI_ROLE_INVALID. findAll then treats the node like
// page content and does not enter it, and IsWindow reads it as a field that is gone.
AtspiRole roleOf(AtspiAccessible* a) {
    GError* err = nullptr;
    const AtspiRole role = atspi_accessible_get_role(a, &err);
    if (err) {
        g_error_free(err);
        return ATSPI_ROLE_INVALID;
    }
    return role;
}

// An editable one-line text: what a browser's address field is.
bool isAddressField(AtspiAccessible* a) {
    const AtspiRole role = roleOf(a);
    if (role != ATSPI_ROLE_ENTRY && role != ATSPI_ROLE_COMBO_BOX && role != ATSPI_ROLE_TEXT &&
        role != ATSPI_ROLE_EDITBAR)
        return false;
    if (!hasState(a, ATSPI_STATE_EDITABLE))
        return false;
    // The field must also offer the text interface GetText reads through; the reference taken here
    // only tests for it and is dropped at once.
    AtspiText* text = atspi_accessible_get_text_iface(a);
    if (!text)
        return false;
    g_object_unref(text);
    return true;
}

// Breadth first through `root`'s subtree, never into page content: the nodes `match` accepts
// (new references, not searched further), at most `limit` of them.
template <typename Match>
std::vector<AtspiAccessible*> findAll(AtspiAccessible* root, Match match, int& budget,
                                      std::size_t limit) {
    // The queue holds one reference per node. Each popped node is released at the end of its turn,
    // unless it went into `found`: there `continue` skips the release and the reference passes to
    // the caller.
    std::deque<std::pair<AtspiAccessible*, int>> queue;
    queue.emplace_back(static_cast<AtspiAccessible*>(g_object_ref(root)), 0);
    std::vector<AtspiAccessible*> found;
    while (!queue.empty()) {
        auto [node, depth] = queue.front();
        queue.pop_front();
        // `budget` is shared by reference, so several searches together visit at most the count it
        // started with. Once `limit` matches are found or the budget is spent, the nodes still
        // queued are only released.
        if (found.size() < limit && budget-- > 0) {
            // The root itself is never a match, so a tool bar searched for an address field is not
            // tested as one itself.
            if (node != root && match(node)) {
                found.push_back(node);
                continue;
            }
            const AtspiRole role = roleOf(node);
            // Web documents and frames (the page) and nodes whose role cannot be read are not
            // entered.
            const bool content = role == ATSPI_ROLE_DOCUMENT_WEB ||
                                 role == ATSPI_ROLE_DOCUMENT_FRAME || role == ATSPI_ROLE_INVALID;
            if (!content && depth < kMaxDepth) {
                GError* err = nullptr;
                const gint n = atspi_accessible_get_child_count(node, &err);
                if (err)
                    g_error_free(err);
                // An error on the child count ends the loop before any child is asked for.
                for (gint i = 0; i < n && !err; ++i) {
                    GError* childErr = nullptr;
                    AtspiAccessible* child =
                        atspi_accessible_get_child_at_index(node, i, &childErr);
                    if (childErr)
                        g_error_free(childErr);
                    if (child)
                        queue.emplace_back(child, depth + 1);
                }
            }
        }
        g_object_unref(node);
    }
    return found;
}

// The address field of a browser window: the first editable one-line text inside one of its
// tool bars (in the order they are met), else the first one anywhere outside the page.
AtspiAccessible* addressFieldOf(AtspiAccessible* frame) {
    // One budget covers the tool-bar search, each bar's search and the fallback, so the whole
    // lookup visits at most kMaxNodes nodes.
    int budget = kMaxNodes;
    const std::vector<AtspiAccessible*> toolBars = findAll(
        frame, [](AtspiAccessible* a) { return roleOf(a) == ATSPI_ROLE_TOOL_BAR; }, budget,
        std::size_t(-1));
    AtspiAccessible* field = nullptr;
    for (AtspiAccessible* bar : toolBars) {
        // Once a field is found, the remaining bars are only released.
        if (!field) {
            const std::vector<AtspiAccessible*> in = findAll(bar, isAddressField, budget, 1);
            if (!in.empty())
                field = in.front();
        }
        g_object_unref(bar);
    }
    // The fallback walks the whole frame again with whatever budget is left.
    if (!field) {
        const std::vector<AtspiAccessible*> any = findAll(frame, isAddressField, budget, 1);
        if (!any.empty())
            field = any.front();
    }
    return field;
}

} // namespace

std::string AddressWithScheme(std::string text) {
    std::size_t i = 0;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) ||
                               text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    const bool scheme =
        i > 0 && std::isalpha(static_cast<unsigned char>(text[0])) && i < text.size() &&
        text[i] == ':' &&
        !(i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])));
    if (text.empty() || scheme)
        return text;
    // A local page may be shown as its bare path.
    if (text.front() == '/')
        return "file://" + text;
    return "http://" + text;
}

// AT-SPI state behind the handles: the display connection and the address fields found by the last
// Descendants call.
struct X11WindowSystem::Impl {
    Display* dpy = nullptr;
    bool atspi = false;
    // A field's handle is kAccessibleBit | its index here; the vector holds one reference per
    // field.
    std::vector<AtspiAccessible*> fields; // handle index -> address field

    ~Impl() {
        clearFields();
        if (dpy)
            XCloseDisplay(dpy);
    }
    // Handles issued earlier then map to null, because their index is beyond the emptied vector.
    void clearFields() {
        for (AtspiAccessible* a : fields)
            g_object_unref(a);
        fields.clear();
    }
    // Null for X window ids and for indexes no longer in `fields`.
    AtspiAccessible* field(WindowHandle h) const {
        if (!(h & kAccessibleBit))
            return nullptr;
        const WindowHandle index = h & ~kAccessibleBit;
        return index < fields.size() ? fields[index] : nullptr;
    }
    // The accessible frame of the browser window `w` (owner `pid`, title `title`), or null.
    AtspiAccessible* frameOf(long long pid, const std::string& title) const {
        // With `pid` 0, only a frame named exactly `title` in any application is accepted. With a
        // known pid, an application of that process also yields its first frame as a fallback when
        // no name matches. The caller owns the returned reference.
        AtspiAccessible* desktop = atspi_get_desktop(0);
        if (!desktop)
            return nullptr;
        AtspiAccessible* best = nullptr;
        GError* err = nullptr;
        const gint apps = atspi_accessible_get_child_count(desktop, &err);
        if (err)
            g_error_free(err);
        for (gint i = 0; i < apps && !best; ++i) {
            GError* e = nullptr;
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &e);
            if (e)
                g_error_free(e);
            if (!app)
                continue;
            GError* pe = nullptr;
            const long long appPid = atspi_accessible_get_process_id(app, &pe);
            if (pe)
                g_error_free(pe);
            // The outer loop stops at the first application that gives a frame, exact or fallback.
            if (pid == 0 || appPid == pid) {
                GError* ce = nullptr;
                const gint frames = atspi_accessible_get_child_count(app, &ce);
                if (ce)
                    g_error_free(ce);
                AtspiAccessible* first = nullptr;
                for (gint f = 0; f < frames && !best; ++f) {
                    GError* fe = nullptr;
                    AtspiAccessible* frame = atspi_accessible_get_child_at_index(app, f, &fe);
                    if (fe)
                        g_error_free(fe);
                    if (!frame)
                        continue;
                    GError* ne = nullptr;
                    const std::string name = takeString(atspi_accessible_get_name(frame, &ne));
                    if (ne)
                        g_error_free(ne);
                    if (name == title) {
                        best = frame;
                    } else if (!first && pid != 0) {
                        first = frame;
                    } else {
                        g_object_unref(frame);
                    }
                }
                // An exact title match wins over the fallback; the reference of whichever is not
                // returned is released.
                if (!best)
                    best = first;
                else if (first)
                    g_object_unref(first);
            }
            g_object_unref(app);
        }
        g_object_unref(desktop);
        return best;
    }
};

// Without a display, `dpy` stays null and every method answers empty, 0 or false. atspi_init's
// results 0 and 1 are both taken as a usable AT-SPI.
X11WindowSystem::X11WindowSystem() : d(std::make_unique<Impl>()) {
    d->dpy = XOpenDisplay(nullptr);
    if (d->dpy && atspi_init() <= 1) {
        d->atspi = true;
        // No call to another program waits more than this for its answer.
        atspi_set_timeout(2000, 15000);
    }
}

X11WindowSystem::~X11WindowSystem() = default;

// The client list is tried if the stacking list is missing; if both are missing, the root's direct
// children are used, which XQueryTree gives bottommost first. Reversing every source puts its last
// entry first.
std::vector<WindowHandle> X11WindowSystem::TopLevelWindows() {
    if (!d->dpy)
        return {};
    // The stacking list runs bottom to top; the system lists the topmost first.
    std::vector<WindowHandle> list = windowList(d->dpy, "_NET_CLIENT_LIST_STACKING");
    if (list.empty())
        list = windowList(d->dpy, "_NET_CLIENT_LIST");
    if (list.empty()) {
        collectChildren(d->dpy, DefaultRootWindow(d->dpy), list, kMaxDepth);
    }
    std::reverse(list.begin(), list.end());
    return list;
}

// Gives the X descendants and, when AT-SPI is up, at most one more handle, for the browser's
// address field, placed last. Each call drops the field handles of the previous call, so such a
// handle is usable only until the next Descendants.
std::vector<WindowHandle> X11WindowSystem::Descendants(WindowHandle window) {
    std::vector<WindowHandle> out;
    if (!d->dpy || (window & kAccessibleBit))
        return out;
    collectChildren(d->dpy, static_cast<Window>(window), out, 0);
    if (!d->atspi)
        return out;
    d->clearFields();
    // The accessible frame is matched by the window's owning process and its title.
    AtspiAccessible* frame =
        d->frameOf(WindowProcess(window), WindowText(window).value_or(std::string()));
    if (!frame)
        return out;
    AtspiAccessible* field = addressFieldOf(frame);
    g_object_unref(frame);
    if (field) {
        d->fields.push_back(field);
        // After clearFields the vector held nothing, so this handle is always kAccessibleBit | 0.
        out.push_back(kAccessibleBit | (d->fields.size() - 1));
    }
    return out;
}

// Accessible handles have no title. _NET_WM_NAME is tried first as UTF-8 text.
std::optional<std::string> X11WindowSystem::WindowText(WindowHandle window) {
    if (!d->dpy || (window & kAccessibleBit))
        return std::nullopt;
    std::vector<unsigned char> bytes;
    int format = 0;
    unsigned long items = 0;
    if (readProperty(d->dpy, static_cast<Window>(window),
                     XInternAtom(d->dpy, "_NET_WM_NAME", False),
                     XInternAtom(d->dpy, "UTF8_STRING", False), bytes, format, items) &&
        format == 8)
        return std::string(bytes.begin(), bytes.end());
    // The legacy WM_NAME is the fallback; a value that cannot be converted gives an empty string
    // rather than nothing.
    XErrorTrap trap(d->dpy);
    XTextProperty prop{};
    if (!XGetWMName(d->dpy, static_cast<Window>(window), &prop) || trap.failed())
        return std::nullopt;
    std::string out;
    char** list = nullptr;
    int count = 0;
    // The conversion returns a negative code on failure and a count of unconvertible characters
    // otherwise, so any result from Success upward still gives a list.
    if (Xutf8TextPropertyToTextList(d->dpy, &prop, &list, &count) >= Success && list) {
        if (count > 0 && list[0])
            out = list[0];
        XFreeStringList(list);
    }
    if (prop.value)
        XFree(prop.value);
    return out;
}

std::optional<std::string> X11WindowSystem::ClassName(WindowHandle window) {
    // A live field handle reports the class name "Edit", the name the interface uses for an edit
    // control.
    if (d->field(window))
        return std::string("Edit");
    if (!d->dpy || (window & kAccessibleBit))
        return std::nullopt;
    XErrorTrap trap(d->dpy);
    XClassHint hint{};
    const Status ok = XGetClassHint(d->dpy, static_cast<Window>(window), &hint);
    // The error state is read before the strings are freed; they are freed even when the call
    // failed.
    const bool failed = trap.failed();
    std::string out = ok && hint.res_class ? hint.res_class : "";
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    if (!ok || failed)
        return std::nullopt;
    return out;
}

// A field handle counts as a window while its role can still be read; stale accessible handles and
// 0 do not.
bool X11WindowSystem::IsWindow(WindowHandle window) {
    if (window == 0)
        return false;
    if (AtspiAccessible* a = d->field(window))
        return roleOf(a) != ATSPI_ROLE_INVALID;
    if (!d->dpy || (window & kAccessibleBit))
        return false;
    XErrorTrap trap(d->dpy);
    XWindowAttributes attrs{};
    const Status ok = XGetWindowAttributes(d->dpy, static_cast<Window>(window), &attrs);
    return ok && !trap.failed();
}

std::optional<std::string> X11WindowSystem::GetText(WindowHandle window,
                                                    std::chrono::milliseconds timeout) {
    // Only field handles have text; X windows give nothing.
    AtspiAccessible* a = d->field(window);
    if (!a)
        return std::nullopt;
    // The caller's timeout applies to this read only; afterwards the 2000 ms set by the
    // constructor is restored.
    atspi_set_timeout(static_cast<int>(timeout.count()), 15000);
    AtspiText* text = atspi_accessible_get_text_iface(a);
    std::optional<std::string> out;
    if (text) {
        GError* err = nullptr;
        const gint count = atspi_text_get_character_count(text, &err);
        if (!err) {
            gchar* s = atspi_text_get_text(text, 0, count, &err);
            if (!err)
                out = AddressWithScheme(takeString(s));
            else
                g_free(s);
        }
        if (err)
            g_error_free(err);
        g_object_unref(text);
    }
    atspi_set_timeout(2000, 15000);
    return out;
}

// The owner comes from _NET_WM_PID; a window without that property, or with a malformed one, gives
// 0.
long long X11WindowSystem::WindowProcess(WindowHandle window) {
    if (!d->dpy || (window & kAccessibleBit))
        return 0;
    std::vector<unsigned char> bytes;
    int format = 0;
    unsigned long items = 0;
    if (!readProperty(d->dpy, static_cast<Window>(window),
                      XInternAtom(d->dpy, "_NET_WM_PID", False), XA_CARDINAL, bytes, format,
                      items) ||
        format != 32 || items < 1)
        return 0;
    // The first 32-bit item is stored as an unsigned long, as readProperty keeps it.
    return static_cast<long long>(*reinterpret_cast<const unsigned long*>(bytes.data()));
}

// XIconifyWindow only asks the window manager. XFlush sends the request without waiting, and
// failed() then syncs so that an error from a vanished window is caught before the trap puts the
// old handler back.
void X11WindowSystem::Iconify(WindowHandle window) {
    if (!d->dpy || (window & kAccessibleBit))
        return;
    XErrorTrap trap(d->dpy);
    XIconifyWindow(d->dpy, static_cast<Window>(window), DefaultScreen(d->dpy));
    XFlush(d->dpy);
    trap.failed();
}

} // namespace rowquill
