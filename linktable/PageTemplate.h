#pragma once

#include <string>
#include <vector>

namespace rowquill {

// The nineteen lines of a new link page, in the page's bytes. `title` and `heading` are put in
// unchanged. `sjis` chooses the code page of the two Japanese comment lines (Shift-JIS, else
// UTF-8).
std::vector<std::string> NewPageLines(const std::string& title, const std::string& heading,
                                      bool center, bool sjis = true);

} // namespace rowquill
