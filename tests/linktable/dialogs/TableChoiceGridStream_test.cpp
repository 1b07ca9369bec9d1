/*
 * Checks the stored grid form of the table-choice dialog. Decoding the stream gives a 3×3 grid
 * with no fixed rows or columns: a check column of yes/no items, then two editable text columns.
 * Encoding either the decoded kinds or a minimal hand-built set gives back the same stream.
 */
#include "linktable/dialogs/TableChoiceGridStream.h"

#include "tests/widgets/combogrid/DecodedForm.h"

#include <gtest/gtest.h>

#include <string>

namespace rowquill {
namespace {

using testing::DecodedForm;
using testing::EncodeForm;

TEST(TableChoiceGridStream, HoldsTheCheckColumn) {
    const DecodedForm form(TableChoiceGridStream());
    EXPECT_EQ(form.colCount, 3);
    EXPECT_EQ(form.rowCount, 3);
    EXPECT_EQ(form.fixedCols, 0);
    EXPECT_EQ(form.fixedRows, 0);
    EXPECT_EQ(form.cells.cell(0, 0), "no");
    EXPECT_EQ(form.cells.cell(0, 1), "no");
    EXPECT_EQ(form.cells.cell(0, 2), "");
    ASSERT_EQ(form.kinds.size(), 3u);
    const TCellKind& check = form.kinds[0];
    EXPECT_EQ(check.CellType, ckCheck);
    EXPECT_EQ(check.TitleAlign(), 17);
    EXPECT_EQ(check.CellAlign(), 17);
    EXPECT_EQ(check.ItemList, (TCellItemList{{"yes", 0}, {"no", 1}}));
    // The item list holds lowercase "yes" and "no", yet "Yes" and "No" map to Checked and
    // Unchecked.
    EXPECT_EQ(CheckStateOf(check, "Yes"), CheckState::Checked);
    EXPECT_EQ(CheckStateOf(check, "No"), CheckState::Unchecked);
    for (int c = 1; c < 3; ++c) {
        EXPECT_EQ(form.kinds[c].CellType, ckText);
        EXPECT_TRUE(form.kinds[c].ItemList.empty());
        EXPECT_EQ(form.kinds[c].Margin, 2);
        EXPECT_TRUE(form.kinds[c].Editable);
    }
    StringTable cells(3, 3);
    cells.setCell(0, 0, "no");
    cells.setCell(0, 1, "no");
    // Only the two "no" marks are set here, and the stream matches byte for byte, so every other
    // cell of the stream is empty.
    EXPECT_EQ(EncodeForm(3, 3, 0, 0, cells, form.kinds), TableChoiceGridStream());
    // Every other field of the kinds holds its default.
    TCellKind written;
    written.CellType = ckCheck;
    written.ItemList = {{"yes", 0}, {"no", 1}};
    EXPECT_EQ(EncodeForm(3, 3, 0, 0, cells, {written, TCellKind(), TCellKind()}),
              TableChoiceGridStream());
}

} // namespace
} // namespace rowquill
