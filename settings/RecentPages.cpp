#include "settings/RecentPages.h"

#include "platform/text/TIniFile.h"

#include <algorithm>

namespace rowquill {
namespace {

const char* const kSection = "Recent";

std::string keyFor(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

bool storable(const std::string& path) {
    // Two bytes for the quotes the file puts around a value with blanks or quotes at its ends.
    return path.find_first_of("\r\n") == std::string::npos &&
           path.size() + 2 <= TIniFile::kMaxStringLength;
}

} // namespace

void RecentPages::Add(const std::string& path) {
    if (path.empty())
        return;
    Remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kMaxPages)
        paths_.resize(kMaxPages);
}

bool RecentPages::Remove(const std::string& path) {
    const auto it = std::find(paths_.begin(), paths_.end(), path);
    if (it == paths_.end())
        return false;
    paths_.erase(it);
    return true;
}

RecentPages LoadRecentPages(const std::string& iniPath) {
    const TIniFile ini(iniPath);
    RecentPages pages;
    // Added oldest first, so the first key ends up first; a path listed twice keeps its newer
    // place.
    for (std::size_t i = RecentPages::kMaxPages; i-- > 0;) {
        const std::string path = ini.ReadString(kSection, keyFor(i), "");
        pages.Add(path);
    }
    return pages;
}

bool SaveRecentPages(const std::string& iniPath, const RecentPages& pages) {
    std::vector<std::string> values;
    for (const std::string& path : pages.Paths())
        if (storable(path))
            values.push_back(path);
    values.resize(RecentPages::kMaxPages);
    try {
        TIniFile ini(iniPath);
        for (std::size_t i = 0; i < values.size(); ++i)
            ini.WriteString(kSection, keyFor(i), values[i]);
        return true;
    } catch (const EIniFileError&) {
        return false;
    }
}

} // namespace rowquill
