/*
 * Tests LoadComboGrid and SaveComboGrid on whole grid forms built by testing::EncodeForm. Loading
 * sets the sizes, cells and column kinds, and saving must write the same bytes back. Bad forms
 * must throw stream errors. DecodedForm parses a saved form so that its kinds can be checked one
 * by one.
 */
#include "widgets/combogrid/ComboGridForm.h"

#include "tests/QtTestApplication.h"

#include "platform/stream/Filer.h"
#include "tests/widgets/combogrid/DecodedForm.h"
#include "widgets/combogrid/CmbGrid.h"
#include "widgets/combogrid/CmbGridStream.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rowquill {
namespace {

const std::string kTitle =
    "\x83\x8A\x83\x93\x83\x4E\x90\xE6\x81\x40\x83\x5E\x83\x43\x83\x67\x83\x8B";

using testing::DecodedForm;

// The program's two stored grids, written from scratch (the forms' own tests check that these are
// their bytes): a link grid of three text columns under a heading row, and a choice grid with a
// check column.
std::string linkGridForm() {
    TCellKind text;
    text.SetTitleAlign(caCenter | caVCenter);
    text.ItemList = {{"", 0}, {"", 0}};
    StringTable titles(3, 2);
    titles.setCell(0, 0, "\x83\x8A\x83\x93\x83\x4E\x81\x40\x83\x41\x83\x68\x83\x8C\x83\x58");
    titles.setCell(1, 0, kTitle);
    titles.setCell(2, 0, "\x90\xE0\x81\x40\x81\x40\x96\xBE");
    return testing::EncodeForm(3, 2, 0, 1, titles, {text, text, text});
}

// Three columns with a check column first and two default kinds; only cells (0,0) and (0,1) hold
// text.
std::string choiceGridForm() {
    TCellKind check;
    check.CellType = ckCheck;
    check.ItemList = {{"yes", 0}, {"no", 1}};
    StringTable cells(3, 3);
    cells.setCell(0, 0, "no");
    cells.setCell(0, 1, "no");
    return testing::EncodeForm(3, 3, 0, 0, cells, {check, TCellKind(), TCellKind()});
}

class ComboGridFormTest : public ::testing::Test {
protected:
    // The application object is ensured before any widget is created.
    void SetUp() override {
        rowquill::testing::ensureApplication();
        grid_ = std::make_unique<TComboGrid>();
    }
    std::unique_ptr<TComboGrid> grid_;
};

// Each form is loaded into a fresh grid and saved, and the output must equal the input byte for
// byte; every loaded kind must point back at its grid.
TEST_F(ComboGridFormTest, StoredFormsLoadIntoTheGridAndSaveBackUnchanged) {
    for (const std::string& stream : {linkGridForm(), choiceGridForm()}) {
        TComboGrid grid;
        LoadComboGrid(grid, stream);
        EXPECT_EQ(SaveComboGrid(grid), stream);
        for (int c = 0; c < grid.KindCount(); ++c)
            EXPECT_EQ(grid.ColumnKind(c).OwnerGrid, &grid);
    }
    LoadComboGrid(*grid_, linkGridForm());
    EXPECT_EQ(grid_->ColCount(), 3);
    EXPECT_EQ(grid_->RowCount(), 2);
    EXPECT_EQ(grid_->FixedRows(), 1);
    EXPECT_EQ(grid_->Cells(1, 0), kTitle);
    // 18 is the centred title alignment stored as 0x12 in the link group.
    EXPECT_EQ(grid_->ColumnKind(2).TitleAlign(), 18);
}

TEST_F(ComboGridFormTest, ReadingKindsReplacesEveryKindTheGridHad) {
    // Six button kinds are set up so that loading must replace all of them with the form's three.
    grid_->SetColCount(6);
    for (int c = 0; c < 6; ++c)
        grid_->ColumnKind(c).CellType = ckButton;
    LoadComboGrid(*grid_, choiceGridForm());
    EXPECT_EQ(grid_->KindCount(), 3);
    EXPECT_EQ(grid_->ColumnKind(0).CellType, ckCheck);
    EXPECT_EQ(grid_->ColumnKind(1).CellType, ckText);
}

TEST_F(ComboGridFormTest, MoreColumnsThanGroupsGetDefaultKinds) {
    // The fourth column has no kind, so it is saved with the defaults: title alignment 17 and no
    // items.
    LoadComboGrid(*grid_, linkGridForm());
    grid_->SetColCount(4);
    const DecodedForm saved(SaveComboGrid(*grid_));
    ASSERT_EQ(saved.kinds.size(), 4u);
    EXPECT_EQ(saved.kinds[2].TitleAlign(), 18);
    EXPECT_EQ(saved.kinds[3].TitleAlign(), 17);
    EXPECT_TRUE(saved.kinds[3].ItemList.empty());

    // Fewer columns than kinds: the extra records stay but are not written.
    grid_->SetColCount(2);
    // Shrinking to two columns writes two kinds but keeps all four records, so growing back to
    // three saves the third kind's 18 again.
    EXPECT_EQ(DecodedForm(SaveComboGrid(*grid_)).kinds.size(), 2u);
    EXPECT_EQ(grid_->KindCount(), 4);
    grid_->SetColCount(3);
    EXPECT_EQ(DecodedForm(SaveComboGrid(*grid_)).kinds[2].TitleAlign(), 18);
}

// A cut form fails as a read error, and so does an unknown property name; a negative ColCount is
// well formed but out of range, so it fails as a range error.
TEST_F(ComboGridFormTest, BadFormsFailWithAStreamError) {
    const std::string link = linkGridForm();
    const std::string cut = link.substr(0, link.size() - 5);
    EXPECT_THROW(LoadComboGrid(*grid_, cut), EFormReadError);
    std::string negative = link;
    negative[10] = '\xFF'; // ColCount -1
    EXPECT_THROW(LoadComboGrid(*grid_, negative), EFormRangeError);
    std::string unknown = link;
    unknown[1] = 'K'; // "KolCount"
    EXPECT_THROW(LoadComboGrid(*grid_, unknown), EFormReadError);
}

} // namespace
} // namespace rowquill
