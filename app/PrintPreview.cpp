/*
 * Shows the grid printer's pages one at a time in a dialog. The constructor converts the printer's
 * page layout from points to screen pixels, giving `page_` (the printable area the grid printer
 * draws into) and `sheet_` (the paper). Load counts the pages by drawing them all, ShowPage
 * redraws `page_` to reach a page, and DrawSheet pastes it onto `sheet_` at the printable area's
 * offset. Page turns, zoom changes and viewport resizes all end in UpdateView, which scales
 * `sheet_` into the label.
 */
#include "app/PrintPreview.h"

#include "widgets/gridprn/GridPrn.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rowquill {
namespace {

const char* const kTitle = "印刷プレビュー";
const char* const kPrev = "前のページ";
const char* const kNext = "次のページ";
const char* const kPageOf = "ページ %1 / %2";
const char* const kWholePage = "ページ全体";
const char* const kPageWidth = "ページ幅";
const char* const kPrint = "印刷...";
const char* const kClose = "閉じる";

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// A rectangle in points as pixels of a device of the given resolutions.
QRect toPixels(const QRectF& points, int dpiX, int dpiY) {
    return QRect(static_cast<int>(std::lround(points.x() * dpiX / 72.0)),
                 static_cast<int>(std::lround(points.y() * dpiY / 72.0)),
                 static_cast<int>(points.width() * dpiX / 72.0),
                 static_cast<int>(points.height() * dpiY / 72.0));
}

} // namespace

TfPrintPreview::TfPrintPreview(TCustomGridPrinter& gridPrinter, const QPrinter& printer,
                               const QPaintDevice& screen, QWidget* parent)
    : QDialog(parent), gridPrinter_(gridPrinter) {
    setObjectName(QStringLiteral("fPrintPreview"));
    setWindowTitle(u8(kTitle));
    resize(720, 820);

    const QPageLayout layout = printer.pageLayout();
    const int dpiX = screen.logicalDpiX(), dpiY = screen.logicalDpiY();
    const QRect paper = toPixels(layout.fullRectPoints(), dpiX, dpiY);
    const QRect printable = toPixels(layout.paintRectPoints(), dpiX, dpiY);
    // At least 1×1, so an empty printable area still gives a usable image for PreviewPage.
    page_ = QImage(std::max(1, printable.width()), std::max(1, printable.height()),
                   QImage::Format_RGB32);
    page_.fill(Qt::white);
    // The sheet is widened or lengthened when the printable area reaches past the paper, so the
    // pasted page is never cut off.
    sheet_ = QImage(std::max(paper.width(), printable.right() + 1),
                    std::max(paper.height(), printable.bottom() + 1), QImage::Format_RGB32);
    pageOffset_ = printable.topLeft();

    PrevButton = new QPushButton(u8(kPrev), this);
    PrevButton->setShortcut(QKeySequence(Qt::Key_PageUp));
    NextButton = new QPushButton(u8(kNext), this);
    NextButton->setShortcut(QKeySequence(Qt::Key_PageDown));
    PageLabel = new QLabel(this);
    ZoomBox = new QComboBox(this);
    ZoomBox->addItem(u8(kWholePage));
    ZoomBox->addItem(u8(kPageWidth));
    PrintButton = new QPushButton(u8(kPrint), this);
    CloseButton = new QPushButton(u8(kClose), this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(PrevButton);
    bar->addWidget(NextButton);
    bar->addWidget(PageLabel);
    bar->addSpacing(12);
    bar->addWidget(ZoomBox);
    bar->addStretch(1);
    bar->addWidget(PrintButton);
    bar->addWidget(CloseButton);

    PageView = new QLabel;
    PageView->setAlignment(Qt::AlignCenter);
    ScrollArea = new QScrollArea(this);
    ScrollArea->setWidget(PageView);
    ScrollArea->setWidgetResizable(true);
    ScrollArea->setAlignment(Qt::AlignCenter);
    ScrollArea->setBackgroundRole(QPalette::Dark);

    // The zoom follows the room the page has, which settles after the dialog's own resize.
    ScrollArea->viewport()->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(ScrollArea, 1);

    // Stepping past either end is harmless, since ShowPage clamps the number.
    connect(PrevButton, &QPushButton::clicked, this, [this] { ShowPage(drawn_ - 1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { ShowPage(drawn_ + 1); });
    // Index 1 is the page width; any other index means the whole page.
    connect(ZoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { SetZoom(i == 1 ? Zoom::PageWidth : Zoom::WholePage); });
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        // The flag is read by the caller through PrintRequested after the dialog returns Accepted.
        printRequested_ = true;
        accept();
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfPrintPreview::Load(QString& error) {
    try {
        pageCount_ = 0;
        // The first call restarts the printer, each later one continues it, and every positive
        // return counts one page: three pages give three positive returns and then a non-positive
        // one, so pageCount_ = 3. Exceptions other than EInvalidOperation pass on to the caller.
        for (bool restart = true; gridPrinter_.PreviewPage(page_, restart) > 0; restart = false)
            ++pageCount_;
    } catch (const EInvalidOperation& e) {
        error = e.Message();
        return false;
    }
    // `page_` now holds the last page drawn, so drawn_ is reset to force ShowPage(1) to draw page
    // 1 again.
    drawn_ = 0;
    ShowPage(1);
    return true;
}

void TfPrintPreview::ShowPage(int n) {
    // With pageCount_ 0 the range is still 1..1; with 5 pages, 7 becomes 5.
    n = std::clamp(n, 1, std::max(1, pageCount_));
    if (n != drawn_) {
        // The grid printer draws pages in order only: the next one directly, any other by
        // drawing again from the first.
        if (n == drawn_ + 1 && drawn_ > 0) {
            gridPrinter_.PreviewPage(page_, false);
        } else {
            gridPrinter_.PreviewPage(page_, true);
            for (int i = 2; i <= n; ++i)
                gridPrinter_.PreviewPage(page_, false);
        }
        drawn_ = n;
        DrawSheet();
    }
    PageLabel->setText(u8(kPageOf).arg(drawn_).arg(pageCount_));
    // With no pages, page 1 is shown as "1 / 0" and both buttons are disabled.
    PrevButton->setEnabled(drawn_ > 1);
    NextButton->setEnabled(drawn_ < pageCount_);
    UpdateView();
}

void TfPrintPreview::DrawSheet() {
    sheet_.fill(Qt::white);
    QPainter p(&sheet_);
    p.drawImage(pageOffset_, page_);
    p.setPen(QColor(120, 120, 120));
    // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the image.
    p.drawRect(sheet_.rect().adjusted(0, 0, -1, -1));
}

void TfPrintPreview::SetZoom(Zoom zoom) {
    zoom_ = zoom;
    // When the call comes from the combo box's own signal the index already matches, so the box is
    // only set when the zoom was changed from code.
    if (ZoomBox->currentIndex() != (zoom == Zoom::PageWidth ? 1 : 0))
        ZoomBox->setCurrentIndex(zoom == Zoom::PageWidth ? 1 : 0);
    UpdateView();
}

void TfPrintPreview::UpdateView() {
    if (sheet_.isNull())
        return;
    const int gap = 16;
    const int scrollBar = ScrollArea->verticalScrollBar()->sizeHint().width();
    const QSize room = ScrollArea->viewport()->size();
    // The scroll bar's width is always reserved, and a 16-pixel gap is kept. E.g. a 700×760
    // viewport, a 17 px bar and a 794×1123 sheet give byWidth = 667/794 = 0.84 and byHeight =
    // 744/1123 = 0.6625; the whole page uses 0.6625, shown as 526×744.
    const double byWidth = static_cast<double>(room.width() - gap - scrollBar) / sheet_.width();
    const double byHeight = static_cast<double>(room.height() - gap) / sheet_.height();
    scale_ = zoom_ == Zoom::PageWidth ? byWidth : std::min(byWidth, byHeight);
    // The floor keeps a tiny viewport from giving a zero or negative scale.
    scale_ = std::max(scale_, 0.05);
    const QSize shown(std::max(1, static_cast<int>(sheet_.width() * scale_)),
                      std::max(1, static_cast<int>(sheet_.height() * scale_)));
    PageView->setPixmap(
        QPixmap::fromImage(sheet_.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

bool TfPrintPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ScrollArea->viewport() && event->type() == QEvent::Resize) {
        const QSize room = ScrollArea->viewport()->size();
        // Only a real change of the viewport's size rescales; the event still goes on to QDialog.
        if (room != lastRoom_) {
            lastRoom_ = room;
            UpdateView();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rowquill
