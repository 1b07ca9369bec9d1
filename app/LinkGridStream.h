#pragma once

#include <string_view>

namespace rowquill {

// The stored form of the main window's LinkGrid, as LoadComboGrid reads it: ColCount 3,
// RowCount 2, FixedCols 0, FixedRows 1, the titles "リンク　アドレス", "リンク先　タイトル" and
// "説　　明" in its heading row, and three text columns. The bytes live for the whole run.
std::string_view LinkGridStream();

} // namespace rowquill
