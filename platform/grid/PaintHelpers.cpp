// QPainter helpers for the form library's drawing: system colours, raised and sunken faces, 3-D
// frames, check boxes and clipped opaque text.
#include "platform/grid/PaintHelpers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace rowquill {

SystemColors SystemColors::fromPalette(const QPalette& palette) {
    SystemColors c;
    c.BtnFace = palette.color(QPalette::Active, QPalette::Button);
    c.BtnHighlight = palette.color(QPalette::Active, QPalette::Light);
    c.BtnShadow = palette.color(QPalette::Active, QPalette::Dark);
    c.DkShadow = palette.color(QPalette::Active, QPalette::Shadow);
    c.Light3D = palette.color(QPalette::Active, QPalette::Midlight);
    c.BtnText = palette.color(QPalette::Active, QPalette::ButtonText);
    c.WindowFrame = palette.color(QPalette::Active, QPalette::WindowText);
    c.GrayText = palette.color(QPalette::Disabled, QPalette::Text);
    c.Window = palette.color(QPalette::Active, QPalette::Base);
    // Some styles make the disabled text colour the same as the window colour; the grey box of
    // an unlisted check value must stay visible.
    if (c.GrayText == c.Window)
        c.GrayText = c.BtnShadow;
    return c;
}

int TextHeight(const QPainter& p) {
    const QFontMetrics fm(p.font());
    return fm.ascent() + fm.descent();
}

namespace {

// Texts up to this many UTF-16 units are laid out whole; only longer ones are cut.
constexpr qsizetype kWholeTextLimit = 512;

// Widens a cut so it never splits a surrogate pair.
qsizetype keepPairsFromStart(const QString& text, qsizetype n) {
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
        ++n;
    return n;
}
qsizetype keepPairsFromEnd(const QString& text, qsizetype start) {
    if (start > 0 && start < text.size() && text.at(start).isLowSurrogate())
        --start;
    return start;
}

} // namespace

VisibleText VisiblePart(const QFontMetrics& fm, const QString& text, int x, TextAnchor anchor,
                        int clipLeft, int clipRight) {
    if (text.size() <= kWholeTextLimit) {
        const int w = fm.horizontalAdvance(text);
        const int left = anchor == TextAnchor::Center  ? x - w / 2
                         : anchor == TextAnchor::Right ? x - w
                                                       : x;
        return {text, left};
    }
    // Grows the cut until it is wider than the room it must fill (at least one pixel a
    // character is the usual case, so the first guess mostly holds).
    const auto grow = [&](int room, auto&& cut) {
        qsizetype n = std::max(room, 0) + 16;
        for (;;) {
            QString part = cut(n);
            if (part.size() >= text.size() || fm.horizontalAdvance(part) > room)
                return part;
            n *= 2;
        }
    };
    switch (anchor) {
    case TextAnchor::Left:
        return {grow(clipRight + 1 - x,
                     [&](qsizetype n) { return text.left(keepPairsFromStart(text, n)); }),
                x};
    case TextAnchor::Right: {
        QString part = grow(x - clipLeft, [&](qsizetype n) {
            return text.mid(keepPairsFromEnd(text, std::max<qsizetype>(text.size() - n, 0)));
        });
        return {part, x - fm.horizontalAdvance(part)};
    }
    case TextAnchor::Center:
        break;
    }
    QString part = grow(clipRight + 1 - clipLeft, [&](qsizetype n) {
        const qsizetype start =
            keepPairsFromEnd(text, std::max<qsizetype>((text.size() - n) / 2, 0));
        const qsizetype end = keepPairsFromStart(text, std::min(text.size(), start + n));
        return text.mid(start, end - start);
    });
    return {part, x - fm.horizontalAdvance(part) / 2};
}

void TextOutOpaque(QPainter& p, const QRect& clip, int x, int y, TextAnchor anchor,
                   const QString& text, const QColor& background) {
    if (clip.isEmpty())
        return;
    p.save();
    p.setClipRect(clip, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.fillRect(clip, background);
    const QFontMetrics fm(p.font());
    const VisibleText shown = VisiblePart(fm, text, x, anchor, clip.left(), clip.right());
    p.drawText(QPoint(shown.left, y + fm.ascent()), shown.text);
    p.restore();
}

void Frame3D(QPainter& p, QRect& rect, const QColor& topLeft, const QColor& bottomRight,
             int width) {
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
        // The bottom and right lines are drawn last and own the top-right and bottom-left corners.
        p.fillRect(QRect(QPoint(l, t), QPoint(l, b)), topLeft);
        if (r > l)
            p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, t)), topLeft);
        p.fillRect(QRect(QPoint(r, t), QPoint(r, b)), bottomRight);
        p.fillRect(QRect(QPoint(l, b), QPoint(r, b)), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

void DrawButtonFace(QPainter& p, const QRect& rect, bool down, const SystemColors& c) {
    if (rect.isEmpty())
        return;
    QRect r = rect;
    if (down) {
        Frame3D(p, r, c.BtnShadow, c.BtnHighlight);
        Frame3D(p, r, c.DkShadow, c.Light3D);
    } else {
        Frame3D(p, r, c.Light3D, c.DkShadow);
        Frame3D(p, r, c.BtnHighlight, c.BtnShadow);
    }
    if (!r.isEmpty())
        p.fillRect(r, c.BtnFace);
}

QRect DrawCheckBox(QPainter& p, const QRect& area, bool down, bool checked, bool listed,
                   const SystemColors& c) {
    if (area.isEmpty())
        return {};
    p.save();
    p.setClipRect(area, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.fillRect(area, c.BtnFace);
    QRect frame = area;
    Frame3D(p, frame, c.BtnHighlight, c.BtnShadow);
    Frame3D(p, frame, c.BtnShadow, c.BtnHighlight);

    const QRect r = area.adjusted(2, 2, -2, -2);
    const int left = r.left() + r.width() / 2 - 6;
    const int top = r.top() + r.height() / 2 - 6;
    const QRect box(left, top, 13, 13);
    p.fillRect(box, down ? c.BtnFace : !listed ? c.GrayText : c.Window);
    QRect inner = box;
    Frame3D(p, inner, c.BtnShadow, c.BtnHighlight);
    Frame3D(p, inner, c.WindowFrame, c.BtnFace);
    if (checked) {
        // inner is the 9 x 9 box; the cross fills it less one pixel on each side.
        const QRect x = inner.adjusted(1, 1, -1, -1);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(c.BtnText, 2, Qt::SolidLine, Qt::SquareCap));
        const int l = x.left(), t = x.top(), rr = x.right(), b = x.bottom();
        // A 2-pixel pen covers the pixel right of and below the path, as the screen pen does.
        p.drawLine(QPointF(l + 0.5, t + 0.5), QPointF(rr - 0.5, b - 0.5));
        p.drawLine(QPointF(rr - 0.5, t + 0.5), QPointF(l + 0.5, b - 0.5));
    }
    p.restore();
    return box;
}

void DrawFocusRectXor(QPainter& p, const QRect& rect) {
    if (rect.isEmpty())
        return;
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::NoPen);
    const QColor white(Qt::white);
    auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0)
            p.fillRect(x, y, 1, 1, white);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        if (rect.bottom() != rect.top())
            dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.right() != rect.left())
            dot(rect.right(), y);
    }
    p.restore();
}

} // namespace rowquill
