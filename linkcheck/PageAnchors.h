#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

// One anchor of a page with an address, where it stands in the page's bytes.
struct PageAnchor {
    std::string rawHref;    // the href value as the page holds it (the page's code page)
    std::string href;       // the same with character references to ASCII characters decoded
    int line = 0;           // 1-based line of the anchor's "<"
    int column = 0;         // 1-based byte column of the "<" in that line
    std::size_t offset = 0; // the "<" in the page's bytes
};

// Every anchor (<a ... href=...>) of a page in page order: comments, scripts and styles are
// skipped, attribute values may be quoted or not, names are matched without regard to case. An
// anchor with an empty or missing href is left out. Reads any ASCII-compatible code page (the
// bytes of "<", ">" and quotes never stand inside a Shift-JIS character).
std::vector<PageAnchor> pageAnchors(std::string_view page);

} // namespace rowquill
