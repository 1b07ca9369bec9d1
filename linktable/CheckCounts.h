#pragma once

#include <cstdint>

namespace rowquill {

// The counts the link-table check keeps as it goes (see LinkTableCheck). A plain struct without
// functions, so that the wide loops can go on with a check without sharing any of its code.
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

} // namespace rowquill
