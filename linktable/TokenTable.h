#pragma once

#include "linktable/TwoRunVector.h"
#include "platform/text/CellTexts.h"
#include "platform/text/StringTable.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

// The link table's tokens (the engine's TagGrid): one row per token with its text, the line it
// begins on and its position there, addressed by column like a string table and with the same
// cell semantics (a never-set cell reads empty, numbers read as decimal text, a number read with
// a default).
//
// Sixteen bytes a token: texts of up to seven bytes live in the row, texts split from the
// document are views into the document's bytes (which the table keeps alive), others go to an
// arena; lines and positions are kept as numbers. Splitting a table of a million tokens so
// copies no text and converts no number.
class TokenTable {
public:
    enum Column { Text = 0, Line = 1, Col = 2 };
    // A line or position passed as kUnset leaves that cell empty.
    static constexpr int kUnset = std::numeric_limits<std::int32_t>::min();

    int colCount() const { return 3; }
    int rowCount() const { return rowCount_; }
    // Drops the rows at and beyond `n` when `n` is lower than the current count.
    void setRowCount(int n);

    // Empty for any cell outside the stored area (negative indexes included).
    std::string cell(int col, int row) const;
    // The token's text; valid until the next change to the table.
    std::string_view text(int row) const {
        if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
            return {};
        return texts_.view(rows_[static_cast<std::size_t>(row)].text);
    }
    // The token's text is `t`.
    bool textEquals(int row, std::string_view t) const {
        if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
            return t.empty();
        return texts_.equals(rows_[static_cast<std::size_t>(row)].text, t);
    }
    // The token's text matches `p` (see CellTexts::caseless).
    bool textMatches(int row, const CellTexts::CaselessPattern& p) const {
        return row >= 0 && static_cast<std::size_t>(row) < rows_.size() &&
               CellTexts::matches(rows_[static_cast<std::size_t>(row)].text, p);
    }
    // The cell read as a decimal integer; `def` when it is empty or not a whole number.
    long long number(int col, int row, long long def = -1) const {
        if ((col == Line || col == Col) && row >= 0 &&
            static_cast<std::size_t>(row) < rows_.size()) {
            const Row& r = rows_[static_cast<std::size_t>(row)];
            const std::int32_t v = col == Line ? r.line : r.col;
            if (v > kText)
                return v;
        }
        return numberSlowly(col, row, def);
    }
    bool isEmpty(int col, int row) const;

    // Writing a negative column or row, or a column beyond Col, is ignored.
    void setCell(int col, int row, std::string_view text);
    void setNumber(int col, int row, long long value);

    // The bytes that appended texts lying inside them are viewed in rather than copied; the
    // table holds them until clear().
    void borrowFrom(std::shared_ptr<const std::string> source);
    const std::shared_ptr<const std::string>& borrowed() const { return texts_.borrowed(); }
    // Writes a token into row rowCount() and counts it: the quick way to fill the table in order.
    void appendToken(std::string_view text, int line, int col) {
        if (static_cast<std::size_t>(rowCount_) == rows_.size() && rows_.hasRoom() &&
            line > kText && col > kText && oddLines_.empty()) {
            rows_.push_back(Row{texts_.make(text), line, col});
            ++rowCount_;
            ++revision_;
            return;
        }
        appendTokenSlowly(text, line, col);
    }
    // Appends a copy of row `row` of `other`.
    void appendRowFrom(const TokenTable& other, int row);
    // Appends every row of `other`, in order.
    void appendTable(const TokenTable& other);
    // The same, taking over `other`'s rows without copying them where its texts are all short or
    // views into the bytes this table borrows (as two halves of one split are); `other` is left
    // empty.
    void appendTable(TokenTable&& other);

    // Inserts `n` empty rows at `at`; the row count grows by `n`.
    void insertRows(int at, int n);
    // Removes rows `at` to `at + n - 1`; the row count shrinks by the rows removed.
    void deleteRows(int at, int n);
    // Empties every cell, lets go of borrowed bytes and sets the row count to 0.
    void clear();
    // Makes room for `rows` tokens and `textBytes` bytes of copied long texts.
    void reserve(int rows, std::size_t textBytes = 0);

    // Bumped by every change.
    std::uint64_t revision() const { return revision_; }
    // Takes the tokens of `other` (typically a copy of this table made earlier); the revision
    // moves past both tables', so no record of an older revision matches the restored tokens.
    void restoreFrom(const TokenTable& other);

private:
    using TextCell = CellTexts::Cell;
    // A line or position cell holding a text that is no plain decimal (see oddLines_).
    static constexpr std::int32_t kText = kUnset + 1;

    struct Row {
        TextCell text;
        std::int32_t line;
        std::int32_t col;
    };
    static constexpr Row kEmptyRow{CellTexts::kEmpty, kUnset, kUnset};

    void appendTokenSlowly(std::string_view text, int line, int col);
    // Both tables store exactly their rows and hold no odd texts: `other`'s rows can follow
    // these as they stand.
    bool appendsPlainly(const TokenTable& other) const;
    long long numberSlowly(int col, int row, long long def) const;
    void compactIfWasteful();
    Row& rowAt(int row);
    std::int32_t placeValue(int col, int row) const;
    void setOdd(int col, int row, std::string_view text);
    // Keeps the odd texts, once there are any, one per stored row.
    void fitOdd();

    TwoRunVector<Row> rows_;
    int rowCount_ = 0;
    CellTexts texts_;
    // Line and position texts that are not plain numbers, by row; rarely used.
    std::vector<std::string> oddLines_;
    std::vector<std::string> oddCols_;
    std::uint64_t revision_ = 0;
};

} // namespace rowquill
