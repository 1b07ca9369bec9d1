#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

// The form of an address two rows share when they lead to the same place: blanks around it
// removed, the scheme and the host in lower case (ASCII only), and one trailing "/" dropped.
// The path, query and fragment keep their case. `address` is UTF-8 (or any ASCII-compatible
// encoding whose multibyte characters never hold ASCII bytes).
std::string AddressKey(std::string_view address);

// Rows that share an address key, each group in row order and the groups in the order of their
// first row. `addresses[i]` is the address of row `firstRow + i`; empty addresses never match.
struct DuplicateGroup {
    std::string key;
    std::vector<int> rows;
};
std::vector<DuplicateGroup> FindDuplicateAddresses(const std::vector<std::string>& addresses,
                                                   int firstRow = 0);

} // namespace rowquill
