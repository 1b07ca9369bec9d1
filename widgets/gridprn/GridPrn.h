#pragma once

// TGridPrinter (unit GridPrn): a string grid printed as a ruled table over pages, or drawn as
// preview images.
#include "platform/component/ComponentErrors.h"
#include "platform/grid/TStringGrid.h"
#include "widgets/combogrid/CellKind.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;
class QPrinter;

namespace rowquill {

// A print job that could not start or go on (the printer's device refused). The message is the
// Japanese text the user is shown. Refused requests raise the platform's EInvalidOperation.
class EPrintJobError : public std::runtime_error {
public:
    explicit EPrintJobError(const char* messageUtf8) : std::runtime_error(messageUtf8) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// The refusals' texts (UTF-8).
inline constexpr const char* kNoGridMessage = "印刷対象グリッドが指定されていません";
inline constexpr const char* kPrintingMessage = "印刷中です。";
inline constexpr const char* kStringGridOnlyMessage = "TStringGridだけ指定できます";

// A box in grid units, right and bottom exclusive.
struct TPrintRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TPrintRect&, const TPrintRect&) = default;
};

// Page events: Page is the run's page counter itself; Width and YPos are in grid units.
using THeaderDrawEvent = std::function<void(QObject* Sender, int& Page, int Width, int YPos)>;
using TGetPrintTextEvent = std::function<void(QObject* Sender, int ACol, int ARow, QString& Text)>;
using TPrintCellEvent = std::function<void(QObject* Sender, const TPrintRect& Rect, int ACol,
                                           int ARow, const QString& Text)>;
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Prints a grid as a ruled table over as many pages as its rows need, repeating the grid's fixed
// rows at the top of every page, or draws the same pages one at a time onto an image. All its
// dimensions are grid units (pixels of the grid's screen canvas), scaled at print time by the
// printer's resolution over the screen's. Reaches the grid only through the abstract queries.
class TCustomGridPrinter : public QObject {
    Q_OBJECT
public:
    explicit TCustomGridPrinter(QObject* owner = nullptr);
    ~TCustomGridPrinter() override;

    // --- settings (grid units) ---
    int BottomMargin() const { return BottomMargin_; }
    void SetBottomMargin(int v) { BottomMargin_ = v; }
    bool FixedLineDraw() const { return FixedLineDraw_; }
    void SetFixedLineDraw(bool v) { FixedLineDraw_ = v; }
    int FooterMargin() const { return FooterMargin_; }
    void SetFooterMargin(int v) { FooterMargin_ = v; }
    int HeaderMargin() const { return HeaderMargin_; }
    void SetHeaderMargin(int v) { HeaderMargin_ = v; }
    bool HKeisen() const { return HKeisen_; }
    void SetHKeisen(bool v) { HKeisen_ = v; }
    int LeftMargin() const { return LeftMargin_; }
    void SetLeftMargin(int v) { LeftMargin_ = v; }
    int LineHeight() const { return LineHeight_; }
    void SetLineHeight(int v) { LineHeight_ = v; }
    int LineWidthX1() const { return LineWidthX1_; }
    void SetLineWidthX1(int v) { LineWidthX1_ = v; }
    int LineWidthX2() const { return LineWidthX2_; }
    void SetLineWidthX2(int v) { LineWidthX2_ = v; }
    int LineWidthX3() const { return LineWidthX3_; }
    void SetLineWidthX3(int v) { LineWidthX3_ = v; }
    int LineWidthY1() const { return LineWidthY1_; }
    void SetLineWidthY1(int v) { LineWidthY1_ = v; }
    int LineWidthY2() const { return LineWidthY2_; }
    void SetLineWidthY2(int v) { LineWidthY2_ = v; }
    int LineWidthY3() const { return LineWidthY3_; }
    void SetLineWidthY3(int v) { LineWidthY3_ = v; }
    int RightMargin() const { return RightMargin_; }
    void SetRightMargin(int v) { RightMargin_ = v; }
    int TopMargin() const { return TopMargin_; }
    void SetTopMargin(int v) { TopMargin_ = v; }
    bool VKeisen() const { return VKeisen_; }
    void SetVKeisen(bool v) { VKeisen_ = v; }
    // On: the columns are scaled in proportion so that the table fills the printable width
    // between the left and right margins, and a text too wide for its cell ends in "…" there.
    // Off (the default): the columns print at the grid's widths and long texts are clipped.
    bool FitToWidth() const { return FitToWidth_; }
    void SetFitToWidth(bool v) { FitToWidth_ = v; }

    // --- events ---
    THeaderDrawEvent OnHeader;
    THeaderDrawEvent OnFooter;
    THeaderDrawEvent OnReportStart;
    THeaderDrawEvent OnReportEnd;
    TPrintCellEvent OnPrintCell;
    TGetPrintTextEvent OnGetPrintText;
    TNotifyEvent OnKeisen;

    // --- run state, open to callers and event handlers ---
    bool Finished() const { return Finished_; }
    bool Busy() const { return Busy_; }
    bool CancelRequested() const { return CancelRequested_; }
    // Asks a printer run to stop after the data row being printed; the job is then aborted.
    void RequestCancel() { CancelRequested_ = true; }
    int TableWidth() const { return TableWidth_; }
    int TableTop() const { return TableTop_; }
    float ScaleFactorX() const { return ScaleFactorX_; }
    float ScaleFactorY() const { return ScaleFactorY_; }
    bool ToPrinter() const { return ToPrinter_; }
    int TableBottom() const { return TableBottom_; }
    int CurrentY() const { return CurrentY_; }
    bool IsComboGrid() const { return IsComboGrid_; }
    bool InFixedRows() const { return InFixedRows_; }
    int PageNo() const { return PageNo_; }
    // The number of pages the run prints in all, known from its start (a preview's from its
    // first page), so that a footer can say "n / N".
    int PageCount() const { return PageCount_; }
    int CurrentRow() const { return CurrentRow_; }
    // The painter of the running run; null outside one.
    QPainter* TargetCanvas() const { return TargetCanvas_; }

    // Grid units to target pixels, truncated toward zero; -1 outside a run. A product beyond
    // 32 bits raises std::range_error.
    int ScaleX(int Value) const;
    int ScaleY(int Value) const;

    // Draws the next page onto `Image` at one grid unit per pixel (the whole image is the page)
    // and returns its number; Restart starts again at page 1. After the last page, a call
    // without Restart draws nothing and returns -1. Raises EInvalidOperation without a grid or
    // while a run is in progress.
    virtual int PreviewPage(QImage& Image, bool Restart);
    // Prints every row on `printer` as one job and returns the page counter at the end. Raises
    // EInvalidOperation without a grid or while a run is in progress, EPrintJobError when the
    // job cannot start or go on. A cancelled run aborts the job.
    virtual int Print(QPrinter& printer);
    // Prints on the program's current printer (CurrentPrinter()).
    int Print();

protected:
    // Virtual operations, in the order the design gives them.
    virtual void PrintRow(int ARow);
    virtual bool HasGrid() const = 0;
    virtual void DrawCellText(const TPrintRect& Rect, const QString& Text, int ColRuleWidth,
                              int RowRuleWidth, TCellAlign Align, int Margin);
    virtual int GetColCount() const = 0;
    virtual int GetColWidth(int ACol) const = 0;
    virtual void GetCellText(int ACol, int ARow, QString& Text) const = 0;
    virtual void GetCellFormat(int ACol, TCellAlign& Align, int& Margin) = 0;
    virtual int GetFixedRows() const = 0;
    virtual int GetFixedCols() const = 0;
    virtual QFont GetGridFont() const = 0;
    // The grid's own screen canvas, used only for its resolution; null for the screen's.
    virtual const QPaintDevice* GetGridCanvas() const = 0;
    virtual bool HasMoreRows() const = 0;
    virtual void PageDone() = 0;
    virtual void DoPrintRow(int ARow);
    virtual void DrawRules();
    virtual void StartPage();
    virtual void PrintPages();
    virtual void Rewind();
    // The grid's text colour; black unless a descendant knows better.
    virtual QColor GetGridTextColor() const { return Qt::black; }

    // For descendants: the row to print next.
    void SetCurrentRow(int row) { CurrentRow_ = row; }
    // The width column ACol prints at in the running run (grid units): the grid's, or its share
    // of the printable width with FitToWidth.
    int PrintColWidth(int ACol) const;

private:
    class RunGuard;
    friend class RunGuard;
    void BeginRun(QPainter& painter, bool toPrinter);
    void EndRun();
    void ComputeTableWidth();
    // Takes the columns' print widths for the run (FitToWidth scales them).
    void FitColumns();
    // The pages the rows from the current one on take, by the rule PrintPages follows.
    int CountPages();
    // The printable width and height of the target in target pixels.
    QRect ClipRect() const;
    int PageEventWidth() const;
    int FooterYPos() const;
    void FirePageEvent(const THeaderDrawEvent& event, int yPos);
    // A rule of `width` target pixels from one point to another (both in target pixels).
    void DrawRule(int x1, int y1, int x2, int y2, int width);

    int BottomMargin_ = 0;
    bool Finished_ = false;
    bool FixedLineDraw_ = true;
    int FooterMargin_ = 0;
    int HeaderMargin_ = 0;
    bool HKeisen_ = true;
    bool Busy_ = false;
    int LeftMargin_ = 0;
    int LineHeight_ = 0;
    int LineWidthX1_ = 2;
    int LineWidthX2_ = 2;
    int LineWidthX3_ = 1;
    int LineWidthY1_ = 2;
    int LineWidthY2_ = 2;
    int LineWidthY3_ = 1;
    int RightMargin_ = 0;
    int TopMargin_ = 0;
    bool VKeisen_ = true;
    bool FitToWidth_ = false;
    bool CancelRequested_ = false;
    int TableWidth_ = 0;
    int TableTop_ = 0;
    float ScaleFactorX_ = 1.0f;
    float ScaleFactorY_ = 1.0f;
    bool ToPrinter_ = false;
    int TableBottom_ = 0;
    int CurrentY_ = 0;

protected:
    bool IsComboGrid_ = false;

private:
    bool InFixedRows_ = false;
    int PageNo_ = 0;
    int PageCount_ = 0;
    int CurrentRow_ = 0;
    std::vector<int> printWidths_; // the columns' widths in the running run
    QPainter* TargetCanvas_ = nullptr;
    QPrinter* printer_ = nullptr; // the job of a printer run
    QRect clip_;                  // the target's page, in target pixels
    int rowsOnPage_ = 0;          // data rows printed on the current page
    QColor background_ = Qt::white;
};

// The grid printer bound to a TStringGrid (a TComboGrid's column kinds give each column's
// alignment and margin). It does not own the grid and forgets it when the grid is destroyed.
class TGridPrinter : public TCustomGridPrinter {
    Q_OBJECT
    Q_PROPERTY(int BottomMargin READ BottomMargin WRITE SetBottomMargin)
    Q_PROPERTY(bool FixedLineDraw READ FixedLineDraw WRITE SetFixedLineDraw)
    Q_PROPERTY(int FooterMargin READ FooterMargin WRITE SetFooterMargin)
    Q_PROPERTY(rowquill::TStringGrid* Grid READ Grid WRITE SetGrid)
    Q_PROPERTY(int HeaderMargin READ HeaderMargin WRITE SetHeaderMargin)
    Q_PROPERTY(bool HKeisen READ HKeisen WRITE SetHKeisen)
    Q_PROPERTY(int LeftMargin READ LeftMargin WRITE SetLeftMargin)
    Q_PROPERTY(int LineHeight READ LineHeight WRITE SetLineHeight)
    Q_PROPERTY(int LineWidthY1 READ LineWidthY1 WRITE SetLineWidthY1)
    Q_PROPERTY(int LineWidthY2 READ LineWidthY2 WRITE SetLineWidthY2)
    Q_PROPERTY(int LineWidthY3 READ LineWidthY3 WRITE SetLineWidthY3)
    Q_PROPERTY(int LineWidthX1 READ LineWidthX1 WRITE SetLineWidthX1)
    Q_PROPERTY(int LineWidthX2 READ LineWidthX2 WRITE SetLineWidthX2)
    Q_PROPERTY(int LineWidthX3 READ LineWidthX3 WRITE SetLineWidthX3)
    Q_PROPERTY(int RightMargin READ RightMargin WRITE SetRightMargin)
    Q_PROPERTY(int TopMargin READ TopMargin WRITE SetTopMargin)
    Q_PROPERTY(bool VKeisen READ VKeisen WRITE SetVKeisen)
public:
    explicit TGridPrinter(QObject* owner = nullptr);

    TStringGrid* Grid() const { return grid_; }
    // Refused (EInvalidOperation) while a run is in progress and for a null grid. LineHeight 0
    // takes the grid's default row height.
    void SetGrid(TStringGrid* grid);

protected:
    bool HasGrid() const override { return grid_ != nullptr; }
    int GetColCount() const override;
    int GetColWidth(int ACol) const override;
    void GetCellText(int ACol, int ARow, QString& Text) const override;
    void GetCellFormat(int ACol, TCellAlign& Align, int& Margin) override;
    int GetFixedRows() const override;
    int GetFixedCols() const override;
    QFont GetGridFont() const override;
    const QPaintDevice* GetGridCanvas() const override;
    bool HasMoreRows() const override;
    void PageDone() override {}
    void Rewind() override;
    QColor GetGridTextColor() const override;

private:
    void GridDestroyed();

    TStringGrid* grid_ = nullptr;
    QMetaObject::Connection gridGone_;
};

// The program's current printer, made on first use (high resolution; a PDF file when the system
// has no printer). Page setup changes it for every later print of the run.
QPrinter& CurrentPrinter();

} // namespace rowquill
