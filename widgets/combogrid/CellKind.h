#pragma once

// TCellKind: what kind of cell a combo grid's column or cell is (text, drop-down, check box,
// button), its alignment and its item list.
#include "platform/text/CodePage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

class TComboGrid;

// Alignment of a cell's text: a set of the ca* flags in one byte.
using TCellAlign = std::uint8_t;
inline constexpr TCellAlign caLeft = 1;
inline constexpr TCellAlign caCenter = 2;
inline constexpr TCellAlign caRight = 4; // wins over caCenter
inline constexpr TCellAlign caTop = 8;
inline constexpr TCellAlign caVCenter = 16;
inline constexpr TCellAlign caBottom = 32; // wins over caTop
inline constexpr TCellAlign caDefault = caLeft | caVCenter;

// Cell types (TCellKind::CellType). Any other number behaves like ckText without edit mask,
// length limit and number format.
inline constexpr std::uint8_t ckText = 0;
inline constexpr std::uint8_t ckDropDown = 1;
inline constexpr std::uint8_t ckButton = 2;
inline constexpr std::uint8_t ckCheck = 3;

// A button column whose caption entry is this shows each cell's own text on its button.
inline constexpr std::string_view kUseCellData = "%%USECELLDATA%%";

// One entry of a kind's item list: a byte string in the grid's code page and its integer.
struct TCellItem {
    std::string Text;
    std::int32_t Flag = 0;
    bool operator==(const TCellItem&) const = default;
};
using TCellItemList = std::vector<TCellItem>;

// How the cells of one combo-grid column are drawn, edited and clicked: the cell type, the
// alignments of title and data text, the margin and the type's item list (edit mask and number
// format, drop-down choices, button caption or check values).
class TCellKind {
public:
    TCellKind() = default;
    // Copies take every field but OwnerGrid, which stays unset.
    TCellKind(const TCellKind& other) { Assign(other); }
    TCellKind& operator=(const TCellKind& other) {
        Assign(other);
        return *this;
    }

    // Copies everything except OwnerGrid (which stays as it is). A changed alignment repaints
    // the owner grid.
    void Assign(const TCellKind& source);

    TCellAlign CellAlign() const { return cellAlign_; }
    TCellAlign TitleAlign() const { return titleAlign_; }
    // Repaint the whole owner grid when the value differs and OwnerGrid is set.
    void SetCellAlign(TCellAlign value);
    void SetTitleAlign(TCellAlign value);

    // Copies `list`; none (nullptr) clears the item list.
    void SetItemList(const TCellItemList* list);

    // Index of the first entry equal to `value` ignoring letter case, -1 when none. The text is
    // compared as characters of the code page `enc`, so full-width letters fold too.
    int IndexOfItem(std::string_view value, Encoding enc = Encoding::ShiftJis) const;

    // Entry `i`'s text, or empty when the list is shorter.
    std::string ItemText(int i) const;

    std::uint8_t CellType = ckText;
    TComboGrid* OwnerGrid = nullptr; // not owned
    TCellItemList ItemList;
    bool Editable = true;
    std::int32_t ListWidth = 0;
    std::int8_t Margin = 2;
    std::int32_t EditLimit = 0;

private:
    TCellAlign cellAlign_ = caDefault;
    TCellAlign titleAlign_ = caDefault;
};

// True for the two types that draw a kind cell (button or check box) instead of text.
inline bool IsKindCellType(std::uint8_t cellType) {
    return cellType == ckButton || cellType == ckCheck;
}

// How a check value shows: checked (its entry's integer is 0), unchecked (listed with another
// integer) or not in the list (drawn as a grey box).
enum class CheckState { Checked, Unchecked, NotListed };
CheckState CheckStateOf(const TCellKind& kind, std::string_view value,
                        Encoding enc = Encoding::ShiftJis);

// The value a toggle moves a check cell to: from a checked value to the first entry whose
// integer is 1 (or the value's own entry when there is none), from anything else to entry 0;
// written as the list writes it. An empty list leaves the value as it is.
std::string ToggleCheck(std::string_view value, const TCellKind& kind,
                        Encoding enc = Encoding::ShiftJis);

// The text a kind cell shows: a check cell's own text; a button cell's caption (entry 0), or
// the cell's text when the caption is kUseCellData or the list is empty.
std::string KindCellValue(const TCellKind& kind, std::string_view cellText);

} // namespace rowquill
