#pragma once

#include "platform/TStringGrid.h"

namespace rowquill {

// The main window's grid of link rows (address, title, description) under one heading row. It
// views the engine's link table rather than holding cells of its own.
class TLinkGrid : public TStringGrid {
    Q_OBJECT
public:
    explicit TLinkGrid(QWidget* parent = nullptr);

    // The headings of the three columns, as the grid stores them.
    static const char* const kHeadings[3];
    // Puts the headings into row 0 in the grid's code page.
    void SetHeadings();
    // The selection of the current cell only, as the row operations take it.
    TGridRect CurrentCellSelection() const;
};

} // namespace rowquill
