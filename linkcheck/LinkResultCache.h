#pragma once

#include "linkcheck/LinkResult.h"

#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>

namespace rowquill {

// How long kept results are used unless a setting says otherwise: a day.
constexpr double kLinkResultCacheSeconds = 24 * 60 * 60;

// Results of web addresses kept between checks in one file of the user's cache folder, so that a
// second check soon after asks the servers nothing again. Only what a server answered for good
// is kept (ok, moved, redirected, 404 and 410); an error, a name that does not resolve or a
// refused connection may be passing and is asked again.
class LinkResultCache {
public:
    // Reads the file at `path` (missing, unreadable or damaged lines are taken as no results);
    // results older than `maxAgeSeconds` are not used. `now` stands for the clock in tests.
    LinkResultCache(std::string path, double maxAgeSeconds, std::time_t now = std::time(nullptr));

    // The result kept for an address (as the checker sends it, with its fragment).
    std::optional<LinkResult> find(const std::string& address) const;
    void put(const std::string& address, const LinkResult& result);
    // Writes the results kept, merged with what the file holds now (another check may have
    // written it meanwhile), without the old ones, to a temporary file renamed over it. Creates
    // the folder. False with the reason when it cannot be written.
    bool save(std::string& error);

    static bool keeps(const LinkResult& result);
    // $XDG_CACHE_HOME/rowquill/link-results.tsv, or ~/.cache/rowquill/... without it; empty
    // when neither is known.
    static std::string defaultPath();

private:
    struct Entry {
        std::time_t when = 0;
        LinkResult result;
    };
    void read(std::unordered_map<std::string, Entry>& into) const;

    std::string path_;
    double maxAgeSeconds_;
    std::time_t now_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, Entry> added_;
};

} // namespace rowquill
