/*
 * Checks the form stream LinkGridStream returns by decoding it with DecodedForm and then
 * rebuilding it with EncodeForm. It expects three columns, two rows and one fixed title row. The
 * three title cells hold the byte strings below, and all three kinds are alike.
 */
#include "app/LinkGridStream.h"

#include "tests/widgets/combogrid/DecodedForm.h"

#include <gtest/gtest.h>

#include <string>

namespace rowquill {
namespace {

const std::string kAddress = "\x83\x8A\x83\x93\x83\x4E\x81\x40\x83\x41\x83\x68\x83\x8C\x83\x58";
const std::string kTitle =
    "\x83\x8A\x83\x93\x83\x4E\x90\xE6\x81\x40\x83\x5E\x83\x43\x83\x67\x83\x8B";
const std::string kDescription = "\x90\xE0\x81\x40\x81\x40\x96\xBE";

using testing::DecodedForm;
using testing::EncodeForm;

TEST(LinkGridStream, HoldsTheTitlesAndTextColumns) {
    const DecodedForm form(LinkGridStream());
    EXPECT_EQ(form.colCount, 3);
    EXPECT_EQ(form.rowCount, 2);
    EXPECT_EQ(form.fixedCols, 0);
    EXPECT_EQ(form.fixedRows, 1);
    EXPECT_EQ(form.cells.cell(0, 0), kAddress);
    EXPECT_EQ(form.cells.cell(1, 0), kTitle);
    EXPECT_EQ(form.cells.cell(2, 0), kDescription);
    // The single data row starts out empty.
    EXPECT_EQ(form.cells.cell(0, 1), "");
    ASSERT_EQ(form.kinds.size(), 3u);
    TCellKind expected;
    expected.SetTitleAlign(caCenter | caVCenter);
    // A fresh kind is built with the same title alignment and two empty items, so its fields can
    // be compared with each decoded kind.
    expected.ItemList = {{"", 0}, {"", 0}};
    for (const TCellKind& k : form.kinds) {
        EXPECT_EQ(k.CellType, ckText);
        EXPECT_EQ(k.TitleAlign(), 18);
        EXPECT_EQ(k.CellAlign(), 17);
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
    // Encoding the expected values must give the stream byte for byte, so any field the decode
    // skips still has to match.
    EXPECT_EQ(EncodeForm(3, 2, 0, 1, titles, {expected, expected, expected}), LinkGridStream());
}

} // namespace
} // namespace rowquill
