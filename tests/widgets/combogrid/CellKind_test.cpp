/*
 * Checks TCellKind, the per-column settings of the combo grid. The tests cover its defaults and
 * copying by Assign or by copy construction, both of which leave OwnerGrid null. They also cover
 * case-insensitive item lookup, Shift-JIS full-width letters included. The free functions tested
 * are CheckStateOf and ToggleCheck, which read and flip check values from each item's flag, and
 * KindCellValue, which picks a button caption or the cell text.
 */
#include "widgets/combogrid/CellKind.h"

#include <gtest/gtest.h>

namespace rowquill {
namespace {

TCellKind checkKind(TCellItemList items) {
    TCellKind k;
    k.CellType = ckCheck;
    k.ItemList = std::move(items);
    return k;
}

TEST(CellKind, DefaultsAreALeftAlignedEditableTextColumn) {
    const TCellKind k;
    // 17 is the alignment a fresh kind reports for both cells and titles.
    EXPECT_EQ(k.CellAlign(), 17);
    EXPECT_EQ(k.TitleAlign(), 17);
    EXPECT_EQ(k.CellType, ckText);
    EXPECT_EQ(k.OwnerGrid, nullptr);
    EXPECT_TRUE(k.ItemList.empty());
    EXPECT_TRUE(k.Editable);
    EXPECT_EQ(k.ListWidth, 0);
    EXPECT_EQ(k.Margin, 2);
    EXPECT_EQ(k.EditLimit, 0);
}

TEST(CellKind, AssignCopiesEverythingButTheOwner) {
    TCellKind src;
    src.CellType = ckDropDown;
    src.SetCellAlign(caRight | caTop);
    src.SetTitleAlign(caCenter | caVCenter);
    src.ItemList = {{"a", 3}, {"b", -1}};
    src.Editable = false;
    src.ListWidth = 300;
    src.Margin = -5;
    src.EditLimit = 12;
    src.OwnerGrid =
        reinterpret_cast<TComboGrid*>(0x1); // never dereferenced: alignments differ below

    TCellKind dst;
    dst.Assign(src);
    EXPECT_EQ(dst.CellType, ckDropDown);
    EXPECT_EQ(dst.CellAlign(), caRight | caTop);
    EXPECT_EQ(dst.TitleAlign(), caCenter | caVCenter);
    EXPECT_EQ(dst.ItemList, src.ItemList);
    EXPECT_FALSE(dst.Editable);
    EXPECT_EQ(dst.ListWidth, 300);
    EXPECT_EQ(dst.Margin, -5);
    EXPECT_EQ(dst.EditLimit, 12);
    // The owner is never copied, so a copied kind belongs to no grid until one takes it.
    EXPECT_EQ(dst.OwnerGrid, nullptr);

    const TCellKind copy = src; // copies behave as Assign
    EXPECT_EQ(copy.OwnerGrid, nullptr);
    EXPECT_EQ(copy.ItemList, src.ItemList);
}

TEST(CellKind, SetItemListCopiesOrClears) {
    TCellKind k;
    const TCellItemList list{{"x", 1}};
    // A pointer to a list copies it, and nullptr clears the list.
    k.SetItemList(&list);
    EXPECT_EQ(k.ItemList, list);
    k.SetItemList(nullptr);
    EXPECT_TRUE(k.ItemList.empty());
}

TEST(CellKind, LookupIgnoresCaseOfShiftJisLettersToo) {
    // "Ａ" and "ａ" (full-width) in Shift-JIS.
    const TCellKind k = checkKind({{"yes", 0}, {"no", 1}, {"\x82\x60", 0}});
    EXPECT_EQ(k.IndexOfItem("YES"), 0);
    EXPECT_EQ(k.IndexOfItem("No"), 1);
    // The lower-case full-width letter finds the upper-case entry at index 2.
    EXPECT_EQ(k.IndexOfItem("\x82\x81"), 2);
    EXPECT_EQ(k.IndexOfItem("maybe"), -1);
    // An empty value matches no entry, not even by length.
    EXPECT_EQ(k.IndexOfItem(""), -1);
}

// An entry with flag 0 reads as Checked and entries with flags 1 and 7 as Unchecked; a value found
// in no entry is NotListed.
TEST(CellKind, CheckStateFollowsTheEntryFlag) {
    const TCellKind k = checkKind({{"yes", 0}, {"no", 1}, {"other", 7}});
    const struct {
        const char* value;
        CheckState state;
    } cases[] = {{"yes", CheckState::Checked},  {"Yes", CheckState::Checked},
                 {"No", CheckState::Unchecked}, {"other", CheckState::Unchecked},
                 {"", CheckState::NotListed},   {"maybe", CheckState::NotListed}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckStateOf(k, c.value), c.state) << c.value;
}

// A value whose entry has a flag other than 1 moves to the first flag-1 entry. A flag-1 value or
// an unlisted one goes to entry 0. The result is spelled as the list holds it.
TEST(CellKind, ToggleCheckMovesBetweenTheListedValues) {
    const struct {
        TCellItemList items;
        const char* value;
        const char* next;
    } cases[] = {
        {{{"yes", 0}, {"no", 1}}, "no", "yes"},
        {{{"yes", 0}, {"no", 1}}, "yes", "no"},
        {{{"yes", 0}, {"no", 1}}, "Yes", "no"},    // found ignoring case ...
        {{{"yes", 0}, {"no", 1}}, "NO", "yes"},    // ... written as the list writes it
        {{{"yes", 0}, {"no", 1}}, "maybe", "yes"}, // not listed: entry 0
        {{{"yes", 0}, {"no", 1}}, "", "yes"},
        {{{"on", 0}, {"half", 2}, {"off", 1}}, "half", "off"}, // any non-1 flag moves to the 1
        {{{"on", 0}, {"also", 0}}, "also", "also"},            // no entry with flag 1: stays
        {{{"off", 1}, {"on", 0}}, "off", "off"},               // from a flag-1 value: entry 0
        {{}, "whatever", "whatever"},                          // an empty list changes nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToggleCheck(c.value, checkKind(c.items)), c.next) << c.value;
}

TEST(CellKind, KindCellValueIsTheCaptionOrTheCellText) {
    TCellKind button;
    button.CellType = ckButton;
    // A button kind with no items shows the cell text.
    EXPECT_EQ(KindCellValue(button, "cell"), "cell"); // no caption entry
    button.ItemList = {{"Go", 0}};
    EXPECT_EQ(KindCellValue(button, "cell"), "Go");
    // The kUseCellData entry as the caption makes the button show its cell text instead.
    button.ItemList = {{std::string(kUseCellData), 0}};
    EXPECT_EQ(KindCellValue(button, "cell"), "cell");
    const TCellKind check = checkKind({{"yes", 0}});
    // A check kind shows its cell text, whatever its list holds.
    EXPECT_EQ(KindCellValue(check, "no"), "no");
}

} // namespace
} // namespace rowquill
