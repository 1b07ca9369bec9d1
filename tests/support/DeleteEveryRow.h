#pragma once

#include "linktable/LinkDocument.h"

#include <string>
#include <vector>

namespace rowquill::testing {

// Deletes the rows of a page's link table one by one, from the last: after every delete the page
// must open again, its table taking a new row once none is left. Returns what went wrong, or an
// empty text.
inline std::string deleteEveryRow(const std::string& page) {
    const auto open = [](LinkDocument& d, const std::string& bytes) {
        d.onChooseTable = [](const std::vector<int>&) { return 0; };
        return d.openText(bytes, "page", {}).ok();
    };
    LinkDocument doc;
    if (!open(doc, page))
        return {};
    while (doc.rowCount() > 0) {
        if (!doc.deleteRow(doc.rowCount()))
            return {}; // a row that is not offered for deleting ends the walk
        LinkDocument again;
        if (!open(again, doc.text()))
            return "the page cannot be read after a delete";
    }
    // The table left without rows takes one.
    doc.appendRow("http://added.example/", "added", "");
    LinkDocument added;
    if (!open(added, doc.text()))
        return "the page cannot be read after a row was added to its emptied table";
    for (int k = 1; k <= added.rowCount(); ++k)
        if (added.rows().cell(0, k) == "http://added.example/")
            return {};
    return "a row added to an emptied table does not read back";
}

} // namespace rowquill::testing
