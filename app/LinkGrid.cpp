#include "app/LinkGrid.h"

namespace rowquill {

const char* const TLinkGrid::kHeadings[3] = {"リンク　アドレス", "リンク先　タイトル", "説　　明"};

TLinkGrid::TLinkGrid(QWidget* parent) : TStringGrid(parent) {
    SetFixedCols(0);
    SetFixedRows(1);
    SetDefaultRowHeight(24);
    SetScrollBars(ssVertical);
    SetOptions(Options() | goEditing | goColSizing | goThumbTracking);
    SetOptions(Options() & ~goRangeSelect);
}

void TLinkGrid::SetHeadings() {
    for (int c = 0; c < 3; ++c)
        SetCellText(c, 0, QString::fromUtf8(kHeadings[c]));
}

TGridRect TLinkGrid::CurrentCellSelection() const { return {Col(), Row(), Col(), Row()}; }

} // namespace rowquill
