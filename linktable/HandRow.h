#pragma once

#include "linktable/HandMarkup.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill::hand {

// Where a hand-written table row keeps its link, title and description: the spans of the row's
// text each cell is read from and written to. Content of tables nested in the row is no part of
// it; comments are never read.
struct RowLayout {
    bool hasLink = false;
    // The link's address as written, and every anchor that carries it (the link, and a later
    // anchor of the row that holds the title for an image link); quote 0 when unquoted.
    struct Href {
        Span value;
        char quote = 0;
    };
    std::vector<Href> hrefs;
    // The visible text runs of the title (untrimmed pieces of text between tags); `gapBefore`
    // tells whether the page shows a gap between a run and the one before it.
    struct Run {
        Span span;
        bool gapBefore = false;
    };
    std::vector<Run> titleRuns;
    // The alt text of the link's image: the title when the anchor holds no text.
    bool hasAlt = false;
    Span alt;
    char altQuote = 0;
    bool titleFromAlt = false;
    // Where a title goes when the anchor holds no text of its own (before its "</a>").
    std::size_t titleInsertAt = 0;
    // Where the anchor holding the title ends (after its "</a>" when it has one).
    std::size_t linkEnd = 0;
    std::vector<Run> descriptionRuns;
    // The tag that opened the anchor's cell (copied for a new description cell); empty when the
    // anchor stands in no cell. `cellEnd`: where a new cell after it goes. `cellClosed`: the
    // cell ends with its own end tag.
    Span cellTag;
    bool cellClosed = false;
    std::size_t cellEnd = 0;
    bool hasCell = false;
    // Start of the content of the first later cell that holds no text (no such cell: npos).
    std::size_t emptyCellAt = std::string_view::npos;
    // Spans to drop when the row becomes a model for a new row: other anchors and images, and
    // tables nested in the row.
    std::vector<Span> extras;
    // A row without a link: where its first cell's content begins (npos when it has no cell) and
    // where its own start tag ends.
    std::size_t firstCellContent = std::string_view::npos;
    std::size_t rowTagEnd = 0;
    // The "title" attribute of the anchor that holds the title (the writer's layout holds the
    // title there too); quote 0 when unquoted.
    bool hasTitleAttribute = false;
    Span titleAttribute;
    char titleAttributeQuote = 0;
    // What the row holds that its cells do not show: tables nested in it, the addresses of
    // anchors other than its link's, and text outside its title and description.
    std::vector<Span> nestedTables;
    std::vector<Span> otherLinks;
    std::vector<Span> otherTexts;
};

// Parses the text of one row ("<tr…>" up to its end).
RowLayout parseRow(std::string_view row);
// The same into `out`, whose lists keep their room (for parsing many rows).
void parseRow(std::string_view row, RowLayout& out);
// The same from the row's pieces as the page's scan lexed them: `pieces` from the row's first
// on (the row begins at byte `rowBegin` of the page), the row's last being the one that ends
// where the row does.
void parseRow(std::string_view row, std::span<const LexedPiece> pieces, std::size_t rowBegin,
              RowLayout& out);

// The three cells of a parsed row: the address (line breaks dropped), the title and the
// description (runs collapsed and joined). Each is a view into `row` when it is one plain piece
// of it, otherwise built in the matching scratch string.
struct RowCells {
    std::string_view address, title, description;
    std::string addressScratch, titleScratch, descriptionScratch;
};
void readCells(std::string_view row, const RowLayout& layout, RowCells& out);

// The cells of a row, as readCells(row, parseRow(row)) gives them, parsing only what they take
// (for reading many rows); from the row's text, or from its pieces as parseRow takes them.
void readRowCells(std::string_view row, RowCells& out);
void readRowCells(std::string_view row, std::span<const LexedPiece> pieces, std::size_t rowBegin,
                  RowCells& out);

// The addresses of the row's anchors other than its link (as written, in the row's order),
// nested tables' included: what the row holds beyond its three cells.
std::vector<std::string> otherLinks(std::string_view row);

} // namespace rowquill::hand
