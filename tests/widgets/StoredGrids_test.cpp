/*
 * Checks the two built-in stored grid forms, LinkGridStream and TableChoiceGridStream. Each is
 * first read through DecodedForm and its sizes, cells and kind records are checked field by field.
 * Then writeForm rebuilds each stream from those values with TWriter, WriteCellData and
 * WriteCellKind, and the result must equal the stored bytes. The rebuild only matches if every
 * field is encoded and the properties are written in the stored order.
 */
#include "widgets/StoredGrids.h"

#include "platform/Filer.h"
#include "tests/widgets/DecodedForm.h"
#include "widgets/CmbGridStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rowquill {
namespace {

// The three header cells of the link grid, compared as raw bytes.
const std::string kAddress = "\x83\x8A\x83\x93\x83\x4E\x81\x40\x83\x41\x83\x68\x83\x8C\x83\x58";
const std::string kTitle =
    "\x83\x8A\x83\x93\x83\x4E\x90\xE6\x81\x40\x83\x5E\x83\x43\x83\x67\x83\x8B";
const std::string kDescription = "\x90\xE0\x81\x40\x81\x40\x96\xBE";

using testing::DecodedForm;

// The stored form written from scratch by the stream writer.
std::string writeForm(int colCount, int rowCount, int fixedCols, int fixedRows,
                      const StringTable& cells, const std::vector<TCellKind>& kinds) {
    // The properties go out as a name followed by a value, in the order ColCount, RowCount,
    // FixedCols, FixedRows, CellData, CellKind; the stored streams only match in this order.
    TWriter w;
    const auto integer = [&w](const char* name, int v) {
        w.WriteStr(name);
        w.WriteInteger(v);
    };
    integer("ColCount", colCount);
    integer("RowCount", rowCount);
    integer("FixedCols", fixedCols);
    integer("FixedRows", fixedRows);
    w.WriteStr("CellData");
    WriteCellData(w, cells);
    w.WriteStr("CellKind");
    // WriteCellKind is given the column count alongside the kinds; in both tests here the two
    // agree at three.
    WriteCellKind(w, kinds, colCount);
    // The list end closes the property list, as the stored streams do.
    w.WriteListEnd();
    return w.TakeData();
}

TEST(StoredGrids, LinkGridHoldsItsTitlesAndTextColumns) {
    const DecodedForm form(LinkGridStream());
    EXPECT_EQ(form.colCount, 3);
    EXPECT_EQ(form.rowCount, 2);
    EXPECT_EQ(form.fixedCols, 0);
    EXPECT_EQ(form.fixedRows, 1);
    EXPECT_EQ(form.cells.cell(0, 0), kAddress);
    EXPECT_EQ(form.cells.cell(1, 0), kTitle);
    EXPECT_EQ(form.cells.cell(2, 0), kDescription);
    EXPECT_EQ(form.cells.cell(0, 1), "");
    ASSERT_EQ(form.kinds.size(), 3u);
    // Apart from the centred title and two empty items with flag 0, expected keeps every default,
    // so the byte-equal rewrite below proves all other fields are defaults too.
    TCellKind expected;
    expected.SetTitleAlign(caCenter | caVCenter);
    expected.ItemList = {{"", 0}, {"", 0}};
    for (const TCellKind& k : form.kinds) {
        EXPECT_EQ(k.CellType, ckText);
        EXPECT_EQ(k.TitleAlign(), 18);
        EXPECT_EQ(k.CellAlign(), 17);
        // Each of the three text columns carries the same two empty items, even though a text kind
        // does not use a list.
        EXPECT_EQ(k.ItemList, expected.ItemList);
        EXPECT_EQ(k.ListWidth, 0);
        EXPECT_EQ(k.Margin, 2);
        EXPECT_EQ(k.EditLimit, 0);
        EXPECT_TRUE(k.Editable);
    }
    StringTable titles(3, 2);
    titles.setCell(0, 0, kAddress);
    titles.setCell(1, 0, kTitle);
    titles.setCell(2, 0, kDescription);
    // Only the header row holds text; row 1 stays empty in the table passed to the writer.
    EXPECT_EQ(writeForm(3, 2, 0, 1, titles, {expected, expected, expected}), LinkGridStream());
}

// Column 0 is a check column whose items are "yes" with flag 0 and "no" with flag 1; columns 1 and
// 2 are default text kinds.
TEST(StoredGrids, ChoiceGridHoldsItsCheckColumn) {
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
    // The lookup ignores case: "Yes" finds the flag-0 entry and reads as Checked, while "No" finds
    // the flag-1 entry and reads as Unchecked.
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
    // The kinds are written back as decoded, so the rewrite checks that decoding loses nothing.
    EXPECT_EQ(writeForm(3, 3, 0, 0, cells, form.kinds), TableChoiceGridStream());
}

} // namespace
} // namespace rowquill
