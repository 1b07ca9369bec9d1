// The combo grid's input side: keys and mouse on check-box and button cells, and opening its drop-
// down list.
#include "widgets/combogrid/CmbGrid.h"

#include "widgets/combogrid/ComboInplaceEdit.h"

#include <QKeyEvent>

#include <algorithm>

namespace rowquill {

namespace {
// Keeps a simulated press's coordinates in 0..65535, so a negative corner of a partly scrolled-off
// cell becomes 0.
int clampCoord(int v) {
    return std::clamp(v, 0, 65535);
}
} // namespace

void TComboGrid::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    TStringGrid::MouseDown(Button, Shift, X, Y);
    if (Button != Qt::LeftButton)
        return;
    if (markCol_ >= 0)
        InvalidateCell(markCol_, markRow_);
    markCol_ = markRow_ = -1;
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    downCol_ = downRow_ = -1;
    if (c < 0 || r < 0)
        return;
    const QRect rect = CellRect(c, r);
    // Only a press inside the cell's rectangle and below the fixed rows counts; fixed columns are
    // not excluded here.
    if (!rect.contains(X, Y) || r < FixedRows())
        return;
    const TCellKind& k = ColumnKind(c);
    // A button cell is always pressable; a check cell only when both its kind and the grid allow
    // editing.
    const bool pressable =
        k.CellType == ckButton || (k.CellType == ckCheck && k.Editable && (Options() & goEditing));
    if (!pressable)
        return;
    downCol_ = c;
    downRow_ = r;
    InvalidateCell(c, r);
}

void TComboGrid::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    TStringGrid::MouseUp(Button, Shift, X, Y);
    if (Button != Qt::LeftButton)
        return;
    // The editor's rectangle is recomputed on every left release, whether or not a cell was
    // pressed.
    if (TComboInplaceEdit* editor = ComboEditor())
        editor->SetEditRect();
    if (downCol_ < 0)
        return;
    const int c = downCol_;
    const int r = downRow_;
    InvalidateCell(c, r);
    // The click counts only when released inside the pressed cell; dragging off cancels it, though
    // the down state is still cleared.
    if (CellRect(c, r).contains(X, Y)) {
        const TCellKind& k = ColumnKind(c);
        if (k.CellType == ckCheck) {
            const std::string next = ToggleCheck(Cells(c, r), k, encoding());
            // An empty list toggles to the same value, so nothing is written, yet the click event
            // below is still raised.
            if (next != Cells(c, r)) {
                // A grid viewing a table it may not write hands the change to the table's owner.
                if (TableWritable())
                    SetCells(c, r, next);
                else
                    StoreCell(c, r, next);
                InvalidateCell(c, r);
                emit cellEdited(c, r);
            }
        }
        RaiseGridBtnClick(c, r);
    }
    if (c >= FixedCols() && r >= FixedRows()) {
        markCol_ = c;
        markRow_ = r;
    }
    downCol_ = downRow_ = -1;
}

void TComboGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    if (Key == Qt::Key_Space && !LeftButtonDown() && ColCount() > 0 &&
        IsKindCellType(ColumnKind(std::max(Col(), 0)).CellType)) {
        const QRect r = CellRect(Col(), Row());
        SimulateLeftButton(true, clampCoord(r.left()), clampCoord(r.top()));
        Key = 0;
        return;
    }
    TStringGrid::KeyDown(Key, Shift);
}

void TComboGrid::KeyUp(int& Key, Qt::KeyboardModifiers Shift) {
    if (Key == Qt::Key_Space && ColCount() > 0 &&
        IsKindCellType(ColumnKind(std::max(Col(), 0)).CellType)) {
        const QRect r = CellRect(Col(), Row());
        // The release goes to the same corner, so it lands where the press did and completes the
        // click.
        SimulateLeftButton(false, clampCoord(r.left()), clampCoord(r.top()));
        Key = 0;
        return;
    }
    TStringGrid::KeyUp(Key, Shift);
}

void TComboGrid::KeyPress(QString& Key) {
    if (Key == QLatin1String("\r") && ColCount() > 0 &&
        ColumnKind(std::max(Col(), 0)).CellType == ckButton) {
        RaiseGridBtnClick(Col(), Row());
        Key.clear();
        return;
    }
    TStringGrid::KeyPress(Key);
}

void TComboGrid::keyReleaseEvent(QKeyEvent* e) {
    // Held keys repeat as release-press pairs here; only the real release of Space ends a
    // press, so that holding Space clicks once.
    if (e->isAutoRepeat() && e->key() == Qt::Key_Space) {
        e->accept();
        return;
    }
    TStringGrid::keyReleaseEvent(e);
}

} // namespace rowquill
