#pragma once

// The combo grid's DefineProperties: a stored form read into a grid and a grid written into a form.
#include "platform/stream/Filer.h"

#include <string>
#include <string_view>

namespace rowquill {

class TComboGrid;

// The combo grid's DefineProperties: CellData, then CellKind, both always written. Reading
// CellData sets the cells (within ColCount and RowCount); reading CellKind replaces every kind
// the grid holds, each new record referring back to the grid.
void DefineComboGridProperties(TComboGrid& grid, TFiler& filer);

// A grid's stored form as the program keeps it: the ordinary properties ColCount, RowCount,
// FixedCols and FixedRows, then CellData and CellKind, then the end of the property list.
std::string SaveComboGrid(TComboGrid& grid);

// Reads a stored form into `grid`. A bad stream raises EFormStreamError (EFormReadError, or
// EFormRangeError for a value outside its field's range, a negative count included); the grid
// may then hold part of it, as a form that fails to load is not shown.
void LoadComboGrid(TComboGrid& grid, std::string_view stream);

} // namespace rowquill
