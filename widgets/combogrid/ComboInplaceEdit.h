#pragma once

// TComboInplaceEdit: the combo grid's in-place editor, which knows its column's kind and shows a
// drop-down button.
#include "platform/grid/TStringGrid.h"
#include "widgets/combogrid/CellKind.h"

namespace rowquill {

class TComboGrid;
class TInplaceListBox;

// The combo grid's in-place editor: the grid's editor that also knows the current column's kind.
// For a drop-down column it paints a drop-down button at its right edge and owns the list of
// choices that opens below it.
class TComboInplaceEdit : public TInplaceEdit {
    Q_OBJECT
public:
    explicit TComboInplaceEdit(TComboGrid* grid);
    ~TComboInplaceEdit() override;

    // The editor's own copy of the current column's kind.
    const TCellKind& CellKind() const { return cellKind_; }
    // Copies `kind`; none only makes the editor a plain text editor (ckText). A drop-down kind
    // creates the list on first use and refills it with the kind's choices.
    void SetCellKind(const TCellKind* kind);

    // Opens a closed list below the editor, closes an open one.
    void DropDown();
    // Raises the grid's OnGridBtnClick for the current cell.
    void ListClick();
    // Lays the text out clear of the drop-down button.
    void SetEditRect();
    // Puts the list's selected choice, if any, into the editor's text.
    void SelectToEdit();

    // The drop-down list, null until the editor first gets a drop-down kind.
    TInplaceListBox* List() const { return list_; }
    bool IsDropDown() const { return cellKind_.CellType == ckDropDown; }
    // True when x (editor coordinates) lies over the drop-down button.
    bool OverButton(int x) const;
    // x of a press on the drop-down button, -1 when none.
    int DownX() const { return downX_; }

    // Drawing of the button and its arrow, `width` and `height` being the editor's size.
    static void DrawDropButton(QPainter& p, int width, int height, bool down,
                               const QPalette& palette);

    void BoundsChanged(const QRect& cellRect) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    TComboGrid* comboGrid_;
    TCellKind cellKind_;
    TInplaceListBox* list_ = nullptr;
    int downX_ = -1;
    bool buttonDown_ = false;
};

} // namespace rowquill
