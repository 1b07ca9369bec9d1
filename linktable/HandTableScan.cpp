#include "linktable/HandTableScan.h"

#include "linktable/HandMarkup.h"
#include "linktable/ParallelChunks.h"

#include <algorithm>
#include <cstdint>

namespace rowquill::hand {

namespace {

// Pages from which the two halves are lexed at once.
constexpr std::size_t kParallelScanBytes = std::size_t{1} << 20;

// What a piece means to the finding of tables and rows.
enum class Mark : std::uint8_t {
    None, // comments and text no one sees
    Table,
    TableEnd,
    Row,
    RowEnd,
    Section,
    SectionEnd,
    Link,   // an anchor with an href
    Text,   // visible text
    Markup, // any other tag or markup
};

Mark markOf(const LexedPiece& p) {
    switch (p.kind) {
    case PieceKind::Comment:
        return Mark::None;
    case PieceKind::Text:
        return p.shown ? Mark::Text : Mark::None;
    case PieceKind::StartTag:
        switch (p.tag) {
        case TagClass::Table:
            return Mark::Table;
        case TagClass::Row:
            return Mark::Row;
        case TagClass::Section:
            return Mark::Section;
        case TagClass::Anchor:
            return p.shown ? Mark::Link : Mark::Markup;
        default:
            return Mark::Markup;
        }
    case PieceKind::EndTag:
        switch (p.tag) {
        case TagClass::Table:
            return Mark::TableEnd;
        case TagClass::Row:
            return Mark::RowEnd;
        case TagClass::Section:
            return Mark::SectionEnd;
        default:
            return Mark::Markup;
        }
    default:
        return Mark::Markup;
    }
}

// Lexes the page from `at` into `pieces` until a piece starts at or after `stop`, and returns
// where that piece starts.
std::size_t lex(std::string_view page, std::size_t at, std::size_t stop,
                LargeVector<LexedPiece>& pieces) {
    if (pieces.empty() && at < stop)
        pieces.reserve((std::min(stop, page.size()) - at) / 8); // a piece to some 9 bytes
    return lexPieces(page, at, stop, pieces);
}

struct OpenTable {
    FoundTable table;
    std::size_t index = 0; // where the table goes in the result, in order of opening tags
    bool inRow = false;
    FoundRow row;
    std::size_t lastContentEnd = 0;

    void endRow(std::size_t at) {
        if (!inRow)
            return;
        row.end = at;
        table.linkRows += row.link ? 1 : 0;
        table.textRows += (row.link || row.text) ? 1 : 0;
        table.rows.push_back(row);
        inRow = false;
    }
};

// Builds the tables from the pieces, in order.
class TableBuilder {
public:
    // Most pieces are text or markup inside a row, where only the row's facts and where its
    // content ends move: that much is done in the caller's loop.
    [[gnu::always_inline]] void take(const LexedPiece& piece, std::size_t begin,
                                     std::size_t index) {
        const Mark mark = markOf(piece);
        if (mark == Mark::None)
            return;
        if (mark == Mark::Markup || mark == Mark::Text || mark == Mark::Link) {
            if (stack_.empty())
                return;
            OpenTable& top = stack_.back();
            if (!top.inRow)
                return;
            top.row.link = top.row.link || mark == Mark::Link;
            top.row.text = top.row.text || mark == Mark::Text;
            top.lastContentEnd = piece.end();
            return;
        }
        takeBound(mark, piece, begin, index);
    }

    // A table's, section's or row's start or end.
    void takeBound(Mark mark, const LexedPiece& piece, std::size_t begin, std::size_t index) {
        if (mark == Mark::Table) {
            if (!stack_.empty() && stack_.back().inRow)
                stack_.back().lastContentEnd = piece.end();
            OpenTable t;
            t.table.open = begin;
            t.index = result_.size();
            result_.emplace_back();
            closed_.push_back(false);
            stack_.push_back(std::move(t));
            return;
        }
        if (stack_.empty())
            return;
        OpenTable& top = stack_.back();
        switch (mark) {
        case Mark::TableEnd: {
            top.endRow(top.lastContentEnd);
            top.table.close = begin;
            top.table.closeEnd = piece.end();
            const std::size_t at = top.index;
            result_[at] = std::move(top.table);
            closed_[at] = true;
            stack_.pop_back();
            if (!stack_.empty() && stack_.back().inRow)
                stack_.back().lastContentEnd = piece.end();
            return;
        }
        case Mark::Row:
            top.endRow(top.lastContentEnd);
            top.inRow = true;
            top.row = FoundRow{begin, piece.end(), false, false, index};
            break;
        case Mark::RowEnd:
            top.endRow(piece.end());
            return;
        case Mark::Section:
        case Mark::SectionEnd:
            top.endRow(top.lastContentEnd);
            break;
        default:
            break;
        }
        if (top.inRow)
            top.lastContentEnd = piece.end();
    }

    // Tables never closed are no tables.
    std::vector<FoundTable> tables() {
        std::vector<FoundTable> out;
        out.reserve(result_.size());
        for (std::size_t i = 0; i < result_.size(); ++i)
            if (closed_[i])
                out.push_back(std::move(result_[i]));
        return out;
    }

private:
    std::vector<FoundTable> result_;
    std::vector<bool> closed_;
    std::vector<OpenTable> stack_;
};

} // namespace

ScannedPage scanPage(std::string_view page) {
    std::size_t half = 0;
    if (page.size() >= kParallelScanBytes) {
        // A tag's "<", where the halves most likely meet at once, a little before the middle:
        // the first half's thread also builds the tables from its pieces.
        for (std::size_t at = page.find('<', page.size() / 32 * 15); at != std::string_view::npos;
             at = page.find('<', at + 1)) {
            const char next = at + 1 < page.size() ? page[at + 1] : '\0';
            const char letter = static_cast<char>(next | 0x20);
            if (next == '/' || next == '!' || (letter >= 'a' && letter <= 'z')) {
                half = at;
                break;
            }
        }
    }
    return scanPage(page, half);
}

ScannedPage scanPage(std::string_view page, std::size_t secondHalf) {
    ScannedPage scanned;
    LargeVector<LexedPiece>& pieces = scanned.pieces;
    TableBuilder builder;
    // The pieces the builder took: how many, and where the last of them ended.
    std::size_t built = 0;
    std::size_t builtEnd = 0;
    const auto build = [&](std::span<const LexedPiece> list) {
        for (const LexedPiece& p : list) {
            builder.take(p, builtEnd, built++);
            builtEnd = p.end();
        }
    };
    if (secondHalf == 0 || secondHalf >= page.size()) {
        lex(page, 0, page.size(), pieces);
        build(pieces);
    } else {
        LargeVector<LexedPiece>& second = scanned.morePieces;
        std::size_t reached = 0;
        bool alone = false;
        // The first half's thread also builds the tables from its pieces while the second half
        // is lexed.
        forEachChunk(2, 2, [&](int begin, int end) {
            if (begin == 0 && end == 2) {
                alone = true;
            } else if (begin == 0) {
                reached = lex(page, 0, secondHalf, pieces);
                build(pieces);
            } else {
                lex(page, secondHalf, page.size(), second);
            }
        });
        if (alone) {
            second.clear();
            lex(page, 0, page.size(), pieces);
            build(pieces);
        } else {
            // The first half goes on until it starts a piece where the second started one; where
            // that never happens, it lexes the rest itself.
            std::size_t k = 0;
            std::size_t start = secondHalf; // where second[k] starts
            bool met = false;
            while (k < second.size() && reached < page.size()) {
                while (k < second.size() && start < reached)
                    start = second[k++].end();
                if (k < second.size() && start == reached) {
                    met = true;
                    break;
                }
                reached = lex(page, reached, reached + 1, pieces);
            }
            if (met) {
                scanned.moreFrom = k;
            } else {
                second.clear();
                lex(page, reached, page.size(), pieces);
            }
            build(std::span<const LexedPiece>(pieces).subspan(built));
            build(scanned.piecesFrom(pieces.size()));
        }
    }
    scanned.tables = builder.tables();
    return scanned;
}

std::span<const LexedPiece> ScannedPage::piecesFrom(std::size_t i) const {
    if (i < pieces.size())
        return std::span<const LexedPiece>(pieces).subspan(i);
    const std::size_t j = i - pieces.size() + moreFrom;
    if (j < morePieces.size())
        return std::span<const LexedPiece>(morePieces).subspan(j);
    return {};
}

void ScannedPage::dropPieces() {
    pieces = {};
    morePieces = {};
    moreFrom = 0;
}

bool ScannedPage::operator==(const ScannedPage& o) const {
    if (tables != o.tables || pieceCount() != o.pieceCount())
        return false;
    for (std::size_t i = 0; i < pieceCount(); ++i)
        if (!(piece(i) == o.piece(i)))
            return false;
    return true;
}

} // namespace rowquill::hand
