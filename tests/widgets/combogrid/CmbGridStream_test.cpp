/*
 * Tests the stream form of column kinds and cell contents: one kind group through
 * WriteCellKindGroup/ReadCellKindGroup, the list of all kinds through WriteCellKind/ReadCellKind,
 * and non-empty cells through WriteCellData/ReadCellData. Each writer fills a TWriter, and its
 * Data() is compared with exact bytes. A TReader over those bytes then reads the data back and
 * must end with AtEnd() true. For bad input, values outside a field's range must throw
 * EFormRangeError, and truncated or mistyped data must throw EFormReadError.
 */
#include "widgets/combogrid/CmbGridStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace rowquill {
namespace {

// Builds a byte string from small integers so expected stream data can be written inline; each
// value is cut to one char, so 0xFF stays a single byte.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

// Column kind as the link grid stores it: a centred title and two empty items, with the cell type
// left at its default.
TCellKind linkColumn() {
    TCellKind k;
    k.SetTitleAlign(caCenter | caVCenter);
    k.ItemList = {{"", 0}, {"", 0}};
    return k;
}

// Check column whose items carry flags 0 and 1, so the flags appear in the stream.
TCellKind checkColumn() {
    TCellKind k;
    k.CellType = ckCheck;
    k.ItemList = {{"yes", 0}, {"no", 1}};
    return k;
}

// Compares every kind field that the stream tests set; OwnerGrid is not compared.
void expectSameKind(const TCellKind& a, const TCellKind& b, const std::string& what) {
    EXPECT_EQ(a.CellType, b.CellType) << what;
    EXPECT_EQ(a.TitleAlign(), b.TitleAlign()) << what;
    EXPECT_EQ(a.CellAlign(), b.CellAlign()) << what;
    EXPECT_EQ(a.ItemList, b.ItemList) << what;
    EXPECT_EQ(a.ListWidth, b.ListWidth) << what;
    EXPECT_EQ(a.Margin, b.Margin) << what;
    EXPECT_EQ(a.EditLimit, b.EditLimit) << what;
    EXPECT_EQ(a.Editable, b.Editable) << what;
}

// Compare this with the default head built in the next test. Here the title alignment byte is 0x12
// instead of 17, and two empty texts follow an item count of 2.
TEST(CellKindStream, LinkGridGroupHasTheStoredBytes) {
    TWriter w;
    WriteCellKindGroup(w, linkColumn());
    EXPECT_EQ(w.Data(), bytes({2, 0, 2, 0x12, 2, 0x11, 2, 2, 6, 0, 6, 0, 2, 0, 2, 2, 2, 0, 9}));
}

// Only the cell type and items vary between cases, so every group shares one head built from the
// kind and one fixed tail; itemBytes holds what each type writes for its items.
TEST(CellKindStream, ItemsAndFlagsDependOnTheCellType) {
    struct Case {
        const char* what;
        std::function<TCellKind()> make;
        std::string itemBytes; // what follows the item count
    } cases[] = {
        {"text without items", [] { return TCellKind(); }, ""},
        {"check writes flags", checkColumn,
         bytes({6, 3, 'y', 'e', 's', 2, 0, 6, 2, 'n', 'o', 2, 1})},
        {"drop-down writes texts only",
         [] {
             TCellKind k;
             k.CellType = ckDropDown;
             k.ItemList = {{"a", 7}, {"b", 1}};
             return k;
         },
         bytes({6, 1, 'a', 6, 1, 'b'})},
        {"button writes its caption only",
         [] {
             TCellKind k;
             k.CellType = ckButton;
             k.ItemList = {{"Go", 5}};
             return k;
         },
         bytes({6, 2, 'G', 'o'})},
    };
    for (const Case& c : cases) {
        const TCellKind kind = c.make();
        TWriter w;
        WriteCellKindGroup(w, kind);
        // Both alignments are 17 here because no case sets them.
        const std::string head =
            bytes({2, kind.CellType, 2, 17, 2, 17, 2, static_cast<int>(kind.ItemList.size())});
        EXPECT_EQ(w.Data(), head + c.itemBytes + bytes({2, 0, 2, 2, 2, 0, 9})) << c.what;
        TReader r(w.Data());
        TCellKind back;
        ReadCellKindGroup(r, back);
        EXPECT_TRUE(r.AtEnd()) << c.what;
        // Flags are cleared in the expected kind for non-check types, because the drop-down's 7
        // and the button's 5 are not written and come back as 0.
        TCellKind expected = kind;
        if (kind.CellType != ckCheck)
            for (TCellItem& item : expected.ItemList)
                item.Flag = 0; // flags are stored for check columns only
        expectSameKind(back, expected, c.what);
    }
}

// Pushes each field to an extreme: cell type 255, alignments at both ends of 0..255, a
// 300-character item, a negative list width beyond 16 bits, the lowest margin and the largest
// 32-bit edit limit.
TEST(CellKindStream, EveryFieldRoundTripsAtItsLimits) {
    TCellKind k;
    k.CellType = 255;
    k.SetTitleAlign(255);
    k.SetCellAlign(0);
    k.ItemList = {{std::string(300, 'x'), 0}, {"\x83\x8A\x83\x93\x83\x4E", 0}};
    k.ListWidth = -40000;
    k.Margin = -128;
    k.EditLimit = 2147483647;
    k.Editable = false;
    TWriter w;
    WriteCellKindGroup(w, k);
    TReader r(w.Data());
    TCellKind back;
    ReadCellKindGroup(r, back);
    EXPECT_TRUE(r.AtEnd());
    expectSameKind(back, k, "limits");

    // 127 is the highest margin that round-trips; 128 fails in BadGroupsFail, so margins run from
    // -128 to 127.
    k.Margin = 127;
    TWriter w2;
    WriteCellKindGroup(w2, k);
    TReader r2(w2.Data());
    ReadCellKindGroup(r2, back);
    EXPECT_EQ(back.Margin, 127);
}

TEST(CellKindStream, CellTypeIsCutToItsLowByte) {
    // 259 = 256 + 3: the cut type is a check column, so the items carry flags.
    const std::string data =
        bytes({3, 0x03, 0x01, 2, 17, 2, 17, 2, 1, 6, 1, 'y', 2, 0, 2, 0, 2, 2, 2, 0, 9});
    TReader r(data);
    TCellKind k;
    ReadCellKindGroup(r, k);
    EXPECT_EQ(k.CellType, ckCheck);
    ASSERT_EQ(k.ItemList.size(), 1u);
    EXPECT_EQ(k.ItemList[0].Text, "y");
    EXPECT_TRUE(r.AtEnd());
}

TEST(CellKindStream, BadGroupsFail) {
    // A default group with no items; several cases below are this group with one field replaced.
    const std::string good = bytes({2, 0, 2, 17, 2, 17, 2, 0, 2, 0, 2, 2, 2, 0, 9});
    struct Case {
        const char* what;
        std::string data;
        bool range; // EFormRangeError, else EFormReadError
    } cases[] = {
        {"title alignment 256", bytes({2, 0, 3, 0, 1, 2, 17, 2, 0, 2, 0, 2, 2, 2, 0, 9}), true},
        {"title alignment -1", bytes({2, 0, 2, 0xFF, 2, 17, 2, 0, 2, 0, 2, 2, 2, 0, 9}), true},
        {"cell alignment 300", bytes({2, 0, 2, 17, 3, 0x2C, 1, 2, 0, 2, 0, 2, 2, 2, 0, 9}), true},
        {"margin 128", bytes({2, 0, 2, 17, 2, 17, 2, 0, 2, 0, 3, 0x80, 0, 2, 0, 9}), true},
        {"margin -129", bytes({2, 0, 2, 17, 2, 17, 2, 0, 2, 0, 3, 0x7F, 0xFF, 2, 0, 9}), true},
        {"ends before Editable", good.substr(0, good.size() - 1), false},
        {"ends inside the items", bytes({2, 1, 2, 17, 2, 17, 2, 3, 6, 1, 'a'}), false},
        {"huge item count", bytes({2, 1, 2, 17, 2, 17, 4, 0xFF, 0xFF, 0xFF, 0x7F}), false},
        {"Boolean where the type is", bytes({9}), false},
        {"string where an alignment is", bytes({2, 0, 6, 0}), false},
        {"integer where an item is", bytes({2, 1, 2, 17, 2, 17, 2, 1, 2, 5}), false},
        {"integer where Editable is", bytes({2, 0, 2, 17, 2, 17, 2, 0, 2, 0, 2, 2, 2, 0, 2, 1}),
         false},
        {"missing flag of a check item", bytes({2, 3, 2, 17, 2, 17, 2, 1, 6, 1, 'y', 6, 1, 'n'}),
         false},
    };
    // Range cases hold a well-formed value outside its field's range (alignment 0..255, margin
    // -128..127). Read cases are cut short, claim too many items, or hold a value of the wrong
    // kind where a field is expected.
    for (const Case& c : cases) {
        TReader r(c.data);
        TCellKind k;
        if (c.range)
            EXPECT_THROW(ReadCellKindGroup(r, k), EFormRangeError) << c.what;
        else
            EXPECT_THROW(ReadCellKindGroup(r, k), EFormReadError) << c.what;
        // Even on failure the reader must not have moved past the end of the data, including for
        // the huge item count.
        EXPECT_LE(r.Position(), c.data.size()) << c.what;
    }
}

// kinds starts with five check columns to show that reading drops them all. WriteCellKind is asked
// for 2 groups but given one kind, so the second group is written from a default TCellKind.
TEST(CellKindStream, ListReplacesAllKindsAndWritesDefaultsForMissingColumns) {
    std::vector<TCellKind> kinds(5, checkColumn());
    TWriter w;
    WriteCellKind(w, {linkColumn()}, 2);
    TReader r(w.Data());
    ReadCellKind(r, kinds);
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(kinds.size(), 2u); // the five old kinds are gone, beyond the groups read too
    expectSameKind(kinds[0], linkColumn(), "column 0");
    expectSameKind(kinds[1], TCellKind(), "column 1 written with defaults");

    // A count of zero writes just an empty list, the same two bytes as an empty cell table below.
    TWriter empty;
    WriteCellKind(empty, kinds, 0);
    EXPECT_EQ(empty.Data(), bytes({1, 0}));
}

// Cutting 3 bytes makes the failure come in the second group, after the first was read; kinds must
// still hold both old check columns, so a partly read list never replaces them.
TEST(CellKindStream, FailedListLeavesKindsAsTheyWere) {
    std::vector<TCellKind> kinds(2, checkColumn());
    TWriter w;
    WriteCellKind(w, {linkColumn(), linkColumn()}, 2);
    const std::string cut = w.Data().substr(0, w.Data().size() - 3);
    TReader r(cut);
    EXPECT_THROW(ReadCellKind(r, kinds), EFormReadError);
    ASSERT_EQ(kinds.size(), 2u);
    expectSameKind(kinds[1], checkColumn(), "unchanged");
}

// Only non-empty cells are written, so a 3 by 4 table of empty cells gives an empty list, and
// reading it back leaves all 12 cells empty.
TEST(CellDataStream, EmptyTableWritesAnEmptyList) {
    StringTable cells(3, 4);
    TWriter w;
    WriteCellData(w, cells);
    EXPECT_EQ(w.Data(), bytes({1, 0}));
    TReader r(w.Data());
    ReadCellData(r, cells);
    EXPECT_TRUE(r.AtEnd());
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(cells.cell(col, row), "");
}

// Cells are set out of order, but the writer goes row by row, then column, so (0,0) "a" precedes
// (2,0) "c" and (0,1) comes last. Each entry is column, row, text, and the 300-character text is
// stored in a longer form than the one-letter texts.
TEST(CellDataStream, NonEmptyCellsGoRowByRowAndRoundTrip) {
    StringTable cells(3, 3);
    cells.setCell(2, 0, "c");
    cells.setCell(0, 1, std::string(300, 'L'));
    cells.setCell(0, 0, "a");
    TWriter w;
    WriteCellData(w, cells);
    const std::string expected =
        bytes({1, 2, 0, 2, 0, 6, 1, 'a', 2, 2, 2, 0, 6, 1, 'c', 2, 0, 2, 1, 12, 0x2C, 0x01, 0, 0}) +
        std::string(300, 'L') + bytes({0});
    EXPECT_EQ(w.Data(), expected);

    // Reading sets only the cells in the stream and does not clear the others.
    StringTable back(3, 3);
    back.setCell(1, 1, "kept"); // cells not in the stream stay as they were
    TReader r(w.Data());
    ReadCellData(r, back);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.cell(0, 0), "a");
    EXPECT_EQ(back.cell(2, 0), "c");
    EXPECT_EQ(back.cell(0, 1), std::string(300, 'L'));
    EXPECT_EQ(back.cell(1, 1), "kept");
}

// Of the four entries only (1,1) "w" fits the 2 by 2 table; column 5, row 2147483647 and column -1
// (0xFF) are dropped without an error, and the table is not grown.
TEST(CellDataStream, CellsOutsideTheTableAreSkipped) {
    const std::string data =
        bytes({1,   2, 5,    2, 0, 6, 1, 'x', 2, 0, 4, 0xFF, 0xFF, 0xFF, 0x7F, 6, 1,
               'y', 2, 0xFF, 2, 0, 6, 1, 'z', 2, 1, 2, 1,    6,    1,    'w',  0});
    StringTable cells(2, 2);
    TReader r(data);
    ReadCellData(r, cells);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(cells.rowCount(), 2);
    EXPECT_EQ(cells.cell(1, 1), "w");
    EXPECT_EQ(cells.cell(0, 0), "");
}

// Each case is malformed at the list or triple level and must throw EFormReadError.
TEST(CellDataStream, BadTriplesFail) {
    struct Case {
        const char* what;
        std::string data;
    } cases[] = {
        {"no list", bytes({2, 0})},
        {"ends after the column", bytes({1, 2, 0})},
        {"ends inside the text", bytes({1, 2, 0, 2, 0, 6, 4, 'a'})},
        {"no list end", bytes({1, 2, 0, 2, 0, 6, 1, 'a'})},
        {"string where the row is", bytes({1, 2, 0, 6, 0, 6, 0, 0})},
        {"integer where the text is", bytes({1, 2, 0, 2, 0, 2, 0, 0})},
    };
    for (const Case& c : cases) {
        StringTable cells(2, 2);
        TReader r(c.data);
        EXPECT_THROW(ReadCellData(r, cells), EFormReadError) << c.what;
    }
}

} // namespace
} // namespace rowquill
