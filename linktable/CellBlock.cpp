/*
 * Converts between a CellBlock and clipboard text: CellBlockText joins cells with tabs and ends
 * each row with "\n", ParseCellBlock splits such text back into rows of cells.
 */
#include "linktable/CellBlock.h"

namespace rowquill {

std::string CellBlockText(const CellBlock& block) {
    std::string text;
    for (const std::vector<std::string>& row : block) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += '\t';
            for (char ch : row[c])
                text += ch == '\t' || ch == '\n' || ch == '\r' ? ' ' : ch;
        }
        text += '\n';
    }
    return text;
}

CellBlock ParseCellBlock(std::string_view text) {
    CellBlock block;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        const std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        std::vector<std::string> cells;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            cells.emplace_back(line.substr(
                start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        block.push_back(std::move(cells));
        if (end == std::string_view::npos)
            break;
        // "\r\n" is one line break.
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    // "a\n\n\n" first gives {"a"}, {""}, {""}; the two trailing rows are dropped here, while blank
    // rows between lines with text stay.
    while (!block.empty() && block.back().size() == 1 && block.back().front().empty())
        block.pop_back();
    return block;
}

} // namespace rowquill
