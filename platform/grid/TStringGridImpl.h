#pragma once

// TStringGrid's private state, shared by its sizing, input and painting files.
#include "platform/grid/TStringGrid.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rowquill {

// The string grid's private state: sizes, mouse drags, the cell being edited, decoded texts.
struct TStringGrid::Impl {
    std::vector<int> colWidths;  // entries past the end: DefaultColWidth
    std::vector<int> rowHeights; // empty: every row DefaultRowHeight; else one entry per row
    std::uint64_t revision = ~std::uint64_t{0};
    int rows = -1;
    int cols = -1;
    bool syncing = false;
    bool destroying = false;

    enum class Drag { None, Select, ColSize };
    Drag drag = Drag::None;
    int sizingCol = -1;
    int sizingStartX = 0;
    int sizingStartWidth = 0;

    int editCol = -1;
    int editRow = -1;
    std::string editOriginal; // the cell's bytes when editing began, for Escape
    bool committing = false;
    bool hiding = false;
    int pressedKey = 0;

    struct Decoded {
        std::string bytes;
        QString text;
    };
    mutable std::unordered_map<std::uint64_t, Decoded> textCache;
};

} // namespace rowquill
