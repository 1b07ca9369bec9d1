#pragma once

#include "linktable/HandRow.h"

#include <string>
#include <string_view>

namespace rowquill::hand {

// Why a change of a row's cells cannot be written into its markup so that the row reads back
// with the cells as set.
enum class EditRefusal {
    None,
    // The change removes or replaces a gap that the page's tags make between two texts.
    AcrossMarkup,
    // A link cannot be put around a title that spans cells.
    TitleAcrossCells,
    // A row without a link and without a title shows its first text as its title.
    DescriptionWithoutTitle,
    // Anything else: the row would read otherwise.
    NotReadBack,
};

// A row with a change written, or the reason it cannot be (the row is then as it was).
struct RowEdit {
    std::string row;
    EditRefusal refusal = EditRefusal::None;
    bool ok() const { return refusal == EditRefusal::None; }
};

// The text cell `col` (0 address, 1 title, 2 description) of a hand-written row shows for a
// text typed into it: a title or a description with its blanks and line breaks collapsed and
// trimmed, an address without its line breaks.
std::string shownCellText(int col, std::string_view typed);

// Row `row` with the cells in `change` (bits: 1 address, 2 title, 4 description) set to the
// texts given (as shownCellText gives them). Each cell is changed as a text: only the middle that
// differs from the cell's text as read (after their common start and end) is written, into the
// text run or runs it falls in, with the character references it needs; tags, other anchors,
// line breaks and blanks outside it keep their bytes. Refused when the row would not read back
// with those cells and its others as they were.
RowEdit editRow(std::string_view row, unsigned change, std::string_view address,
                std::string_view title, std::string_view description);

// What `row` holds that its cells do not show, as written in the page: the tables nested in it,
// the addresses of its other links and the texts outside its title and description.
struct HiddenContents {
    int tables = 0;
    std::vector<std::string> links;
    std::vector<std::string> texts;
    bool empty() const { return tables == 0 && links.empty() && texts.empty(); }
};
HiddenContents hiddenContents(std::string_view row);

// A new row modelled on `model` (a row of the same table): its markup without its other links,
// images, nested tables and the texts of its other cells, holding the given texts (its link's
// "title" attribute, where it has one, holds the title).
std::string rowLike(std::string_view model, std::string_view address, std::string_view title,
                    std::string_view description);

// The writer's layout of a row, for a table that has no row to model a new one on.
std::string plainRow(std::string_view address, std::string_view title, std::string_view description,
                     std::string_view lineEnding);

} // namespace rowquill::hand
