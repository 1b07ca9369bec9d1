#include "linktable/DuplicateAddresses.h"

#include <unordered_map>

namespace rowquill {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isSchemeChar(char c, bool first) {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

void lowerAscii(std::string& text, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

// The length of the scheme before its ":", or 0 when the address starts with none (a relative
// address, or a Windows drive letter such as "C:\").
std::size_t schemeLength(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isSchemeChar(text[i], i == 0))
        ++i;
    if (i < 2 || i >= text.size() || text[i] != ':')
        return 0;
    return i;
}

} // namespace

std::string AddressKey(std::string_view address) {
    std::size_t begin = 0;
    std::size_t end = address.size();
    while (begin < end && isBlank(address[begin]))
        ++begin;
    while (end > begin && isBlank(address[end - 1]))
        --end;
    std::string key(address.substr(begin, end - begin));

    const std::size_t scheme = schemeLength(key);
    lowerAscii(key, 0, scheme);
    if (scheme > 0 && key.compare(scheme, 3, "://") == 0) {
        const std::size_t authority = scheme + 3;
        std::size_t authorityEnd = key.find_first_of("/?#", authority);
        if (authorityEnd == std::string::npos)
            authorityEnd = key.size();
        // The user name and password before "@" keep their case; the host and port follow it.
        const std::size_t at = key.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
        const std::size_t host = at != std::string::npos && at >= authority ? at + 1 : authority;
        lowerAscii(key, host, authorityEnd);
    }
    if (!key.empty() && key.back() == '/')
        key.pop_back();
    return key;
}

std::vector<DuplicateGroup> FindDuplicateAddresses(const std::vector<std::string>& addresses,
                                                   int firstRow) {
    std::vector<DuplicateGroup> groups;
    // Each key's group, created at its first row; groups of one row are dropped at the end.
    std::unordered_map<std::string, std::size_t> groupOf;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        std::string key = AddressKey(addresses[i]);
        if (key.empty())
            continue;
        const int row = firstRow + static_cast<int>(i);
        const auto [it, added] = groupOf.try_emplace(key, groups.size());
        if (added)
            groups.push_back({std::move(key), {}});
        groups[it->second].rows.push_back(row);
    }
    std::erase_if(groups, [](const DuplicateGroup& g) { return g.rows.size() < 2; });
    return groups;
}

} // namespace rowquill
