#include "app/LinkGrid.h"

#include "app/LinkGridStream.h"
#include "linktable/LinkDocument.h"
#include "platform/text/CodePage.h"
#include "widgets/combogrid/ComboGridForm.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace rowquill {
namespace {

// The tooltip of an address cell whose row holds other links: "%1" is how many.
const char* const kOtherLinksNote = "この行にはほかに %1 個のリンクがあります:";
const char* const kMoreOtherLinks = "…ほか %1 個";
constexpr qsizetype kOtherLinksListed = 20;
const QColor kOtherLinksMark(230, 120, 0);

} // namespace

TLinkGrid::TLinkGrid(QWidget* parent) : TComboGrid(parent) {
    SetFixedCols(0);
    SetFixedRows(1);
    SetDefaultRowHeight(24);
    SetScrollBars(ssVertical);
    // Tab and Shift+Tab move between the cells (and rows) instead of leaving the grid.
    // Shift with the arrows or a drag selects a block of cells for the clipboard.
    SetOptions(Options() | goEditing | goColSizing | goThumbTracking | goTabs | goRangeSelect);
    // The current cell is filled with the highlight colour, not only framed.
    SetOptions(Options() | goDrawFocusSelected);
    // The headings are stored in Shift-JIS and stay so whatever the page's code page: Big5 or
    // windows-1252 cannot hold them.
    setFixedRowsEncoding(Encoding::ShiftJis);
}

void TLinkGrid::LoadStoredForm() {
    // The stored texts are the headings, in Shift-JIS as the fixed row keeps them.
    LoadComboGrid(*this, LinkGridStream());
}

void TLinkGrid::LoadDesignedLayout() {
    LoadStoredForm();
    SetColWidths(0, 179);
    SetColWidths(1, 234);
    SetColWidths(2, 137);
}

void TLinkGrid::ViewDocument(LinkDocument* document) {
    if (!document) {
        document_ = nullptr;
        setViewedTable(nullptr);
        return;
    }
    // The headings are the grid's, kept beside the document's rows.
    const std::string headings[3] = {Cells(0, 0), Cells(1, 0), Cells(2, 0)};
    document->setHeadings(headings[0], headings[1], headings[2]);
    document_ = document;
    setViewedTable(&document->rows());
}

void TLinkGrid::FollowDocumentEncoding() {
    if (!document_ || encoding() == document_->encoding())
        return;
    // The headings keep their own code page.
    setEncoding(document_->encoding());
    refresh();
}

void TLinkGrid::StoreCell(int ACol, int ARow, std::string_view bytes) {
    if (document_)
        document_->setCell(ACol, ARow, std::string(bytes));
    else
        TComboGrid::StoreCell(ACol, ARow, bytes);
}

TGridRect TLinkGrid::CurrentCellSelection() const {
    return {Col(), Row(), Col(), Row()};
}

void TLinkGrid::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) {
    QPainter* canvas = Canvas();
    // A highlighted cell keeps the selection's colours.
    if (AddressColor && ACol == 0 && ARow >= FixedRows() && canvas &&
        canvas->brush().color() != palette().color(QPalette::Highlight)) {
        const QColor mark = AddressColor(ARow);
        if (mark.isValid()) {
            canvas->fillRect(ARect, mark);
            canvas->setBrush(mark);
        }
    }
    TComboGrid::DrawCell(ACol, ARow, ARect, AState);
    if (ACol == 0 && ARow >= FixedRows() && canvas && !OtherLinks(ARow).isEmpty()) {
        // A corner mark: the row holds more links than the grid shows.
        const int size = std::min(8, ARect.height() / 2);
        const QPoint corner = ARect.topRight();
        const QPoint mark[3] = {corner, corner - QPoint(size, 0), corner + QPoint(0, size)};
        canvas->save();
        canvas->setPen(Qt::NoPen);
        canvas->setBrush(kOtherLinksMark);
        canvas->drawPolygon(mark, 3);
        canvas->restore();
    }
}

QString TLinkGrid::CellToolTip(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= ColCount() || ARow < FixedRows() || ARow >= RowCount())
        return QString();
    const QString text = CellText(ACol, ARow);
    // The text starts 2 pixels into the cell and is cut at its right edge.
    const int room = ColWidths(ACol) - 2;
    QString tip =
        text.isEmpty() || fontMetrics().horizontalAdvance(text) <= room ? QString() : text;
    const QStringList others = ACol == 0 ? OtherLinks(ARow) : QStringList();
    if (others.isEmpty())
        return tip;
    if (!tip.isEmpty())
        tip += QStringLiteral("\n\n");
    tip += QString::fromUtf8(kOtherLinksNote).arg(others.size());
    for (qsizetype i = 0; i < std::min<qsizetype>(others.size(), kOtherLinksListed); ++i)
        tip += QStringLiteral("\n") + others[i];
    if (others.size() > kOtherLinksListed)
        tip += QStringLiteral("\n") +
               QString::fromUtf8(kMoreOtherLinks).arg(others.size() - kOtherLinksListed);
    return tip;
}

QStringList TLinkGrid::OtherLinks(int ARow) const {
    QStringList links;
    if (!document_ || !document_->engine().HandReading())
        return links;
    for (const std::string& link : document_->otherLinks(ARow))
        links << QString::fromStdString(toUtf8(link, document_->encoding()));
    return links;
}

bool TLinkGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return TComboGrid::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const TGridCoord cell = MouseCoord(help->pos().x(), help->pos().y());
    const QString tip = CellToolTip(cell.X, cell.Y);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, viewport(), CellRect(cell.X, cell.Y));
    }
    return true;
}

bool TLinkGrid::AcceptsChar(int ACol, QChar ch) const {
    if (ch == u'<')
        return false;
    if (ACol == 0 && (ch == u'"' || ch == u'>'))
        return false;
    return HoldsChar(ch);
}

bool TLinkGrid::HoldsChar(QChar ch) const {
    if (!document_ || document_->encoding() == Encoding::Utf8 || ch.unicode() < 0x80)
        return true;
    // Of the other code pages only Big5-HKSCS holds characters past the first 65,536; which
    // ones, the whole text tells when it is stored.
    if (ch.isSurrogate())
        return document_->encoding() == Encoding::Big5;
    std::string bytes;
    return fromUtf8(QString(ch).toStdString(), document_->encoding(), bytes);
}

void TLinkGrid::KeyPress(QString& Key) {
    const bool editing = InplaceEditor() && InplaceEditor()->isVisible();
    if (editing && (Key == u"\r" || Key == u"\n")) {
        HideEditor();
        Navigate(Qt::Key_Down, Qt::NoModifier);
        Key.clear();
        return;
    }
    TComboGrid::KeyPress(Key);
}

} // namespace rowquill
