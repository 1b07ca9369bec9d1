#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

// A rectangle of cell texts as spreadsheets exchange them on the clipboard: one line per row,
// the cells separated by tabs. Lines of a pasted block may hold fewer cells than others.
using CellBlock = std::vector<std::vector<std::string>>;

// The block as text: each row's cells joined by tabs, each row ended by "\n". A tab or line
// break inside a cell becomes a space, so the text reads back as the same rectangle.
std::string CellBlockText(const CellBlock& block);

// Splits pasted text into rows at "\r\n", "\n" or "\r" and each row into cells at tabs. The line
// break ending the last line, and blank lines after the last line with text, make no rows; a
// blank line between makes a row of one empty cell. Empty text gives no rows.
CellBlock ParseCellBlock(std::string_view text);

} // namespace rowquill
