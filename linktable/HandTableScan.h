#pragma once

#include "linktable/HandMarkup.h"
#include "platform/text/LargePages.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace rowquill::hand {

// A row of a table as the hand-written reading finds it: bytes [begin, end) of the page, from its
// "<tr" to its "</tr>" (or to its last markup or text before whatever ends it), and whether it
// holds a link (an anchor with an href) or any visible text of its own (nested tables aside).
// Its pieces are the page's pieces from `firstPiece` on, up to the one ending at `end`.
struct FoundRow {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool link = false;
    bool text = false;
    std::size_t firstPiece = 0;
    bool operator==(const FoundRow&) const = default;
};

// A closed table of the page: its opening tag begins at `open`, its closing tag spans
// [close, closeEnd). Its rows are those of its own level; a nested table is a table of its own.
struct FoundTable {
    std::size_t open = 0;
    std::size_t close = 0;
    std::size_t closeEnd = 0;
    LargeVector<FoundRow> rows;
    int linkRows = 0;
    int textRows = 0;
    bool operator==(const FoundTable&) const = default;
    // Mostly link rows: at least `fewest` rows with a link, and links in at least a third of the
    // rows that hold any text (category headings and notes between the links are common).
    bool isCandidate(int fewest = 2) const {
        return linkRows >= fewest && 3 * linkRows >= textRows;
    }
};

// Every closed table of a page in the order their opening tags stand (comments and script
// content skipped), and the page's pieces the tables' rows were found in: those of `pieces`,
// then those of `morePieces` from `moreFrom` on (the second half of a page lexed in two, kept
// where it was lexed). A row's `firstPiece` counts through both.
struct ScannedPage {
    std::vector<FoundTable> tables;
    LargeVector<LexedPiece> pieces;
    LargeVector<LexedPiece> morePieces;
    std::size_t moreFrom = 0;

    std::size_t pieceCount() const { return pieces.size() + morePieces.size() - moreFrom; }
    const LexedPiece& piece(std::size_t i) const {
        return i < pieces.size() ? pieces[i] : morePieces[i - pieces.size() + moreFrom];
    }
    // The pieces from the i-th on, up to the end of the list that holds it.
    std::span<const LexedPiece> piecesFrom(std::size_t i) const;
    // Lets the pieces go once they have served.
    void dropPieces();
    bool operator==(const ScannedPage& o) const;
};
// Scans `page`. A large page is lexed in two halves at once.
ScannedPage scanPage(std::string_view page);

// The same, the bytes from `secondHalf` on lexed on a second thread (0, or the page's size or
// more: all on one). The second half's lexing is used from the first place where both halves
// start a piece (lexing from a place onwards depends on that place alone); where the halves
// never meet, the first goes on alone. Whatever `secondHalf`, the result is the same.
ScannedPage scanPage(std::string_view page, std::size_t secondHalf);

} // namespace rowquill::hand
