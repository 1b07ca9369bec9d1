// The combo grid's DefineProperties: a stored form read into a grid and a grid written into a form.
#include "widgets/combogrid/ComboGridForm.h"

#include "widgets/combogrid/CmbGrid.h"
#include "widgets/combogrid/CmbGridStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rowquill {
namespace {

// Zero passes; only negatives are refused, e.g. "RowCount -1 is negative".
std::int32_t readCount(TReader& reader, const char* field) {
    const std::int32_t value = reader.ReadInteger();
    if (value < 0)
        throw EFormRangeError(std::string(field) + " " + std::to_string(value) + " is negative");
    return value;
}

// The counts are defined ahead of CellData, so in a stream kept in this order the table is sized
// before ReadCellData, which drops cells outside it.
void defineForm(TComboGrid& grid, TFiler& filer) {
    filer.DefineProperty(
        "ColCount", [&grid](TReader& r) { grid.SetColCount(readCount(r, "ColCount")); },
        [&grid](TWriter& w) { w.WriteInteger(grid.ColCount()); }, true);
    filer.DefineProperty(
        "RowCount", [&grid](TReader& r) { grid.SetRowCount(readCount(r, "RowCount")); },
        [&grid](TWriter& w) { w.WriteInteger(grid.RowCount()); }, true);
    filer.DefineProperty(
        "FixedCols", [&grid](TReader& r) { grid.SetFixedCols(readCount(r, "FixedCols")); },
        [&grid](TWriter& w) { w.WriteInteger(grid.FixedCols()); }, true);
    filer.DefineProperty(
        "FixedRows", [&grid](TReader& r) { grid.SetFixedRows(readCount(r, "FixedRows")); },
        [&grid](TWriter& w) { w.WriteInteger(grid.FixedRows()); }, true);
    DefineComboGridProperties(grid, filer);
}

} // namespace

void DefineComboGridProperties(TComboGrid& grid, TFiler& filer) {
    filer.DefineProperty(
        "CellData",
        [&grid](TReader& r) {
            // Cells are written straight into the table, so the grid is invalidated to be
            // repainted with them.
            ReadCellData(r, grid.TableToWrite());
            grid.InvalidateGrid();
        },
        [&grid](TWriter& w) { WriteCellData(w, grid.Table()); }, true);
    filer.DefineProperty(
        "CellKind",
        [&grid](TReader& r) {
            // Read into a local vector so the grid's kinds change only once the whole list has
            // been read.
            std::vector<TCellKind> kinds;
            ReadCellKind(r, kinds);
            grid.ReplaceKinds(kinds);
        },
        [&grid](TWriter& w) {
            w.WriteListBegin();
            // One group per column straight from ColumnKind, matching the ColCount written with
            // it.
            for (int col = 0; col < grid.ColCount(); ++col)
                WriteCellKindGroup(w, grid.ColumnKind(col));
            w.WriteListEnd();
        },
        true);
}

std::string SaveComboGrid(TComboGrid& grid) {
    TWriter writer;
    // Save and load share defineForm, so both use the same properties in the same order.
    WriteProperties(writer, [&grid](TFiler& f) { defineForm(grid, f); });
    return writer.TakeData();
}

void LoadComboGrid(TComboGrid& grid, std::string_view stream) {
    TReader reader(stream);
    ReadProperties(reader, [&grid](TFiler& f) { defineForm(grid, f); });
}

} // namespace rowquill
