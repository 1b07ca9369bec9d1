/*
 * Splits a table's lines into a head, a run of rows each with the gap before it, and a tail, all
 * as views into the page. Edits then replace single views with owned strings, so untouched pieces
 * keep the page's bytes. Rows added in the session keep a model and are rebuilt from it at each
 * setRow; rows read from the page change through editRow. text() joins head, gaps, rows and tail,
 * every edit sets changed_ and written() clears it.
 */
#include "linktable/HandTable.h"

#include "linktable/HandMarkup.h"

#include <algorithm>
#include <utility>

namespace rowquill::hand {

namespace {

bool isBlankText(std::string_view s) {
    return std::all_of(s.begin(), s.end(), isBlankByte);
}

} // namespace

HandTable::HandTable(std::shared_ptr<const std::string> keep, std::string_view page,
                     const FoundTable& found, std::size_t regionBegin, std::size_t regionEnd,
                     std::string_view lineEnding)
    : keep_(std::move(keep)), lineEnding_(lineEnding) {
    // Shown rows run up to the last link row; what follows stays as it stands.
    std::size_t shown = 0;
    // shown ends after the last link row: for rows link, plain, link, plain it is 3, and the
    // fourth row becomes part of the tail.
    for (std::size_t i = 0; i < found.rows.size(); ++i)
        if (found.rows[i].link)
            shown = i + 1;
    std::size_t at = regionBegin;
    // With no link row, rows_ stays empty, so insertRow falls back to plainRow and places new rows
    // after the opening tag.
    if (shown == 0) {
        // No rows to show: new rows go right after the opening tag.
        const std::size_t openEnd = nextPiece(page, found.open).end;
        head_ = page.substr(regionBegin, openEnd - regionBegin);
        tail_.view = page.substr(openEnd, regionEnd - openEnd);
        return;
    }
    rows_.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        const FoundRow& r = found.rows[i];
        Row row;
        // Row 0 gets no gap of its own because the bytes before it belong to head_, so its gap
        // stays empty.
        if (i == 0)
            head_ = page.substr(regionBegin, r.begin - regionBegin);
        else
            row.gap.view = page.substr(at, r.begin - at);
        row.body.view = page.substr(r.begin, r.end - r.begin);
        rows_.push_back(std::move(row));
        at = r.end;
    }
    tail_.view = page.substr(at, regionEnd - at);
}

bool HandTable::isLinkRow(int i) const {
    return parseRow(rowText(i)).hasLink;
}

void HandTable::readRow(int i, RowCells& out) const {
    readRowCells(rowText(i), out);
}

void HandTable::readRow(int i, const ScannedPage& scanned, const FoundTable& found,
                        RowCells& out) const {
    const Row& row = rows_[static_cast<std::size_t>(i)];
    const FoundRow& r = found.rows[static_cast<std::size_t>(i)];
    const std::string_view text = row.text();
    const std::span<const LexedPiece> pieces = scanned.piecesFrom(r.firstPiece);
    // Only a row that still is those bytes of the page has those pieces; a row whose pieces run
    // on in the other half of the page's lexing is lexed again.
    if (row.body.owned() || text.data() != keep_->data() + r.begin ||
        text.size() != r.end - r.begin || pieces.empty() || pieces.back().end() < r.end) {
        readRow(i, out);
        return;
    }
    readRowCells(text, pieces, r.begin, out);
}

EditRefusal HandTable::setRow(int i, unsigned change, std::string_view address,
                              std::string_view title, std::string_view description) {
    // An index out of range or an empty change does nothing and reports no refusal.
    if (i < 0 || i >= rowCount() || change == 0)
        return EditRefusal::None;
    Row& row = rows_[static_cast<std::size_t>(i)];
    // A fresh row takes its current cells for the bits not in change and is rebuilt from its
    // model, so it is never refused.
    if (row.fresh()) {
        RowCells cells;
        readRow(i, cells);
        row.body.set(rowLike(row.model.get(), change & 1u ? address : cells.address,
                             change & 2u ? title : cells.title,
                             change & 4u ? description : cells.description));
        changed_ = true;
        return EditRefusal::None;
    }
    RowEdit edit = editRow(row.text(), change, address, title, description);
    if (!edit.ok())
        return edit.refusal;
    // When editRow yields the same bytes, the row stays a view into the page and changed_ is left
    // as it was.
    if (edit.row != row.text()) {
        row.body.set(std::move(edit.row));
        changed_ = true;
    }
    return EditRefusal::None;
}

EditRefusal HandTable::trySetRow(int i, unsigned change, std::string_view address,
                                 std::string_view title, std::string_view description) const {
    // Fresh rows are never refused, matching setRow, which rebuilds them.
    if (i < 0 || i >= rowCount() || change == 0 || rows_[static_cast<std::size_t>(i)].fresh())
        return EditRefusal::None;
    return editRow(rowText(i), change, address, title, description).refusal;
}

HiddenContents HandTable::hiddenIn(int i) const {
    if (i < 0 || i >= rowCount() || rows_[static_cast<std::size_t>(i)].fresh())
        return {};
    return hiddenContents(rowText(i));
}

void HandTable::insertRow(int at, std::string_view address, std::string_view title,
                          std::string_view description) {
    if (at < 0 || at > rowCount())
        return;
    // Model search order is the nearest link row above, then the nearest below, then the row just
    // before `at` (or row 0).
    int model = -1;
    for (int i = at - 1; i >= 0 && model < 0; --i)
        if (isLinkRow(i))
            model = i;
    for (int i = at; i < rowCount() && model < 0; ++i)
        if (isLinkRow(i))
            model = i;
    if (model < 0 && rowCount() > 0)
        model = at > 0 ? at - 1 : 0;
    Row row;
    if (model >= 0) {
        row.model.set(std::string(rowText(model)));
        row.body.set(rowLike(row.model.get(), address, title, description));
    } else {
        row.body.set(plainRow(address, title, description, lineEnding_));
    }
    // The new row stands apart from its neighbours as they stand apart from each other.
    std::string gap = lineEnding_;
    // The search starts at 1 because row 0's gap is empty. The first gap made only of blanks is
    // used; a gap holding markup is skipped.
    for (int i = 1; i < rowCount(); ++i) {
        const std::string_view g = rows_[static_cast<std::size_t>(i)].gap.get();
        if (isBlankText(g)) {
            gap.assign(g);
            break;
        }
    }
    // The table is empty here, so head_ ends at the opening tag and a line ending puts the row on
    // a line of its own.
    if (rowCount() == 0) {
        // After the opening tag, on a line of its own.
        row.gap.set(lineEnding_);
        rows_.push_back(std::move(row));
    } else if (at == 0) {
        // The new row becomes row 0 with an empty gap, and the old first row takes the blank gap
        // instead.
        rows_[0].gap.set(gap);
        rows_.insert(rows_.begin(), std::move(row));
    } else {
        row.gap.set(gap);
        rows_.insert(rows_.begin() + at, std::move(row));
    }
    changed_ = true;
}

void HandTable::removeRow(int i) {
    if (i < 0 || i >= rowCount())
        return;
    const auto index = static_cast<std::size_t>(i);
    // The row goes with the blanks that set it apart, so that no empty line is left.
    if (i == 0 && rowCount() > 1) {
        Row& next = rows_[1];
        if (isBlankText(next.gap.get()))
            next.gap.set({});
        else
            next.gap.set(std::string(rows_[0].gap.get()) + std::string(next.gap.get()));
    } else if (!isBlankText(rows_[index].gap.get())) {
        // Markup between the rows stays.
        if (index + 1 < rows_.size()) {
            Row& next = rows_[index + 1];
            next.gap.set(std::string(rows_[index].gap.get()) + std::string(next.gap.get()));
        } else {
            // The last row's gap has no following row, so it goes to the front of the tail.
            tail_.set(std::string(rows_[index].gap.get()) + std::string(tail_.get()));
        }
    }
    rows_.erase(rows_.begin() + i);
    changed_ = true;
}

void HandTable::swapRows(int i) {
    if (i < 0 || i + 1 >= rowCount())
        return;
    Row& a = rows_[static_cast<std::size_t>(i)];
    Row& b = rows_[static_cast<std::size_t>(i) + 1];
    // Gaps stay in place, and the models travel with the bodies so that a fresh row stays fresh.
    std::swap(a.body, b.body);
    std::swap(a.model, b.model);
    changed_ = true;
}

std::string HandTable::text() const {
    // The total length is computed first so that the reserve lets the appends fill out without
    // growing it again.
    std::size_t size = head_.size() + tail_.get().size();
    for (const Row& r : rows_)
        size += r.gap.get().size() + r.text().size();
    std::string out;
    out.reserve(size);
    out.append(head_);
    for (const Row& r : rows_)
        out.append(r.gap.get()).append(r.text());
    out.append(tail_.get());
    return out;
}

} // namespace rowquill::hand
