#pragma once

#include <string>
#include <vector>

namespace rowquill {

class LinkDocument;

// One shown row of a page whose address a link check looks at.
struct PageLink {
    int row = 0;             // the grid row (1 for the first link row)
    std::string pageAddress; // the address cell as the page holds it (the page's code page)
    std::string address;     // the same text in UTF-8, for the checker
};

// The shown rows of the open page that have an address, in row order.
std::vector<PageLink> pageLinks(const LinkDocument& document);

// The folder of the page's file (absolute, without a trailing "/"); empty for a page that has
// no file yet.
std::string pageFolder(const LinkDocument& document);

} // namespace rowquill
