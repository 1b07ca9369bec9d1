/*
 * Stores each token as a row with a text cell in the CellTexts arena and its line and position as
 * 32-bit numbers, where kUnset marks an empty cell and kText marks a place whose text is kept in
 * oddLines_ or oddCols_ at the same index. rows_ may hold fewer rows than rowCount_, and any row
 * beyond rows_ reads as empty everywhere. Every change bumps revision_. Removing rows drops their
 * texts before compactIfWasteful is asked to reclaim arena space.
 */
#include "linktable/TokenTable.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace rowquill {

namespace {

// The value of a decimal that reads back as the very same text ("12", "-3", not "012", "+1" or
// "-0") and fits a line or position cell; false for anything else.
bool plainDecimal(std::string_view s, std::int32_t& value) {
    // Eleven characters is enough for the longest 32-bit value, "-2147483648".
    if (s.empty() || s.size() > 11)
        return false;
    const bool negative = s[0] == '-';
    const std::string_view digits = negative ? s.substr(1) : s;
    // Rejects a leading zero ("012") and "-0", because neither would read back as the same text.
    if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || negative)))
        return false;
    long long v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (negative)
        v = -v;
    // kUnset and kText (the minimum and minimum+1) are markers, so both are refused. For example,
    // "-2147483647" equals kText and is kept as an odd text instead.
    if (v <= std::numeric_limits<std::int32_t>::min() + 1 ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

} // namespace

void TokenTable::compactIfWasteful() {
    texts_.compactIfWasteful([this](auto&& visit) { rows_.forEach([&](Row& r) { visit(r.text); }); });
}

// Grows rows_ with empty rows up to `row`. fitOdd then keeps the odd texts, if there are any,
// aligned with rows_.
TokenTable::Row& TokenTable::rowAt(int row) {
    if (static_cast<std::size_t>(row) >= rows_.size()) {
        rows_.resize(static_cast<std::size_t>(row) + 1, kEmptyRow);
        fitOdd();
    }
    return rows_[static_cast<std::size_t>(row)];
}

void TokenTable::fitOdd() {
    // The odd vectors stay empty until the first odd text appears, so the common case costs
    // nothing per row.
    if (!oddLines_.empty() && oddLines_.size() != rows_.size()) {
        oddLines_.resize(rows_.size());
        oddCols_.resize(rows_.size());
    }
}

std::int32_t TokenTable::placeValue(int col, int row) const {
    // A row that is not stored reads as kUnset, which is what makes rows between rows_.size() and
    // rowCount_ read empty.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return kUnset;
    const Row& r = rows_[static_cast<std::size_t>(row)];
    return col == Line ? r.line : r.col;
}

void TokenTable::setRowCount(int n) {
    n = std::max(n, 0);
    // Only shrinking touches the storage. Texts are dropped before the rows go so the arena can
    // count the waste. Growing only raises the count.
    if (rows_.size() > static_cast<std::size_t>(n)) {
        for (std::size_t i = static_cast<std::size_t>(n); i < rows_.size(); ++i)
            texts_.drop(rows_[i].text);
        rows_.resize(static_cast<std::size_t>(n), kEmptyRow);
        fitOdd();
    }
    rowCount_ = n;
    ++revision_;
    compactIfWasteful();
}

std::string TokenTable::cell(int col, int row) const {
    if (col == Text)
        return std::string(text(row));
    if (col != Line && col != Col)
        return {};
    const std::int32_t v = placeValue(col, row);
    if (v == kUnset)
        return {};
    // kText means the value lives as text in the odd vector of that column.
    if (v == kText)
        return (col == Line ? oddLines_ : oddCols_)[static_cast<std::size_t>(row)];
    return std::to_string(v);
}

long long TokenTable::numberSlowly(int col, int row, long long def) const {
    if (col == Text)
        return StringTable::readNumber(text(row), def);
    if (col != Line && col != Col)
        return def;
    const std::int32_t v = placeValue(col, row);
    if (v == kUnset)
        return def;
    if (v == kText)
        return StringTable::readNumber(
            (col == Line ? oddLines_ : oddCols_)[static_cast<std::size_t>(row)], def);
    return v;
}

bool TokenTable::isEmpty(int col, int row) const {
    if (col == Text)
        return text(row).empty();
    return placeValue(col, row) == kUnset;
}

void TokenTable::setOdd(int col, int row, std::string_view text) {
    if (oddLines_.empty()) {
        oddLines_.resize(rows_.size());
        oddCols_.resize(rows_.size());
    }
    (col == Line ? oddLines_ : oddCols_)[static_cast<std::size_t>(row)] = text;
}

void TokenTable::setCell(int col, int row, std::string_view text) {
    if (col < 0 || row < 0 || col > Col)
        return;
    // An empty write beyond the stored rows is skipped, since such a cell already reads empty and
    // storage need not grow.
    if (static_cast<std::size_t>(row) >= rows_.size() && text.empty())
        return;
    ++revision_;
    Row& r = rowAt(row);
    if (col == Text) {
        const TextCell fresh = texts_.make(text);
        texts_.drop(r.text);
        r.text = fresh;
        compactIfWasteful();
        return;
    }
    std::int32_t value = kUnset;
    // Empty text clears the place to kUnset. Text that is not a plain decimal, such as "012" or
    // "x", is kept verbatim as an odd text.
    if (!text.empty() && !plainDecimal(text, value)) {
        value = kText;
        setOdd(col, row, text);
    }
    (col == Line ? r.line : r.col) = value;
}

void TokenTable::setNumber(int col, int row, long long value) {
    // Values at or below kText would collide with the markers, and values above the int32 maximum
    // do not fit. Both go through setCell as decimal text. For example, kUnset is written as
    // "-2147483648", which plainDecimal refuses, so it is stored as odd text.
    if (col == Text || value <= kText || value > std::numeric_limits<std::int32_t>::max()) {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        setCell(col, row, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        return;
    }
    // setCell checks bounds on the text path, so this check is needed only for the direct numeric
    // store.
    if (col < 0 || row < 0 || col > Col)
        return;
    ++revision_;
    Row& r = rowAt(row);
    (col == Line ? r.line : r.col) = static_cast<std::int32_t>(value);
}

void TokenTable::borrowFrom(std::shared_ptr<const std::string> source) {
    texts_.borrowFrom(std::move(source),
                      [this](auto&& visit) { rows_.forEach([&](Row& r) { visit(r.text); }); });
}

void TokenTable::appendTokenSlowly(std::string_view text, int line, int col) {
    const int row = rowCount_;
    // The row may already be stored, because setCell can grow rows_ past rowCount_. Its cells are
    // then overwritten, and kUnset empties a place.
    if (static_cast<std::size_t>(row) < rows_.size()) {
        setCell(Text, row, text);
        for (const auto& [column, value] : {std::pair{Line, line}, std::pair{Col, col}}) {
            if (value == kUnset)
                setCell(column, row, {});
            else
                setNumber(column, row, value);
        }
    } else {
        // Empty rows fill any gap so the pushed row lands exactly at index rowCount_.
        if (rows_.size() < static_cast<std::size_t>(row))
            rows_.resize(static_cast<std::size_t>(row), kEmptyRow);
        rows_.push_back(
            Row{texts_.make(text), line == kText ? kUnset : line, col == kText ? kUnset : col});
        fitOdd();
        // The one value that cannot stand in a place as a number.
        if (line == kText)
            setNumber(Line, row, line);
        if (col == kText)
            setNumber(Col, row, col);
        ++revision_;
    }
    rowCount_ = row + 1;
}

void TokenTable::appendRowFrom(const TokenTable& other, int row) {
    const int to = rowCount_;
    // The text is appended with empty places first. The place cells are then copied one by one so
    // that odd texts and numbers each keep their form.
    appendToken(other.text(row), TokenTable::kUnset, TokenTable::kUnset);
    for (int col : {Line, Col}) {
        const std::int32_t v = other.placeValue(col, row);
        if (v == kText)
            setCell(col, to, other.cell(col, row));
        else if (v != kUnset)
            setNumber(col, to, v);
    }
}

bool TokenTable::appendsPlainly(const TokenTable& other) const {
    return oddLines_.empty() && other.oddLines_.empty() &&
           rows_.size() == static_cast<std::size_t>(rowCount_) &&
           other.rows_.size() == static_cast<std::size_t>(other.rowCount_);
}

void TokenTable::appendTable(const TokenTable& other) {
    // If either table has odd texts or unstored rows, the rows are copied one at a time through
    // appendRowFrom.
    if (!appendsPlainly(other)) {
        for (int row = 0; row < other.rowCount_; ++row)
            appendRowFrom(other, row);
        return;
    }
    rows_.reserve(rows_.size() + other.rows_.size());
    for (std::size_t i = 0; i < other.rows_.size(); ++i) {
        const Row& r = other.rows_[i];
        // adopt brings each text into this table's arena, so the copied rows do not depend on
        // `other`.
        rows_.push_back(Row{texts_.adopt(other.texts_, r.text), r.line, r.col});
    }
    rowCount_ += other.rowCount_;
    ++revision_;
}

void TokenTable::appendTable(TokenTable&& other) {
    // Rows are moved wholesale only if the texts already live in cells this table shares.
    // Otherwise they are copied and `other` is still cleared, so it ends up empty either way.
    if (!appendsPlainly(other) || !texts_.sharesCellsOf(other.texts_)) {
        appendTable(other);
        other.clear();
        return;
    }
    rowCount_ += other.rowCount_;
    rows_.takeOver(std::move(other.rows_));
    other.clear();
    ++revision_;
}

void TokenTable::insertRows(int at, int n) {
    if (n <= 0)
        return;
    at = std::max(at, 0);
    // Aligning the odd vectors first lets them take the same insert at the same index as rows_.
    fitOdd();
    // Inserting at or beyond the stored rows moves nothing, because the new rows past storage read
    // empty anyway.
    if (static_cast<std::size_t>(at) < rows_.size()) {
        rows_.insert(static_cast<std::size_t>(at), static_cast<std::size_t>(n), kEmptyRow);
        if (!oddLines_.empty()) {
            oddLines_.insert(oddLines_.begin() + at, static_cast<std::size_t>(n), std::string());
            oddCols_.insert(oddCols_.begin() + at, static_cast<std::size_t>(n), std::string());
        }
    }
    rowCount_ += n;
    ++revision_;
}

void TokenTable::deleteRows(int at, int n) {
    if (n <= 0 || at < 0 || at >= rowCount_)
        return;
    // Clamps `n` to the rows that exist. For example, at=8, n=5 with 10 rows removes 2.
    n = std::min(n, rowCount_ - at);
    fitOdd();
    if (static_cast<std::size_t>(at) < rows_.size()) {
        // Only stored rows are erased. The unstored tail simply lowers the count.
        const std::size_t last =
            std::min<std::size_t>(rows_.size(), static_cast<std::size_t>(at + n));
        for (std::size_t i = static_cast<std::size_t>(at); i < last; ++i)
            texts_.drop(rows_[i].text);
        rows_.erase(static_cast<std::size_t>(at), last);
        if (!oddLines_.empty()) {
            oddLines_.erase(oddLines_.begin() + at,
                            oddLines_.begin() + static_cast<std::ptrdiff_t>(last));
            oddCols_.erase(oddCols_.begin() + at,
                           oddCols_.begin() + static_cast<std::ptrdiff_t>(last));
        }
    }
    rowCount_ -= n;
    ++revision_;
    compactIfWasteful();
}

void TokenTable::clear() {
    rows_.clear();
    rowCount_ = 0;
    texts_.clear();
    oddLines_.clear();
    oddCols_.clear();
    ++revision_;
}

void TokenTable::reserve(int rows, std::size_t textBytes) {
    rows_.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    texts_.reserve(textBytes);
}

void TokenTable::restoreFrom(const TokenTable& other) {
    if (&other == this)
        return;
    // This is computed before the assignment overwrites revision_. For example, this table at 5
    // and `other` at 9 gives 10.
    const std::uint64_t next = std::max(revision_, other.revision_) + 1;
    *this = other;
    revision_ = next;
}

} // namespace rowquill
