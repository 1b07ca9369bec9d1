#pragma once

// StringTable: a table of byte-string cells with its viewers, told after each change.
#include "platform/text/CellTexts.h"
#include "platform/text/LargePages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

// A viewer of a StringTable, told after each change of it.
class StringTableObserver {
public:
    virtual ~StringTableObserver() = default;
    virtual void rowsInserted(int at, int count) = 0;
    virtual void rowsRemoved(int at, int count) = 0;
    // Cells were set, or the table's shape changed otherwise (row or column count, cleared).
    virtual void tableChanged() = 0;
};

// A table of byte strings addressed by column and row, with a row count: the store behind the
// engine's hidden tables and behind every string grid. A never-set cell reads as empty; numbers
// are kept as decimal text. Cells may be written in rows beyond the row count: they are kept and
// show once the count grows. Lowering the row count drops the rows beyond it.
//
// Each cell takes eight bytes (see CellTexts): texts of up to seven bytes live in the cell itself,
// longer ones in one shared arena, or in borrowed bytes the table was filled from.
class StringTable {
public:
    explicit StringTable(int colCount = 1, int rowCount = 0);

    int colCount() const { return static_cast<int>(cols_.size()); }
    void setColCount(int n);
    int rowCount() const { return rowCount_; }
    // Drops the cells of the rows at and beyond `n` when `n` is lower than the current count.
    void setRowCount(int n);

    // Empty for any cell outside the stored area (negative indexes included).
    std::string cell(int col, int row) const { return std::string(view(col, row)); }
    // Valid until the next change to the table.
    std::string_view view(int col, int row) const {
        if (col < 0 || row < 0 || col >= colCount())
            return {};
        const auto& column = cols_[static_cast<std::size_t>(col)];
        if (static_cast<std::size_t>(row) >= column.size())
            return {};
        return texts_.view(column[static_cast<std::size_t>(row)]);
    }
    // Writing a negative column or row, or a column at or beyond colCount(), is ignored.
    void setCell(int col, int row, std::string_view text);

    // The cell read as a decimal integer; `def` when it is empty or not a whole number.
    long long number(int col, int row, long long def = -1) const;
    // A cell's text read as number() reads it.
    static long long readNumber(std::string_view text, long long def);
    void setNumber(int col, int row, long long value);

    // Inserts `n` empty rows at `at` in every column; the row count grows by `n`.
    void insertRows(int at, int n);
    // Removes rows `at` to `at + n - 1` in every column; the row count shrinks by the rows removed.
    void deleteRows(int at, int n);
    // Empties every cell and sets the row count to 0 (the column count stays).
    void clear();
    // Makes room for `rows` rows in every column and `textBytes` bytes of long texts, so that
    // filling a large table does not grow its storage step by step.
    void reserve(int rows, std::size_t textBytes = 0);

    // Texts set from now on that lie inside `source` are kept as views into it, which the table
    // holds until it borrows other bytes or is cleared.
    void borrowFrom(std::shared_ptr<const std::string> source);

    // Bumped by every change; views use it to know they must repaint.
    std::uint64_t revision() const { return revision_; }
    // Takes the cells of `other` (typically a copy of this table made earlier) and keeps this
    // table's observers. The revision moves past both tables' so that no one holding an older
    // revision takes the restored cells for the ones it saw; the observers are told.
    void restoreFrom(const StringTable& other);

    // Observers are not owned and must be removed before they go; a copy of the table has none.
    void addObserver(StringTableObserver* observer) const;
    void removeObserver(StringTableObserver* observer) const;

private:
    // The observer list, which copies of the table do not take along.
    struct Observers {
        Observers() = default;
        Observers(const Observers&) {}
        Observers& operator=(const Observers&) { return *this; }
        std::vector<StringTableObserver*> list;
    };
    void notifyChanged() const {
        if (!observers_.list.empty())
            for (StringTableObserver* o : std::vector<StringTableObserver*>(observers_.list))
                o->tableChanged();
    }

    using Cell = CellTexts::Cell;

    void compactIfWasteful();

    std::vector<LargeVector<Cell>> cols_;
    CellTexts texts_;
    int rowCount_ = 0;
    std::uint64_t revision_ = 0;
    // Watching a table does not change it: a read-only view may watch.
    mutable Observers observers_;
};

} // namespace rowquill
