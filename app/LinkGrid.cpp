#include "app/LinkGrid.h"

#include "app/LinkGridStream.h"
#include "linktable/LinkDocument.h"
#include "platform/text/CodePage.h"
#include "widgets/combogrid/ComboGridForm.h"

#include <QPainter>

namespace rowquill {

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
