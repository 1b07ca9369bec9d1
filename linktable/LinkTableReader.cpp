// Reading link rows from the tokens.
#include "linktable/LinkTableEngine.h"

#include "linktable/GridRows.h"
#include "linktable/TokenText.h"

#include <algorithm>

namespace rowquill {

using namespace tokentext;

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Index of the double quote that begins a "http://" or "https://" address in the tag, or npos.
std::size_t absoluteAddressQuote(std::string_view tag) {
    std::size_t q = tag.find('"');
    while (q != std::string_view::npos) {
        const std::string_view rest = tag.substr(q + 1);
        if (startsWithUpper(rest, "HTTP://") || startsWithUpper(rest, "HTTPS://"))
            return q;
        q = tag.find('"', q + 1);
    }
    return std::string_view::npos;
}

// The HREF value of an anchor tag in whatever form it is written (double quotes, single quotes
// or none); false when the tag is no anchor with an HREF.
bool anchorHref(std::string_view tag, std::string_view& value) {
    if (tag.size() < 3 || !startsWithUpper(tag, "<A") || !isSpace(tag[2]))
        return false;
    std::size_t i = 2;
    while (true) {
        const std::size_t at = findUpper(tag, "HREF", i);
        if (at == std::string_view::npos)
            return false;
        i = at + 4;
        if (!isSpace(tag[at - 1]))
            continue;
        std::size_t j = i;
        while (j < tag.size() && isSpace(tag[j]))
            ++j;
        if (j >= tag.size() || tag[j] != '=')
            continue;
        ++j;
        while (j < tag.size() && isSpace(tag[j]))
            ++j;
        if (j >= tag.size()) {
            value = {};
            return true;
        }
        if (tag[j] == '"' || tag[j] == '\'') {
            const std::size_t close = tag.find(tag[j], j + 1);
            const std::size_t end = close == std::string_view::npos ? tag.size() : close;
            value = tag.substr(j + 1, end - j - 1);
            if (close == std::string_view::npos && !value.empty() && value.back() == '>')
                value.remove_suffix(1);
            return true;
        }
        std::size_t end = j;
        while (end < tag.size() && !isSpace(tag[end]) && tag[end] != '>')
            ++end;
        value = tag.substr(j, end - j);
        return true;
    }
}

} // namespace

void LinkTableEngine::ReadLinkRows() {
    if (hand_) {
        readHandRows();
        return;
    }
    const int n = tagGrid_.rowCount();
    // Rows lie between the table's own tags: a "<TR>" before the opening tag on the table's first
    // line, or after the closing tag on its last line, is outside the table. A row's cells end at
    // the closing tag.
    const auto [ownOpen, ownClose] = ownTagTokens();
    const int rowsBegin = ownOpen >= 0 ? ownOpen + 1 : 0;
    const int rowsEnd = ownClose >= 0 ? ownClose : n;
    // Cell texts are views into the bytes the tokens were split from. Each row begins at a
    // "<TR>" token, whose count the split kept; after a change to the tokens, a row takes at
    // least two of them.
    linkGrid_.borrowFrom(tagGrid_.borrowed());
    const int rowRoom = (tokensAsSplit() ? split_.rowTags : n / 2) + 2;
    linkGrid_.reserve(rowRoom);
    trGrid_.reserve(rowRoom);
    // What this read finds stays in the grid until a row is typed over; the rows' record lets a
    // save tell the rows the user changed from those it must leave as they stand in the page.
    read_.tokensHoldCells.assign(1, false);
    read_.tokensHoldCells.reserve(static_cast<std::size_t>(rowRoom));
    read_.typed.clear();
    read_.typedFrom.clear();
    read_.cellsUnread.clear();
    read_.unreadRows = 0;
    std::string scratch;
    int rowsRead = 0;
    int r = rowsBegin;
    int k = 0;
    while (r < rowsEnd) {
        ++k;
        int tr = -1;
        for (int i = r; i < rowsEnd; ++i) {
            if (tagGrid_.textMatches(i, kTrTag)) {
                tr = i;
                break;
            }
        }
        if (tr < 0 || tr == n - 1)
            break;
        trGrid_.setRowCount(k + 1);
        trGrid_.setNumber(FirstToken, k, tr);
        int cell = 0;
        bool awaited = false;
        bool hasAddress = false;
        std::string_view address, texts[3];
        // Tokens written by the engine carry no line, and the engine writes whole rows from their
        // "<TR>" on: a row whose "<TR>" has a line is the page's own.
        const bool fromPage = tagGrid_.number(TagLine, tr, -1) >= 0;
        // The row ends at its "</TR>", right before the next "<TR>" (the end tag is optional),
        // or right before the table's closing tag.
        int last = n - 1;
        for (int j = tr + 1; j < n; ++j) {
            if (j == rowsEnd || tagGrid_.textMatches(j, kTrTag)) {
                last = j - 1;
                break;
            }
            const std::string_view v = tagGrid_.text(j);
            if (tagGrid_.textMatches(j, kTdTag)) {
                ++cell;
                awaited = true;
            } else if (isTag(v)) {
                if (cell == 1 && findUpper(v, "<A HREF") != std::string_view::npos) {
                    const std::size_t q = absoluteAddressQuote(v);
                    if (q != std::string_view::npos) {
                        const std::size_t e = v.find('"', q + 1);
                        hasAddress = true;
                        address = e == std::string_view::npos ? std::string_view()
                                                              : v.substr(q + 1, e - q - 1);
                    }
                }
                if (tagGrid_.textMatches(j, kTrEndTag)) {
                    last = j;
                    break;
                }
            } else if (awaited && (cell == 1 || cell == 2) && !isBlank(v)) {
                texts[cell] = v;
                awaited = false;
            }
        }
        if (!hasAddress && !fromPage && givenAddress(tr, last, address))
            hasAddress = true;
        if (hasAddress) {
            address = shownAddress(address, scratch);
            linkGrid_.setRowCount(k + 1);
            linkGrid_.setCell(0, k, address);
        }
        // Cells beyond the row count are kept; empty ones need not be written.
        for (int c = 1; c <= 2; ++c)
            if (!texts[c].empty())
                linkGrid_.setCell(c, k, texts[c]);
        read_.tokensHoldCells.push_back(fromPage);
        trGrid_.setNumber(LastToken, k, last);
        rowsRead = k;
        if (last >= n - 1)
            break;
        r = last + 1;
    }

    if (!linkGrid_.view(0, linkGrid_.rowCount() - 1).empty())
        linkGrid_.setRowCount(linkGrid_.rowCount() + 1);

    if (rowsRead == 0) {
        // A table without rows: a row added to it goes right after its opening tag.
        const int open = ownOpen >= 0 ? ownOpen : openingTagToken();
        if (open >= 0) {
            trGrid_.setRowCount(std::max(trGrid_.rowCount(), 2));
            trGrid_.setNumber(FirstToken, 1, open + 1);
            trGrid_.setNumber(LastToken, 1, open);
        }
    }

    // Shown rows whose address is not an absolute one keep their anchor's address, so that
    // writing the row back does not lose it.
    const int shownEnd = std::min(linkGrid_.rowCount() - 1, rowsRead + 1);
    read_.anchorAddressEnd = shownEnd;
    for (int row = 1; row < shownEnd; ++row) {
        if (!linkGrid_.view(0, row).empty())
            continue;
        const int a = cellOneAnchor(static_cast<int>(trGrid_.number(FirstToken, row, -1)),
                                    static_cast<int>(trGrid_.number(LastToken, row, -1)));
        std::string_view href;
        if (a < 0 || !anchorHref(tagGrid_.text(a), href))
            continue;
        linkGrid_.setCell(0, row, shownAddress(href, scratch));
    }
}

void LinkTableEngine::readCells(int tr, int last, ReadCells& out) const {
    out = ReadCells{};
    int cell = 0;
    bool awaited = false;
    for (int j = tr + 1; j <= last; ++j) {
        const std::string_view v = tagGrid_.text(j);
        if (tagGrid_.textMatches(j, kTdTag)) {
            ++cell;
            awaited = true;
        } else if (isTag(v)) {
            if (cell == 1 && findUpper(v, "<A HREF") != std::string_view::npos) {
                const std::size_t q = absoluteAddressQuote(v);
                if (q != std::string_view::npos) {
                    const std::size_t e = v.find('"', q + 1);
                    out.hasAddress = true;
                    out.address = e == std::string_view::npos ? std::string_view()
                                                              : v.substr(q + 1, e - q - 1);
                }
            }
        } else if (awaited && (cell == 1 || cell == 2) && !isBlank(v)) {
            out.texts[cell] = v;
            awaited = false;
        }
    }
    if (!out.hasAddress && tagGrid_.number(TagLine, tr, -1) < 0 &&
        givenAddress(tr, last, out.address))
        out.hasAddress = true;
}

bool LinkTableEngine::givenAddress(int tr, int last, std::string_view& address) const {
    const int a = cellOneAnchor(tr, last);
    std::string_view href;
    if (a < 0 || !anchorHref(tagGrid_.text(a), href) || href.empty())
        return false;
    address = href;
    return true;
}

void LinkTableEngine::putReadCells(int k, const ReadCells& cells, std::string& scratch) {
    if (cells.hasAddress)
        linkGrid_.setCell(0, k, shownAddress(cells.address, scratch));
    for (int c = 1; c <= 2; ++c)
        if (!cells.texts[c].empty())
            linkGrid_.setCell(c, k, cells.texts[c]);
    if (k >= read_.anchorAddressEnd || !linkGrid_.view(0, k).empty())
        return;
    const int a = cellOneAnchor(static_cast<int>(trGrid_.number(FirstToken, k, -1)),
                                static_cast<int>(trGrid_.number(LastToken, k, -1)));
    std::string_view href;
    if (a >= 0 && anchorHref(tagGrid_.text(a), href))
        linkGrid_.setCell(0, k, shownAddress(href, scratch));
}

bool LinkTableEngine::readRowsOnDemand() {
    const int n = tagGrid_.rowCount();
    // The rows and their tokens as ReadLinkRows finds them.
    const auto [ownOpen, ownClose] = ownTagTokens();
    const int rowsBegin = ownOpen >= 0 ? ownOpen + 1 : 0;
    const int rowsEnd = ownClose >= 0 ? ownClose : n;
    const int rowRoom = (tokensAsSplit() ? split_.rowTags : n / 2) + 2;
    trGrid_.reserve(rowRoom);
    std::vector<bool> holdCells(1, false);
    holdCells.reserve(static_cast<std::size_t>(rowRoom));
    int rowsRead = 0;
    int r = rowsBegin;
    int k = 0;
    // Tokens as split: the split's record of the row tags spares looking at every token.
    const std::shared_ptr<const SplitState::RowTags> places =
        tokensAsSplit() && split_.rowTagPlaces ? split_.rowTagPlaces : findRowTags();
    const std::vector<int>& rowTags = places->rows;
    const std::vector<int>& rowEndTags = places->rowEnds;
    auto nextRowTag = std::lower_bound(rowTags.begin(), rowTags.end(), rowsBegin);
    auto nextRowEnd = rowEndTags.begin();
    while (r < rowsEnd) {
        ++k;
        int tr = -1;
        while (nextRowTag != rowTags.end() && *nextRowTag < r)
            ++nextRowTag;
        if (nextRowTag != rowTags.end() && *nextRowTag < rowsEnd)
            tr = *nextRowTag;
        if (tr < 0 || tr == n - 1)
            break;
        trGrid_.setRowCount(k + 1);
        trGrid_.setNumber(FirstToken, k, tr);
        // The row ends before the next "<TR>" or the table's own end, or at its "</TR>".
        const int next = nextRowTag + 1 != rowTags.end() ? *(nextRowTag + 1) : n;
        const int stop = std::min(next, rowsEnd);
        while (nextRowEnd != rowEndTags.end() && *nextRowEnd <= tr)
            ++nextRowEnd;
        const int last =
            nextRowEnd != rowEndTags.end() && *nextRowEnd < stop ? *nextRowEnd : stop - 1;
        holdCells.push_back(tagGrid_.number(TagLine, tr, -1) >= 0);
        trGrid_.setNumber(LastToken, k, last);
        rowsRead = k;
        if (last >= n - 1)
            break;
        r = last + 1;
    }
    // The grid shows rows through the last one with an address.
    ReadCells cells;
    int lastWithAddress = rowsRead;
    for (; lastWithAddress >= 1; --lastWithAddress) {
        readCells(static_cast<int>(trGrid_.number(FirstToken, lastWithAddress, -1)),
                  static_cast<int>(trGrid_.number(LastToken, lastWithAddress, -1)), cells);
        if (cells.hasAddress)
            break;
    }
    if (lastWithAddress < 1)
        return false;

    // The grid starts empty, and a row's cells go into it when they are read: as a full read
    // puts them, only later. The grid shows the rows through the last one with an address, and
    // a trailing row after it when that address is not empty.
    linkGrid_.setRowCount(1);
    linkGrid_.borrowFrom(tagGrid_.borrowed());
    // A row read later fills the grid up to it: room for every row takes large pages for it.
    linkGrid_.reserve(rowRoom);
    std::string scratch;
    const bool trailing = !shownAddress(cells.address, scratch).empty();
    linkGrid_.setRowCount(lastWithAddress + (trailing ? 2 : 1));
    read_.lastWithAddress = lastWithAddress;
    read_.tokensHoldCells = std::move(holdCells);
    read_.typed.clear();
    read_.typedFrom.clear();
    read_.cellsUnread.assign(static_cast<std::size_t>(rowsRead) + 1, true);
    read_.cellsUnread[0] = false;
    read_.unreadRows = static_cast<std::size_t>(rowsRead);
    read_.anchorAddressEnd = std::min(linkGrid_.rowCount() - 1, rowsRead + 1);
    // Rows of tokens the engine wrote are read now: only rows read from the page's own tokens
    // may wait.
    for (int row = 1; row <= rowsRead; ++row)
        if (!read_.tokensHoldCells[static_cast<std::size_t>(row)])
            ReadRowCells(row);
    return true;
}

std::shared_ptr<const LinkTableEngine::SplitState::RowTags> LinkTableEngine::findRowTags() const {
    auto places = std::make_shared<SplitState::RowTags>();
    const int n = tagGrid_.rowCount();
    for (int i = 0; i < n; ++i) {
        if (tagGrid_.textMatches(i, kTrTag))
            places->rows.push_back(i);
        else if (tagGrid_.textMatches(i, kTrEndTag))
            places->rowEnds.push_back(i);
    }
    return places;
}

void LinkTableEngine::ReadRowCells(int k) {
    if (k < 1 || static_cast<std::size_t>(k) >= read_.cellsUnread.size() ||
        !read_.cellsUnread[static_cast<std::size_t>(k)])
        return;
    read_.cellsUnread[static_cast<std::size_t>(k)] = false;
    --read_.unreadRows;
    ReadCells cells;
    readCells(static_cast<int>(trGrid_.number(FirstToken, k, -1)),
              static_cast<int>(trGrid_.number(LastToken, k, -1)), cells);
    std::string scratch;
    putReadCells(k, cells, scratch);
}

void LinkTableEngine::readAllRowCells() {
    for (std::size_t k = 1; k < read_.cellsUnread.size() && read_.unreadRows > 0; ++k)
        ReadRowCells(static_cast<int>(k));
}

void LinkTableEngine::rereadRows() {
    // A full read leaves a cell its tokens give no text as it was; read on demand, every cell
    // is what the tokens give. The two agree while every row's tokens hold its cells.
    const auto holds = [](const std::vector<bool>& v, bool value) {
        return std::find(v.begin() + (v.empty() ? 0 : 1), v.end(), !value) == v.end();
    };
    if (read_.unreadRows > 0 && holds(read_.tokensHoldCells, true) && holds(read_.typed, false) &&
        readRowsOnDemand())
        return;
    ReadLinkRows();
}

void LinkTableEngine::readRowsForOpen() {
    if (readCellsOnDemand && !hand_ && readRowsOnDemand())
        return;
    ReadLinkRows();
}

bool LinkTableEngine::OpenTable(int t, bool readRows) {
    if (ReadingOf(t) == "hand")
        return openHandTable(t);
    ClearGrids();
    tableIndex_ = t;
    if (!SplitTable(t))
        return false;
    if (readRows)
        readRowsForOpen();
    return true;
}

void LinkTableEngine::SetLinkCell(int col, int row, std::string_view text) {
    if (col < 0 || col > 2 || row < 1)
        return;
    // The row is written from all its cells.
    ReadRowCells(row);
    linkGrid_.setCell(col, row, text);
    if (static_cast<std::size_t>(row) < read_.tokensHoldCells.size())
        read_.tokensHoldCells[static_cast<std::size_t>(row)] = false;
}

void LinkTableEngine::TypeLinkCell(int col, int row, std::string_view text) {
    if (col < 0 || col > 2 || row < 1)
        return;
    ReadRowCells(row);
    if (linkGrid_.view(col, row) == text)
        return;
    const auto k = static_cast<std::size_t>(row);
    if (read_.typed.size() <= k)
        read_.typed.resize(k + 1, false);
    if (!read_.typed[k]) {
        // Until now the row's cells were the ones read (or last stored).
        auto& from = read_.typedFrom[row];
        for (int c = 0; c < 3; ++c)
            from[static_cast<std::size_t>(c)] = linkGrid_.cell(c, row);
    }
    linkGrid_.setCell(col, row, text);
    read_.typed[k] = true;
}

void LinkTableEngine::SetHeading(int col, std::string_view text) {
    if (col >= 0 && col < 3)
        linkGrid_.setCell(col, 0, text);
}

void LinkTableEngine::SetLinkRow(int k, std::string_view address, std::string_view title,
                                 std::string_view description) {
    if (k < 1)
        return;
    SetLinkCell(0, k, address);
    SetLinkCell(1, k, title);
    SetLinkCell(2, k, description);
    if (k >= linkGrid_.rowCount() - 1)
        linkGrid_.setRowCount(k + 2);
}

void LinkTableEngine::EndWithTrailingRow() {
    const int last = linkGrid_.rowCount() - 1;
    for (int c = 0; c < 2; ++c) {
        if (!linkGrid_.view(c, last).empty()) {
            linkGrid_.setRowCount(last + 2);
            for (int e = 0; e < 3; ++e)
                linkGrid_.setCell(e, last + 1, {});
            return;
        }
    }
}

void LinkTableEngine::InsertStoredRow(int at, int k) {
    if (hand_ || at < 0 || at > tagGrid_.rowCount())
        return;
    InsertRowsAtSelection(tagGrid_, GridSelection{0, at, 2, at + 9}, -1, nullptr);
    StoreRow(at, k, false);
}

bool LinkTableEngine::rowUnchanged(int k) const {
    if (k < 1 || static_cast<std::size_t>(k) >= read_.tokensHoldCells.size() ||
        !read_.tokensHoldCells[static_cast<std::size_t>(k)])
        return false;
    // Every change of a row's cells is either typed (and marked) or clears tokensHoldCells.
    if (static_cast<std::size_t>(k) >= read_.typed.size() ||
        !read_.typed[static_cast<std::size_t>(k)])
        return true;
    const auto from = read_.typedFrom.find(k);
    if (from == read_.typedFrom.end())
        return false;
    for (int c = 0; c < 3; ++c)
        if (linkGrid_.view(c, k) != from->second[static_cast<std::size_t>(c)])
            return false;
    return true;
}

bool LinkTableEngine::DesignShowsEveryLinkRow() const {
    // The rows as ReadLinkRows finds them: each from its "<TR>" to its "</TR>", the next "<TR>"
    // or the table's own closing tag.
    const int n = tagGrid_.rowCount();
    const auto [ownOpen, ownClose] = ownTagTokens();
    const int rowsBegin = ownOpen >= 0 ? ownOpen + 1 : 0;
    const int rowsEnd = ownClose >= 0 ? ownClose : n;
    // The design's reading shows the rows through the last one whose first cell has an absolute
    // address; a row with a link must be among them, and its first cell must hold a link.
    int row = 0;
    int lastShown = 0;
    int lastLinkRow = 0;
    bool inRow = false;
    int cell = 0;
    bool link = false;
    bool cellOneLink = false;
    bool absolute = false;
    const auto endRow = [&]() {
        if (!inRow)
            return true;
        inRow = false;
        if (absolute)
            lastShown = row;
        if (link)
            lastLinkRow = row;
        return !link || cellOneLink;
    };
    for (int j = rowsBegin; j < rowsEnd; ++j) {
        // Only tags matter, and only four of them: most tokens are passed at their first bytes.
        const std::string_view v = tagGrid_.text(j);
        if (v.size() < 3 || v[0] != '<')
            continue;
        const char second = static_cast<char>(v[1] | 0x20);
        if (second == 't') {
            if (tagGrid_.textMatches(j, kTrTag)) {
                if (!endRow())
                    return false;
                inRow = true;
                ++row;
                cell = 0;
                link = cellOneLink = absolute = false;
            } else if (inRow && tagGrid_.textMatches(j, kTdTag)) {
                ++cell;
            }
        } else if (second == '/') {
            if (inRow && tagGrid_.textMatches(j, kTrEndTag) && !endRow())
                return false;
        } else if (second == 'a' && inRow) {
            std::string_view href;
            if (anchorHref(v, href)) {
                link = true;
                cellOneLink = cellOneLink || cell == 1;
                if (cell == 1 && findUpper(v, "<A HREF") != std::string_view::npos &&
                    absoluteAddressQuote(v) != std::string_view::npos)
                    absolute = true;
            }
        }
    }
    return endRow() && lastLinkRow <= lastShown;
}

int LinkTableEngine::cellOneAnchor(int first, int last) const {
    if (first < 0)
        return -1;
    int cell = 0;
    for (int i = first + 1; i <= last && i < tagGrid_.rowCount(); ++i) {
        if (tagGrid_.textMatches(i, kTdTag)) {
            ++cell;
            continue;
        }
        std::string_view href;
        if (cell == 1 && anchorHref(tagGrid_.text(i), href))
            return i;
    }
    return -1;
}

int LinkTableEngine::openingTagToken() const {
    const int n = tagGrid_.rowCount();
    for (int i = 0; i < n; ++i)
        if (startsWithUpper(tagGrid_.text(i), "<TABLE"))
            return i;
    return -1;
}

int LinkTableEngine::closingTagToken() const {
    for (int i = tagGrid_.rowCount() - 1; i >= 0; --i)
        if (findUpper(tagGrid_.text(i), "</TABLE") != std::string_view::npos)
            return i;
    return -1;
}

std::pair<int, int> LinkTableEngine::ownTagTokens() const {
    auto find = [this](long long line, long long col, bool fromEnd) {
        if (line < 0)
            return -1;
        const int n = tagGrid_.rowCount();
        for (int j = 0; j < n; ++j) {
            const int i = fromEnd ? n - 1 - j : j;
            if (tagGrid_.number(TagCol, i, -1) == col && tagGrid_.number(TagLine, i, -1) == line)
                return i;
        }
        return -1;
    };
    return {find(split_.ownOpenLine, split_.ownOpenCol, false),
            find(split_.ownCloseLine, split_.ownCloseCol, true)};
}

std::pair<int, int> LinkTableEngine::rowTokenRange(int k) const {
    const auto [open, close] = ownTagTokens();
    return rowTokenRange(k, open, close, closingTagToken());
}

std::pair<int, int> LinkTableEngine::rowTokenRange(int k, int ownOpen, int ownClose,
                                                   int close) const {
    const int n = tagGrid_.rowCount();
    const long long first = trGrid_.number(FirstToken, k, -1);
    long long last = trGrid_.number(LastToken, k, -1);
    if (first < 0 || first >= n || last < first)
        return {-1, -1};
    last = std::min<long long>(last, n - 1);
    // The table's opening tag is never part of a row.
    if (startsWithUpper(tagGrid_.text(static_cast<int>(first)), "<TABLE"))
        return {-1, -1};
    // Nor are the tokens holding the tags the table was found by, wherever they stand: a row
    // running into its table's closing tag ends before it, and a row holding either tag inside
    // one of its own tokens is left as it is.
    if (ownClose > first && last >= ownClose) {
        if (!startsWithUpper(tagGrid_.text(ownClose), "</TABLE"))
            return {-1, -1};
        last = ownClose - 1;
    }
    if (ownOpen >= first && ownOpen <= last)
        return {-1, -1};
    if (ownClose == first)
        return {-1, -1};
    // Text before the opening tag on the table's first line, or after the closing tag on its
    // last line, is split with the table; a row stored there would be rewritten onto lines
    // outside the table and vanish from it at the next load.
    if ((ownOpen >= 0 && first < ownOpen) || (ownClose >= 0 && first > ownClose))
        return {-1, -1};
    // A row without "</TR>" runs to the table's last token; the closing tag (the last one, as a
    // cell may hold such text too) and what follows it stay.
    if (close > first && last >= close)
        last = close - 1;
    return {static_cast<int>(first), static_cast<int>(last)};
}

} // namespace rowquill
