#pragma once

#include <string>

namespace rowquill::bench {

// Builds a link page of `rows` link rows in the writer's eight-line layout, with Shift-JIS titles
// and descriptions and CR LF line endings, inside the new-page template's frame.
std::string generateLinkPage(int rows);

// The same rows as a person writes them: one line a row, cells with a class, the row's number in
// the first cell, the link in the second and the description in the third; no table of the page
// has the writer's layout, so it is read by the hand-written reading.
std::string generateHandWrittenPage(int rows);

} // namespace rowquill::bench
