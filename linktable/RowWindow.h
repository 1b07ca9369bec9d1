#pragma once

#include "linktable/DocumentText.h"
#include "linktable/TableBytesScan.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

// The most common line ending of `page`, as DocumentText finds it among the page's lines (ties
// go to CR LF, then LF, then CR; CR LF when there is none), counted straight in the bytes.
LineEnding UsualEndingOfBytes(std::string_view page);

// One row of a large link table cut out, with the table's head and closing line, into a small
// page of its own: a page whose one table holds that row alone. The split of the small page gives
// the row the very tokens the split of the whole table gives it, so an engine opened on it reads
// and writes the row as an engine opened on the whole page would, and the row's lines written
// there go back in place of the row's lines in the page.
//
// Only tables in a plain layout are cut: the first "<TR>" on a line after the opening tag's, the
// "<TR>" of the row cut and the next one at the start of their lines, and the closing tag at the
// start of its line and outside any tag. No tag then runs across the places where the pieces are
// joined.
class RowWindow {
public:
    // The rows of closed table `table` of `page`, whose "<TR>" tags begin at `rowTags` (bytes
    // from the table's first line, in order, as the check in the bytes finds them). The window
    // refers to `page`, which must stay.
    RowWindow(std::string_view page, const TableInBytes& table,
              const std::vector<std::size_t>& rowTags);

    // The number of "<TR>" tags that begin the table's rows; -1 when the table cannot be cut.
    int rowCount() const { return usable_ ? static_cast<int>(rowTags_.size()) : -1; }

    struct Cut {
        // The small page: the head, the row's lines, then the closing line.
        std::string page;
        std::size_t headBytes = 0;
        std::size_t closeBytes = 0;
        // Where the row's lines stand in the whole page: [rowBegin, rowEnd).
        std::size_t rowBegin = 0;
        std::size_t rowEnd = 0;
    };
    // Row `row` (from 1) cut out; nullopt when the table cannot be cut or the row's "<TR>" or the
    // next one shares its line with other tokens.
    std::optional<Cut> cut(int row) const;

private:
    bool startsLine(std::size_t at) const;
    // The last "<" or ">" before `at`, within the table, is a "<": `at` lies inside a tag.
    bool insideTag(std::size_t at) const;

    std::string_view page_;
    TableInBytes table_;
    std::size_t closeTag_ = 0;
    std::size_t closeEnd_ = 0;
    std::vector<std::size_t> rowTags_;
    bool usable_ = false;
};

} // namespace rowquill
