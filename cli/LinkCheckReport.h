#pragma once

#include "linkcheck/LinkResult.h"

#include <ostream>
#include <string>
#include <vector>

namespace rowquill::cli {

// One link a check reports: where it stands and the address it holds.
struct CheckedLink {
    std::string page;    // the page's path as given (a folder's pages: under the folder)
    int row = 0;         // its row in the page's link table; 0 for a link outside the rows
    int line = 0;        // 1-based line of its anchor in the page; 0 when not found
    int column = 0;      // 1-based column (in characters) of the anchor's "<"
    std::string address; // UTF-8, as the page holds it
    std::string archive; // an archived copy found for it (--suggest); empty when none
};

enum class ReportFormat { Tsv, Json, Csv };

// Writes the results, one per link in the order given: tab-separated lines (row, status, code,
// final address, reason, line, column, address, [archived copy], with the page first when
// `withPage`), a JSON array of objects (every redirect hop with its code), or CSV with a head
// line (RFC 4180: CR LF, fields with commas, quotes or line breaks quoted).
void writeLinkReport(std::ostream& out, ReportFormat format, bool withPage, bool withArchive,
                     const std::vector<CheckedLink>& links, const std::vector<LinkResult>& results);

} // namespace rowquill::cli
