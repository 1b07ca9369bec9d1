#pragma once

#include <string_view>

namespace rowquill {

// The stored forms of the program's two combo grids, as LoadComboGrid reads them: the grid's
// ColCount, RowCount, FixedCols and FixedRows, then its CellData and CellKind. The bytes live for
// the whole run.

// The main window's LinkGrid: three text columns with the titles "リンク　アドレス",
// "リンク先　タイトル" and "説　　明" in its heading row.
std::string_view LinkGridStream();

// The choice dialog's ComboGrid1: a check column ("yes" checked, "no" unchecked) and two text
// columns.
std::string_view TableChoiceGridStream();

} // namespace rowquill
