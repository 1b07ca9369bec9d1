#include "linktable/HandRowEdit.h"

#include "linktable/HandMarkup.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace rowquill::hand {

namespace {

constexpr std::size_t npos = std::string_view::npos;

struct Edit {
    std::size_t b, e;
    std::string text;
};

std::string_view text(std::string_view row, Span s) {
    return row.substr(s.b, s.e - s.b);
}

bool needsQuotes(std::string_view v) {
    if (v.empty())
        return true;
    for (char c : v)
        if (isBlankByte(c) || c == '"' || c == '\'' || c == '=' || c == '<' || c == '>' || c == '`')
            return true;
    return false;
}

// A whole attribute value written over `value` (quoted with `quote`, 0 for none) so that it
// reads back as `v`: the quotes are kept, and added when the text needs them.
Edit attributeEdit(Span value, char quote, std::string_view v) {
    if (quote == 0 && !needsQuotes(v))
        return Edit{value.b, value.e, escapeAttribute(v, 0)};
    if (quote != 0)
        return Edit{value.b, value.e, escapeAttribute(v, quote)};
    return Edit{value.b, value.e, '"' + escapeAttribute(v, '"') + '"'};
}

std::string applyEdits(std::string_view row, std::vector<Edit>& edits) {
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.b < b.b; });
    std::string out;
    out.reserve(row.size() + 64);
    std::size_t at = 0;
    for (const Edit& e : edits) {
        if (e.b < at)
            continue; // never two edits over one byte
        out.append(row.substr(at, e.b - at));
        out.append(e.text);
        at = e.e;
    }
    out.append(row.substr(at));
    return out;
}

std::string anchorFor(std::string_view address) {
    return "<a href=\"" + escapeAttribute(address, '"') + "\">";
}

// A new cell after the anchor's cell: a copy of that cell's tag, the text, and an end tag when
// that cell had one.
// The cell tag without its COLSPAN and ROWSPAN: a new cell beside a cell that spans columns
// (a heading row's) must not widen its row.
std::string withoutSpans(std::string_view tag) {
    std::string out(tag);
    for (const std::string_view name : {std::string_view("colspan"), std::string_view("rowspan")}) {
        const AttributeValue v = findAttribute(out, name);
        if (!v.found)
            continue;
        std::size_t b = v.begin - (v.quote ? 1 : 0);
        while (b > 0 && (out[b - 1] == '=' || isBlankByte(out[b - 1])))
            --b;
        if (b < name.size())
            continue;
        b -= name.size();
        bool named = true;
        for (std::size_t i = 0; i < name.size(); ++i)
            named = named && (out[b + i] | 0x20) == name[i];
        if (!named || b == 0 || !isBlankByte(out[b - 1]))
            continue; // a valueless attribute or an odd spelling: the tag stays as written
        while (b > 0 && isBlankByte(out[b - 1]))
            --b;
        out.erase(b, v.end + (v.quote ? 1 : 0) - b);
    }
    return out;
}

std::string newCell(std::string_view row, const RowLayout& l, std::string_view body) {
    const std::string_view tag = text(row, l.cellTag);
    std::string out = withoutSpans(tag);
    out.append(body);
    if (l.cellClosed) {
        std::size_t n = 1;
        while (n < tag.size() && tag[n] != '>' && !isBlankByte(tag[n]) && tag[n] != '/')
            ++n;
        out.append("</").append(tag.substr(1, n - 1)).append(">");
    }
    return out;
}

// A text as shown, and for each of its bytes the bytes of the row it stands for; a blank that
// the page's tags make stands for no bytes (begin == end, where the next text begins).
struct ShownMap {
    std::string shown;
    std::vector<Span> map;
};

// A cell's runs joined as the reading joins them (readCells), with their map.
ShownMap runsMap(std::string_view row, const std::vector<RowLayout::Run>& runs) {
    ShownMap m;
    std::size_t lastShownEnd = 0, lastRunEnd = 0;
    for (const RowLayout::Run& run : runs) {
        const std::size_t before = m.shown.size();
        const bool gap = !m.shown.empty() && run.gapBefore;
        if (gap) {
            m.shown.push_back(' ');
            m.map.push_back(Span{});
        }
        const std::size_t mark = m.shown.size();
        appendShown(text(row, run.span), m.shown, m.map, run.span.b);
        if (m.shown.size() == mark) {
            m.shown.resize(before);
            m.map.resize(before);
            continue;
        }
        if (gap) {
            // The gap is the blanks that end the text before or begin this one, when there are
            // such; else markup.
            const std::size_t first = m.map[mark].b;
            Span& blank = m.map[mark - 1];
            if (lastShownEnd < lastRunEnd)
                blank = Span{lastShownEnd, lastRunEnd};
            else if (run.span.b < first)
                blank = Span{run.span.b, first};
            else
                blank = Span{first, first};
        }
        lastShownEnd = m.map.back().e;
        lastRunEnd = run.span.e;
    }
    return m;
}

// An attribute value as shown (references decoded; line breaks dropped from an address,
// blanks collapsed in an alt or title text) with its map.
ShownMap attributeMap(std::string_view row, Span value, bool collapse) {
    ShownMap m;
    const std::string_view v = text(row, value);
    if (collapse) {
        appendShown(v, m.shown, m.map, value.b);
        return m;
    }
    for (std::size_t i = 0; i < v.size();) {
        char c = v[i];
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        std::size_t len = 1;
        char shown = 0;
        if (c == '&') {
            if (const std::size_t r = referenceAt(v, i, shown)) {
                len = r;
                c = shown;
            }
        }
        m.shown.push_back(c);
        m.map.push_back(Span{value.b + i, value.b + i + len});
        i += len;
    }
    return m;
}

bool sameUnit(const ShownMap& m, std::size_t i, std::size_t j) {
    return m.map[i].b == m.map[j].b && m.map[i].e == m.map[j].e && m.map[i].b < m.map[i].e;
}

// A change of a text: bytes [oldBegin, oldEnd) of the old text become bytes [newBegin, newEnd)
// of the new one.
struct Hunk {
    std::size_t oldBegin, oldEnd, newBegin, newEnd;
};

// Texts whose changed middles are longer than this (their product) are changed as one middle.
constexpr std::size_t kMostDiffCells = 1u << 20;

// The changes from `old` to `wanted`: their common start and end kept, and between them the
// bytes a longest common subsequence keeps, so that two changes far apart stay apart.
std::vector<Hunk> diffHunks(std::string_view old, std::string_view wanted, bool apart) {
    std::size_t p = 0;
    while (p < old.size() && p < wanted.size() && old[p] == wanted[p])
        ++p;
    std::size_t s = 0;
    while (s < old.size() - p && s < wanted.size() - p &&
           old[old.size() - 1 - s] == wanted[wanted.size() - 1 - s])
        ++s;
    const std::string_view a = old.substr(p, old.size() - p - s);
    const std::string_view b = wanted.substr(p, wanted.size() - p - s);
    if (!apart || a.empty() || b.empty() || a.size() * b.size() > kMostDiffCells)
        return {Hunk{p, old.size() - s, p, wanted.size() - s}};
    // lcs[i][j]: the longest common subsequence of a[i..] and b[j..].
    const std::size_t w = b.size() + 1;
    std::vector<std::uint32_t> lcs((a.size() + 1) * w, 0);
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            lcs[i * w + j] = a[i] == b[j] ? lcs[(i + 1) * w + j + 1] + 1
                                          : std::max(lcs[(i + 1) * w + j], lcs[i * w + j + 1]);
    std::vector<Hunk> hunks;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            ++j;
            continue;
        }
        Hunk h{p + i, p + i, p + j, p + j};
        while ((i < a.size() || j < b.size()) && !(i < a.size() && j < b.size() && a[i] == b[j])) {
            if (j >= b.size() || (i < a.size() && lcs[(i + 1) * w + j] >= lcs[i * w + j + 1]))
                ++i;
            else
                ++j;
        }
        h.oldEnd = p + i;
        h.newEnd = p + j;
        hunks.push_back(h);
    }
    return hunks;
}

// The edits that turn the text `m` maps into `wanted`, change by change (diffHunks): the bytes
// a change takes go, and its new text (written by `escape`) takes the place of its first byte,
// or for an insertion the place after the byte before it. `acrossMarkup` tells whether a
// change spanned markup. False when `m` shows nothing (the caller knows where a text goes
// then). With `whole` 0 the changes are found apart; 1 the change is the one middle between
// the common start and end; 2 the common start is not kept, 3 neither is the common end: for a
// change that cannot be written between the page's tags as it is.
bool changeEdits(const ShownMap& m, std::string_view wanted,
                 const std::function<std::string(std::string_view)>& escape,
                 std::vector<Edit>& edits, bool& acrossMarkup, int whole = 0) {
    const std::string_view old = m.shown;
    if (old.empty())
        return false;
    std::vector<Hunk> hunks = diffHunks(old, wanted, whole == 0);
    if (whole >= 2) {
        // Only the common end, or nothing, is kept.
        const std::size_t keptEnd = whole == 2 ? old.size() - hunks[0].oldEnd : 0;
        hunks = {Hunk{0, old.size() - keptEnd, 0, wanted.size() - keptEnd}};
    }
    // A reference, or a run of blanks, is changed whole; changes that then meet become one.
    std::vector<Hunk> units;
    for (Hunk h : hunks) {
        while (h.oldBegin > 0 && h.oldBegin < old.size() &&
               sameUnit(m, h.oldBegin - 1, h.oldBegin)) {
            --h.oldBegin;
            --h.newBegin;
        }
        while (h.oldEnd > 0 && h.oldEnd < old.size() && sameUnit(m, h.oldEnd - 1, h.oldEnd)) {
            ++h.oldEnd;
            ++h.newEnd;
        }
        if (!units.empty() && h.oldBegin <= units.back().oldEnd) {
            units.back().oldEnd = std::max(units.back().oldEnd, h.oldEnd);
            units.back().newEnd = std::max(units.back().newEnd, h.newEnd);
            continue;
        }
        units.push_back(h);
    }
    for (const Hunk& h : units) {
        const std::size_t p = h.oldBegin, q = h.oldEnd;
        const std::string middle(wanted.substr(h.newBegin, h.newEnd - h.newBegin));
        if (p == q) {
            std::size_t at;
            if (p > 0 && m.map[p - 1].b < m.map[p - 1].e)
                at = m.map[p - 1].e;
            else if (p < old.size())
                at = m.map[p].b;
            else
                at = m.map[p - 1].e;
            edits.push_back(Edit{at, at, escape(middle)});
            continue;
        }
        // The change's bytes, in blocks of bytes that follow each other in the row; the new
        // text takes the first block's place.
        bool first = true;
        for (std::size_t i = p; i < q;) {
            std::size_t j = i;
            while (j + 1 < q && m.map[j].e == m.map[j + 1].b)
                ++j;
            for (std::size_t k = i; k <= j; ++k)
                acrossMarkup = acrossMarkup || m.map[k].b == m.map[k].e;
            acrossMarkup = acrossMarkup || !first;
            edits.push_back(Edit{m.map[i].b, m.map[j].e, first ? escape(middle) : std::string()});
            first = false;
            i = j + 1;
        }
    }
    return true;
}

// The cells of a row as read.
void cellsOf(std::string_view row, std::string (&out)[3]) {
    RowCells cells;
    readCells(row, parseRow(row), cells);
    out[0].assign(cells.address);
    out[1].assign(cells.title);
    out[2].assign(cells.description);
}

// The edits that give an attribute value the text `wanted`: only its changed middle (the value
// gets quotes when the text needs them and it had none).
void attributeChange(std::string_view row, Span value, char quote, bool collapse,
                     std::string_view wanted, std::vector<Edit>& edits) {
    const ShownMap m = attributeMap(row, value, collapse);
    bool across = false;
    if (m.shown.empty()) {
        edits.push_back(attributeEdit(value, quote, wanted));
        return;
    }
    if (quote != 0 || !needsQuotes(wanted)) {
        changeEdits(
            m, wanted, [quote](std::string_view v) { return escapeAttribute(v, quote); }, edits,
            across);
        return;
    }
    // An unquoted value that the text makes need quotes: its middle changed, then quoted.
    std::vector<Edit> inside;
    changeEdits(
        m, wanted, [](std::string_view v) { return escapeAttribute(v, '"'); }, inside, across);
    const std::string body = applyEdits(row.substr(0, value.e), inside).substr(value.b);
    edits.push_back(Edit{value.b, value.e, '"' + body + '"'});
}

// One cell's change, into `edits`; the refusal when it cannot be made at all.
EditRefusal cellChange(std::string_view row, const RowLayout& l, int col, std::string_view wanted,
                       std::string_view oldTitle, std::vector<Edit>& edits, bool& across,
                       int whole) {
    const auto textEscape = [](std::string_view v) { return escapeText(v); };
    if (col == 1) {
        if (l.hasTitleAttribute) {
            ShownMap attr = attributeMap(row, l.titleAttribute, true);
            if (attr.shown == oldTitle)
                attributeChange(row, l.titleAttribute, l.titleAttributeQuote, true, wanted, edits);
        }
        if (!l.titleRuns.empty()) {
            changeEdits(runsMap(row, l.titleRuns), wanted, textEscape, edits, across, whole);
        } else if (l.hasAlt && l.titleFromAlt) {
            attributeChange(row, l.alt, l.altQuote, true, wanted, edits);
        } else if (l.hasLink) {
            edits.push_back(Edit{l.titleInsertAt, l.titleInsertAt, escapeText(wanted)});
        } else if (l.firstCellContent != npos) {
            edits.push_back(Edit{l.firstCellContent, l.firstCellContent, escapeText(wanted)});
        } else {
            edits.push_back(Edit{l.rowTagEnd, l.rowTagEnd, "<td>" + escapeText(wanted) + "</td>"});
        }
        return EditRefusal::None;
    }
    if (col == 2) {
        if (!l.hasLink && l.titleRuns.empty() && !wanted.empty())
            return EditRefusal::DescriptionWithoutTitle;
        if (!l.descriptionRuns.empty()) {
            changeEdits(runsMap(row, l.descriptionRuns), wanted, textEscape, edits, across, whole);
        } else if (!wanted.empty()) {
            const std::string body = escapeText(wanted);
            if (l.emptyCellAt != npos)
                edits.push_back(Edit{l.emptyCellAt, l.emptyCellAt, body});
            else if (l.hasCell)
                edits.push_back(Edit{l.cellEnd, l.cellEnd, newCell(row, l, body)});
            else if (l.hasLink)
                edits.push_back(Edit{l.linkEnd, l.linkEnd, " " + body});
            else
                edits.push_back(Edit{l.rowTagEnd, l.rowTagEnd, "<td>" + body + "</td>"});
        }
        return EditRefusal::None;
    }
    if (l.hasLink) {
        for (const RowLayout::Href& h : l.hrefs)
            attributeChange(row, h.value, h.quote, false, wanted, edits);
        return EditRefusal::None;
    }
    // A row without a link: its title becomes the link's text.
    const std::string open = anchorFor(wanted);
    if (l.titleRuns.empty()) {
        const std::string link = open + "</a>";
        if (l.firstCellContent != npos)
            edits.push_back(Edit{l.firstCellContent, l.firstCellContent, link});
        else
            edits.push_back(Edit{l.rowTagEnd, l.rowTagEnd, "<td>" + link + "</td>"});
        return EditRefusal::None;
    }
    // The anchor holds the title's cell's content (inline tags around the text with it), or
    // the title's text when it stands in no cell.
    const ShownMap title = runsMap(row, l.titleRuns);
    std::size_t b = title.map.front().b;
    std::size_t e = title.map.back().e;
    if (l.hasCell) {
        b = l.cellTag.e;
        e = l.cellClosed ? row.rfind('<', l.cellEnd - 1) : l.cellEnd;
        while (b < e && isBlankByte(row[b]))
            ++b;
        while (e > b && isBlankByte(row[e - 1]))
            --e;
    }
    // Cells between the title's first and last text leave no place for one anchor.
    const std::string_view between = text(row, Span{b, e});
    for (std::size_t at = 0; at < between.size();) {
        const Piece piece = nextPiece(between, at);
        if ((piece.kind == PieceKind::StartTag || piece.kind == PieceKind::EndTag) &&
            (classOf(piece.name) == TagClass::Cell || classOf(piece.name) == TagClass::Row ||
             classOf(piece.name) == TagClass::Table))
            return EditRefusal::TitleAcrossCells;
        at = piece.end;
    }
    edits.push_back(Edit{b, b, open});
    edits.push_back(Edit{e, e, "</a>"});
    return EditRefusal::None;
}

} // namespace

std::string shownCellText(int col, std::string_view typed) {
    std::string out;
    if (col == 0) {
        for (char c : typed)
            if (c != '\r' && c != '\n')
                out.push_back(c);
        return out;
    }
    bool blank = false;
    for (char c : typed) {
        if (isBlankByte(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out.push_back(' ');
        blank = false;
        out.push_back(c);
    }
    return out;
}

RowEdit editRow(std::string_view row, unsigned change, std::string_view address,
                std::string_view title, std::string_view description) {
    std::string was[3];
    cellsOf(row, was);
    const std::string wanted[3] = {shownCellText(0, address), shownCellText(1, title),
                                   shownCellText(2, description)};
    std::string expected[3];
    for (int c = 0; c < 3; ++c)
        expected[c] = (change & (1u << c)) ? wanted[c] : was[c];
    RowEdit out{std::string(row), EditRefusal::None};
    // The title first: a row without a link takes its link around its title.
    for (const int col : {1, 2, 0}) {
        if (!(change & (1u << col)))
            continue;
        std::string now[3];
        cellsOf(out.row, now);
        if (now[col] == wanted[col])
            continue;
        const RowLayout l = parseRow(out.row);
        // The changed middle alone; when the page's tags leave it no place, the text from the
        // start or to the end of the cell with it, so that runs between tags empty whole.
        bool across = false;
        bool done = false;
        for (int whole = 0; whole < 4 && !done; ++whole) {
            std::vector<Edit> edits;
            bool spans = false;
            const EditRefusal refusal =
                cellChange(out.row, l, col, wanted[col], now[1], edits, spans, whole);
            if (refusal != EditRefusal::None)
                return RowEdit{std::string(row), refusal};
            across = across || spans;
            std::string next = applyEdits(out.row, edits);
            std::string after[3];
            cellsOf(next, after);
            if (after[col] == wanted[col]) {
                out.row = std::move(next);
                done = true;
            } else if (!spans) {
                break;
            }
        }
        if (!done)
            return RowEdit{std::string(row),
                           across ? EditRefusal::AcrossMarkup : EditRefusal::NotReadBack};
    }
    std::string after[3];
    cellsOf(out.row, after);
    for (int c = 0; c < 3; ++c)
        if (after[c] != expected[c])
            return RowEdit{std::string(row), EditRefusal::NotReadBack};
    return out;
}

HiddenContents hiddenContents(std::string_view row) {
    const RowLayout l = parseRow(row);
    HiddenContents h;
    h.tables = static_cast<int>(l.nestedTables.size());
    for (const Span& s : l.otherLinks) {
        std::string a;
        appendDecoded(text(row, s), a, true);
        h.links.push_back(std::move(a));
    }
    for (const Span& s : l.otherTexts) {
        std::string t;
        appendCollapsed(text(row, s), t);
        h.texts.push_back(std::move(t));
    }
    return h;
}

namespace {

Span trimmed(std::string_view row, Span s) {
    std::size_t b = 0, e = 0;
    trimmedSpan(text(row, s), b, e);
    return Span{s.b + b, s.b + e};
}

// The first run takes `v`, the others go (their blanks stay).
void replaceRuns(std::string_view row, const std::vector<RowLayout::Run>& runs, std::string_view v,
                 std::vector<Edit>& edits) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Span t = trimmed(row, runs[i].span);
        edits.push_back(Edit{t.b, t.e, i == 0 ? escapeText(v) : std::string()});
    }
}

// A new row's cells written whole into its model's bare markup.
std::string fillRow(std::string_view row, std::string_view address, std::string_view title,
                    std::string_view description) {
    const RowLayout l = parseRow(row);
    std::vector<Edit> edits;
    bool titleDone = false;
    if (l.hasTitleAttribute)
        edits.push_back(attributeEdit(l.titleAttribute, l.titleAttributeQuote, title));
    if (l.hasLink) {
        for (const RowLayout::Href& h : l.hrefs)
            edits.push_back(attributeEdit(h.value, h.quote, address));
    } else {
        const std::string link = anchorFor(address) + escapeText(title) + "</a>";
        if (!l.titleRuns.empty()) {
            replaceRuns(row, l.titleRuns, {}, edits);
            edits.front().text = link;
        } else if (l.firstCellContent != npos) {
            edits.push_back(Edit{l.firstCellContent, l.firstCellContent, link});
        } else {
            edits.push_back(Edit{l.rowTagEnd, l.rowTagEnd, "<td>" + link + "</td>"});
        }
        titleDone = true;
    }
    if (!titleDone) {
        if (!l.titleRuns.empty()) {
            replaceRuns(row, l.titleRuns, title, edits);
            if (title.empty() && l.hasAlt)
                edits.push_back(attributeEdit(l.alt, l.altQuote, ""));
        } else if (l.hasAlt) {
            edits.push_back(attributeEdit(l.alt, l.altQuote, title));
        } else {
            edits.push_back(Edit{l.titleInsertAt, l.titleInsertAt, escapeText(title)});
        }
    }
    if (!l.descriptionRuns.empty()) {
        replaceRuns(row, l.descriptionRuns, description, edits);
    } else if (!description.empty()) {
        const std::string body = escapeText(description);
        if (l.emptyCellAt != npos)
            edits.push_back(Edit{l.emptyCellAt, l.emptyCellAt, body});
        else if (l.hasCell)
            edits.push_back(Edit{l.cellEnd, l.cellEnd, newCell(row, l, body)});
        else
            edits.push_back(Edit{l.linkEnd, l.linkEnd, " " + body});
    }
    return applyEdits(row, edits);
}

} // namespace

std::string rowLike(std::string_view model, std::string_view address, std::string_view title,
                    std::string_view description) {
    const RowLayout l = parseRow(model);
    // Other links, images and nested tables go; the texts of the other cells are emptied.
    std::vector<Span> drop = l.extras;
    for (const Span& s : l.otherTexts)
        drop.push_back(trimmed(model, s));
    std::sort(drop.begin(), drop.end(), [](const Span& a, const Span& b) { return a.b < b.b; });
    std::string stripped;
    std::size_t at = 0;
    for (const Span& s : drop) {
        if (s.b < at)
            continue; // inside a span already dropped
        stripped.append(model.substr(at, s.b - at));
        at = s.e;
    }
    stripped.append(model.substr(at));
    return fillRow(stripped, shownCellText(0, address), shownCellText(1, title),
                   shownCellText(2, description));
}

std::string plainRow(std::string_view address, std::string_view title, std::string_view description,
                     std::string_view lineEnding) {
    std::string out;
    auto line = [&](std::string_view a, std::string_view b = {}, std::string_view c = {}) {
        out.append(a).append(b).append(c).append(lineEnding);
    };
    line("<TR>");
    line("<TD>");
    out.append("<A HREF=").append(attributeEdit(Span{0, 0}, 0, address).text).append(">");
    line(escapeText(title), "</A>");
    line("</TD>");
    line("<TD>");
    line(description.empty() ? std::string("<BR>") : escapeText(description));
    line("</TD>");
    out.append("</TR>");
    return out;
}

} // namespace rowquill::hand
