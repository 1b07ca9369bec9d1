// The combo grid's cell drawing, one function per kind of cell, on any painter.
#include "widgets/combogrid/CmbGridPaint.h"

#include "widgets/combogrid/CmbGrid.h"

#include <QPainter>

namespace rowquill {

// Positions are worked out relative to `rect` and offset by its top-left only when drawing.
// caRight is tested after caCenter, so flags holding both end right-anchored, and caBottom
// likewise beats caTop. A bottom title sits 2 above the edge, bottom data flush with it. Example:
// an 80x20 rect, text 14 high, margin 2: left gives x 2, y 3; centre x 40; right x 78.
void DrawAlignedText(QPainter& p, const QRect& rect, const QString& text, TCellAlign align,
                     int margin, bool title) {
    const int w = rect.width();
    const int h = rect.height();
    const int th = TextHeight(p);
    int x = margin;
    int y = (h - th) / 2;
    TextAnchor anchor = TextAnchor::Left;
    if (align & caCenter) {
        anchor = TextAnchor::Center;
        x = w / 2;
    }
    if (align & caRight) {
        anchor = TextAnchor::Right;
        x = w - margin;
    }
    if (align & caTop)
        y = 2;
    if (align & caBottom)
        y = title ? h - th - 2 : h - th;
    // The fill is the painter's current brush colour, so callers choose the cell's background by
    // setting the brush first.
    TextOutOpaque(p, rect, rect.left() + x, rect.top() + y, anchor, text, p.brush().color());
}

void DrawButtonCell(QPainter& p, const QRect& rect, bool down, const QString& caption,
                    const SystemColors& colors) {
    // Saved and restored so whatever DrawButtonFace and the fills below change is undone before
    // the grid draws its next cell.
    p.save();
    DrawButtonFace(p, rect, down, colors);
    // The caption area stays inside the face's edges, one pixel in on the top and left and two on
    // the right and bottom; pressed, it shifts one pixel right and down.
    QRect area = rect.adjusted(1, 1, -2, -2);
    if (down)
        area.translate(1, 1);
    const int th = TextHeight(p);
    TextOutOpaque(p, area, area.left() + area.width() / 2, area.top() + (area.height() - th) / 2,
                  TextAnchor::Center, caption, colors.BtnFace);
    // The lit edge along the left and top sides, over the face's own edges.
    p.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colors.BtnHighlight);
    p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colors.BtnHighlight);
    p.restore();
}

// Only Checked is drawn ticked, and NotListed is the one state passed false as the box's last
// flag.
void DrawCheckCell(QPainter& p, const QRect& rect, bool down, CheckState state,
                   const SystemColors& colors) {
    DrawCheckBox(p, rect, down, state == CheckState::Checked, state != CheckState::NotListed,
                 colors);
}

// A button shows its stored value run through KindCellValue and decode; every other kind shows the
// cell's text unchanged.
QString TComboGrid::KindValueAt(int ACol, int ARow) {
    const TCellKind& k = ColumnKind(ACol);
    if (k.CellType != ckButton)
        return CellText(ACol, ARow);
    return decode(KindCellValue(k, Cells(ACol, ARow)));
}

void TComboGrid::DrawTextCell(int ACol, int ARow, const QRect& ARect, bool title) {
    const TCellKind& k = ColumnKind(ACol);
    const QString text = title ? ShownText(ACol, ARow) : DisplayText(ACol, ARow);
    DrawAlignedText(*Canvas(), ARect, text, title ? k.TitleAlign() : k.CellAlign(), k.Margin,
                    title);
}

// Any kind other than ckButton is drawn here as a check cell, its state read from the stored value
// in the grid's encoding.
void TComboGrid::DrawKindCellAt(int ACol, int ARow, const QRect& ARect, bool down) {
    const TCellKind& k = ColumnKind(ACol);
    const SystemColors colors = SystemColors::fromPalette(palette());
    if (k.CellType == ckButton)
        DrawButtonCell(*Canvas(), ARect, down, KindValueAt(ACol, ARow), colors);
    else
        DrawCheckCell(*Canvas(), ARect, down, CheckStateOf(k, Cells(ACol, ARow), encoding()),
                      colors);
}

// An empty rect skips the OnDrawCell handler as well. The handler runs after the default drawing,
// and also when DefaultDrawing() is off, so it can draw over the cell or replace it.
void TComboGrid::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) {
    if (ARect.isEmpty())
        return;
    if (DefaultDrawing() && Canvas()) {
        const bool kindColumn = IsKindCellType(ColumnKind(ACol).CellType);
        // A pressed cell shows down wherever it lies, fixed columns included.
        const bool down = ACol == downCol_ && ARow == downRow_;
        if (AState & gdFixed) {
            // Fixed rows always draw as titles, as do fixed cells of ordinary columns; a fixed
            // column of a kind type still draws its button or check cell in the data rows.
            if (ARow < FixedRows() || !kindColumn)
                DrawTextCell(ACol, ARow, ARect, true);
            else
                DrawKindCellAt(ACol, ARow, ARect, down);
        } else if (!kindColumn) {
            DrawTextCell(ACol, ARow, ARect, false);
        } else {
            DrawKindCellAt(ACol, ARow, ARect, down);
        }
    }
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TComboGrid::Paint() {
    TStringGrid::Paint();
    QPainter* canvas = Canvas();
    if (!canvas)
        return;
    // The std::max keeps ColumnKind from being asked for column -1 when no cell is current.
    if (ColCount() > 0 && RowCount() > 0 &&
        IsKindCellType(ColumnKind(std::max(Col(), 0)).CellType)) {
        // Drawn again as an ordinary cell so that a button or check cell never keeps the
        // selection colours and focus rectangle of the current cell.
        canvas->save();
        // Text cells are filled with the brush colour, so the base colours are set here; the
        // restore gives the grid back its own painter state.
        canvas->setPen(palette().color(QPalette::Text));
        canvas->setBrush(palette().color(QPalette::Base));
        DrawCell(Col(), Row(), CellRect(Col(), Row()), 0);
        canvas->restore();
    }
    // A pressed cell's rectangle is drawn in preference to the mark's, so at most one is drawn per
    // paint.
    if (downCol_ >= 0)
        DrawFocusRectXor(*canvas, CellRect(downCol_, downRow_));
    else if (markCol_ >= 0)
        DrawFocusRectXor(*canvas, CellRect(markCol_, markRow_));
}

} // namespace rowquill
