#include "widgets/combogrid/CmbGridPaint.h"

#include "ComboGridTestSupport.h"

#include <QFontDatabase>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <vector>

#include <gtest/gtest.h>

namespace rowquill {
namespace {

const QColor kBackground(Qt::white);
const QColor kInk(Qt::black);

// Bounding box of the pixels that differ from the background.
QRect inkBox(const QImage& img, const QRect& within) {
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (img.pixelColor(x, y) != kBackground)
                box |= QRect(x, y, 1, 1);
    return box;
}

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ensureApplication();
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(12);
    }

    QImage blank() const {
        QImage img(200, 60, QImage::Format_ARGB32);
        img.fill(kBackground);
        return img;
    }

    // The ink of `text` drawn with its top-left at (x, y), as the reference for positions.
    QRect referenceInk(const QString& text, int x, int y) const {
        QImage img = blank();
        QPainter p(&img);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QPoint(x, y + QFontMetrics(font).ascent()), text);
        p.end();
        return inkBox(img, img.rect());
    }

    // Draws `text` with DrawAlignedText into the cell (20, 10, 160, 40) of a fresh image.
    QRect alignedInk(const QString& text, TCellAlign align, int margin, bool title) const {
        QImage img = blank();
        QPainter p(&img);
        p.setFont(font);
        p.setPen(kInk);
        p.setBrush(kBackground);
        DrawAlignedText(p, cell, text, align, margin, title);
        p.end();
        return inkBox(img, img.rect());
    }

    QFont font;
    const QRect cell{20, 10, 160, 40};
};

TEST_F(DrawingTest, TextLandsWhereItsAlignmentPutsIt) {
    const QString text = QStringLiteral("Hello");
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(text);
    const int th = fm.ascent() + fm.descent();
    const int midY = cell.top() + (cell.height() - th) / 2;
    const struct {
        TCellAlign align;
        int margin;
        bool title;
        int x, y; // expected top-left of the text line
    } cases[] = {
        {caDefault, 2, false, cell.left() + 2, midY},
        {0, 2, false, cell.left() + 2, midY}, // no flags: left and vertically centred
        {caCenter | caVCenter, 2, true, cell.left() + cell.width() / 2 - w / 2, midY},
        {caRight | caVCenter, 2, false, cell.left() + cell.width() - 2 - w, midY},
        {caCenter | caRight, 2, false, cell.left() + cell.width() - 2 - w, midY}, // right wins
        {caLeft | caTop, 2, false, cell.left() + 2, cell.top() + 2},
        {caTop | caBottom, 2, true, cell.left() + 2, cell.top() + cell.height() - th - 2},
        {caTop | caBottom, 2, false, cell.left() + 2, cell.top() + cell.height() - th},
        {caLeft, 7, false, cell.left() + 7, midY},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(alignedInk(text, c.align, c.margin, c.title), referenceInk(text, c.x, c.y))
            << "align " << int(c.align) << " margin " << c.margin << " title " << c.title;
    }
}

TEST_F(DrawingTest, TextIsClippedToTheCellAndTheCellFilled) {
    // A negative margin pushes left-aligned text past the edge; nothing leaves the cell.
    QImage img = blank();
    img.fill(Qt::red);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(kInk);
    p.setBrush(kBackground);
    DrawAlignedText(p, cell, QStringLiteral("WWWW"), caLeft, -10, false);
    p.end();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (!cell.contains(x, y)) {
                ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::red)) << x << "," << y;
            }
        }
    // The cell was filled with the brush colour first.
    EXPECT_EQ(img.pixelColor(cell.right() - 1, cell.top() + 1), kBackground);
    // And the text starts at the cell's edge, cut.
    EXPECT_EQ(inkBox(img, cell).left(), cell.left());
}

// A paint device that keeps the length of every text run drawn on it and draws nothing.
class TextRecorder : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<qsizetype> runs() const { return engine_.runs; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 200;
        case PdmHeight:
            return 60;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    struct Engine : QPaintEngine {
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // The base turns every other shape into polygons, and polygons into one another.
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        using QPaintEngine::drawPolygon;
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            runs.push_back(item.text().size());
        }
        Type type() const override { return User; }
        std::vector<qsizetype> runs;
    };
    mutable Engine engine_;
};

TEST_F(DrawingTest, AHugeCellTextIsCutToWhatTheCellCanShowWithoutAVisibleDifference) {
    QString huge = QStringLiteral("Start ");
    while (huge.size() < 200000)
        huge += QStringLiteral("lorem ipsum dolor ");
    huge += QStringLiteral(" End");
    const auto image = [&](const QString& text, TCellAlign align) {
        QImage img = blank();
        QPainter p(&img);
        p.setFont(font);
        p.setPen(kInk);
        p.setBrush(kBackground);
        DrawAlignedText(p, cell, text, align, 2, false);
        p.end();
        return img;
    };
    // A short text that shows what the huge one shows; right-aligned, the two may differ by the
    // rounding of their widths to whole pixels.
    const struct {
        TCellAlign align;
        QString same;
        int slack;
    } cases[] = {{caLeft, huge.left(400), 0}, {caRight, huge.right(400), 1}, {caCenter, {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.align));
        TextRecorder recorder;
        QPainter p(&recorder);
        p.setFont(font);
        DrawAlignedText(p, cell, huge, c.align, 2, false);
        p.end();
        const std::vector<qsizetype> runs = recorder.runs();
        ASSERT_FALSE(runs.empty());
        // The cell is 160 pixels wide: a few hundred characters at most can reach into it.
        for (const qsizetype n : runs)
            EXPECT_LE(n, 1000);
        if (c.same.isEmpty())
            continue;
        const QImage shown = image(huge, c.align);
        const QImage expected = image(c.same, c.align);
        if (c.slack == 0) {
            EXPECT_EQ(shown, expected);
        } else {
            const QRect a = inkBox(shown, cell);
            const QRect b = inkBox(expected, cell);
            EXPECT_NEAR(a.left(), b.left(), c.slack);
            EXPECT_NEAR(a.right(), b.right(), c.slack);
            EXPECT_EQ(a.height(), b.height());
        }
    }
}

class CheckCellTest : public DrawingTest {
protected:
    QImage drawCheck(CheckState state, bool down) {
        QImage img(40, 30, QImage::Format_ARGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        DrawCheckCell(p, QRect(0, 0, 40, 30), down, state, colors);
        p.end();
        return img;
    }
    const SystemColors colors = [] {
        SystemColors c;
        c.BtnFace = QColor(192, 192, 192);
        c.BtnHighlight = Qt::white;
        c.BtnShadow = QColor(128, 128, 128);
        c.DkShadow = Qt::black;
        c.Light3D = QColor(223, 223, 223);
        c.BtnText = Qt::black;
        c.WindowFrame = QColor(0, 0, 64);
        c.GrayText = QColor(100, 100, 100);
        c.Window = QColor(255, 255, 240);
        return c;
    }();
    // The 13 x 13 box of a 40 x 30 cell: R = (2, 2, 38, 28), left = 2 + 18 - 6, top = 2 + 13 - 6.
    const QRect box{14, 9, 13, 13};
};

TEST_F(CheckCellTest, BoxFillShowsTheValueState) {
    const QPoint inside(20, 12); // inside the frames, between the arms of a cross
    EXPECT_EQ(drawCheck(CheckState::NotListed, false).pixelColor(inside), colors.GrayText);
    EXPECT_EQ(drawCheck(CheckState::Unchecked, false).pixelColor(inside), colors.Window);
    EXPECT_EQ(drawCheck(CheckState::Checked, false).pixelColor(inside), colors.Window);
    EXPECT_EQ(drawCheck(CheckState::Unchecked, true).pixelColor(inside), colors.BtnFace);
}

TEST_F(CheckCellTest, CheckedBoxHasACrossAndFrames) {
    const QImage checked = drawCheck(CheckState::Checked, false);
    const QImage unchecked = drawCheck(CheckState::Unchecked, false);
    // Inner box after the two frames is (16, 11, 9, 9); the cross covers (17,12)..(23,18).
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(checked.pixelColor(17 + i, 12 + i), colors.BtnText) << i;
        EXPECT_EQ(checked.pixelColor(23 - i, 12 + i), colors.BtnText) << i;
        EXPECT_EQ(unchecked.pixelColor(17 + i, 12 + i), colors.Window) << i;
    }
    // The box's frames: outer shadow at top-left, highlight at bottom-right; inner window frame.
    EXPECT_EQ(checked.pixelColor(box.left(), box.top() + 5), colors.BtnShadow);
    EXPECT_EQ(checked.pixelColor(box.right(), box.top() + 5), colors.BtnHighlight);
    EXPECT_EQ(checked.pixelColor(box.left() + 1, box.top() + 5), colors.WindowFrame);
    EXPECT_EQ(checked.pixelColor(box.right() - 1, box.top() + 5), colors.BtnFace);
    // The cell: raised outer frame, button face around the box, nothing outside.
    EXPECT_EQ(checked.pixelColor(0, 10), colors.BtnHighlight);
    EXPECT_EQ(checked.pixelColor(39, 10), colors.BtnShadow);
    EXPECT_EQ(checked.pixelColor(5, 5), colors.BtnFace);
}

TEST_F(CheckCellTest, ButtonCaptionIsCentredAndMovesWhenDown) {
    auto draw = [&](bool down) {
        QImage img(80, 24, QImage::Format_ARGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        DrawButtonCell(p, QRect(0, 0, 80, 24), down, QStringLiteral("Go"), colors);
        p.end();
        return img;
    };
    auto captionBox = [&](const QImage& img) {
        QRect b;
        for (int y = 3; y < 21; ++y)
            for (int x = 3; x < 77; ++x)
                if (img.pixelColor(x, y) != colors.BtnFace)
                    b |= QRect(x, y, 1, 1);
        return b;
    };
    const QImage up = draw(false);
    const QImage down = draw(true);
    const QRect upBox = captionBox(up);
    ASSERT_FALSE(upBox.isEmpty());
    EXPECT_NEAR(upBox.center().x(), (1 + 77) / 2, 2);
    EXPECT_EQ(captionBox(down), upBox.translated(1, 1));
    // Raised: the lit line at the left and top, the dark shadow at the bottom-right; sunken:
    // shadows inside the lit line.
    EXPECT_EQ(up.pixelColor(0, 10), colors.BtnHighlight);
    EXPECT_EQ(up.pixelColor(79, 10), colors.DkShadow);
    EXPECT_EQ(down.pixelColor(1, 10), colors.DkShadow);
    EXPECT_EQ(down.pixelColor(79, 10), colors.BtnHighlight);
}

} // namespace
} // namespace rowquill
