// The string grid's painting: the cells in view, their grid lines and the focus rectangle.
#include "platform/grid/TStringGrid.h"

#include "platform/grid/PaintHelpers.h"
#include "platform/grid/TStringGridImpl.h"

#include <QPaintEvent>
#include <QPainter>

#include <vector>

namespace rowquill {

// Paint draws each cell's right and lower grid lines with the cell, so the repaint area grows by
// the line width to refresh those lines too. An empty rectangle from CellRect repaints nothing.
void TStringGrid::InvalidateCell(int ACol, int ARow) {
    const QRect r = CellRect(ACol, ARow);
    if (!r.isEmpty())
        viewport()->update(r.adjusted(0, 0, gridLineWidth_, gridLineWidth_));
}

void TStringGrid::InvalidateRow(int ARow) {
    // Only the row's top and height are taken from CellRect. With fixed columns that is column 0,
    // otherwise the first scrolled-in column. The repaint spans the whole viewport width plus the
    // line below the row.
    const QRect r = CellRect(fc() > 0 ? 0 : leftCol_, ARow);
    if (!r.isNull())
        viewport()->update(QRect(0, r.top(), viewport()->width(), r.height() + gridLineWidth_));
}

void TStringGrid::InvalidateGrid() {
    viewport()->update();
}

void TStringGrid::paintEvent(QPaintEvent* e) {
    syncWithTable();
    QPainter p(viewport());
    p.setClipRect(e->rect());
    // canvas_ points at this stack painter only while Paint runs, so DrawCell and OnDrawCell
    // handlers may draw through it only within this call.
    canvas_ = &p;
    Paint();
    canvas_ = nullptr;
}

void TStringGrid::Paint() {
    QPainter& p = *canvas_;
    const QRect area = viewport()->rect();
    // This is the clip that paintEvent set to the event rectangle.
    const QRect dirty = p.clipBoundingRect().toAlignedRect();
    const QPalette& pal = palette();
    p.fillRect(area, pal.color(QPalette::Base));

    struct Span {
        int index, pos, size, line;
    };
    std::vector<Span> cols, rows;
    // Fixed columns come first from column 0. On reaching fc() the loop jumps to leftCol_,
    // skipping scrolled-out columns: with fc()=1 and leftCol_=5 the order is 0, 5, 6, and so on.
    // Layout stops at the viewport width, so the last column may be cut off.
    for (int c = 0, x = 0; c < ColCount() && x < area.width(); ++c) {
        if (c == fc() && leftCol_ > c)
            c = leftCol_;
        // The jump can land past the last column.
        if (c >= ColCount())
            break;
        cols.push_back({c, x, ColWidths(c), vLine(c)});
        x += ColWidths(c) + vLine(c);
    }
    for (int r = 0, y = 0; r < RowCount() && y < area.height(); ++r) {
        if (r == fr() && topRow_ > r)
            r = topRow_;
        if (r >= RowCount())
            break;
        rows.push_back({r, y, RowHeights(r), hLine(r)});
        y += RowHeights(r) + hLine(r);
    }

    const TGridRect sel = Selection();
    // The editor having focus counts too, so the current cell keeps gdFocused while it is being
    // edited.
    const bool focused = hasFocus() || (editor_ && editor_->hasFocus());
    const bool editorShown = editor_ && editor_->isVisible();
    const QColor fixedLine = pal.color(QPalette::Shadow);
    const QColor dataLine = pal.color(QPalette::Mid);

    for (const Span& row : rows) {
        for (const Span& col : cols) {
            const QRect rc(col.pos, row.pos, col.size, row.size);
            const QRect withLines = rc.adjusted(0, 0, col.line, row.line);
            if (!withLines.intersects(dirty))
                continue;
            // Fixed cells never get gdSelected, even inside the selection range.
            const bool fixed = col.index < fc() || row.index < fr();
            const bool current = col.index == col_ && row.index == row_;
            TGridDrawState state = 0;
            if (fixed)
                state |= gdFixed;
            else if (col.index >= sel.Left && col.index <= sel.Right && row.index >= sel.Top &&
                     row.index <= sel.Bottom)
                state |= gdSelected;
            if (current && focused)
                state |= gdFocused;
            // The current cell keeps the Base colour unless goDrawFocusSelected or goRowSelect is
            // set.
            const bool highlight = (state & gdSelected) &&
                                   (!current || (options_ & (goDrawFocusSelected | goRowSelect)));
            QColor fill = pal.color(QPalette::Base);
            QColor text = pal.color(QPalette::Text);
            if (fixed) {
                fill = pal.color(QPalette::Button);
                text = pal.color(QPalette::ButtonText);
            } else if (highlight) {
                fill = pal.color(QPalette::Highlight);
                text = pal.color(QPalette::HighlightedText);
            }
            // With default drawing off, nothing is filled here and no text is drawn, so the cell
            // is left to OnDrawCell. Font, pen and brush are still set for it.
            if (defaultDrawing_)
                p.fillRect(rc, fill);
            p.setFont(font());
            p.setPen(text);
            p.setBrush(fill);
            // The clip is narrowed to the cell for its drawing, then widened back to the dirty
            // area for the edges and lines.
            p.setClipRect(rc.intersected(dirty));
            DrawCell(col.index, row.index, rc, state);
            p.setClipRect(dirty);
            if (fixed && defaultDrawing_ && rc.width() > 1 && rc.height() > 1) {
                // The raised look of a fixed cell: a light edge at its top and left.
                p.setPen(pal.color(QPalette::Light));
                p.drawLine(rc.left(), rc.bottom(), rc.left(), rc.top());
                p.drawLine(rc.left(), rc.top(), rc.right(), rc.top());
            }
            // The grid lines to the right of and below the cell.
            const bool fixedLines = fixed;
            const QColor lineColor = fixedLines ? fixedLine : dataLine;
            const bool vOn = options_ & (fixedLines ? goFixedVertLine : goVertLine);
            const bool hOn = options_ & (fixedLines ? goFixedHorzLine : goHorzLine);
            // The vertical strip also covers the row's line, which fills the corner square. A line
            // that is switched off takes the cell's fill instead of Base.
            if (col.line > 0)
                p.fillRect(QRect(rc.right() + 1, rc.top(), col.line, rc.height() + row.line),
                           vOn ? lineColor : fill);
            if (row.line > 0)
                p.fillRect(QRect(rc.left(), rc.bottom() + 1, rc.width() + col.line, row.line),
                           hOn ? lineColor : fill);
        }
    }

    // The focus rectangle is drawn after every cell so nothing paints over it.
    if (focused && !editorShown && hasData()) {
        QRect focusRect = CellRect(col_, row_);
        if (options_ & goRowSelect) {
            const QRect first = CellRect(std::max(fc(), leftCol_), row_);
            if (!first.isEmpty())
                focusRect =
                    QRect(first.left(), first.top(), area.width() - first.left(), first.height());
        }
        if (!focusRect.isEmpty()) {
            QPen pen(pal.color(QPalette::Text), 1, Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // Shrinking by one keeps the one-pixel outline inside the cell's right and bottom
            // edges.
            p.drawRect(focusRect.adjusted(0, 0, -1, -1));
        }
    }
}

void TStringGrid::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) {
    if (defaultDrawing_) {
        QString scratch;
        const QString& text = cachedText(ACol, ARow, scratch);
        if (!text.isEmpty()) {
            QPainter& p = *canvas_;
            const QFontMetrics fm = p.fontMetrics();
            const VisibleText shown = VisiblePart(fm, text, ARect.left() + 2, TextAnchor::Left,
                                                  ARect.left(), ARect.right());
            // The baseline sits at top + 2 + ascent, 2 pixels in from the cell's left edge.
            p.drawText(shown.left, ARect.top() + 2 + fm.ascent(), shown.text);
        }
    }
    // The handler runs after the default text and draws over it.
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

} // namespace rowquill
