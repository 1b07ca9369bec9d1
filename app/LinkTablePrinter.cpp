/*
 * Prints the link table through TGridPrinter. GetColWidth measures each column in the print font
 * that GetGridFont builds with PrintFamilies first. HasMoreRows stops before a last row whose
 * cells are all empty. The constructor turns on fitting to width and routes OnFooter to
 * DrawFooter, which writes PageTitle and the page count. PageTitleOf, outside the class, lifts a
 * page's title out of its bytes.
 */
#include "app/LinkTablePrinter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace rowquill {
namespace {

// The footer's text is this share of the table's.
constexpr double kFooterFontScale = 0.85;
// The bounds of a column's width as its texts ask for it (grid pixels), and the rows measured
// for it: enough to know a table's columns without measuring every row of a large one.
constexpr int kNarrowestColumn = 60;
constexpr int kWidestColumn = 520;
constexpr int kMeasuredRows = 2000;

// Only A to Z are lowered, so the bytes of multi-byte characters compare exactly; returns the
// offset of the first match at or after from, or npos, and from must not pass the text's end.
std::string::size_type findAsciiCaseless(const std::string& text, std::string_view what,
                                         std::string::size_type from) {
    const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                what.begin(), what.end(), [](char a, char b) {
                                    const auto lower = [](char c) {
                                        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
                                    };
                                    return lower(a) == lower(b);
                                });
    return it == text.end() ? std::string::npos
                            : static_cast<std::string::size_type>(it - text.begin());
}

} // namespace

TLinkTablePrinter::TLinkTablePrinter(QObject* owner) : TGridPrinter(owner) {
    SetFitToWidth(true);
    OnFooter = [this](QObject*, int& Page, int Width, int YPos) { DrawFooter(Page, Width, YPos); };
}

const QStringList& TLinkTablePrinter::PrintFamilies() {
    // Noto Sans CJK shares the glyphs of the Kangxi radicals with their ideographs, so a PDF's
    // text of "見" would read back as U+2F92; M+ draws them apart.
    static const QStringList families{QStringLiteral("M PLUS 1")};
    return families;
}

bool TLinkTablePrinter::HasMoreRows() const {
    if (!TGridPrinter::HasMoreRows())
        return false;
    const TStringGrid* grid = Grid();
    const int last = grid->RowCount() - 1;
    // Any row before the last, or a grid with no body rows, keeps the base's yes; only the last
    // body row is tested for being wholly empty.
    if (CurrentRow() < last || last < grid->FixedRows())
        return true;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (!grid->Table().view(c, last).empty())
            return true;
    return false;
}

QFont TLinkTablePrinter::GetGridFont() const {
    QFont font = TGridPrinter::GetGridFont();
    // family() goes last so the primary family is still tried when families() does not list it.
    font.setFamilies(PrintFamilies() + font.families() + QStringList{font.family()});
    return font;
}

int TLinkTablePrinter::GetColWidth(int ACol) const {
    const TStringGrid* grid = Grid();
    if (!grid)
        return 0;
    const QFontMetrics metrics(GetGridFont());
    int widest = 0;
    const int last = std::min(grid->RowCount(), kMeasuredRows);
    // The loop stops once a text reaches the upper bound, as no later row can raise the result:
    // texts 300 and 700 wide give 708, clamped to 520; an empty column gives 8, raised to 60.
    for (int row = 0; row < last && widest < kWidestColumn; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(grid->CellText(ACol, row)));
    // The cell's margins on either side.
    return std::clamp(widest + 8, kNarrowestColumn, kWidestColumn);
}

void TLinkTablePrinter::DrawFooter(int Page, int Width, int YPos) {
    QPainter* canvas = TargetCanvas();
    if (!canvas || FooterMargin() <= 0)
        return;
    canvas->save();
    QFont font = canvas->font();
    // Scales whichever size the font was set by: 10 points become 8.5, a 20-pixel font 17, never
    // below 1 pixel.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * kFooterFontScale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * kFooterFontScale)));
    canvas->setFont(font);
    const QFontMetrics metrics = canvas->fontMetrics();
    const int left = ScaleX(LeftMargin());
    const int right = ScaleX(LeftMargin() + Width);
    const int top = ScaleY(YPos);
    const int height = ScaleY(FooterMargin());
    // The total never shows below the current page: page 3 with a reported count of 2 reads "3 /
    // 3".
    const QString pages = QStringLiteral("%1 / %2").arg(Page).arg(std::max(PageCount(), Page));
    const int pagesWidth = metrics.horizontalAdvance(pages);
    const int gap = metrics.horizontalAdvance(QLatin1Char('M')) * 2;
    const QString title =
        metrics.elidedText(PageTitle, Qt::ElideRight, std::max(right - left - pagesWidth - gap, 0));
    const int baseline = top + std::max((height - metrics.height()) / 2, 0) + metrics.ascent();
    canvas->setPen(QPen(GetGridTextColor()));
    canvas->drawText(QPoint(left, baseline), title);
    canvas->drawText(QPoint(right - pagesWidth, baseline), pages);
    canvas->restore();
}

QString PageTitleOf(const std::string& pageText, Encoding enc) {
    // The first ">" after the tag name skips any attributes; a missing "<title", ">" or closing
    // tag gives an empty title.
    const auto open = findAsciiCaseless(pageText, "<title", 0);
    if (open == std::string::npos)
        return QString();
    const auto start = pageText.find('>', open);
    if (start == std::string::npos)
        return QString();
    const auto end = findAsciiCaseless(pageText, "</title", start + 1);
    if (end == std::string::npos)
        return QString();
    QString title = QString::fromStdString(toUtf8(pageText.substr(start + 1, end - start - 1), enc))
                        .simplified();
    const std::pair<const char*, const char*> references[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                              {"&quot;", "\""}, {"&#39;", "'"},
                                                              {"&nbsp;", " "},  {"&amp;", "&"}};
    // &amp; goes last, so "&amp;lt;" ends as the text "&lt;", not "<".
    for (const auto& [from, to] : references)
        title.replace(QLatin1String(from), QLatin1String(to), Qt::CaseInsensitive);
    return title;
}

} // namespace rowquill
