#pragma once

// The combo grid's cell drawing, one function per kind of cell, on any painter.
#include "platform/grid/PaintHelpers.h"
#include "widgets/combogrid/CellKind.h"

#include <QRect>
#include <QString>

class QPainter;

namespace rowquill {

// The combo grid's cell drawing, one function per kind of cell, on any painter.

// Title (fixed-cell) or data text in `rect` with the alignment flags and margin of a column:
// the rect is filled with the painter's brush colour and the text clipped to it.
void DrawAlignedText(QPainter& p, const QRect& rect, const QString& text, TCellAlign align,
                     int margin, bool title);

// A push button with `caption` centred on it, raised or pressed.
void DrawButtonCell(QPainter& p, const QRect& rect, bool down, const QString& caption,
                    const SystemColors& colors);

// A check cell showing `state`.
void DrawCheckCell(QPainter& p, const QRect& rect, bool down, CheckState state,
                   const SystemColors& colors);

} // namespace rowquill
