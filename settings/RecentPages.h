#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rowquill {

// The pages opened last, newest first, at most kMaxPages of them, each once. Paths are the bytes
// of a file name, as the other path settings hold them.
class RecentPages {
public:
    static constexpr std::size_t kMaxPages = 8;

    const std::vector<std::string>& Paths() const { return paths_; }
    // Puts `path` first; an entry already there moves up, the oldest beyond the limit goes.
    // An empty path is ignored.
    void Add(const std::string& path);
    // Removes `path`; false when it was not listed.
    bool Remove(const std::string& path);

private:
    std::vector<std::string> paths_;
};

// The list as the settings file holds it (section "Recent", keys "File1" to "File8"); empty
// when the file, the section or the keys are missing. Empty values are skipped.
RecentPages LoadRecentPages(const std::string& iniPath);
// Writes every key of the list's section, emptying those beyond the list. Paths the file cannot
// hold (a line break, longer than a value may be) are left out. False when the file could not
// be written; keys written before the failure stay written.
bool SaveRecentPages(const std::string& iniPath, const RecentPages& pages);

} // namespace rowquill
