#pragma once

// Test support: a stored combo-grid form decoded without a grid, and one written from scratch.
#include "platform/stream/Filer.h"
#include "platform/stream/FormReader.h"
#include "platform/text/StringTable.h"
#include "widgets/combogrid/CellKind.h"
#include "widgets/combogrid/CmbGridStream.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace rowquill::testing {

// A stored form decoded without a grid: the ordinary properties, a cell table and the kinds.
struct DecodedForm {
    int colCount = -1, rowCount = -1, fixedCols = -1, fixedRows = -1;
    StringTable cells{0, 0};
    std::vector<TCellKind> kinds;

    explicit DecodedForm(std::string_view stream) {
        TReader reader(stream);
        ReadProperties(reader, [this](TFiler& f) {
            f.DefineProperty(
                "ColCount", [this](TReader& r) { colCount = r.ReadInteger(); }, {}, true);
            f.DefineProperty(
                "RowCount", [this](TReader& r) { rowCount = r.ReadInteger(); }, {}, true);
            f.DefineProperty(
                "FixedCols", [this](TReader& r) { fixedCols = r.ReadInteger(); }, {}, true);
            f.DefineProperty(
                "FixedRows", [this](TReader& r) { fixedRows = r.ReadInteger(); }, {}, true);
            f.DefineProperty(
                "CellData",
                [this](TReader& r) {
                    cells.setColCount(colCount);
                    cells.setRowCount(rowCount);
                    ReadCellData(r, cells);
                },
                {}, true);
            f.DefineProperty(
                "CellKind", [this](TReader& r) { ReadCellKind(r, kinds); }, {}, true);
        });
        EXPECT_TRUE(reader.AtEnd());
    }
};

// A stored form written from scratch by the stream writer: the grid's ColCount, RowCount,
// FixedCols and FixedRows, then its CellData and CellKind.
inline std::string EncodeForm(int colCount, int rowCount, int fixedCols, int fixedRows,
                              const StringTable& cells, const std::vector<TCellKind>& kinds) {
    TWriter w;
    const auto integer = [&w](const char* name, int v) {
        w.WriteStr(name);
        w.WriteInteger(v);
    };
    integer("ColCount", colCount);
    integer("RowCount", rowCount);
    integer("FixedCols", fixedCols);
    integer("FixedRows", fixedRows);
    w.WriteStr("CellData");
    WriteCellData(w, cells);
    w.WriteStr("CellKind");
    WriteCellKind(w, kinds, colCount);
    w.WriteListEnd();
    return w.TakeData();
}

} // namespace rowquill::testing
