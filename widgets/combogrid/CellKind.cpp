// TCellKind: what kind of cell a combo grid's column or cell is (text, drop-down, check box,
// button), its alignment and its item list.
#include "widgets/combogrid/CellKind.h"

#include "widgets/combogrid/CmbGrid.h"

#include <QString>

namespace rowquill {

void TCellKind::Assign(const TCellKind& source) {
    if (&source == this)
        return;
    CellType = source.CellType;
    ItemList = source.ItemList;
    ListWidth = source.ListWidth;
    Margin = source.Margin;
    // Alignments go through the setters, so only this record's own grid repaints, and only when a
    // value changes; a record built by the copy constructor has no grid yet and repaints nothing.
    SetTitleAlign(source.titleAlign_);
    SetCellAlign(source.cellAlign_);
    EditLimit = source.EditLimit;
    Editable = source.Editable;
}

void TCellKind::SetCellAlign(TCellAlign value) {
    if (value == cellAlign_)
        return;
    cellAlign_ = value;
    if (OwnerGrid)
        OwnerGrid->InvalidateGrid();
}

void TCellKind::SetTitleAlign(TCellAlign value) {
    if (value == titleAlign_)
        return;
    titleAlign_ = value;
    if (OwnerGrid)
        OwnerGrid->InvalidateGrid();
}

void TCellKind::SetItemList(const TCellItemList* list) {
    if (list)
        ItemList = *list;
    else
        ItemList.clear();
}

// Both sides are converted from `enc` to UTF-8 on every call and the list is scanned from the
// start, so the first equal entry wins: "yes" against "No", "YES", "yes" gives 1.
int TCellKind::IndexOfItem(std::string_view value, Encoding enc) const {
    const QString wanted = QString::fromStdString(toUtf8(value, enc));
    for (std::size_t i = 0; i < ItemList.size(); ++i) {
        const QString item = QString::fromStdString(toUtf8(ItemList[i].Text, enc));
        if (item.compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

std::string TCellKind::ItemText(int i) const {
    return i >= 0 && i < static_cast<int>(ItemList.size()) ? ItemList[i].Text : std::string();
}

CheckState CheckStateOf(const TCellKind& kind, std::string_view value, Encoding enc) {
    const int i = kind.IndexOfItem(value, enc);
    if (i < 0)
        return CheckState::NotListed;
    // Only integer 0 means checked; 1, -1 or any other listed integer shows unchecked.
    return kind.ItemList[i].Flag == 0 ? CheckState::Checked : CheckState::Unchecked;
}

std::string ToggleCheck(std::string_view value, const TCellKind& kind, Encoding enc) {
    if (kind.ItemList.empty())
        return std::string(value);
    const int i = kind.IndexOfItem(value, enc);
    // With entries ("Y",0) and ("N",1): "y" finds entry 0 and goes on to "N"; "N" has integer 1
    // and returns "Y"; an unlisted value also returns "Y". An entry whose integer is neither 0 nor
    // 1 takes the checked path.
    if (i < 0 || kind.ItemList[i].Flag == 1)
        return kind.ItemList[0].Text;
    for (const TCellItem& item : kind.ItemList)
        if (item.Flag == 1)
            return item.Text;
    // No entry has integer 1, so the value comes back as the list spells it: "y" becomes "Y".
    return kind.ItemList[i].Text;
}

std::string KindCellValue(const TCellKind& kind, std::string_view cellText) {
    if (kind.CellType != ckButton || kind.ItemList.empty() || kind.ItemList[0].Text == kUseCellData)
        return std::string(cellText);
    return kind.ItemList[0].Text;
}

} // namespace rowquill
