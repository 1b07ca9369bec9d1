#pragma once

#include "platform/text/StringTable.h"

#include <functional>

namespace rowquill {

// A grid's selected cells: columns Left to Right, rows Top to Bottom.
struct GridSelection {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Inserts empty rows at the selection. When the selection is one row and `currentRow` is the
// grid's last row, `askAddBelow` is asked first ("選択行より下に追加しますか？"); Yes appends
// one empty row below the last row instead. An empty `askAddBelow` counts as No.
void InsertRowsAtSelection(StringTable& grid, const GridSelection& sel, int currentRow,
                           const std::function<bool()>& askAddBelow);

// Removes the selected rows; the rows below move up.
void DeleteSelectedRows(StringTable& grid, const GridSelection& sel);

} // namespace rowquill
