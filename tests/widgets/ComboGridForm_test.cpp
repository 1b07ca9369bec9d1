/*
 * Checks that LoadComboGrid and SaveComboGrid carry the two stored grid forms into a TComboGrid
 * and back byte for byte. It also covers how the kind records read from a form relate to the
 * grid's columns. Loading replaces every earlier kind, and saving pads missing kinds with defaults
 * and writes only one kind per column. Cut, out-of-range or misnamed input throws EFormReadError
 * or EFormRangeError.
 */
#include "widgets/ComboGridForm.h"

#include "tests/QtTestApplication.h"

#include "platform/Filer.h"
#include "tests/widgets/DecodedForm.h"
#include "widgets/CmbGrid.h"
#include "widgets/CmbGridStream.h"
#include "widgets/StoredGrids.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rowquill {
namespace {

// The header text of the link grid's second column, kept as raw bytes so the comparison is byte
// for byte; StoredGrids_test holds the same bytes.
const std::string kTitle =
    "\x83\x8A\x83\x93\x83\x4E\x90\xE6\x81\x40\x83\x5E\x83\x43\x83\x67\x83\x8B";

using testing::DecodedForm;

class ComboGridFormTest : public ::testing::Test {
protected:
    // A QApplication has to exist before any widget is built, so the application is ensured before
    // the grid is made.
    void SetUp() override {
        rowquill::testing::ensureApplication();
        grid_ = std::make_unique<TComboGrid>();
    }
    std::unique_ptr<TComboGrid> grid_;
};

// The round trip runs over both stored forms on a fresh grid each time, so nothing from the first
// load can leak into the second.
TEST_F(ComboGridFormTest, StoredFormsLoadIntoTheGridAndSaveBackUnchanged) {
    for (const std::string_view stream : {LinkGridStream(), TableChoiceGridStream()}) {
        TComboGrid grid;
        LoadComboGrid(grid, stream);
        EXPECT_EQ(SaveComboGrid(grid), stream);
        // Every kind read in must point back at the grid that loaded it; KindCount may exceed
        // ColCount, so the loop runs over the kinds.
        for (int c = 0; c < grid.KindCount(); ++c)
            EXPECT_EQ(grid.ColumnKind(c).OwnerGrid, &grid);
    }
    LoadComboGrid(*grid_, LinkGridStream());
    EXPECT_EQ(grid_->ColCount(), 3);
    EXPECT_EQ(grid_->RowCount(), 2);
    EXPECT_EQ(grid_->FixedRows(), 1);
    EXPECT_EQ(grid_->Cells(1, 0), kTitle);
    // TitleAlign 18 is the centred title alignment that StoredGrids_test writes for the link grid.
    EXPECT_EQ(grid_->ColumnKind(2).TitleAlign(), 18);
}

// The grid first gets six button kinds; after the three-column form is read, exactly its three
// kinds remain and none of the six survive.
TEST_F(ComboGridFormTest, ReadingKindsReplacesEveryKindTheGridHad) {
    grid_->SetColCount(6);
    for (int c = 0; c < 6; ++c)
        grid_->ColumnKind(c).CellType = ckButton;
    LoadComboGrid(*grid_, TableChoiceGridStream());
    EXPECT_EQ(grid_->KindCount(), 3);
    EXPECT_EQ(grid_->ColumnKind(0).CellType, ckCheck);
    EXPECT_EQ(grid_->ColumnKind(1).CellType, ckText);
}

// The link grid has three kinds; widening to four columns makes the fourth one a fresh kind with
// the default alignment 17 and an empty item list, while column 2 keeps the loaded 18.
TEST_F(ComboGridFormTest, MoreColumnsThanGroupsGetDefaultKinds) {
    LoadComboGrid(*grid_, LinkGridStream());
    grid_->SetColCount(4);
    const DecodedForm saved(SaveComboGrid(*grid_));
    ASSERT_EQ(saved.kinds.size(), 4u);
    EXPECT_EQ(saved.kinds[2].TitleAlign(), 18);
    EXPECT_EQ(saved.kinds[3].TitleAlign(), 17);
    EXPECT_TRUE(saved.kinds[3].ItemList.empty());

    // Fewer columns than kinds: the extra records stay but are not written.
    grid_->SetColCount(2);
    EXPECT_EQ(DecodedForm(SaveComboGrid(*grid_)).kinds.size(), 2u);
    // Narrowing keeps all four kind records in the grid; only the save is cut to the column count.
    EXPECT_EQ(grid_->KindCount(), 4);
    grid_->SetColCount(3);
    // Widening again brings back the kept record for column 2 with its loaded alignment, not a
    // default one.
    EXPECT_EQ(DecodedForm(SaveComboGrid(*grid_)).kinds[2].TitleAlign(), 18);
}

TEST_F(ComboGridFormTest, BadFormsFailWithAStreamError) {
    const std::string link(LinkGridStream());
    // Dropping the last five bytes leaves the stream unfinished, which the reader must report
    // rather than load partially.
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
