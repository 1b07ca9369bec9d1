/*
 * Loads libcurl at run time with dlopen, looks up each function the program uses by its symbol
 * name into a CurlLibrary, and calls curl_global_init once for each library it loads. Results are
 * cached by library name in a map behind a mutex, so each name is opened at most once per process,
 * and a name that failed keeps its error for later calls.
 */
#include "linkcheck/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace rowquill {
namespace {

struct Loaded {
    std::unique_ptr<CurlLibrary> library;
    std::string error;
};

// Every function of `lib`, or the name of the first one missing.
bool resolve(void* handle, CurlLibrary& lib, std::string& missing) {
    bool ok = true;
    // After the first missing symbol, the later lookups are skipped, so `missing` names the first
    // absent function.
    auto get = [&](auto& fn, const char* symbol) {
        if (!ok)
            return;
        void* address = ::dlsym(handle, symbol);
        if (!address) {
            ok = false;
            missing = symbol;
            return;
        }
        // The symbol's address is cast to the type of the field it fills.
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(address);
    };
    get(lib.global_init, "curl_global_init");
    get(lib.easy_init, "curl_easy_init");
    get(lib.easy_setopt, "curl_easy_setopt");
    get(lib.easy_getinfo, "curl_easy_getinfo");
    get(lib.easy_cleanup, "curl_easy_cleanup");
    get(lib.easy_strerror, "curl_easy_strerror");
    get(lib.free, "curl_free");
    get(lib.multi_init, "curl_multi_init");
    get(lib.multi_setopt, "curl_multi_setopt");
    get(lib.multi_add_handle, "curl_multi_add_handle");
    get(lib.multi_remove_handle, "curl_multi_remove_handle");
    get(lib.multi_perform, "curl_multi_perform");
    get(lib.multi_poll, "curl_multi_poll");
    get(lib.multi_wakeup, "curl_multi_wakeup");
    get(lib.multi_info_read, "curl_multi_info_read");
    get(lib.multi_cleanup, "curl_multi_cleanup");
    get(lib.slist_append, "curl_slist_append");
    get(lib.slist_free_all, "curl_slist_free_all");
    get(lib.url, "curl_url");
    get(lib.url_set, "curl_url_set");
    get(lib.url_get, "curl_url_get");
    get(lib.url_cleanup, "curl_url_cleanup");
    return ok;
}

Loaded load(const std::string& name) {
    Loaded out;
    // Never closed: transfers and the library's global state live until the process ends.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        // dlerror can return null; a generic message stands in then.
        out.error = reason ? reason : name + ": cannot be loaded";
        return out;
    }
    auto lib = std::make_unique<CurlLibrary>();
    std::string missing;
    // A library without some function is never handed out, and it is not initialised.
    if (!resolve(handle, *lib, missing)) {
        out.error = name + ": no " + missing + " (libcurl 7.87 or later is needed)";
        return out;
    }
    lib->global_init(CURL_GLOBAL_DEFAULT);
    out.library = std::move(lib);
    return out;
}

} // namespace

const char* curlLibraryName() {
    return ROWQUILL_CURL_LIBRARY;
}

const CurlLibrary* loadCurlLibrary(const std::string& name, std::string& error) {
    static std::mutex mutex;
    // Failed loads are cached too: asking again for the same name returns the stored error without
    // trying again.
    static std::map<std::string, Loaded> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = loaded.find(name);
    if (it == loaded.end())
        it = loaded.emplace(name, load(name)).first;
    error = it->second.error;
    return it->second.library.get();
}

} // namespace rowquill
