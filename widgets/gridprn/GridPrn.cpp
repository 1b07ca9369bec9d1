// TGridPrinter (unit GridPrn): a string grid printed as a ruled table over pages, or drawn as
// preview images.
#include "widgets/gridprn/GridPrn.h"

#include "platform/grid/TStringGrid.h"
#include "widgets/combogrid/CmbGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace rowquill {
namespace {

// Raised as EPrintJobError when the painter cannot begin on the device.
const char* const kCannotStartMessage = "印刷を開始できませんでした。";
// Raised as EPrintJobError when the printer refuses a new page.
const char* const kCannotPrintMessage = "印刷できませんでした。";

// Truncates toward zero, then requires the int32 range; NaN fails both comparisons and throws too.
// Example: 2.9 gives 2, -2.9 gives -2, and 3e9 throws std::range_error.
int checkedInt(double value) {
    const double t = std::trunc(value);
    if (!(t >= std::numeric_limits<std::int32_t>::min() &&
          t <= std::numeric_limits<std::int32_t>::max()))
        throw std::range_error("Range check error");
    return static_cast<int>(t);
}

int checkedSum(long long a, long long b) {
    // The sum is taken in 64 bits first, so a result beyond int range throws instead of wrapping.
    return checkedInt(static_cast<double>(a + b));
}

// The grid font as a point size, so that it keeps its physical size on any device.
QFont pointSizedFont(QFont font, int gridDpiY) {
    // Only a pixel-sized font is converted: 16 px on a 96 dpi grid becomes 12 pt. A font already
    // in points is returned as it is.
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0 && gridDpiY > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / gridDpiY);
    return font;
}

// The grid font at the pixel size it has on the grid's screen, for drawing at one grid unit
// per pixel whatever resolution the image claims.
QFont screenSizedFont(QFont font, int gridDpiY) {
    // Example: 9 pt on a 96 dpi grid becomes 12 px; the result is never below 1 px.
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0 && gridDpiY > 0)
        font.setPixelSize(
            std::max(1, static_cast<int>(std::lround(font.pointSizeF() * gridDpiY / 72.0))));
    return font;
}

} // namespace

// Leaves the component idle whatever way a run ends: an exception from a handler or the printer
// aborts the job and goes on to the caller.
class TCustomGridPrinter::RunGuard {
public:
    RunGuard(TCustomGridPrinter& owner, QPainter& painter) : owner_(owner), painter_(painter) {}
    // The printer is aborted only when the painter is still active and the run did not complete; a
    // preview has no printer and is just ended. EndRun always runs, so Busy_ is cleared even when
    // an exception passes through.
    ~RunGuard() {
        if (painter_.isActive()) {
            if (owner_.printer_ && !completed)
                owner_.printer_->abort();
            painter_.end();
        }
        owner_.EndRun();
    }
    bool completed = false;

private:
    TCustomGridPrinter& owner_;
    QPainter& painter_;
};

TCustomGridPrinter::TCustomGridPrinter(QObject* owner) : QObject(owner) {}

TCustomGridPrinter::~TCustomGridPrinter() = default;

int TCustomGridPrinter::ScaleX(int Value) const {
    // Outside a run -1 is returned. Example: a 600 dpi printer over a 96 dpi grid gives a factor
    // of 6.25, so 10 grid units become 62 pixels.
    if (!Busy_)
        return -1;
    return checkedInt(static_cast<double>(Value) * static_cast<double>(ScaleFactorX_));
}

int TCustomGridPrinter::ScaleY(int Value) const {
    if (!Busy_)
        return -1;
    return checkedInt(static_cast<double>(Value) * static_cast<double>(ScaleFactorY_));
}

void TCustomGridPrinter::BeginRun(QPainter& painter, bool toPrinter) {
    ToPrinter_ = toPrinter;
    TargetCanvas_ = &painter;
    // clip_ is the whole device in device pixels; PageEventWidth, FooterYPos and the page break
    // all measure against it.
    clip_ = QRect(0, 0, painter.device()->width(), painter.device()->height());
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QPen(GetGridTextColor()));
    background_ = Qt::white;
}

void TCustomGridPrinter::EndRun() {
    TargetCanvas_ = nullptr;
    printer_ = nullptr;
    Busy_ = false;
}

void TCustomGridPrinter::ComputeTableWidth() {
    long long width = 0;
    const int cols = GetColCount();
    // Each column counts its width plus one unit for its rule: widths 64, 64 and 100 give 231.
    for (int c = 0; c < cols; ++c)
        width += static_cast<long long>(PrintColWidth(c)) + 1;
    TableWidth_ = checkedInt(static_cast<double>(width));
}

int TCustomGridPrinter::PrintColWidth(int ACol) const {
    // Fitted widths from FitColumns when there are any, otherwise the grid's own.
    if (ACol >= 0 && ACol < static_cast<int>(printWidths_.size()))
        return printWidths_[static_cast<std::size_t>(ACol)];
    return GetColWidth(ACol);
}

// Runs after BeginRun and the scale factors are set, since the room comes from PageEventWidth and
// so from clip_ and ScaleFactorX_.
void TCustomGridPrinter::FitColumns() {
    // Cleared first, so a run without fitting falls back to the grid's widths.
    printWidths_.clear();
    const int cols = GetColCount();
    // Negative grid widths count as zero in the total and in the running sums below.
    long long total = 0;
    for (int c = 0; c < cols; ++c)
        total += std::max(GetColWidth(c), 0);
    // Each column keeps its one-unit rule; the rest of the width is shared in proportion.
    const long long room = static_cast<long long>(PageEventWidth()) - cols;
    if (!FitToWidth_ || cols == 0 || total <= 0 || room <= 0)
        return;
    long long before = 0;
    int placed = 0;
    for (int c = 0; c < cols; ++c) {
        before += std::max(GetColWidth(c), 0);
        // Running totals rounded once, so the widths add up to the room exactly.
        const int upTo = static_cast<int>((before * room + total / 2) / total);
        // Example: widths 50, 30 and 20 with room 201 give running ends 101, 161 and 201, so
        // widths 101, 60 and 40, adding to 201.
        printWidths_.push_back(upTo - placed);
        placed = upTo;
    }
}

// Dry run of the page-break rule in PrintPages that counts pages without drawing and puts
// CurrentRow_ back. Each page's data rows start below the fixed rows, where StartPage leaves them,
// and the first row of a page always counts; with no data rows the result is still 1.
int TCustomGridPrinter::CountPages() {
    const int first = CurrentRow_;
    const int pageBottom = clip_.y() + clip_.height() - ScaleY(BottomMargin_);
    const long long tableStart =
        static_cast<long long>(TopMargin_) + static_cast<long long>(GetFixedRows()) * LineHeight_;
    int pages = 1;
    int onPage = 0;
    long long y = tableStart;
    while (HasMoreRows()) {
        // Example at scale 1: TopMargin 40, one fixed row, LineHeight 24 and a page bottom of 960
        // give tableStart 64 and 37 data rows a page, so 80 rows make 3 pages.
        if (onPage > 0 && ScaleY(checkedSum(y, LineHeight_)) > pageBottom) {
            ++pages;
            y = tableStart;
            onPage = 0;
        }
        y += LineHeight_;
        ++onPage;
        ++CurrentRow_;
    }
    CurrentRow_ = first;
    return pages;
}

int TCustomGridPrinter::Print() {
    return Print(CurrentPrinter());
}

int TCustomGridPrinter::Print(QPrinter& printer) {
    if (!HasGrid())
        throw EInvalidOperation(QString::fromUtf8(kNoGridMessage));
    if (Busy_)
        throw EInvalidOperation(QString::fromUtf8(kPrintingMessage));
    const QPaintDevice* screen = GetGridCanvas();
    const int gridDpiX = screen ? screen->logicalDpiX() : 96;
    const int gridDpiY = screen ? screen->logicalDpiY() : 96;

    ToPrinter_ = true;
    Busy_ = true;
    QPainter painter;
    // Busy_ is cleared by hand when begin fails, since the guard that would clear it does not
    // exist yet.
    if (!painter.begin(&printer)) {
        Busy_ = false;
        throw EPrintJobError(kCannotStartMessage);
    }
    printer_ = &printer;
    RunGuard guard(*this, painter);
    CancelRequested_ = false;
    painter.setFont(pointSizedFont(GetGridFont(), gridDpiY));
    // Grid units are the grid's logical pixels; a 600 dpi printer over a 96 dpi grid gives 6.25.
    ScaleFactorX_ = static_cast<float>(static_cast<double>(printer.logicalDpiX()) / gridDpiX);
    ScaleFactorY_ = static_cast<float>(static_cast<double>(printer.logicalDpiY()) / gridDpiY);
    // Order matters: BeginRun sets clip_, which FitColumns and CountPages read, and Rewind puts
    // CurrentRow_ on the first data row before CountPages simulates from it.
    BeginRun(painter, true);
    Rewind();
    FitColumns();
    ComputeTableWidth();
    PageCount_ = CountPages();
    PrintPages();
    // A cancel leaves completed false, so the guard ends the painter.
    if (!CancelRequested_) {
        guard.completed = true;
        painter.end();
    }
    // The number of pages started, including one cut short by a cancel.
    return PageNo_;
}

// One page per call. Restart rewinds and recounts the pages; otherwise the call goes on from the
// row the previous page stopped at, and once the last page is done it returns -1 without drawing.
int TCustomGridPrinter::PreviewPage(QImage& Image, bool Restart) {
    if (!HasGrid())
        throw EInvalidOperation(QString::fromUtf8(kNoGridMessage));
    if (Busy_)
        throw EInvalidOperation(QString::fromUtf8(kPrintingMessage));
    ToPrinter_ = false;
    Busy_ = true;
    CancelRequested_ = false;
    if (Restart) {
        Rewind();
    } else if (Finished_) {
        Busy_ = false;
        return -1;
    }
    // Scale 1 maps one grid unit to one image pixel, matching the screen-sized font below.
    ScaleFactorX_ = ScaleFactorY_ = 1.0f;
    QPainter painter;
    if (!painter.begin(&Image)) {
        Busy_ = false;
        throw EPrintJobError(kCannotStartMessage);
    }
    RunGuard guard(*this, painter);
    const QPaintDevice* screen = GetGridCanvas();
    painter.setFont(screenSizedFont(GetGridFont(), screen ? screen->logicalDpiY() : 96));
    BeginRun(painter, false);
    FitColumns();
    ComputeTableWidth();
    if (Restart)
        PageCount_ = CountPages();
    PrintPages();
    guard.completed = true;
    return PageNo_;
}

QRect TCustomGridPrinter::ClipRect() const {
    return clip_;
}

int TCustomGridPrinter::PageEventWidth() const {
    // Device width back in grid units, minus the margins: a 4960-pixel page at factor 6.25 is 793
    // units, and margins of 40 and 40 leave 713.
    const double width = std::trunc(clip_.width() / static_cast<double>(ScaleFactorX_));
    return checkedInt(width - static_cast<double>(LeftMargin_) - static_cast<double>(RightMargin_));
}

int TCustomGridPrinter::FooterYPos() const {
    // The same conversion for the height; the footer's y sits FooterMargin_ units above the page
    // bottom.
    const double height = std::trunc(clip_.height() / static_cast<double>(ScaleFactorY_));
    return checkedInt(height - static_cast<double>(FooterMargin_));
}

void TCustomGridPrinter::FirePageEvent(const THeaderDrawEvent& event, int yPos) {
    // Handlers get the page number, the table's room in grid units and a y position in grid units.
    if (event)
        event(this, PageNo_, PageEventWidth(), yPos);
}

void TCustomGridPrinter::PrintPages() {
    StartPage();
    while (HasMoreRows()) {
        // The first data row of a page is printed whatever its height, so every page carries
        // one and the loop always ends, in a preview as on paper.
        const bool fits =
            rowsOnPage_ == 0 || ScaleY(checkedSum(CurrentY_, LineHeight_)) <=
                                    clip_.y() + clip_.height() - ScaleY(BottomMargin_);
        // A full page gets its footer and rules. A preview stops here, leaving CurrentRow_ on the
        // row that did not fit for the next PreviewPage call; the printer starts a new page, which
        // repeats the header and fixed rows.
        if (!fits) {
            FirePageEvent(OnFooter, FooterYPos());
            DrawRules();
            if (!ToPrinter_) {
                PageDone();
                return;
            }
            if (!printer_->newPage())
                throw EPrintJobError(kCannotPrintMessage);
            StartPage();
        }
        DoPrintRow(CurrentRow_);
        ++CurrentRow_;
        ++rowsOnPage_;
        // Cancel is checked after each row and only when printing; a preview page always runs to
        // its end.
        if (CancelRequested_ && ToPrinter_) {
            printer_->abort();
            return;
        }
    }
    // The last page gets its footer, then OnReportEnd at the y just below the last row, then its
    // rules.
    Finished_ = true;
    FirePageEvent(OnFooter, FooterYPos());
    FirePageEvent(OnReportEnd, CurrentY_);
    DrawRules();
}

void TCustomGridPrinter::StartPage() {
    // An image page is cleared to the background first, as the image may hold the previous page.
    if (!ToPrinter_)
        TargetCanvas_->fillRect(clip_, background_);
    ++PageNo_;
    CurrentY_ = 0;
    TableBottom_ = 0;
    rowsOnPage_ = 0;
    // OnReportStart fires on the first page only, before its header.
    if (PageNo_ == 1)
        FirePageEvent(OnReportStart, 0);
    CurrentY_ = HeaderMargin_;
    FirePageEvent(OnHeader, HeaderMargin_);
    // TableTop_ and TableBottom_ start at TopMargin_, and PrintRow moves TableBottom_ down with
    // each row, which gives DrawRules the page's table height.
    CurrentY_ = TableTop_ = TableBottom_ = TopMargin_;
    // While the fixed rows print, InFixedRows_ makes GetCellFormat choose title alignment; they
    // are repeated at the top of every page.
    InFixedRows_ = true;
    const int fixedRows = GetFixedRows();
    for (int r = 0; r < fixedRows; ++r)
        PrintRow(r);
    InFixedRows_ = false;
}

void TCustomGridPrinter::DoPrintRow(int ARow) {
    // Pending events are handled between rows only on a printer run, so the application keeps
    // responding during a long job.
    if (ToPrinter_)
        QCoreApplication::processEvents();
    PrintRow(ARow);
}

void TCustomGridPrinter::PrintRow(int ARow) {
    const int fixedRows = GetFixedRows();
    const int fixedCols = GetFixedCols();
    // Row 0 takes LineWidthY1_, rows 1 through fixedRows take LineWidthY2_ and later rows
    // LineWidthY3_; columns choose among the X widths the same way. With one fixed row, row 1
    // still takes Y2.
    const int rowRule = ARow == 0 ? LineWidthY1_ : ARow <= fixedRows ? LineWidthY2_ : LineWidthY3_;
    long long x = LeftMargin_;
    const int cols = GetColCount();
    for (int c = 0; c < cols; ++c) {
        const int colRule = c == 0 ? LineWidthX1_ : c <= fixedCols ? LineWidthX2_ : LineWidthX3_;
        QString text;
        GetCellText(c, ARow, text);
        if (OnGetPrintText)
            OnGetPrintText(this, c, ARow, text);
        const int width = PrintColWidth(c);
        // The box is in grid units and leaves room for the rules at its right and bottom: x 40,
        // width 64 and a rule of 1 give 40..103, and the next column starts at 105.
        const TPrintRect box{checkedInt(static_cast<double>(x)), CurrentY_,
                             checkedSum(x + width, -static_cast<long long>(colRule)),
                             checkedSum(static_cast<long long>(CurrentY_) + LineHeight_,
                                        -static_cast<long long>(rowRule))};
        // OnPrintCell replaces the default drawing for every cell, after OnGetPrintText has had
        // its chance to change the text.
        if (OnPrintCell) {
            OnPrintCell(this, box, c, ARow, text);
        } else {
            TCellAlign align = caDefault;
            int margin = 2;
            GetCellFormat(c, align, margin);
            DrawCellText(box, text, colRule, rowRule, align, margin);
        }
        x += static_cast<long long>(width) + 1;
    }
    CurrentY_ = checkedSum(CurrentY_, LineHeight_);
    TableBottom_ = CurrentY_;
}

void TCustomGridPrinter::DrawCellText(const TPrintRect& Rect, const QString& Text, int ColRuleWidth,
                                      int RowRuleWidth, TCellAlign Align, int Margin) {
    QPainter& canvas = *TargetCanvas_;
    const int left = ScaleX(Rect.Left), top = ScaleY(Rect.Top);
    // Width and height come from the scaled corners; nothing is drawn when either is zero or less.
    const int width = ScaleX(Rect.Right) - left, height = ScaleY(Rect.Bottom) - top;
    if (width <= 0 || height <= 0)
        return; // nothing of the cell can show
    const QFontMetrics metrics = canvas.fontMetrics();
    const int textHeight = metrics.height();
    const int rowRule = ScaleY(RowRuleWidth);
    int dx = ScaleX(ColRuleWidth + Margin);
    // Vertical centring leaves the row rule out: height 150, text 50 and a rule of 6 give
    // (150-50-6)/2+6 = 53. caTop and caBottom then override it, 2 scaled units from their edge.
    int dy = (height - textHeight - rowRule) / 2 + rowRule;
    enum { RefLeft, RefCenter, RefRight } reference = RefLeft;
    // Both flags are tested in turn, so a right flag overrides a centre flag; the reference
    // decides whether x marks the text's left edge, middle or right end.
    if (Align & caCenter) {
        reference = RefCenter;
        dx = (width - ScaleX(ColRuleWidth)) / 2 + ScaleX(ColRuleWidth);
    }
    if (Align & caRight) {
        reference = RefRight;
        dx = width - ScaleX(Margin);
    }
    if (Align & caTop)
        dy = ScaleY(2);
    if (Align & caBottom)
        dy = height - textHeight - ScaleY(2);

    const QRect box(left, top, width, height);
    // The box is filled even for empty text, so nothing earlier shows through the cell.
    canvas.fillRect(box, background_);
    if (Text.isEmpty())
        return;
    QString shown = Text;
    int textWidth = metrics.horizontalAdvance(shown);
    // Only with FitToWidth_ is over-long text shortened with an ellipsis; otherwise it may run
    // past the box and is clipped below.
    if (FitToWidth_) {
        // The text stays within its cell, from its start to the margin before the next rule.
        const int room = width - ScaleX(ColRuleWidth + 2 * Margin);
        if (textWidth > room) {
            shown = metrics.elidedText(Text, Qt::ElideRight, std::max(room, 0));
            textWidth = metrics.horizontalAdvance(shown);
        }
    }
    int x = left + dx;
    if (reference == RefCenter)
        x -= textWidth / 2;
    else if (reference == RefRight)
        x -= textWidth;
    const int y = top + dy;
    // Clipping costs a state change on a printer; it is needed only when the text leaves its box.
    const bool clip = x < box.left() || x + textWidth > box.left() + box.width() || y < box.top() ||
                      y + textHeight > box.top() + box.height();
    if (clip)
        canvas.setClipRect(box);
    // drawText takes the baseline, hence the ascent added to the top of the text.
    canvas.drawText(QPoint(x, y + metrics.ascent()), shown);
    if (clip)
        canvas.setClipping(false);
}

void TCustomGridPrinter::DrawRule(int x1, int y1, int x2, int y2, int width) {
    // A pen of no width draws one pixel, as a zero-width pen does.
    const int w = width > 0 ? width : 1;
    const int half = w / 2;
    QPainter& canvas = *TargetCanvas_;
    const QColor ink = Qt::black;
    if (y1 == y2) {
        const int from = std::min(x1, x2), to = std::max(x1, x2);
        canvas.fillRect(QRect(from - half, y1 - half, to - from + w, w), ink);
    } else if (x1 == x2) {
        const int from = std::min(y1, y2), to = std::max(y1, y2);
        canvas.fillRect(QRect(x1 - half, from - half, w, to - from + w), ink);
    } else {
        canvas.save();
        canvas.setPen(QPen(ink, w, Qt::SolidLine, Qt::SquareCap));
        canvas.drawLine(x1, y1, x2, y2);
        canvas.restore();
    }
}

void TCustomGridPrinter::DrawRules() {
    const int L = LeftMargin_, W = TableWidth_, T = TableTop_, B = TableBottom_;
    const int right = checkedSum(L, W);
    const int sl = ScaleX(L), sr = ScaleX(right), st = ScaleY(T), sb = ScaleY(B);
    if (HKeisen_) {
        DrawRule(sl, st, sr, st, ScaleY(LineWidthY1_));
        DrawRule(sl, sb, sr, sb, ScaleY(LineWidthY1_));
    }
    if (VKeisen_) {
        DrawRule(sl, st, sl, sb, ScaleY(LineWidthX1_));
        DrawRule(sr, st, sr, sb, ScaleY(LineWidthX1_));
        const int fixedCols = GetFixedCols();
        const int cols = GetColCount();
        long long x = L;
        // Inner rules stop at cols - 2, the boundary after the last column being the right side
        // already drawn. x advances before any skip, so a skipped rule does not shift later ones.
        for (int c = 0; c <= cols - 2; ++c) {
            x += static_cast<long long>(PrintColWidth(c)) + 1;
            const int width = c < fixedCols ? LineWidthX2_ : LineWidthX3_;
            // Without FixedLineDraw_, rules between fixed columns are left out but the one after
            // the last fixed column is kept: with 2 fixed columns, c 0 is skipped and c 1 drawn.
            if (!FixedLineDraw_ && c < fixedCols - 1)
                continue;
            const int sx = ScaleX(checkedInt(static_cast<double>(x)));
            DrawRule(sx, st, sx, sb, ScaleY(width));
        }
    }
    // The LineHeight_ check keeps the loop below from never reaching B.
    if (HKeisen_ && LineHeight_ > 0) {
        const int fixedRows = GetFixedRows();
        long long y = T;
        // One rule under each row from TableTop_ down; the last lands on B and is then drawn again
        // with the outer width.
        for (int i = 0; y < B; ++i) {
            y += LineHeight_;
            const int width = i < fixedRows ? LineWidthY2_ : LineWidthY3_;
            // The same skip as for columns: with 2 fixed rows and no FixedLineDraw_, only the rule
            // under the second fixed row is drawn.
            if (!FixedLineDraw_ && i < fixedRows - 1)
                continue;
            const int sy = ScaleY(checkedInt(static_cast<double>(y)));
            DrawRule(sl, sy, sr, sy, ScaleY(width));
        }
        DrawRule(sl, sb, sr, sb, ScaleY(LineWidthY1_));
    } else if (HKeisen_) {
        DrawRule(sl, sb, sr, sb, ScaleY(LineWidthY1_));
    }
    // OnKeisen runs after every rule, so it can draw over them.
    if (OnKeisen)
        OnKeisen(this);
}

void TCustomGridPrinter::Rewind() {
    // The base resets only the page number and the end flag; TGridPrinter also moves CurrentRow_
    // to the first data row.
    PageNo_ = 0;
    Finished_ = false;
}

TGridPrinter::TGridPrinter(QObject* owner) : TCustomGridPrinter(owner) {}

void TGridPrinter::SetGrid(TStringGrid* grid) {
    if (Busy())
        throw EInvalidOperation(QString::fromUtf8(kPrintingMessage));
    if (!grid)
        throw EInvalidOperation(QString::fromUtf8(kStringGridOnlyMessage));
    if (grid == grid_)
        return;
    // Drops the destroyed() link to the previous grid before taking the new one.
    disconnect(gridGone_);
    grid_ = grid;
    // Cached so GetCellFormat can use a static_cast without testing the type on every cell.
    IsComboGrid_ = dynamic_cast<TComboGrid*>(grid) != nullptr;
    // Only an unset LineHeight (0) takes the grid's default row height; a height already chosen is
    // kept.
    if (LineHeight() == 0)
        SetLineHeight(grid->DefaultRowHeight());
    // When the grid is destroyed the pointer is cleared, so every getter falls back to an empty
    // grid.
    gridGone_ = connect(grid, &QObject::destroyed, this, [this] { GridDestroyed(); });
}

void TGridPrinter::GridDestroyed() {
    grid_ = nullptr;
    IsComboGrid_ = false;
}

int TGridPrinter::GetColCount() const {
    return grid_ ? grid_->ColCount() : 0;
}

int TGridPrinter::GetColWidth(int ACol) const {
    return grid_ ? grid_->ColWidths(ACol) : 0;
}

void TGridPrinter::GetCellText(int ACol, int ARow, QString& Text) const {
    Text = grid_ ? grid_->CellText(ACol, ARow) : QString();
}

void TGridPrinter::GetCellFormat(int ACol, TCellAlign& Align, int& Margin) {
    auto* combo = IsComboGrid_ ? static_cast<TComboGrid*>(grid_) : nullptr;
    if (!combo) {
        // A plain string grid prints every cell left-aligned and vertically centred with a margin
        // of 2.
        Align = caLeft | caVCenter;
        Margin = 2;
        return;
    }
    const TCellKind& kind = combo->ColumnKind(ACol);
    // Fixed columns, and the fixed rows printed at the top of each page, use the column's title
    // alignment.
    Align = ACol < GetFixedCols() || InFixedRows() ? kind.TitleAlign() : kind.CellAlign();
    Margin = kind.Margin;
}

int TGridPrinter::GetFixedRows() const {
    // Clamped to the row count: FixedRows 1 with RowCount 0 gives 0.
    return grid_ ? std::min(grid_->FixedRows(), grid_->RowCount()) : 0;
}

int TGridPrinter::GetFixedCols() const {
    return grid_ ? std::min(grid_->FixedCols(), grid_->ColCount()) : 0;
}

QFont TGridPrinter::GetGridFont() const {
    return grid_ ? grid_->font() : QFont();
}

const QPaintDevice* TGridPrinter::GetGridCanvas() const {
    return grid_;
}

bool TGridPrinter::HasMoreRows() const {
    return grid_ && CurrentRow() <= grid_->RowCount() - 1;
}

void TGridPrinter::Rewind() {
    TCustomGridPrinter::Rewind();
    SetCurrentRow(GetFixedRows());
}

QColor TGridPrinter::GetGridTextColor() const {
    return grid_ ? grid_->palette().color(QPalette::Text) : QColor(Qt::black);
}

namespace {

// A printer with the settings of `from`: where it prints, the paper and the job's options.
std::unique_ptr<QPrinter> copyOfPrinter(const QPrinter& from) {
    // The copy is always high-resolution, and the printer name is copied only for native output.
    auto to = std::make_unique<QPrinter>(QPrinter::HighResolution);
    to->setOutputFormat(from.outputFormat());
    if (from.outputFormat() == QPrinter::NativeFormat)
        to->setPrinterName(from.printerName());
    to->setOutputFileName(from.outputFileName());
    to->setResolution(from.resolution());
    to->setPageLayout(from.pageLayout());
    to->setColorMode(from.colorMode());
    to->setCopyCount(from.copyCount());
    to->setCollateCopies(from.collateCopies());
    to->setDuplex(from.duplex());
    to->setFullPage(from.fullPage());
    to->setDocName(from.docName());
    return to;
}

} // namespace

QPrinter& CurrentPrinter() {
    // Kept to the end of the process, as the platform's printer object is.
    static std::unique_ptr<QPrinter>* printer = [] {
        auto* p =
            new std::unique_ptr<QPrinter>(std::make_unique<QPrinter>(QPrinter::HighResolution));
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            (*p)->setOutputFormat(QPrinter::PdfFormat);
            (*p)->setOutputFileName(QDir::home().filePath(QStringLiteral("rowquill.pdf")));
        }
        return p;
    }();
    // A job that could not start leaves Qt's printer marked active for good, refusing every
    // later change and job; such a printer is replaced by a fresh one with its settings.
    QPrinter& current = **printer;
    if (!current.paintingActive() &&
        (current.printerState() == QPrinter::Active || current.printerState() == QPrinter::Error))
        *printer = copyOfPrinter(current);
    return **printer;
}

} // namespace rowquill
