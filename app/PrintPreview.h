#pragma once

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QPaintDevice;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace rowquill {

class TCustomGridPrinter;

// The print preview ("印刷プレビュー"): the pages a grid printer would print on a printer, drawn
// one at a time through its PreviewPage on paper of the printer's size, with page turning, a
// zoom to the whole page or the page width, and a print button that closes the preview asking
// for the print.
class TfPrintPreview : public QDialog {
    Q_OBJECT
public:
    enum class Zoom { WholePage, PageWidth };

    // `screen` gives the grid's resolution: one grid unit is one of its pixels, so the preview
    // has the printed page's proportions.
    TfPrintPreview(TCustomGridPrinter& gridPrinter, const QPrinter& printer,
                   const QPaintDevice& screen, QWidget* parent = nullptr);

    // Counts the pages and shows the first. False with the refusal's text when the grid printer
    // refuses.
    bool Load(QString& error);

    int PageCount() const { return pageCount_; }
    int CurrentPage() const { return drawn_; }
    // Shows page n (clamped to 1 .. PageCount).
    void ShowPage(int n);
    void SetZoom(Zoom zoom);
    Zoom CurrentZoom() const { return zoom_; }
    // The sheet shown: the paper with the current page on its printable area, unscaled.
    const QImage& Sheet() const { return sheet_; }
    // The scale of the sheet on screen.
    double Scale() const { return scale_; }
    bool PrintRequested() const { return printRequested_; }

    QPushButton* PrevButton = nullptr;
    QPushButton* NextButton = nullptr;
    QLabel* PageLabel = nullptr;
    QComboBox* ZoomBox = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QScrollArea* ScrollArea = nullptr;
    QLabel* PageView = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateView();
    void DrawSheet();

    TCustomGridPrinter& gridPrinter_;
    QImage page_;  // the printable area, one grid unit a pixel
    QImage sheet_; // the paper
    QPoint pageOffset_;
    int pageCount_ = 0;
    int drawn_ = 0;
    Zoom zoom_ = Zoom::WholePage;
    double scale_ = 1.0;
    QSize lastRoom_;
    bool printRequested_ = false;
};

} // namespace rowquill
