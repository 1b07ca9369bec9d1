#include "linktable/HandTableScan.h"

#include "linktable/HandMarkup.h"
#include "linktable/ParallelChunks.h"

#include <algorithm>
#include <cstdint>

namespace rowquill::hand {

namespace {

// Pages from which the two halves are lexed at once.
constexpr std::size_t kParallelScanBytes = std::size_t{1} << 20;
// Pieces of the second half whose starts are kept for the first half to meet.
constexpr std::size_t kMeetingPieces = 256;

// What a piece means to the finding of tables and rows. Comments and blank text mean nothing
// and are dropped; runs of other content (visible text, other tags) become one step.
enum class Mark : std::uint8_t {
    Table,
    TableEnd,
    Row,
    RowEnd,
    Section,
    SectionEnd,
    Link,   // an anchor with an href
    Text,   // content holding visible text
    Markup, // content without visible text
};

struct Step {
    std::size_t begin = 0;
    std::size_t end = 0;
    Mark mark = Mark::Markup;
};

bool isContent(Mark m) {
    return m == Mark::Text || m == Mark::Markup;
}

// The step a piece makes; false when it makes none.
bool stepOf(std::string_view page, const Piece& p, Mark& mark) {
    switch (p.kind) {
    case PieceKind::Comment:
        return false;
    case PieceKind::Text:
        if (isInvisible(page.substr(p.begin, p.end - p.begin)))
            return false;
        mark = Mark::Text;
        return true;
    case PieceKind::StartTag:
    case PieceKind::EndTag: {
        const bool start = p.kind == PieceKind::StartTag;
        const std::string_view n = p.name;
        mark = Mark::Markup;
        if (n.size() == 2 && nameIs(n, "tr"))
            mark = start ? Mark::Row : Mark::RowEnd;
        else if (n.size() == 5 && nameIs(n, "table"))
            mark = start ? Mark::Table : Mark::TableEnd;
        else if (n.size() == 5 && (nameIs(n, "tbody") || nameIs(n, "thead") || nameIs(n, "tfoot")))
            mark = start ? Mark::Section : Mark::SectionEnd;
        else if (start && n.size() == 1 && nameIs(n, "a") &&
                 findAttribute(page.substr(p.begin, p.end - p.begin), "href").found)
            mark = Mark::Link;
        return true;
    }
    default:
        mark = Mark::Markup;
        return true;
    }
}

// Lexes the page from `at` into steps. Pieces are lexed until one starts at or after `stop`; the
// start of that piece is returned. The starts of the first `keep` pieces go to `starts`, each
// with the number of steps made before it (no content run is joined across them).
struct Lexer {
    std::string_view page;
    std::vector<Step> steps;
    std::vector<std::pair<std::size_t, std::size_t>> starts;

    std::size_t run(std::size_t at, std::size_t stop, std::size_t keep) {
        bool joinable = false;
        if (steps.empty() && at < stop)
            steps.reserve((std::min(stop, page.size()) - at) / 32); // a step to some 30 bytes
        while (at < page.size() && at < stop) {
            if (starts.size() < keep) {
                starts.emplace_back(at, steps.size());
                joinable = false;
            }
            const Piece p = nextPiece(page, at);
            at = p.end;
            Mark mark;
            if (!stepOf(page, p, mark))
                continue;
            if (isContent(mark) && joinable && isContent(steps.back().mark)) {
                Step& last = steps.back();
                last.end = p.end;
                if (mark == Mark::Text)
                    last.mark = Mark::Text;
                continue;
            }
            steps.push_back(Step{p.begin, p.end, mark});
            joinable = true;
        }
        return at;
    }
};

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

// Builds the tables from the steps, in order.
class TableBuilder {
public:
    void take(const Step& s) {
        if (s.mark == Mark::Table) {
            if (!stack_.empty() && stack_.back().inRow)
                stack_.back().lastContentEnd = s.end;
            OpenTable t;
            t.table.open = s.begin;
            t.index = result_.size();
            result_.emplace_back();
            closed_.push_back(false);
            stack_.push_back(std::move(t));
            return;
        }
        if (stack_.empty())
            return;
        OpenTable& top = stack_.back();
        switch (s.mark) {
        case Mark::TableEnd: {
            top.endRow(top.lastContentEnd);
            top.table.close = s.begin;
            top.table.closeEnd = s.end;
            const std::size_t index = top.index;
            result_[index] = std::move(top.table);
            closed_[index] = true;
            stack_.pop_back();
            if (!stack_.empty() && stack_.back().inRow)
                stack_.back().lastContentEnd = s.end;
            return;
        }
        case Mark::Row:
            top.endRow(top.lastContentEnd);
            top.inRow = true;
            top.row = FoundRow{s.begin, s.end, false, false};
            break;
        case Mark::RowEnd:
            top.endRow(s.end);
            return;
        case Mark::Section:
        case Mark::SectionEnd:
            top.endRow(top.lastContentEnd);
            break;
        case Mark::Link:
            if (top.inRow)
                top.row.link = true;
            break;
        case Mark::Text:
            if (top.inRow)
                top.row.text = true;
            break;
        default:
            break;
        }
        if (top.inRow)
            top.lastContentEnd = s.end;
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

std::vector<FoundTable> scanTables(std::string_view page) {
    std::size_t half = 0;
    if (page.size() >= kParallelScanBytes) {
        // A tag's "<" near the middle, where the halves most likely meet at once.
        for (std::size_t at = page.find('<', page.size() / 2); at != std::string_view::npos;
             at = page.find('<', at + 1)) {
            const char next = at + 1 < page.size() ? page[at + 1] : '\0';
            const char letter = static_cast<char>(next | 0x20);
            if (next == '/' || next == '!' || (letter >= 'a' && letter <= 'z')) {
                half = at;
                break;
            }
        }
    }
    return scanTables(page, half);
}

std::vector<FoundTable> scanTables(std::string_view page, std::size_t secondHalf) {
    const bool split = secondHalf > 0 && secondHalf < page.size();
    Lexer first{page, {}, {}};
    Lexer second{page, {}, {}};
    std::size_t reached = 0;
    if (!split) {
        first.run(0, page.size(), 0);
    } else {
        forEachChunk(2, 2, [&](int begin, int end) {
            if (begin == 0 && end == 2)
                reached = first.run(0, page.size(), 0);
            else if (begin == 0)
                reached = first.run(0, secondHalf, 0);
            else
                second.run(secondHalf, page.size(), kMeetingPieces);
        });
    }
    // The first half goes on until it starts a piece where the second started one; where that
    // never happens, it lexes the rest itself.
    bool met = false;
    std::size_t from = 0;
    if (split && reached < page.size()) {
        auto s = second.starts.begin();
        while (!second.starts.empty() && reached <= second.starts.back().first) {
            while (s->first < reached)
                ++s;
            if (s->first == reached) {
                met = true;
                from = s->second;
                break;
            }
            reached = first.run(reached, reached + 1, 0);
        }
        if (!met)
            first.run(reached, page.size(), 0);
    }
    TableBuilder builder;
    for (const Step& s : first.steps)
        builder.take(s);
    if (met)
        for (std::size_t i = from; i < second.steps.size(); ++i)
            builder.take(second.steps[i]);
    return builder.tables();
}

} // namespace rowquill::hand
