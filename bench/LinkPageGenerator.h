#pragma once

#include <string>

namespace rowquill::bench {

// Builds a link page of `rows` link rows in the writer's eight-line layout, with Shift-JIS titles
// and descriptions and CR LF line endings, inside the new-page template's frame.
std::string generateLinkPage(int rows);

} // namespace rowquill::bench
