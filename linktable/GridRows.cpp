/*
 * Inserts or deletes grid rows for a selection. Insertion has two outcomes: it appends one empty
 * row below the last row when a one-row selection's current row is the last and askAddBelow
 * answers Yes, or it inserts as many rows as the selection spans at its top.
 */
#include "linktable/GridRows.h"

#include <algorithm>

namespace rowquill {

void InsertRowsAtSelection(StringTable& grid, const GridSelection& sel, int currentRow,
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
    // A selection whose Bottom lies above Top inserts no rows, and the call still goes through.
    const int n = std::max(sel.Bottom - sel.Top + 1, 0);
    grid.insertRows(sel.Top, n);
}

void DeleteSelectedRows(StringTable& grid, const GridSelection& sel) {
    // For example, Top 2 and Bottom 4 remove three rows, starting at row 2.
    const int n = sel.Bottom - sel.Top + 1;
    if (n <= 0)
        return;
    grid.deleteRows(sel.Top, n);
}

} // namespace rowquill
