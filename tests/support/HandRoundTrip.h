#pragma once

#include "linktable/LinkDocument.h"

#include <string>
#include <vector>

namespace rowquill::testing {

// The round trip of a hand-written page through one cell edit. Returns what went wrong, or an
// empty text: a save without an edit gives the page back byte for byte; an edit of one cell
// changes bytes only inside that row; the rows read back are the rows before with that cell
// changed.
inline std::string handEditRoundTrip(const std::string& page, int pickRow, int col,
                                     const std::string& text) {
    using Rows = std::vector<std::vector<std::string>>;
    auto rowsOf = [](const LinkDocument& d) {
        Rows rows;
        for (int k = 1; k <= d.rowCount(); ++k)
            rows.push_back({d.rows().cell(0, k), d.rows().cell(1, k), d.rows().cell(2, k)});
        return rows;
    };
    LinkDocument doc;
    doc.onChooseTable = [](const std::vector<int>&) { return 0; };
    if (!doc.openText(page, "page", {}).ok())
        return {};
    if (doc.text() != page)
        return "a save without an edit changed the page";
    if (!doc.engine().HandReading() || doc.rowCount() == 0)
        return {};
    const int k = 1 + pickRow % doc.rowCount();
    Rows expected = rowsOf(doc);
    expected[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(col)] = text;
    if (!doc.setCell(col, k, text)) {
        // A refused edit writes nothing.
        if (doc.text() != page)
            return "a refused edit changed the page";
        if (doc.refusal().empty() && doc.rows().cell(col, k) != text)
            return "an edit was neither made nor refused";
        return {};
    }
    const std::string saved = doc.text();

    // The bytes that differ lie inside one row: no row starts or ends between them.
    std::size_t head = 0;
    while (head < page.size() && head < saved.size() && page[head] == saved[head])
        ++head;
    std::size_t tail = 0;
    while (tail < page.size() - head && tail < saved.size() - head &&
           page[page.size() - 1 - tail] == saved[saved.size() - 1 - tail])
        ++tail;
    for (const std::string* s : {&page, &saved}) {
        std::string changed = s->substr(head, s->size() - head - tail);
        for (char& c : changed)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // The rows of a table nested in a cell are the cell's.
        for (std::size_t open = changed.find("<table"); open != std::string::npos;
             open = changed.find("<table", open)) {
            const std::size_t close = changed.find("</table", open);
            if (close == std::string::npos)
                break;
            changed.erase(open, close + 7 - open);
        }
        if (changed.find("<tr") != std::string::npos || changed.find("</tr") != std::string::npos)
            return "an edit of one cell changed bytes outside its row";
    }

    LinkDocument back;
    back.onChooseTable = [](const std::vector<int>&) { return 0; };
    if (!back.openText(saved, "saved", {}).ok())
        return "the edited page lost its link table";
    // An edit can give a table the designed layout by chance (a new bare "<TD>" cell beside
    // another); the page is then read as designed, which takes precedence.
    if (!back.engine().HandReading())
        return {};
    if (rowsOf(back) != expected)
        return "the rows read back are not the rows before with the cell changed";
    return {};
}

} // namespace rowquill::testing
