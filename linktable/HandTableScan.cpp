#include "linktable/HandTableScan.h"

#include "linktable/HandMarkup.h"

namespace rowquill::hand {

namespace {

struct OpenTable {
    FoundTable table;
    std::size_t index = 0; // where the table goes in the result, in order of opening tags
    bool inRow = false;
    FoundRow row;
    std::size_t lastContentEnd = 0;

    void endRow(std::size_t at) {
        if (!inRow)
            return;
        row.end = at;
        table.linkRows += row.link ? 1 : 0;
        table.textRows += (row.link || row.text) ? 1 : 0;
        table.rows.push_back(row);
        inRow = false;
    }
};

bool isSection(std::string_view name) {
    return nameIs(name, "tbody") || nameIs(name, "thead") || nameIs(name, "tfoot");
}

} // namespace

std::vector<FoundTable> scanTables(std::string_view page) {
    std::vector<FoundTable> result;
    std::vector<bool> closed;
    std::vector<OpenTable> stack;
    for (std::size_t at = 0; at < page.size();) {
        const Piece p = nextPiece(page, at);
        at = p.end;
        if (p.kind == PieceKind::StartTag && nameIs(p.name, "table")) {
            if (!stack.empty() && stack.back().inRow)
                stack.back().lastContentEnd = p.end;
            OpenTable t;
            t.table.open = p.begin;
            t.index = result.size();
            result.emplace_back();
            closed.push_back(false);
            stack.push_back(std::move(t));
            continue;
        }
        if (stack.empty())
            continue;
        OpenTable& top = stack.back();
        if (p.kind == PieceKind::EndTag && nameIs(p.name, "table")) {
            top.endRow(top.lastContentEnd);
            top.table.close = p.begin;
            top.table.closeEnd = p.end;
            const std::size_t index = top.index;
            result[index] = std::move(top.table);
            closed[index] = true;
            stack.pop_back();
            if (!stack.empty() && stack.back().inRow)
                stack.back().lastContentEnd = p.end;
            continue;
        }
        switch (p.kind) {
        case PieceKind::StartTag:
            if (nameIs(p.name, "tr")) {
                top.endRow(top.lastContentEnd);
                top.inRow = true;
                top.row = FoundRow{p.begin, p.end, false, false};
            } else if (isSection(p.name)) {
                top.endRow(top.lastContentEnd);
            } else if (top.inRow && nameIs(p.name, "a") &&
                       findAttribute(page.substr(p.begin, p.end - p.begin), "href").found) {
                top.row.link = true;
            }
            break;
        case PieceKind::EndTag:
            if (nameIs(p.name, "tr")) {
                top.endRow(p.end);
                continue;
            }
            if (isSection(p.name))
                top.endRow(top.lastContentEnd);
            break;
        case PieceKind::Text:
            if (top.inRow && isInvisible(page.substr(p.begin, p.end - p.begin)))
                continue;
            if (top.inRow)
                top.row.text = true;
            break;
        case PieceKind::Comment:
            // A comment after a row's last content belongs between the rows.
            continue;
        default:
            break;
        }
        if (top.inRow)
            top.lastContentEnd = p.end;
    }
    // Tables never closed are no tables.
    std::vector<FoundTable> out;
    out.reserve(result.size());
    for (std::size_t i = 0; i < result.size(); ++i)
        if (closed[i])
            out.push_back(std::move(result[i]));
    return out;
}

} // namespace rowquill::hand
