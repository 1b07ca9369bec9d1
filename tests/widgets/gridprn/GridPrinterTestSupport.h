#pragma once

#include "tests/QtTestApplication.h"
#include "widgets/combogrid/CmbGrid.h"
#include "widgets/gridprn/GridPrn.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace rowquill::testing {

// True for a pixel that ink (a rule or a glyph) has darkened.
inline bool dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The rows from y0 to y1 (exclusive) that are dark at column x.
inline std::set<int> darkRowsAt(const QImage& image, int x, int y0, int y1) {
    std::set<int> rows;
    for (int y = y0; y < y1; ++y)
        if (dark(image, x, y))
            rows.insert(y);
    return rows;
}

inline std::set<int> darkColsAt(const QImage& image, int y, int x0, int x1) {
    std::set<int> cols;
    for (int x = x0; x < x1; ++x)
        if (dark(image, x, y))
            cols.insert(x);
    return cols;
}

// The leftmost and rightmost dark column inside a box (x0..x1, y0..y1 exclusive); {-1, -1}
// when nothing is dark there.
inline std::pair<int, int> inkSpan(const QImage& image, int x0, int y0, int x1, int y1) {
    int lo = -1, hi = -1;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (dark(image, x, y)) {
                if (lo < 0)
                    lo = x;
                hi = x;
                break;
            }
    return {lo, hi};
}

inline QImage blankPage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Runs a poppler tool and gives its standard output; an empty result when it fails.
inline QByteArray runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

inline int pdfPageCount(const QString& pdf) {
    const QByteArray info = runTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The text of each page of a PDF, in order.
inline QStringList pdfPageTexts(const QString& pdf) {
    const QByteArray all =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Compatibility forms fold ligatures ("ﬁ") back into their letters.
    QStringList pages =
        QString::fromUtf8(all).normalized(QString::NormalizationForm_KC).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// One page of a PDF rendered at `dpi` (grey), or a null image.
inline QImage pdfPageImage(const QString& pdf, int page, int dpi, const QString& scratchPrefix) {
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"),
             QString::number(dpi), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
             scratchPrefix});
    return QImage(scratchPrefix + QStringLiteral(".png"));
}

} // namespace rowquill::testing
