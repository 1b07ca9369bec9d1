#pragma once

// QPainter helpers for the form library's drawing: system colours, raised and sunken faces, 3-D
// frames, check boxes and clipped opaque text.
#include <QColor>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;
class QPalette;

namespace rowquill {

// The system colours the form library's 3-D drawing uses, taken from a Qt palette.
struct SystemColors {
    QColor BtnFace;      // face of buttons
    QColor BtnHighlight; // lit edge of a 3-D element
    QColor BtnShadow;    // shaded edge of a 3-D element
    QColor DkShadow;     // dark outer shadow of a raised element
    QColor Light3D;      // light outer edge of a raised element
    QColor BtnText;
    QColor WindowFrame;
    QColor GrayText;
    QColor Window;

    static SystemColors fromPalette(const QPalette& palette);
};

// Where the reference point of a text line lies on the text.
enum class TextAnchor { Left, Center, Right };

// Text output clipped to `clip` after filling `clip` with `background`: the top of the text at
// `y`, its left end, middle or right end at `x` by `anchor`. The painter's font and pen are used.
void TextOutOpaque(QPainter& p, const QRect& clip, int x, int y, TextAnchor anchor,
                   const QString& text, const QColor& background);

// The part of a line of text that can show between the x positions `clipLeft` and `clipRight`
// when its reference point (by `anchor`) is at `x`, and where that part begins. A long text is
// cut to what reaches into the clip (measured, so the cut is never seen), so that painting a huge
// cell costs what its visible width costs; a centred text too wide for the clip shows its middle.
struct VisibleText {
    QString text;
    int left = 0;
};
VisibleText VisiblePart(const QFontMetrics& fm, const QString& text, int x, TextAnchor anchor,
                        int clipLeft, int clipRight);

// The painter's text height (ascent plus descent), the height text is aligned by.
int TextHeight(const QPainter& p);

// Draws one frame of `width` lines just inside `rect`, the top and left sides in `topLeft`, the
// bottom and right sides in `bottomRight`, and shrinks `rect` by `width` on every side.
void Frame3D(QPainter& p, QRect& rect, const QColor& topLeft, const QColor& bottomRight,
             int width = 1);

// A push-button face over `rect`, filled with the button-face colour: two raised 3-D edges when
// up, two sunken ones when down.
void DrawButtonFace(QPainter& p, const QRect& rect, bool down, const SystemColors& colors);

// A check cell over `area`: the button face inside a raised double frame, and a 13 x 13 box
// centred in it, filled with the button face while down, grey when the value is not one of the
// listed ones, else the window colour; sunken frames; a cross when checked. Returns the box.
QRect DrawCheckBox(QPainter& p, const QRect& area, bool down, bool checked, bool listed,
                   const SystemColors& colors);

// A focus rectangle drawn by inverting the pixels under a dotted outline of `rect`.
void DrawFocusRectXor(QPainter& p, const QRect& rect);

} // namespace rowquill
