#pragma once

#include <cstdint>

namespace rowquill {

// The counts the link-table check keeps as it goes (see LinkTableCheck), in a plain struct that
// the wide loops go on with too. Its functions are static, so that each file using them, those
// built for wider vector steps included, gets a copy of its own and none is shared.
struct CheckCounts {
    std::int32_t rowTags;
    // Cells of the row under way, counted from its "<TR>".
    std::int32_t cells;
    // The most and fewest cells of a finished row.
    std::int32_t most;
    std::int32_t least;
    // Cells seen before the first "<TR>", which count for no row.
    std::int32_t cellsBeforeFirstRow;
    bool started;
};

// Counts a "<TR>" (`row`) or "<TD>" tag.
static inline void countTag(CheckCounts& c, bool row) {
    if (!row) {
        if (c.started)
            ++c.cells;
        else
            ++c.cellsBeforeFirstRow;
        return;
    }
    ++c.rowTags;
    if (c.started) {
        c.most = c.most > c.cells ? c.most : c.cells;
        c.least = c.least < c.cells ? c.least : c.cells;
        c.cells = 0;
    }
    c.started = true;
}

// A finished row had other than two cells: no later row can make the check pass.
static inline bool countsFailed(const CheckCounts& c) {
    return c.most > 2 || c.least < 2;
}

} // namespace rowquill
