/*
 * Exercises StringTable, a grid of text cells addressed by column and then row, with integer reads
 * layered on the text. Reads outside the grid, or of cells never set, give empty text, and cells
 * may be set beyond the row count. Inserting and deleting rows shifts every column. Texts can
 * borrow a shared buffer, and registered observers are told of each change after it is made.
 */
#include "platform/text/StringTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using rowquill::StringTable;
using rowquill::StringTableObserver;

// number falls back to -1 unless given a default. 12x is not a whole number, so the given 7 comes
// back.
TEST(StringTable, NeverSetCellsReadEmptyAndNumbersUseDefault) {
    StringTable t(3, 2);
    EXPECT_EQ(t.cell(0, 0), "");
    EXPECT_EQ(t.cell(5, 99), "");
    EXPECT_EQ(t.cell(-1, -1), "");
    EXPECT_EQ(t.number(1, 1), -1);
    EXPECT_EQ(t.number(1, 1, 0), 0);
    t.setCell(1, 1, "12x");
    EXPECT_EQ(t.number(1, 1, 7), 7);
    t.setNumber(1, 1, -42);
    EXPECT_EQ(t.cell(1, 1), "-42");
    EXPECT_EQ(t.number(1, 1), -42);
}

TEST(StringTable, ShortAndLongTextsRoundTrip) {
    // With zero rows every setCell lands beyond the count, yet the texts, including the one with
    // an embedded NUL, come back byte for byte.
    StringTable t(2, 0);
    const std::string texts[] = {
        "", "a", "1234567", "12345678", std::string(1000, 'x'), std::string("a\0b", 3)};
    int row = 0;
    for (const auto& s : texts)
        t.setCell(0, row++, s);
    row = 0;
    for (const auto& s : texts)
        EXPECT_EQ(t.cell(0, row++), s);
}

TEST(StringTable, CellsBeyondRowCountAreKeptUntilCountIsLowered) {
    StringTable t(3, 2);
    // Setting row 5 leaves rowCount at 2. Lowering the count to 3 later discards rows 3 and up, so
    // raising it again finds row 5 empty.
    t.setCell(0, 5, "beyond");
    EXPECT_EQ(t.rowCount(), 2);
    t.setRowCount(6);
    EXPECT_EQ(t.cell(0, 5), "beyond");
    t.setRowCount(3);
    t.setRowCount(6);
    EXPECT_EQ(t.cell(0, 5), "");
}

TEST(StringTable, InsertAndDeleteRowsShiftEveryColumn) {
    StringTable t(2, 4);
    for (int r = 0; r < 4; ++r) {
        t.setCell(0, r, "a" + std::to_string(r));
        t.setCell(1, r, "long text in row " + std::to_string(r));
    }
    // Two blank rows at 1 push the old rows 1 to 3 down to rows 3 to 5.
    t.insertRows(1, 2);
    EXPECT_EQ(t.rowCount(), 6);
    EXPECT_EQ(t.cell(0, 0), "a0");
    EXPECT_EQ(t.cell(0, 1), "");
    EXPECT_EQ(t.cell(1, 2), "");
    EXPECT_EQ(t.cell(0, 3), "a1");
    EXPECT_EQ(t.cell(1, 5), "long text in row 3");
    // This removes a0 and the two blank rows, so the old row 1 moves to row 0.
    t.deleteRows(0, 3);
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.cell(1, 0), "long text in row 1");
    // Only row 2 exists from index 2 on, so just that one row goes and 2 rows remain.
    t.deleteRows(2, 10);
    EXPECT_EQ(t.rowCount(), 2);
}

TEST(StringTable, OverwritingManyTimesKeepsTextIntact) {
    StringTable t(1, 100);
    for (int round = 0; round < 50; ++round)
        for (int r = 0; r < 100; ++r)
            t.setCell(0, r,
                      "row " + std::to_string(r) + " round " + std::to_string(round) +
                          std::string(40, '.'));
    for (int r = 0; r < 100; ++r)
        EXPECT_EQ(t.cell(0, r), "row " + std::to_string(r) + " round 49" + std::string(40, '.'));
}

// Texts set from borrowed bytes read the same as copies, keep those bytes alive, and become
// copies when the table borrows other bytes.
TEST(StringTable, BorrowedTextsReadLikeCopies) {
    auto bytes = std::make_shared<const std::string>("a page's bytes, long enough to borrow from");
    const std::string_view all(*bytes);
    StringTable t(2, 2);
    t.borrowFrom(bytes);
    t.setCell(0, 0, all.substr(0, 6));
    t.setCell(1, 1, all.substr(16, 26));
    t.setCell(0, 1, "copied text, not borrowed");
    std::weak_ptr<const std::string> watch = bytes;
    // The table now holds the only other reference, so the buffer stays alive.
    bytes.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(t.cell(0, 0), "a page");
    EXPECT_EQ(t.cell(1, 1), "long enough to borrow from");
    // Borrowing a new buffer lets go of the old one, yet the cells that borrowed from it still
    // read the same.
    t.borrowFrom(std::make_shared<const std::string>("something else"));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(t.cell(1, 1), "long enough to borrow from");
    EXPECT_EQ(t.cell(0, 1), "copied text, not borrowed");
    StringTable copy = t;
    t.clear();
    EXPECT_EQ(copy.cell(1, 1), "long enough to borrow from");
}

// Viewers hear of every change after it happened; a copy of the table tells nobody.
TEST(StringTableObserverTest, ObserversHearOfInsertedRemovedAndChangedRows) {
    struct Recorder : StringTableObserver {
        std::vector<std::string> seen;
        void rowsInserted(int at, int n) override {
            seen.push_back("+" + std::to_string(at) + "x" + std::to_string(n));
        }
        void rowsRemoved(int at, int n) override {
            seen.push_back("-" + std::to_string(at) + "x" + std::to_string(n));
        }
        void tableChanged() override { seen.push_back("*"); }
    } recorder;
    StringTable table(3, 2);
    table.addObserver(&recorder);
    table.addObserver(&recorder); // once only
    table.setCell(0, 1, "a");
    table.insertRows(1, 2);
    table.deleteRows(2, 1);
    table.setRowCount(5);
    StringTable copy = table;
    copy.setCell(1, 1, "b");
    table.clear();
    table.removeObserver(&recorder);
    table.setCell(0, 0, "c");
    // setCell, setRowCount and clear are reported as whole-table changes, while insert and delete
    // report their position and count.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"*", "+1x2", "-2x1", "*", "*"}));
}
