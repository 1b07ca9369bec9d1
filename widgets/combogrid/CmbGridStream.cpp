// The combo grid's stored properties (CellData and CellKind) in the form stream.
#include "widgets/combogrid/CmbGridStream.h"

#include <cstdint>

namespace rowquill {
namespace {

// Bounds are inclusive; a value outside them raises EFormRangeError naming the field, e.g. "margin
// 200 is outside -128..127".
std::int32_t readInRange(TReader& reader, std::int32_t low, std::int32_t high, const char* field) {
    const std::int32_t value = reader.ReadInteger();
    if (value < low || value > high)
        throw EFormRangeError(std::string(field) + " " + std::to_string(value) + " is outside " +
                              std::to_string(low) + ".." + std::to_string(high));
    return value;
}

} // namespace

// Empty cells are simply absent from the list, so reading it back sets only the listed cells and
// leaves every other cell as the table already had it.
void WriteCellData(TWriter& writer, const StringTable& cells) {
    writer.WriteListBegin();
    for (int row = 0; row < cells.rowCount(); ++row)
        for (int col = 0; col < cells.colCount(); ++col) {
            const std::string_view text = cells.view(col, row);
            if (text.empty())
                continue;
            writer.WriteInteger(col);
            writer.WriteInteger(row);
            writer.WriteString(text);
        }
    writer.WriteListEnd();
}

void ReadCellData(TReader& reader, StringTable& cells) {
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        const std::int32_t col = reader.ReadInteger();
        const std::int32_t row = reader.ReadInteger();
        const std::string text = reader.ReadString();
        // All three values are read before the bounds check, so a skipped triple still leaves the
        // reader at the start of the next one.
        if (col >= 0 && col < cells.colCount() && row >= 0 && row < cells.rowCount())
            cells.setCell(col, row, text);
    }
    reader.ReadListEnd();
}

// The field order here must match ReadCellKindGroup exactly, including the flag written only for
// check columns.
void WriteCellKindGroup(TWriter& writer, const TCellKind& kind) {
    writer.WriteInteger(kind.CellType);
    writer.WriteInteger(kind.TitleAlign());
    writer.WriteInteger(kind.CellAlign());
    writer.WriteInteger(static_cast<std::int32_t>(kind.ItemList.size()));
    for (const TCellItem& item : kind.ItemList) {
        writer.WriteString(item.Text);
        if (kind.CellType == ckCheck)
            writer.WriteInteger(item.Flag);
    }
    writer.WriteInteger(kind.ListWidth);
    writer.WriteInteger(kind.Margin);
    writer.WriteInteger(kind.EditLimit);
    writer.WriteBoolean(kind.Editable);
}

void ReadCellKindGroup(TReader& reader, TCellKind& kind) {
    // The type is read first because it decides below whether each item carries a flag.
    kind.CellType = static_cast<std::uint8_t>(reader.ReadInteger());
    const auto titleAlign = static_cast<TCellAlign>(readInRange(reader, 0, 255, "title alignment"));
    const auto cellAlign = static_cast<TCellAlign>(readInRange(reader, 0, 255, "cell alignment"));
    kind.SetTitleAlign(titleAlign);
    kind.SetCellAlign(cellAlign);
    // A zero or negative count reads no items.
    const std::int32_t count = reader.ReadInteger();
    TCellItemList items;
    // Each item takes at least two bytes of the stream, so a false count fails on the data's end
    // instead of reserving memory for it.
    for (std::int32_t i = 0; i < count; ++i) {
        TCellItem item;
        item.Text = reader.ReadString();
        if (kind.CellType == ckCheck)
            item.Flag = reader.ReadInteger();
        items.push_back(std::move(item));
    }
    // ItemList is replaced only after every item is read, but CellType and the alignments set
    // above stay changed when an item read fails.
    kind.ItemList = std::move(items);
    kind.ListWidth = reader.ReadInteger();
    // Range-checked before narrowing to the signed byte the field holds.
    kind.Margin = static_cast<std::int8_t>(readInRange(reader, -128, 127, "margin"));
    kind.EditLimit = reader.ReadInteger();
    kind.Editable = reader.ReadBoolean();
}

// With colCount 0 the list is written empty; entries of `kinds` beyond colCount are not written.
void WriteCellKind(TWriter& writer, const std::vector<TCellKind>& kinds, int colCount) {
    const TCellKind defaults;
    writer.WriteListBegin();
    for (int col = 0; col < colCount; ++col)
        WriteCellKindGroup(writer, static_cast<std::size_t>(col) < kinds.size()
                                       ? kinds[static_cast<std::size_t>(col)]
                                       : defaults);
    writer.WriteListEnd();
}

void ReadCellKind(TReader& reader, std::vector<TCellKind>& kinds) {
    std::vector<TCellKind> read;
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        TCellKind kind;
        // Groups go into `read` and are moved into `kinds` only after ReadListEnd, which is what
        // leaves `kinds` untouched when a group fails.
        ReadCellKindGroup(reader, kind);
        read.push_back(kind);
    }
    reader.ReadListEnd();
    kinds = std::move(read);
}

} // namespace rowquill
