/*
 * Looks up an archived copy of each address: for each one it builds a request URL to the lookup
 * service and runs the requests side by side through libcurl's multi interface, at most `jobs` at
 * a time. Each transfer has a Lookup that holds its slot in the result vector, the body received
 * so far and libcurl's error text. libcurl hands that Lookup back when the transfer ends, so
 * results are filed by slot, whatever order they finish in. A small JSON scan then pulls the
 * closest copy's address and timestamp out of each answer body.
 */
#include "linkcheck/ArchiveLookup.h"

#include "linkcheck/CurlLibrary.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace rowquill {
namespace {

// The most bytes kept of one answer: past this, keepAnswer returns 0, libcurl ends the transfer
// with a write error, and the address gets that failure text.
constexpr std::size_t kMaxAnswer = 256 * 1024;

// Every byte outside the unreserved characters percent-encoded, for a query value.
std::string encodeQueryValue(std::string_view text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Letters, digits and "-._~" pass as they are; every other byte becomes %XX in upper-case
        // hex, so "a b/c" becomes "a%20b%2Fc".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::size_t skipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    return i;
}

// The JSON string starting at s[i] (its opening quote), unescaped; \u escapes of ASCII only.
std::string jsonString(std::string_view s, std::size_t i) {
    std::string out;
    // The loop ends at the first quote not preceded by a backslash, or at the end of the text when
    // the string is never closed; a backslash as the last byte is kept as it is.
    for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'u' && i + 4 < s.size()) {
            const int value = std::stoi(std::string(s.substr(i + 1, 4)), nullptr, 16);
            out += value < 0x80 ? static_cast<char>(value) : '?';
            i += 4;
        } else {
            // Escapes other than n, t and r give the escaped byte itself, so \" gives a quote and
            // \/ gives a slash.
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
    }
    return out;
}

// The value after `"key":` within s[from, to): the position of its first byte, or npos.
std::size_t valueOf(std::string_view s, std::string_view key, std::size_t from, std::size_t to) {
    const std::string quoted = "\"" + std::string(key) + "\"";
    // Only matches that start before `to` count, and the quoted key must be followed by a colon
    // (after blanks), so a string value spelled like the key is passed over.
    for (std::size_t at = s.find(quoted, from); at < to; at = s.find(quoted, at + 1)) {
        const std::size_t colon = skipBlanks(s, at + quoted.size());
        if (colon < s.size() && s[colon] == ':')
            return skipBlanks(s, colon + 1);
    }
    return std::string_view::npos;
}

// Held through unique_ptr so that its address stays fixed while `lookups` grows: libcurl keeps
// pointers to the Lookup and to its error buffer.
struct Lookup {
    std::size_t index = 0;
    CURL* easy = nullptr;
    std::string answer;
    char error[CURL_ERROR_SIZE] = {};
};

// libcurl's write callback: it receives size * count bytes, and returning any other count makes
// libcurl stop the transfer.
std::size_t keepAnswer(char* data, std::size_t size, std::size_t count, void* lookup) {
    std::string& answer = static_cast<Lookup*>(lookup)->answer;
    const std::size_t n = size * count;
    if (answer.size() + n > kMaxAnswer)
        return 0;
    answer.append(data, n);
    return n;
}

} // namespace

// An answer with no "closest" object, with "available" not true, or with a url that is not a
// quoted http or https address gives an empty copy with no failure.
ArchivedCopy parseArchiveAnswer(const std::string& json) {
    ArchivedCopy copy;
    const std::string_view s = json;
    const std::size_t closest = valueOf(s, "closest", 0, s.size());
    if (closest == std::string_view::npos || s[closest] != '{')
        return copy;
    // The object's end: the first "}" after it (its values are strings and literals).
    const std::size_t end = std::min(s.size(), s.find('}', closest));
    const std::size_t available = valueOf(s, "available", closest, end);
    if (available == std::string_view::npos || s.compare(available, 4, "true") != 0)
        return copy;
    const std::size_t url = valueOf(s, "url", closest, end);
    if (url == std::string_view::npos || s[url] != '"')
        return copy;
    copy.address = jsonString(s, url);
    // Any other scheme is cleared so that callers see no copy at all.
    if (!copy.address.starts_with("http://") && !copy.address.starts_with("https://")) {
        copy.address.clear();
        return copy;
    }
    // The timestamp is optional; the copy keeps its address without one.
    const std::size_t stamp = valueOf(s, "timestamp", closest, end);
    if (stamp != std::string_view::npos && s[stamp] == '"')
        copy.timestamp = jsonString(s, stamp);
    return copy;
}

std::vector<ArchivedCopy> lookUpArchivedCopies(const std::vector<std::string>& addresses,
                                               const ArchiveLookupOptions& options) {
    // Sized up front so that each transfer writes its result at its own index.
    std::vector<ArchivedCopy> copies(addresses.size());
    if (addresses.empty())
        return copies;
    std::string error;
    const CurlLibrary* curl = loadCurlLibrary(
        options.curlLibrary.empty() ? curlLibraryName() : options.curlLibrary, error);
    // When libcurl cannot be loaded, every address carries the same loader error.
    if (!curl) {
        for (ArchivedCopy& copy : copies)
            copy.failure = error;
        return copies;
    }
    CURLM* multi = curl->multi_init();
    // A service URL that already has a query gets "&url=" added instead of "?url=".
    const std::string separator = options.service.find('?') == std::string::npos ? "?" : "&";
    std::vector<std::unique_ptr<Lookup>> lookups;
    std::size_t next = 0;
    int running = 0;
    const auto startNext = [&] {
        auto l = std::make_unique<Lookup>();
        l->index = next;
        l->easy = curl->easy_init();
        const std::string url =
            options.service + separator + "url=" + encodeQueryValue(addresses[next++]);
        // The timeout is at least 1 ms, because libcurl reads 0 as no timeout; 0.0004 seconds
        // becomes 0 ms, then 1.
        const long timeoutMs = std::max(1L, static_cast<long>(options.timeoutSeconds * 1000));
        curl->easy_setopt(l->easy, CURLOPT_URL, url.c_str());
        curl->easy_setopt(l->easy, CURLOPT_PRIVATE, l.get());
        curl->easy_setopt(l->easy, CURLOPT_ERRORBUFFER, l->error);
        curl->easy_setopt(l->easy, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(l->easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        // Redirects, up to five, are followed, but only over http and https.
        curl->easy_setopt(l->easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(l->easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl->easy_setopt(l->easy, CURLOPT_MAXREDIRS, 5L);
        curl->easy_setopt(l->easy, CURLOPT_USERAGENT,
                          "Mozilla/5.0 (compatible; Rowquill link check)");
        curl->easy_setopt(l->easy, CURLOPT_WRITEFUNCTION, keepAnswer);
        curl->easy_setopt(l->easy, CURLOPT_WRITEDATA, l.get());
        curl->multi_add_handle(multi, l->easy);
        lookups.push_back(std::move(l));
        ++running;
    };
    // `running` counts transfers added and not yet reported done; a `jobs` of zero or less still
    // lets one run.
    while (next < addresses.size() || running > 0) {
        while (running < std::max(1, options.jobs) && next < addresses.size())
            startNext();
        int stillRunning = 0;
        curl->multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Lookup* l = nullptr;
            curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &l);
            long code = 0;
            curl->easy_getinfo(l->easy, CURLINFO_RESPONSE_CODE, &code);
            // A transfer with no curl error and status 200 is parsed. A curl error gives the error
            // buffer's text, or libcurl's generic text when the buffer is empty. Any other status
            // gives "HTTP 404" and the like.
            if (msg->data.result == CURLE_OK && code == 200)
                copies[l->index] = parseArchiveAnswer(l->answer);
            else if (msg->data.result != CURLE_OK)
                copies[l->index].failure =
                    l->error[0] ? l->error : curl->easy_strerror(msg->data.result);
            else
                copies[l->index].failure = "HTTP " + std::to_string(code);
            // The easy handle is freed and the body dropped now; the Lookup itself stays in
            // `lookups` until the function returns.
            curl->multi_remove_handle(multi, l->easy);
            curl->easy_cleanup(l->easy);
            l->easy = nullptr;
            l->answer.clear();
            --running;
        }
        // Waits up to a second for activity so that the loop does not spin between calls to
        // multi_perform.
        if (running > 0)
            curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    curl->multi_cleanup(multi);
    return copies;
}

} // namespace rowquill
