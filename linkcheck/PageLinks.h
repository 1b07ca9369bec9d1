#pragma once

#include "platform/text/CodePage.h"

#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

class LinkDocument;

// One link of a page a link check looks at: a shown row's address, or an anchor of the page.
struct PageLink {
    int row = 0;             // the grid row (1 for the first link row); 0: an anchor in no row
    std::string pageAddress; // the address as the page holds it (the page's code page)
    std::string address;     // the same text in UTF-8, for the checker
    int line = 0;            // 1-based line of its anchor in the page; 0 when not found
    int column = 0;          // 1-based column, in characters, of the anchor's "<"
};

// The shown rows of the open page that have an address, in row order (without lines).
std::vector<PageLink> pageLinks(const LinkDocument& document);

// Gives each row its anchor's line and column in the page's bytes: the rows' anchors stand in
// page order, so a row is matched with the next anchor holding its address.
void locatePageLinks(std::vector<PageLink>& rows, std::string_view page, Encoding encoding);

// Every anchor of the page's bytes with an address, in page order, each with its line and
// column; an anchor whose address a row of `rows` holds takes that row's number (the first).
std::vector<PageLink> anchorLinks(std::string_view page, Encoding encoding,
                                  const std::vector<PageLink>& rows = {});

// The folder of the page's file (absolute, without a trailing "/"); empty for a page that has
// no file yet.
std::string pageFolder(const LinkDocument& document);

} // namespace rowquill
