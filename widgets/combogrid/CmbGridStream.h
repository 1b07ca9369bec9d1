#pragma once

// The combo grid's stored properties (CellData and CellKind) in the form stream.
#include "platform/stream/FormReader.h"
#include "platform/stream/FormWriter.h"
#include "platform/text/StringTable.h"
#include "widgets/combogrid/CellKind.h"

#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

// The combo grid's stored properties in the form stream. CellData is a list of (column, row,
// text) triples, one per non-empty cell, row by row; CellKind is a list of one group per column:
// cell type, title alignment, cell alignment, item count, the items (a check column adds each
// item's flag after its text), list width, margin, edit limit, editable.
//
// Every reader raises EFormReadError on a stream that ends early or holds a value of another
// type, and EFormRangeError on an alignment outside 0..255 or a margin outside -128..127.

void WriteCellData(TWriter& writer, const StringTable& cells);
// Sets each cell read. Cells outside the table's column and row counts are skipped, so a stream
// cannot make the table grow.
void ReadCellData(TReader& reader, StringTable& cells);

void WriteCellKindGroup(TWriter& writer, const TCellKind& kind);
// Reads one group into `kind` (OwnerGrid is left as it is). A cell type beyond a byte keeps its
// low byte.
void ReadCellKindGroup(TReader& reader, TCellKind& kind);

// Writes one group for each column 0 .. colCount - 1: kinds[c], or the defaults where `kinds`
// is shorter.
void WriteCellKind(TWriter& writer, const std::vector<TCellKind>& kinds, int colCount);
// Replaces `kinds` with the groups read, the n-th group becoming the kind of column n. On an
// error `kinds` is left as it was.
void ReadCellKind(TReader& reader, std::vector<TCellKind>& kinds);

} // namespace rowquill
