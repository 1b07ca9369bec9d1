#pragma once

#include "widgets/combogrid/CmbGrid.h"

#include <QColor>
#include <QStringList>

#include <functional>

namespace rowquill {

class LinkDocument;

// The main window's grid of link rows (address, title, description) under one heading row: a
// combo grid whose headings and column kinds come from its stored form. It views the document's
// rows read-only and hands each committed edit to the document, as an item view's delegate
// commits through its model.
class TLinkGrid : public TComboGrid {
    Q_OBJECT
public:
    explicit TLinkGrid(QWidget* parent = nullptr);

    // Reads the stored form (sizes, headings, column kinds) into the grid, and so into the table
    // it views.
    void LoadStoredForm();
    // The stored form, then the columns' starting widths (179, 234, 137 pixels): the grid as the
    // main window lays it out, before the settings size it.
    void LoadDesignedLayout();
    // Shows `document`'s rows (nullptr: the grid's own table again), with the headings the grid
    // holds now; edits go to the document. The document must outlive the grid or be let go
    // first.
    void ViewDocument(LinkDocument* document);
    LinkDocument* Document() const { return document_; }
    // Shows and edits the text in the document's code page, the headings converted.
    void FollowDocumentEncoding();
    // The selection of the current cell only, as the row operations take it.
    TGridRect CurrentCellSelection() const;

    // The page format has no escapes: "<" would start a tag in any cell, and a double quote or
    // ">" would end the address's attribute or tag.
    // Nor does a character the page's code page cannot hold.
    bool AcceptsChar(int ACol, QChar ch) const override;
    // True when the page's code page holds `ch`.
    bool HoldsChar(QChar ch) const;

    // What pointing at a cell shows: its whole text when the column is too narrow for it, and
    // for an address cell the other links its row holds; empty when the cell shows all there is.
    QString CellToolTip(int ACol, int ARow) const;
    // The links link row `ARow` holds besides its own, which the grid does not show (a row of a
    // hand-written page may hold several); its address cell carries a mark for them.
    QStringList OtherLinks(int ARow) const;

    // The background of a link row's address cell, as a link check marked it; an invalid colour
    // keeps the usual one.
    std::function<QColor(int row)> AddressColor;

protected:
    // A committed edit becomes the document's (LinkDocument::setCell).
    void StoreCell(int ACol, int ARow, std::string_view bytes) override;
    void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    // Return in the editor stores the text and goes on to the cell below, as in a spreadsheet.
    void KeyPress(QString& Key) override;
    bool viewportEvent(QEvent* event) override;

private:
    LinkDocument* document_ = nullptr;
};

} // namespace rowquill
