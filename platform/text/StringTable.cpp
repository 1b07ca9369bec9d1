// StringTable: a table of byte-string cells with its viewers, told after each change.
#include "platform/text/StringTable.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace rowquill {

StringTable::StringTable(int colCount, int rowCount) {
    setColCount(colCount);
    setRowCount(rowCount);
}

void StringTable::setColCount(int n) {
    n = std::max(n, 0);
    // Dropping the cells of the removed columns before the resize keeps the arena's live-byte
    // count right, so compaction can tell how much of the arena is garbage.
    for (std::size_t c = static_cast<std::size_t>(n); c < cols_.size(); ++c)
        for (Cell cell : cols_[c])
            texts_.drop(cell);
    cols_.resize(static_cast<std::size_t>(n));
    ++revision_;
    compactIfWasteful();
    notifyChanged();
}

void StringTable::setRowCount(int n) {
    n = std::max(n, 0);
    // Growing only raises rowCount_: a column may hold fewer cells than there are rows, and
    // setCell extends it only when a non-empty text is written.
    if (n < rowCount_) {
        for (auto& col : cols_) {
            if (col.size() > static_cast<std::size_t>(n)) {
                for (std::size_t r = static_cast<std::size_t>(n); r < col.size(); ++r)
                    texts_.drop(col[r]);
                col.resize(static_cast<std::size_t>(n));
            }
        }
    }
    rowCount_ = n;
    ++revision_;
    compactIfWasteful();
    notifyChanged();
}

void StringTable::compactIfWasteful() {
    // The visitor hands every stored cell to CellTexts, which rewrites arena offsets in place
    // while it compacts.
    texts_.compactIfWasteful([this](auto&& visit) {
        for (auto& col : cols_)
            for (Cell& c : col)
                visit(c);
    });
}

void StringTable::borrowFrom(std::shared_ptr<const std::string> source) {
    texts_.borrowFrom(std::move(source), [this](auto&& visit) {
        for (auto& col : cols_)
            for (Cell& c : col)
                visit(c);
    });
}

void StringTable::setCell(int col, int row, std::string_view text) {
    if (col < 0 || row < 0 || col >= colCount())
        return;
    auto& column = cols_[static_cast<std::size_t>(col)];
    // Writing an empty text past a column's end needs no storage. Otherwise the gap is padded with
    // kEmpty cells up to the row.
    if (static_cast<std::size_t>(row) >= column.size()) {
        if (text.empty())
            return;
        if (static_cast<std::size_t>(row) == column.size())
            column.push_back(CellTexts::kEmpty);
        else
            column.resize(static_cast<std::size_t>(row) + 1, CellTexts::kEmpty);
    }
    Cell& slot = column[static_cast<std::size_t>(row)];
    // The new cell is made before the old one is dropped, so a length_error from make leaves both
    // the slot and the live-byte count as they were.
    const Cell fresh = texts_.make(text);
    texts_.drop(slot);
    slot = fresh;
    ++revision_;
    compactIfWasteful();
    notifyChanged();
}

long long StringTable::number(int col, int row, long long def) const {
    return readNumber(view(col, row), def);
}

long long StringTable::readNumber(std::string_view s, long long def) {
    if (s.empty())
        return def;
    // Plain short decimals, by far the most common content, are read without from_chars.
    if (s.size() <= 18) {
        long long v = 0;
        std::size_t i = 0;
        for (; i < s.size(); ++i) {
            const unsigned d = static_cast<unsigned>(s[i] - '0');
            if (d > 9)
                break;
            v = v * 10 + d;
        }
        if (i == s.size())
            return v;
    }
    long long value = 0;
    const char* first = s.data();
    // from_chars rejects a leading '+', so it is skipped here. A lone "+" then leaves first at the
    // end and returns def.
    if (*first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), value);
    // Trailing bytes ("12a"), overflow and empty digits all give def.
    if (ec != std::errc() || ptr != s.data() + s.size() || first == s.data() + s.size())
        return def;
    return value;
}

void StringTable::setNumber(int col, int row, long long value) {
    // 24 bytes hold the 20 characters of the longest 64-bit value, so ec is not checked.
    char buffer[24];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    setCell(col, row, std::string_view(buffer, static_cast<std::size_t>(ptr - buffer)));
}

void StringTable::insertRows(int at, int n) {
    if (n <= 0)
        return;
    at = std::max(at, 0);
    // Only columns reaching `at` get new cells; shorter ones already read as empty there. Nothing
    // is dropped, so there is no compaction.
    for (auto& col : cols_) {
        if (static_cast<std::size_t>(at) < col.size())
            col.insert(col.begin() + at, static_cast<std::size_t>(n), CellTexts::kEmpty);
    }
    rowCount_ += n;
    ++revision_;
    // Observers are called on a copy of the list, so one that removes itself during the call
    // leaves the loop intact.
    if (!observers_.list.empty())
        for (StringTableObserver* o : std::vector<StringTableObserver*>(observers_.list))
            o->rowsInserted(at, n);
}

void StringTable::deleteRows(int at, int n) {
    if (n <= 0 || at < 0 || at >= rowCount_)
        return;
    // This clamps n to the rows that exist. For example, at 8 with n 5 in a 10-row table deletes
    // 2.
    n = std::min(n, rowCount_ - at);
    for (auto& col : cols_) {
        if (static_cast<std::size_t>(at) >= col.size())
            continue;
        const auto first = col.begin() + at;
        // A column may end before at + n, so its erase stops at its own end.
        const auto last =
            col.begin() + std::min<std::size_t>(col.size(), static_cast<std::size_t>(at + n));
        for (auto it = first; it != last; ++it)
            texts_.drop(*it);
        col.erase(first, last);
    }
    rowCount_ -= n;
    ++revision_;
    compactIfWasteful();
    if (!observers_.list.empty())
        for (StringTableObserver* o : std::vector<StringTableObserver*>(observers_.list))
            o->rowsRemoved(at, n);
}

void StringTable::restoreFrom(const StringTable& other) {
    if (&other == this)
        return;
    // The new revision lies beyond both tables' revisions. If this table is at 5 and the other at
    // 9, the result is 10, so viewers of either see a change.
    const std::uint64_t next = std::max(revision_, other.revision_) + 1;
    cols_ = other.cols_;
    // Cells are offsets into the copied arena or into the shared borrowed bytes, so the copied
    // columns read the same texts here.
    texts_ = other.texts_;
    rowCount_ = other.rowCount_;
    revision_ = next;
    notifyChanged();
}

void StringTable::clear() {
    for (auto& col : cols_)
        col.clear();
    // This lets go of the borrowed bytes, which is only sound because every cell that viewed them
    // was removed just above.
    texts_.clear();
    rowCount_ = 0;
    ++revision_;
    notifyChanged();
}

void StringTable::addObserver(StringTableObserver* observer) const {
    // A null or already registered observer is ignored, so each observer is told once per change.
    if (observer && std::find(observers_.list.begin(), observers_.list.end(), observer) ==
                        observers_.list.end())
        observers_.list.push_back(observer);
}

void StringTable::removeObserver(StringTableObserver* observer) const {
    std::erase(observers_.list, observer);
}

void StringTable::reserve(int rows, std::size_t textBytes) {
    for (auto& col : cols_)
        col.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    // textBytes is added to the arena's current size rather than replacing its capacity.
    texts_.reserve(textBytes);
}

} // namespace rowquill
