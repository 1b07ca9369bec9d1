#pragma once

#include "linktable/HandRow.h"
#include "linktable/HandRowEdit.h"
#include "linktable/HandTableScan.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill::hand {

// The link table of a hand-written page, as the lines it covers: the text before its first row,
// its shown rows (up to its last link row) with the text between them, and the rest of the
// table after them. A row the user does not change keeps its bytes; a changed cell rewrites only
// its own text; new rows copy a neighbour's markup.
class HandTable {
public:
    // `page` holds the document's text (kept alive by `keep`); the table `found` stands on the
    // lines that begin at byte `regionBegin` and end (endings included) at `regionEnd`.
    HandTable(std::shared_ptr<const std::string> keep, std::string_view page,
              const FoundTable& found, std::size_t regionBegin, std::size_t regionEnd,
              std::string_view lineEnding);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The page's bytes the unchanged rows are views into.
    const std::shared_ptr<const std::string>& bytes() const { return keep_; }
    std::string_view rowText(int i) const { return rows_[static_cast<std::size_t>(i)].text(); }
    void readRow(int i, RowCells& out) const;
    // Row i as read, from its pieces as the page's scan lexed them (`found`: the table the
    // scan found, which this table was made from).
    void readRow(int i, const ScannedPage& scanned, const FoundTable& found, RowCells& out) const;
    // Writes the changed cells (`change` bits: 1 address, 2 title, 4 description) into row i,
    // as a text change of each (see editRow); a row added in this session is built anew from its
    // model. Returns the refusal, the row unchanged, when the change cannot be written so.
    EditRefusal setRow(int i, unsigned change, std::string_view address, std::string_view title,
                       std::string_view description);
    // What setRow would do, without doing it.
    EditRefusal trySetRow(int i, unsigned change, std::string_view address, std::string_view title,
                          std::string_view description) const;
    // What row i holds that its cells do not show; nothing for a row added in this session,
    // which holds only its cells.
    HiddenContents hiddenIn(int i) const;
    // A new row before row `at` (rowCount() appends), modelled on the nearest link row above it,
    // else below it; the writer's layout when the table has no row.
    void insertRow(int at, std::string_view address, std::string_view title,
                   std::string_view description);
    void removeRow(int i);
    // Row i and row i+1 trade places, each with its own bytes; the text between them stays.
    void swapRows(int i);

    // Roughly the memory a copy of the table holds: its rows' records (the page's bytes and the
    // texts written since are shared between copies).
    std::size_t recordBytes() const { return rows_.size() * sizeof(Row); }

    // Rows changed since the table was read or last written.
    bool changed() const { return changed_; }
    // The lines' text as they stand now; `written` marks it as in the document.
    std::string text() const;
    void written() { changed_ = false; }

private:
    // A piece of text: a view into the page as read, or into bytes of its own that copies of
    // the table (undo's snapshots) share, as they never change.
    struct Text {
        std::string_view view;
        std::shared_ptr<const std::string> own;
        std::string_view get() const { return view; }
        bool owned() const { return own != nullptr; }
        void set(std::string s) {
            own = std::make_shared<const std::string>(std::move(s));
            view = *own;
        }
    };
    struct Row {
        Text gap; // what stands between the row before and this one
        Text body;
        // A row added in this session is built anew from its model at each change, so that
        // its texts keep the model's places even after they were empty (empty: no such row).
        Text model;
        std::string_view text() const { return body.get(); }
        bool fresh() const { return model.owned(); }
    };
    bool isLinkRow(int i) const;

    std::shared_ptr<const std::string> keep_;
    std::string_view head_;
    LargeVector<Row> rows_;
    Text tail_;
    std::string lineEnding_;
    bool changed_ = false;
};

} // namespace rowquill::hand
