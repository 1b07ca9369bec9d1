#pragma once

#include "platform/text/CodePage.h"
#include "widgets/gridprn/GridPrn.h"

#include <QString>

#include <string>

namespace rowquill {

// GridPrinter1 as the main window prints its link table: the columns share the printable width
// as their texts need it (not as the window happens to size them),
// the empty trailing row (the place for a new link) is left out, and every page's footer carries
// the page's title on the left and "n / N" on the right. Text is drawn in a font whose shared
// glyphs map back to the ideographs, so a PDF's text copies and searches as printed.
class TLinkTablePrinter : public TGridPrinter {
    Q_OBJECT
public:
    explicit TLinkTablePrinter(QObject* owner = nullptr);

    // The title printed in each page's footer.
    QString PageTitle;

    // The font families the table is printed in, the first one present winning; the grid's own
    // font stands behind them for characters they lack.
    static const QStringList& PrintFamilies();

protected:
    bool HasMoreRows() const override;
    QFont GetGridFont() const override;
    // A column's width is what its longest text needs, within bounds, so that an address column
    // narrow on screen is not cut on paper; FitToWidth then shares the page out by these.
    int GetColWidth(int ACol) const override;

private:
    void DrawFooter(int Page, int Width, int YPos);
};

// The title a page gives itself (the text of its <TITLE> element, the common character
// references resolved), decoded from `enc`; empty when it has none.
QString PageTitleOf(const std::string& pageText, Encoding enc);

} // namespace rowquill
