/*
 * Reads one table row of a hand-written page into a RowLayout and into the three cells a link
 * table shows: address, title and description. lexRow turns the row's pieces, lexed afresh or
 * taken from the page's scan, into Items tagged with their cell number, and sets nested tables
 * aside as gaps. parseItems takes the first anchor with an href as the link, its content as the
 * title runs and what follows as the description runs, with fallbacks for rows without a link or
 * with only a banner image. readCells joins those runs into text. readUsualRowCells reads the
 * common row shape in one pass without building items, and thread-local lists and layouts are
 * reused from row to row.
 */
#include "linktable/HandRow.h"

#include "linktable/HandMarkup.h"
#include "linktable/TokenText.h"

#include <algorithm>
#include <optional>

namespace rowquill::hand {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Each Item is one piece the reading cares about. Gap stands both for tags that separate text and
// for a whole nested table.
enum class ItemKind { CellOpen, CellClose, AnchorOpen, AnchorClose, Image, Text, Gap, RowEnd };

struct Item {
    ItemKind kind;
    Span span;
    bool visible = false; // Text: a person sees it
    int cell = -1;        // the cell the item stands in (-1: before any cell)
};

bool beginsBlank(std::string_view t) {
    // "&nbsp;" is recognised here only when written all in lower case or all in upper case.
    return !t.empty() &&
           (isBlankByte(t.front()) || t.starts_with("&nbsp;") || t.starts_with("&NBSP;"));
}

bool endsBlank(std::string_view t) {
    return !t.empty() && (isBlankByte(t.back()) || t.ends_with("&nbsp;") || t.ends_with("&NBSP;"));
}

// The row's items, in a list of the calling thread's own that the next row reuses. `next(p)`
// gives the row's pieces one after another, their ends counted in the row (false after the
// last).
template <typename NextPiece> const std::vector<Item>& lexRow(NextPiece&& next, RowLayout& layout) {
    // Being thread-local, the returned list stays valid only until the same thread lexes another
    // row.
    thread_local std::vector<Item> items;
    items.clear();
    // cell is increased at each cell start tag, so cells are numbered 0, 1, ... in the order their
    // start tags appear. Items after a cell's end tag keep that cell's number.
    int cell = -1;
    int depth = 0;
    std::size_t nestedBegin = 0;
    bool first = true;
    LexedPiece p;
    for (std::size_t begin = 0; next(p); begin = p.end()) {
        const std::size_t end = p.end();
        const Span span{begin, end};
        const TagClass kind = p.tag;
        if (p.kind == PieceKind::StartTag && kind == TagClass::Table) {
            // Only the outermost nested "<table" records where the nested table begins.
            if (depth++ == 0)
                nestedBegin = begin;
            continue;
        }
        if (p.kind == PieceKind::EndTag && kind == TagClass::Table) {
            // A stray table end tag at depth 0 is ignored. When depth returns to 0, the whole
            // nested table is recorded in both lists and stands in the items as one Gap in the
            // current cell.
            if (depth > 0 && --depth == 0) {
                layout.extras.push_back(Span{nestedBegin, end});
                layout.nestedTables.push_back(Span{nestedBegin, end});
                items.push_back(Item{ItemKind::Gap, span, false, cell});
            }
            continue;
        }
        // Every piece inside a nested table is skipped, including its cells and anchors.
        if (depth > 0)
            continue;
        // The row tag is recognised only when it is the row's very first piece; leading text, even
        // blanks, clears `first`.
        if (first && p.kind == PieceKind::StartTag && kind == TagClass::Row) {
            layout.rowTagEnd = end;
            first = false;
            continue;
        }
        first = false;
        // Pieces that map to no kind below, such as comments, Other pieces and section tags, make
        // no item.
        switch (p.kind) {
        case PieceKind::StartTag:
            if (kind == TagClass::Cell)
                items.push_back(Item{ItemKind::CellOpen, span, false, ++cell});
            else if (kind == TagClass::Anchor)
                items.push_back(Item{ItemKind::AnchorOpen, span, false, cell});
            else if (kind == TagClass::Image)
                items.push_back(Item{ItemKind::Image, span, false, cell});
            else if (kind == TagClass::Gap)
                items.push_back(Item{ItemKind::Gap, span, false, cell});
            break;
        case PieceKind::EndTag:
            if (kind == TagClass::Cell)
                items.push_back(Item{ItemKind::CellClose, span, false, cell});
            else if (kind == TagClass::Anchor)
                items.push_back(Item{ItemKind::AnchorClose, span, false, cell});
            else if (kind == TagClass::Row)
                items.push_back(Item{ItemKind::RowEnd, span, false, cell});
            else if (kind == TagClass::Gap)
                items.push_back(Item{ItemKind::Gap, span, false, cell});
            break;
        case PieceKind::Text:
            items.push_back(Item{ItemKind::Text, span, p.shown, cell});
            break;
        default:
            break;
        }
    }
    return items;
}

// Lexes the row's text itself.
const std::vector<Item>& lexRow(std::string_view row, RowLayout& layout) {
    std::size_t at = 0;
    return lexRow(
        [&](LexedPiece& out) {
            // Ends are counted from the start of `row` itself, so they need no shifting.
            if (at >= row.size())
                return false;
            const Piece p = nextPiece(row, at);
            at = p.end;
            out = lexedPiece(row, p);
            return true;
        },
        layout);
}

// Takes the row's pieces as the page's scan lexed them.
const std::vector<Item>& lexRow(std::string_view row, std::span<const LexedPiece> pieces,
                                std::size_t rowBegin, RowLayout& layout) {
    std::size_t i = 0;
    std::size_t at = 0;
    return lexRow(
        [&](LexedPiece& out) {
            // The page's list may go on past the row, so a piece that ends beyond the row ends the
            // reading. The first piece must begin at rowBegin.
            if (at >= row.size() || i >= pieces.size() || pieces[i].end() - rowBegin > row.size())
                return false;
            out = pieces[i++];
            at = out.end() - rowBegin;
            // Ends are moved into the row's own count. For example, with rowBegin 1000, an end of
            // 1004 becomes 4.
            out.setEnd(at);
            return true;
        },
        layout);
}

// The items of an anchor's content: from `open` + 1 up to (not including) the returned index,
// which is its "</a>" or whatever ends it.
std::size_t anchorStop(const std::vector<Item>& items, std::size_t open) {
    for (std::size_t i = open + 1; i < items.size(); ++i) {
        const ItemKind k = items[i].kind;
        // Another anchor, a cell bound or the row's end also ends an anchor's content, so an
        // unclosed "<a>" stops at the next of these.
        if (k == ItemKind::AnchorClose || k == ItemKind::AnchorOpen || k == ItemKind::CellOpen ||
            k == ItemKind::CellClose || k == ItemKind::RowEnd)
            return i;
    }
    return items.size();
}

// Text runs of items [from, to), each with whether the page shows a gap before it.
void collectRuns(std::string_view row, const std::vector<Item>& items, std::size_t from,
                 std::size_t to, std::vector<RowLayout::Run>& out, int onlyCell = -2) {
    // `gap` says whether the page shows a gap before the next visible text.
    bool gap = false;
    for (std::size_t i = from; i < to && i < items.size(); ++i) {
        const Item& it = items[i];
        // -2 means every item. Any other value keeps only that cell's items, and -1 keeps the
        // items before the first cell.
        if (onlyCell != -2 && it.cell != onlyCell)
            continue;
        if (it.kind == ItemKind::Text) {
            const std::string_view t = row.substr(it.span.b, it.span.e - it.span.b);
            if (!it.visible) {
                // Invisible text that is not empty, such as blanks or "&nbsp;", still shows as a
                // gap.
                gap = gap || !t.empty();
                continue;
            }
            out.push_back(RowLayout::Run{it.span, gap || beginsBlank(t)});
            gap = endsBlank(t);
        } else if (it.kind != ItemKind::AnchorOpen && it.kind != ItemKind::AnchorClose) {
            gap = true;
        }
    }
}

bool hrefOf(std::string_view row, const Item& it, RowLayout::Href& out) {
    const std::string_view tag = row.substr(it.span.b, it.span.e - it.span.b);
    const AttributeValue v = findAttribute(tag, "href");
    if (!v.found)
        return false;
    // The value's offsets within the tag are shifted by the tag's start, giving offsets in the
    // row.
    out.value = Span{it.span.b + v.begin, it.span.b + v.end};
    out.quote = v.quote;
    return true;
}

std::string_view text(std::string_view row, Span s) {
    return row.substr(s.b, s.e - s.b);
}

// Where cell `c` ends (after its end tag when it has one) and whether it has one.
std::size_t cellEndOf(const std::vector<Item>& items, int c, std::size_t rowEnd, bool& closed) {
    closed = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // Items of earlier cells are skipped.
        if (it.cell < c)
            continue;
        if (it.cell == c && it.kind == ItemKind::CellClose) {
            closed = true;
            return it.span.e;
        }
        // Without an end tag, the cell ends where the next cell's start tag or the row's end tag
        // begins, or at rowEnd when there is neither.
        if ((it.cell > c && it.kind == ItemKind::CellOpen) || it.kind == ItemKind::RowEnd)
            return it.span.b;
    }
    return rowEnd;
}

void setCellFacts(std::string_view row, const std::vector<Item>& items, int c, RowLayout& l) {
    if (c < 0)
        return;
    for (const Item& it : items) {
        // Each cell number belongs to exactly one start tag, since the counter only increases.
        if (it.kind == ItemKind::CellOpen && it.cell == c) {
            l.hasCell = true;
            l.cellTag = it.span;
        }
    }
    if (!l.hasCell)
        return;
    std::size_t rowEnd = row.size();
    l.cellEnd = cellEndOf(items, c, rowEnd, l.cellClosed);
    // The first later cell without text takes a new description.
    for (const Item& it : items) {
        if (it.kind != ItemKind::CellOpen || it.cell <= c)
            continue;
        bool hasText = false;
        for (const Item& t : items)
            hasText = hasText || (t.cell == it.cell && t.kind == ItemKind::Text && t.visible);
        if (!hasText) {
            l.emptyCellAt = it.span.e;
            break;
        }
    }
}

} // namespace

namespace {

// A fresh layout that keeps its lists' room, as rows are parsed one after another.
void clearLayout(RowLayout& l) {
    {
        // Each list is moved out, cleared and moved back, so it keeps its capacity while every
        // other field is reset by the fresh RowLayout.
        std::vector<RowLayout::Href> hrefs = std::move(l.hrefs);
        std::vector<RowLayout::Run> titleRuns = std::move(l.titleRuns);
        std::vector<RowLayout::Run> descriptionRuns = std::move(l.descriptionRuns);
        std::vector<Span> extras = std::move(l.extras);
        std::vector<Span> nested = std::move(l.nestedTables);
        nested.clear();
        hrefs.clear();
        titleRuns.clear();
        descriptionRuns.clear();
        extras.clear();
        l = RowLayout{};
        l.hrefs = std::move(hrefs);
        l.titleRuns = std::move(titleRuns);
        l.descriptionRuns = std::move(descriptionRuns);
        l.extras = std::move(extras);
        l.nestedTables = std::move(nested);
    }
}

// `full` false: only what readCells reads (the link, the title and the description).
void parseItems(std::string_view row, const std::vector<Item>& items, RowLayout& l, bool full);

// The visible texts of the row that are in neither its title's nor its description's runs.
void noteOtherTexts(std::string_view row, const std::vector<Item>& items, RowLayout& l) {
    auto inRuns = [](const std::vector<RowLayout::Run>& runs, Span s) {
        // Runs are identified by their start offset alone.
        return std::any_of(runs.begin(), runs.end(),
                           [s](const RowLayout::Run& r) { return r.span.b == s.b; });
    };
    for (const Item& it : items) {
        if (it.kind != ItemKind::Text || !it.visible || inRuns(l.titleRuns, it.span) ||
            inRuns(l.descriptionRuns, it.span))
            continue;
        std::string shown;
        appendCollapsed(text(row, it.span), shown);
        // Visible text that collapses to nothing, such as "&#160;", is not recorded.
        if (!shown.empty())
            l.otherTexts.push_back(it.span);
    }
}

} // namespace

void parseRow(std::string_view row, RowLayout& l) {
    // With full set, the cell facts, the other links and the extras are filled in as well.
    clearLayout(l);
    parseItems(row, lexRow(row, l), l, true);
}

void parseRow(std::string_view row, std::span<const LexedPiece> pieces, std::size_t rowBegin,
              RowLayout& l) {
    clearLayout(l);
    parseItems(row, lexRow(row, pieces, rowBegin, l), l, true);
}

void readRowCells(std::string_view row, RowCells& out) {
    // The layout is thread-local and reused, and only the three cells are read from it.
    thread_local RowLayout l;
    clearLayout(l);
    parseItems(row, lexRow(row, l), l, false);
    readCells(row, l, out);
}

namespace {

// The layout of a row from its items.
void parseItems(std::string_view row, const std::vector<Item>& items, RowLayout& l, bool full) {
    // firstCellContent is set to the end of the first cell's start tag; it is left as it was when
    // the row has no cell.
    for (const Item& it : items) {
        if (it.kind == ItemKind::CellOpen) {
            l.firstCellContent = it.span.e;
            break;
        }
    }
    std::size_t link = items.size();
    RowLayout::Href href;
    // The link is the first anchor that has an href; an anchor without one is passed over.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == ItemKind::AnchorOpen && hrefOf(row, items[i], href)) {
            link = i;
            break;
        }
    }
    if (link == items.size()) {
        // No link: the first cell with text is the title, the later cells the description.
        int titleCell = -1;
        // The title cell is the cell of the first visible text. It stays -1 when that text comes
        // before any cell or when there is no visible text, and then only items before the first
        // cell supply the title.
        for (const Item& it : items) {
            if (it.kind == ItemKind::Text && it.visible) {
                titleCell = it.cell;
                break;
            }
        }
        collectRuns(row, items, 0, items.size(), l.titleRuns, titleCell);
        if (titleCell >= 0) {
            // The description starts at the first item of a later cell and runs to the end of the
            // row, across all the cells that follow.
            std::size_t after = items.size();
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i].cell > titleCell) {
                    after = i;
                    break;
                }
            collectRuns(row, items, after, items.size(), l.descriptionRuns);
        }
        if (!full)
            return;
        // With no visible text but at least one cell, cell 0 supplies the cell facts.
        setCellFacts(row, items, titleCell >= 0 ? titleCell : (l.firstCellContent != npos ? 0 : -1),
                     l);
        for (const Item& it : items) {
            // With no link, every anchor and every image becomes an extra, and every href becomes
            // an other link.
            if (it.kind == ItemKind::AnchorOpen || it.kind == ItemKind::Image)
                l.extras.push_back(it.span);
            RowLayout::Href other;
            if (it.kind == ItemKind::AnchorOpen && hrefOf(row, it, other))
                l.otherLinks.push_back(other.value);
        }
        noteOtherTexts(row, items, l);
        return;
    }

    l.hasLink = true;
    l.hrefs.push_back(href);
    std::size_t titleAnchor = link;
    std::size_t stop = anchorStop(items, link);
    // The title is the text inside the link's anchor, up to whatever ends it.
    collectRuns(row, items, link + 1, stop, l.titleRuns);
    bool banner = false;
    if (l.titleRuns.empty()) {
        // Any image inside the anchor marks a banner. The first one with an alt supplies the
        // title; an image without an alt still counts as a banner.
        for (std::size_t i = link + 1; i < stop; ++i) {
            if (items[i].kind != ItemKind::Image)
                continue;
            banner = true;
            const AttributeValue alt = findAttribute(text(row, items[i].span), "alt");
            if (!alt.found)
                continue;
            l.hasAlt = true;
            l.titleFromAlt = true;
            l.alt = Span{items[i].span.b + alt.begin, items[i].span.b + alt.end};
            l.altQuote = alt.quote;
            break;
        }
        // A banner beside its name: a later anchor to the same address with text of its own
        // holds the title; one whose text was emptied, and that holds no image, holds it still.
        const std::string_view address = text(row, href.value);
        std::size_t emptyName = items.size();
        // Later anchors are matched on the address as written, with no decoding. An anchor with
        // text of its own wins and ends the search.
        for (std::size_t i = stop; banner && i < items.size(); ++i) {
            RowLayout::Href other;
            if (items[i].kind != ItemKind::AnchorOpen || !hrefOf(row, items[i], other) ||
                text(row, other.value) != address)
                continue;
            const std::size_t otherStop = anchorStop(items, i);
            std::vector<RowLayout::Run> runs;
            collectRuns(row, items, i + 1, otherStop, runs);
            if (runs.empty()) {
                const bool image =
                    std::any_of(items.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                items.begin() + static_cast<std::ptrdiff_t>(otherStop),
                                [](const Item& it) { return it.kind == ItemKind::Image; });
                // The first anchor that is empty and holds no image is remembered, in case no
                // later anchor has text.
                if (!image && emptyName == items.size())
                    emptyName = i;
                continue;
            }
            emptyName = i;
            l.titleRuns = std::move(runs);
            break;
        }
        // For `<a href=x><img alt=Logo></a> <a href=x>Name</a>`, the title is "Name". The second
        // href is added, and the title anchor moves to the second anchor.
        if (emptyName < items.size()) {
            RowLayout::Href other;
            hrefOf(row, items[emptyName], other);
            l.titleFromAlt = false;
            l.hrefs.push_back(other);
            titleAnchor = emptyName;
            stop = anchorStop(items, emptyName);
        }
    }
    const bool closed = stop < items.size() && items[stop].kind == ItemKind::AnchorClose;
    if (closed) {
        // A new title goes in before "</a>", and the link ends after it.
        l.titleInsertAt = items[stop].span.b;
        l.linkEnd = items[stop].span.e;
    } else {
        // Without "</a>", both points lie after the anchor's last content item, or after its start
        // tag when it has no content.
        l.titleInsertAt =
            stop > titleAnchor + 1 ? items[stop - 1].span.e : items[titleAnchor].span.e;
        l.linkEnd = l.titleInsertAt;
    }
    // The description runs from after "</a>", or from the item that ended the anchor, to the end
    // of the row.
    collectRuns(row, items, closed ? stop + 1 : stop, items.size(), l.descriptionRuns);
    if (!full)
        return;
    setCellFacts(row, items, items[titleAnchor].cell, l);
    const AttributeValue titleAttribute =
        findAttribute(text(row, items[titleAnchor].span), "title");
    if (titleAttribute.found) {
        l.hasTitleAttribute = true;
        l.titleAttribute = Span{items[titleAnchor].span.b + titleAttribute.begin,
                                items[titleAnchor].span.b + titleAttribute.end};
        l.titleAttributeQuote = titleAttribute.quote;
    }
    noteOtherTexts(row, items, l);
    // What a new row modelled on this one leaves out: the other anchors and every image.
    for (std::size_t i = 0; i < items.size(); ++i) {
        RowLayout::Href other;
        // An anchor other than the link and the title anchor is an other link only when its href,
        // as written, differs from the first href.
        if (items[i].kind == ItemKind::AnchorOpen && i != link && i != titleAnchor &&
            hrefOf(row, items[i], other) &&
            text(row, other.value) != text(row, l.hrefs.front().value))
            l.otherLinks.push_back(other.value);
        if (items[i].kind == ItemKind::Image) {
            l.extras.push_back(items[i].span);
        } else if (items[i].kind == ItemKind::AnchorOpen && i != titleAnchor) {
            const std::size_t s = anchorStop(items, i);
            // An anchor's span runs to the end of its "</a>", or else to its last content item, or
            // else covers just its start tag.
            const std::size_t end = s < items.size() && items[s].kind == ItemKind::AnchorClose
                                        ? items[s].span.e
                                        : (s > i + 1 ? items[s - 1].span.e : items[i].span.e);
            l.extras.push_back(Span{items[i].span.b, end});
        }
    }
    return;
}

} // namespace

RowLayout parseRow(std::string_view row) {
    RowLayout l;
    parseRow(row, l);
    return l;
}

namespace {

// A link's address as the page means it: without the line breaks of a tag over several lines,
// character references decoded.
std::string_view shownHref(std::string_view raw, std::string& scratch) {
    // Without "&", the address goes to tokentext::shownAddress. Otherwise it is decoded into
    // scratch with breaks dropped, and the view lasts until scratch changes.
    if (raw.find('&') == std::string_view::npos)
        return tokentext::shownAddress(raw, scratch);
    scratch.clear();
    appendDecoded(raw, scratch, true);
    return scratch;
}

// A run's text as the page shows it when that is a plain piece of it: trimmed, without line
// breaks, tabs or doubled blanks.
std::optional<std::string_view> plainText(std::string_view t) {
    // Returns a view into `t` when the trimmed text holds no "&", no tab, line break or form feed,
    // and no two blanks in a row. "  Home page " gives "Home page", and "Home  page" gives none.
    std::size_t b = 0, e = 0;
    trimmedSpan(t, b, e);
    for (std::size_t i = b; i < e; ++i) {
        const char c = t[i];
        if (c == '&')
            return std::nullopt; // perhaps a character reference
        // The first test is a quick filter: only bytes up to the blank can be one of the bytes
        // that follow.
        if (static_cast<unsigned char>(c) <= ' ' &&
            (c == '\t' || c == '\r' || c == '\n' || c == '\f' ||
             (c == ' ' && i + 1 < e && t[i + 1] == ' ')))
            return std::nullopt;
    }
    return t.substr(b, e - b);
}

// Appends the runs collapsed and joined as the page shows them; returns a view of `row` when
// the result is exactly one plain piece of it.
std::string_view joinRuns(std::string_view row, const std::vector<RowLayout::Run>& runs,
                          std::string& scratch) {
    scratch.clear();
    // A single plain run is returned as a view into the row, with no copying.
    if (runs.size() == 1) {
        const std::string_view t = text(row, runs[0].span);
        if (const std::optional<std::string_view> plain = plainText(t))
            return *plain;
    }
    for (const RowLayout::Run& run : runs) {
        const std::size_t before = scratch.size();
        // A blank goes between runs only when the run has a gap before it and something is already
        // written: runs "foo" and " bar" give "foo bar".
        if (!scratch.empty() && run.gapBefore)
            scratch.push_back(' ');
        const std::size_t mark = scratch.size();
        appendCollapsed(text(row, run.span), scratch);
        // A run that collapses to nothing also takes back the blank written before it.
        if (scratch.size() == mark)
            scratch.resize(before);
    }
    return scratch;
}

// The runs of one cell of a row joined as joinRuns joins them, gathered one run at a time: one
// plain run stays a view of the row.
class RunJoiner {
public:
    RunJoiner(std::string_view row, std::string& scratch) : row_(row), scratch_(scratch) {
        // The scratch is cleared up front, so a result with no runs is empty.
        scratch_.clear();
    }
    // The step collectRuns takes for an item.
    void text(Span span, bool visible) {
        // Visible text follows the same gap rules as collectRuns.
        const std::string_view t = text(span);
        if (!visible) {
            gap_ = gap_ || !t.empty();
            return;
        }
        add(span, gap_ || beginsBlank(t));
        gap_ = endsBlank(t);
    }
    // Every item except text and anchor tags shows as a gap, as in collectRuns.
    void markup() { gap_ = true; }
    int runs() const { return runs_; }
    std::string_view result() {
        // With one run, a plain run is returned as a view into the row; otherwise that run is
        // collapsed into the scratch.
        if (runs_ == 1) {
            if (const std::optional<std::string_view> plain = plainText(text(first_)))
                return *plain;
            append(first_, false);
        }
        return scratch_;
    }

private:
    std::string_view text(Span s) const { return row_.substr(s.b, s.e - s.b); }
    void add(Span span, bool gapBefore) {
        // The first run is kept only as a span. When a second arrives, the first is written and
        // then the new one.
        if (++runs_ == 1) {
            first_ = span;
            return;
        }
        if (runs_ == 2)
            append(first_, false);
        append(span, gapBefore);
    }
    void append(Span span, bool gapBefore) {
        const std::size_t before = scratch_.size();
        if (!scratch_.empty() && gapBefore)
            scratch_.push_back(' ');
        const std::size_t mark = scratch_.size();
        appendCollapsed(text(span), scratch_);
        if (scratch_.size() == mark)
            scratch_.resize(before);
    }

    std::string_view row_;
    std::string& scratch_;
    bool gap_ = false;
    int runs_ = 0;
    Span first_;
};

// The cells of the usual row straight from its pieces, in one pass: a link whose anchor holds
// text, and no table nested in the row. False for any other row, which takes the full parse.
// Reads what parseItems and readCells read, item by item as lexRow makes them.
bool readUsualRowCells(std::string_view row, std::span<const LexedPiece> pieces,
                       std::size_t rowBegin, RowCells& out) {
    // The stages follow parseItems: before the first anchor with an href, inside that anchor, and
    // everything after it.
    enum class Stage { BeforeLink, Title, Description } stage = Stage::BeforeLink;
    RunJoiner title(row, out.titleScratch);
    RunJoiner description(row, out.descriptionScratch);
    Span href;
    bool first = true;
    std::size_t begin = 0;
    for (const LexedPiece& piece : pieces) {
        // The page's list may go on past the row, so reading stops at the first piece that ends
        // beyond it.
        if (begin >= row.size() || piece.end() - rowBegin > row.size())
            break;
        const Span span{begin, piece.end() - rowBegin};
        begin = span.e;
        const bool start = piece.kind == PieceKind::StartTag;
        const bool end = piece.kind == PieceKind::EndTag;
        if (piece.tag == TagClass::Table && (start || end)) {
            // A nested table sends the row to the full parse; a stray table end tag is ignored.
            if (start)
                return false;
            continue;
        }
        if (first && start && piece.tag == TagClass::Row) {
            first = false;
            continue;
        }
        first = false;
        // What item the piece makes: text, an anchor's start or end, a cell's or row's bound,
        // other markup that shows as a gap; nothing for any other piece.
        const bool isText = piece.kind == PieceKind::Text;
        const bool anchorOpen = start && piece.tag == TagClass::Anchor;
        const bool anchorClose = end && piece.tag == TagClass::Anchor;
        const bool bound =
            (piece.tag == TagClass::Cell && (start || end)) || (end && piece.tag == TagClass::Row);
        const bool gapItem = (piece.tag == TagClass::Gap && (start || end)) ||
                             (start && piece.tag == TagClass::Image);
        if (!isText && !anchorOpen && !anchorClose && !bound && !gapItem)
            continue;
        switch (stage) {
        case Stage::BeforeLink:
            // A shown anchor start tag is one that has an href, as keptPiece marks it, so v is
            // found.
            if (anchorOpen && piece.shown) {
                const AttributeValue v = findAttribute(row.substr(span.b, span.e - span.b), "href");
                href = Span{span.b + v.begin, span.b + v.end};
                stage = Stage::Title;
            }
            break;
        case Stage::Title:
            if (anchorClose) {
                stage = Stage::Description;
                break;
            }
            // A new anchor or a cell bound ends the title, as in anchorStop. A bound also opens
            // the description with a gap, because collectRuns would begin at that item.
            if (anchorOpen || bound) {
                stage = Stage::Description;
                if (bound)
                    description.markup();
                break;
            }
            if (isText)
                title.text(span, piece.shown);
            else
                title.markup();
            break;
        case Stage::Description:
            // In the description, anchor tags are ignored and any other item adds a gap.
            if (isText)
                description.text(span, piece.shown);
            else if (!anchorOpen && !anchorClose)
                description.markup();
            break;
        }
    }
    // A row without a link, or one whose link holds no visible text (a banner, say), goes to the
    // full parse.
    if (stage == Stage::BeforeLink || title.runs() == 0)
        return false;
    out.address = shownHref(row.substr(href.b, href.e - href.b), out.addressScratch);
    out.title = title.result();
    out.description = description.result();
    return true;
}

} // namespace

void readCells(std::string_view row, const RowLayout& layout, RowCells& out) {
    out.address = {};
    if (layout.hasLink) {
        // The address comes from the first href, the link's own; a title anchor's href is kept
        // second.
        out.address = shownHref(text(row, layout.hrefs.front().value), out.addressScratch);
    }
    // The title comes from its runs, or else from the collapsed alt of a banner image, or else is
    // empty. Every view points into `row` or into one of out's scratches.
    if (!layout.titleRuns.empty()) {
        out.title = joinRuns(row, layout.titleRuns, out.titleScratch);
    } else if (layout.titleFromAlt) {
        out.titleScratch.clear();
        appendCollapsed(text(row, layout.alt), out.titleScratch);
        out.title = out.titleScratch;
    } else {
        out.title = {};
    }
    out.description = joinRuns(row, layout.descriptionRuns, out.descriptionScratch);
}

std::vector<std::string> otherLinks(std::string_view row) {
    const RowLayout layout = parseRow(row);
    std::vector<std::string> links;
    // The row is lexed again. Every anchor href not among the layout's hrefs is listed as written,
    // matched on its start offset. An anchor whose address equals the link's is listed here too,
    // which layout.otherLinks leaves out.
    for (std::size_t at = 0; at < row.size();) {
        const Piece p = nextPiece(row, at);
        // Each step moves at least one byte forward.
        at = p.end > at ? p.end : at + 1;
        if (p.kind != PieceKind::StartTag || classOf(p.name) != TagClass::Anchor)
            continue;
        const AttributeValue href = findAttribute(row.substr(p.begin, p.end - p.begin), "href");
        if (!href.found)
            continue;
        const std::size_t begin = p.begin + href.begin;
        const bool theLink =
            std::any_of(layout.hrefs.begin(), layout.hrefs.end(),
                        [&](const RowLayout::Href& h) { return h.value.b == begin; });
        if (!theLink)
            links.emplace_back(row.substr(begin, href.end - href.begin));
    }
    return links;
}

void readRowCells(std::string_view row, std::span<const LexedPiece> pieces, std::size_t rowBegin,
                  RowCells& out) {
    // When the one-pass reading rejects the row, the layout is rebuilt from the same pieces and
    // readCells overwrites all three cells.
    if (readUsualRowCells(row, pieces, rowBegin, out))
        return;
    thread_local RowLayout l;
    clearLayout(l);
    parseItems(row, lexRow(row, pieces, rowBegin, l), l, false);
    readCells(row, l, out);
}

} // namespace rowquill::hand
