/*
 * Keeps link results between checks in one tab-separated text file. The constructor loads the
 * entries still young enough, and find answers from them. put records new results both there and
 * in a map of this run's additions. save re-reads the file, lays the additions over it and writes
 * it whole, so results another check wrote meanwhile survive and aged entries drop out. The clock
 * is fixed at construction, so every put in one run gets the same timestamp.
 */
#include "linkcheck/LinkResultCache.h"

#include "platform/text/AtomicWrite.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace rowquill {
namespace {

// Changing this text makes every file written before it read as holding nothing.
constexpr std::string_view kFirstLine = "rowquill link results 1";

// A field of a line: backslash, tab and line breaks escaped.
std::string escape(std::string_view text) {
    // Escaping keeps a record on one line and its fields between tabs: a detail "a<tab>b" is
    // written as "a", a backslash, "t", "b", which split leaves whole.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A backslash takes the next byte: t, n and r become tab, LF and CR, and any other byte, a second
// backslash included, stands for itself; a backslash at the very end is kept.
std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// Succeeds only when from_chars reads the whole text: "12x", an empty field or a value too large
// for T fail, so a damaged field drops its line instead of giving part of a number.
template <typename T> bool number(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

LinkResultCache::LinkResultCache(std::string path, double maxAgeSeconds, std::time_t now)
    : path_(std::move(path)), maxAgeSeconds_(maxAgeSeconds), now_(now) {
    read(entries_);
}

bool LinkResultCache::keeps(const LinkResult& r) {
    // A name that does not resolve or a refused connection may be this machine's network being
    // down: only what a server answered is kept.
    return r.status == LinkStatus::Ok || r.status == LinkStatus::Moved ||
           r.status == LinkStatus::Redirected ||
           (r.status == LinkStatus::Dead && r.problem == LinkProblem::HttpStatus);
}

std::string LinkResultCache::defaultPath() {
    // An XDG_CACHE_HOME that is empty or relative is passed over as if unset.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // The base directory rules take only an absolute path.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/rowquill/link-results.tsv";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.cache/rowquill/link-results.tsv";
    return {};
}

void LinkResultCache::read(std::unordered_map<std::string, Entry>& into) const {
    std::string bytes;
    std::string error;
    if (path_.empty() || !readWholeFile(path_, bytes, error))
        return;
    std::string_view rest = bytes;
    bool first = true;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (first) {
            // A file of another layout is taken as empty, and replaced by the next save.
            if (line != kFirstLine)
                return;
            first = false;
            continue;
        }
        const std::vector<std::string_view> f = split(line);
        // Eight fixed fields (time, address, status, problem, code, redirects, final address,
        // detail), then a code and an address per hop; fewer fields or an odd count past eight
        // mean a damaged line.
        if (f.size() < 8 || (f.size() - 8) % 2 != 0)
            continue;
        Entry e;
        long long when = 0;
        int status = 0, problem = 0;
        LinkResult& r = e.result;
        // Status and problem are stored as the enumerators' integer values, so the order of
        // LinkStatus and LinkProblem is part of the file layout.
        if (!number(f[0], when) || !number(f[2], status) || !number(f[3], problem) ||
            !number(f[4], r.httpCode) || !number(f[5], r.redirects) || status < 0 ||
            status > static_cast<int>(LinkStatus::Skipped) || problem < 0 ||
            problem > static_cast<int>(LinkProblem::NoFolder))
            continue;
        e.when = static_cast<std::time_t>(when);
        // With maxAge 86400, an entry stamped at now - 90000 is skipped as too old; one stamped
        // more than a minute ahead of now is skipped too.
        if (now_ - e.when > maxAgeSeconds_ || e.when > now_ + 60)
            continue;
        r.status = static_cast<LinkStatus>(status);
        r.problem = static_cast<LinkProblem>(problem);
        r.finalAddress = unescape(f[6]);
        r.detail = unescape(f[7]);
        for (std::size_t i = 8; i + 1 < f.size(); i += 2) {
            LinkHop hop;
            hop.address = unescape(f[i + 1]);
            if (number(f[i], hop.httpCode))
                r.hops.push_back(std::move(hop));
        }
        // A later line for the same address replaces an earlier one.
        into[unescape(f[1])] = std::move(e);
    }
}

std::optional<LinkResult> LinkResultCache::find(const std::string& address) const {
    const auto it = entries_.find(address);
    if (it == entries_.end())
        return std::nullopt;
    return it->second.result;
}

void LinkResultCache::put(const std::string& address, const LinkResult& result) {
    if (!keeps(result))
        return;
    Entry e{now_, result};
    // entries_ lets find see the result at once; added_ holds only what save must write.
    entries_[address] = e;
    added_[address] = std::move(e);
}

bool LinkResultCache::save(std::string& error) {
    if (path_.empty() || added_.empty())
        return true;
    std::unordered_map<std::string, Entry> all;
    // Reading again here takes in what another check wrote since the constructor ran, and drops
    // entries that aged past the limit meanwhile.
    read(all);
    for (const auto& [address, e] : added_)
        all[address] = e;
    std::string text(kFirstLine);
    text += '\n';
    for (const auto& [address, e] : all) {
        const LinkResult& r = e.result;
        text += std::to_string(static_cast<long long>(e.when)) + '\t' + escape(address) + '\t' +
                std::to_string(static_cast<int>(r.status)) + '\t' +
                std::to_string(static_cast<int>(r.problem)) + '\t' + std::to_string(r.httpCode) +
                '\t' + std::to_string(r.redirects) + '\t' + escape(r.finalAddress) + '\t' +
                escape(r.detail);
        for (const LinkHop& hop : r.hops)
            text += '\t' + std::to_string(hop.httpCode) + '\t' + escape(hop.address);
        text += '\n';
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    if (!writeFileAtomically(path_, text, error))
        return false;
    // Cleared only after a successful write, so a failed save can be tried again.
    added_.clear();
    return true;
}

} // namespace rowquill
