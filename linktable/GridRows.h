#pragma once

#include <algorithm>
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
// `Table` is any table of rows (StringTable, TokenTable).
template <typename Table>
void InsertRowsAtSelection(Table& grid, const GridSelection& sel, int currentRow,
                           const std::function<bool()>& askAddBelow) {
    const int lastRow = grid.rowCount() - 1;
    if (sel.Top == sel.Bottom && currentRow == lastRow) {
        if (askAddBelow && askAddBelow()) {
            grid.setRowCount(grid.rowCount() + 1);
            for (int c = 0; c < grid.colCount(); ++c)
                grid.setCell(c, grid.rowCount() - 1, {});
            return;
        }
    }
    const int n = std::max(sel.Bottom - sel.Top + 1, 0);
    grid.insertRows(sel.Top, n);
}

// Removes the selected rows; the rows below move up.
template <typename Table> void DeleteSelectedRows(Table& grid, const GridSelection& sel) {
    const int n = sel.Bottom - sel.Top + 1;
    if (n <= 0)
        return;
    grid.deleteRows(sel.Top, n);
}

} // namespace rowquill
