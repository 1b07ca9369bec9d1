#pragma once

// TComboGrid (unit CmbGrid): the string grid whose cells have kinds, with drop-down, check box and
// button cells.
#include "platform/grid/FormatFloat.h"
#include "platform/grid/TStringGrid.h"
#include "widgets/combogrid/CellKind.h"

#include <functional>
#include <memory>
#include <vector>

namespace rowquill {

class TComboInplaceEdit;

// Width in pixels of the drop-down button of the combo grid's editor: the style's width of a
// horizontal scroll bar's arrow, taken once.
int DropButtonWidth();

// A string grid in which every column carries a TCellKind deciding how its cells are drawn,
// edited and clicked: text (optionally number-formatted), drop-down, push-button or check cells.
class TComboGrid : public TStringGrid {
    Q_OBJECT
public:
    explicit TComboGrid(QWidget* parent = nullptr);
    ~TComboGrid() override;

    // The kind of column ACol (0 or more; a negative index throws std::out_of_range). A column
    // never asked for gets a record with the defaults whose OwnerGrid is this grid. The reference
    // stays valid until the kinds are replaced or the grid is destroyed.
    TCellKind& ColumnKind(int ACol);
    // Entries in the kind list, filled or not (it may be longer than ColCount).
    int KindCount() const { return static_cast<int>(kinds_.size()); }
    // The record held for column ACol, or null when it has not been made yet.
    const TCellKind* KindIfAny(int ACol) const;
    // Releases every kind record, then makes `kinds` the kinds of columns 0, 1, ... in order,
    // each referring back to this grid (how the stored CellKind property is read).
    void ReplaceKinds(const std::vector<TCellKind>& kinds);

    // The button or check cell being pressed; -1 when none.
    int DownCol() const { return downCol_; }
    int DownRow() const { return downRow_; }

    // The grid's in-place editor once made, as the combo editor it always is.
    TComboInplaceEdit* ComboEditor() const;

    // The separators number-formatted columns read and write numbers with (the user's locale by
    // default).
    const FormatSettings& NumberFormat() const { return numberFormat_; }
    void SetNumberFormat(const FormatSettings& fs);

    // The text a cell of a text column shows: the cell's text, or for a number-formatted
    // ckText column the number formatted with the column's display format when it reads as one.
    QString DisplayText(int ACol, int ARow);

    // Hides an open drop-down list unless `cause`, the widget that took the mouse or the focus,
    // is the editor or the list itself.
    void CancelMode(QWidget* cause);

    // Raised when a button cell is clicked (mouse, Space or Enter), a check cell is toggled, or
    // a drop-down choice is chosen; with the cell's column and row.
    std::function<void(QObject* Sender, int ACol, int ARow)> OnGridBtnClick;

protected:
    void Paint() override;
    void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    TInplaceEdit* CreateEditor() override;
    bool CanEditShow() override;
    QString GetEditMask(int ACol, int ARow) override;
    int GetEditLimit() override;
    void TopLeftChanged() override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void KeyUp(int& Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QString& Key) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    friend class TComboInplaceEdit;
    void RaiseGridBtnClick(int ACol, int ARow);
    // The value a kind cell shows: its own text for a check cell, the caption for a button.
    QString KindValueAt(int ACol, int ARow);
    void DrawTextCell(int ACol, int ARow, const QRect& ARect, bool title);
    void DrawKindCellAt(int ACol, int ARow, const QRect& ARect, bool down);

    std::vector<std::unique_ptr<TCellKind>> kinds_;
    int downCol_ = -1;
    int downRow_ = -1;
    // A cell left with a focus rectangle by a button release, until the next press or move.
    int markCol_ = -1;
    int markRow_ = -1;
    FormatSettings numberFormat_;
};

} // namespace rowquill
