#pragma once

#include <curl/curl.h>

#include <string>

namespace rowquill {

// libcurl's functions, from the library loaded when the first link check needs them rather than
// when the program starts: libcurl and the libraries it pulls in (TLS, Kerberos, LDAP, IDN)
// would cost every run of the command line a fifth of its time, checking or not.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_free) free;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_setopt) multi_setopt;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_cleanup) url_cleanup;
};

// The library file the program was built against ("libcurl.so.4").
const char* curlLibraryName();

// The library `name` (a file name the dynamic loader finds, or a path), loaded and initialised
// on first use and kept until the process ends; thread-safe. Null when it cannot be loaded or
// lacks a function, with the loader's reason in `error`.
const CurlLibrary* loadCurlLibrary(const std::string& name, std::string& error);

} // namespace rowquill
