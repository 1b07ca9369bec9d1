// Inserting and deleting link rows: the grid row and its tokens together.
#include "linktable/LinkTableEngine.h"

#include "linktable/GridRows.h"
#include "linktable/HandTable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rowquill {

namespace {

const char* refusalMessage(hand::EditRefusal r) {
    switch (r) {
    case hand::EditRefusal::None:
        return nullptr;
    case hand::EditRefusal::AcrossMarkup:
        return LinkTableEngine::kEditAcrossMarkupMessage;
    case hand::EditRefusal::TitleAcrossCells:
        return LinkTableEngine::kTitleAcrossCellsMessage;
    case hand::EditRefusal::DescriptionWithoutTitle:
        return LinkTableEngine::kDescriptionWithoutTitleMessage;
    case hand::EditRefusal::NotReadBack:
        return LinkTableEngine::kEditNotReadBackMessage;
    }
    return nullptr;
}

// A line of the list of what a row holds: its label, the first few items, and how many more.
std::string hiddenLine(const char* label, const std::vector<std::string>& items, Encoding enc,
                       bool quoted) {
    constexpr std::size_t kShown = 3;
    std::string line = std::string("\n") + label;
    for (std::size_t i = 0; i < items.size() && i < kShown; ++i) {
        if (i > 0)
            line += quoted ? "" : " ";
        const std::string text = toUtf8(items[i], enc);
        line += quoted ? "「" + text + "」" : text;
    }
    if (items.size() > kShown)
        line += LinkTableEngine::kHiddenMoreLabel + std::to_string(items.size() - kShown) +
                LinkTableEngine::kHiddenCountSuffix;
    return line;
}

} // namespace

std::string
LinkTableEngine::EditRefusalMessage(int row, const std::array<std::optional<std::string>, 3>& cells,
                                    std::array<std::string, 3>& shown) const {
    for (std::size_t c = 0; c < 3; ++c)
        shown[c] = cells[c] ? *cells[c] : std::string(linkGrid_.view(static_cast<int>(c), row));
    // The designed reading writes any text in the writer's layout.
    if (!hand_ || row < 1 || row > hand_->rowCount() || row >= linkGrid_.rowCount())
        return {};
    for (std::size_t c = 0; c < 3; ++c)
        shown[c] = hand::shownCellText(static_cast<int>(c), shown[c]);
    // The row as its bytes hold it now; the cells that differ are written, as a store writes them.
    hand::RowCells was;
    hand_->readRow(row - 1, was);
    const std::string_view wasCells[3] = {was.address, was.title, was.description};
    unsigned change = 0;
    for (std::size_t c = 0; c < 3; ++c)
        if (shown[c] != wasCells[c])
            change |= 1u << c;
    const char* message =
        refusalMessage(hand_->trySetRow(row - 1, change, shown[0], shown[1], shown[2]));
    return message ? message : std::string();
}

std::string LinkTableEngine::DeleteRefusalMessage(int r) const {
    if (!hand_ || r < 1 || r > hand_->rowCount())
        return {};
    const hand::HiddenContents h = hand_->hiddenIn(r - 1);
    if (h.empty())
        return {};
    std::string message = kDeleteHiddenMessage;
    if (h.tables > 0)
        message += std::string("\n") + kHiddenTablesLabel + std::to_string(h.tables);
    if (!h.links.empty())
        message += hiddenLine(kHiddenLinksLabel, h.links, encoding_, false);
    if (!h.texts.empty())
        message += hiddenLine(kHiddenTextsLabel, h.texts, encoding_, true);
    return message;
}

int LinkTableEngine::InsertPosition(int r) const {
    long long t;
    if (r == linkGrid_.rowCount() - 1 && linkGrid_.rowCount() > 2)
        t = trGrid_.number(LastToken, r - 1, -1) + 1;
    else
        t = trGrid_.number(FirstToken, r, 0);
    const int n = tagGrid_.rowCount();
    t = std::clamp<long long>(t, 0, n);
    // Rows go inside the table: after its opening tag and before its closing tag.
    const int open = openingTagToken();
    if (open >= 0 && t <= open)
        t = open + 1;
    const int close = closingTagToken();
    if (close > open && t > close)
        t = close;
    return static_cast<int>(t);
}

int LinkTableEngine::Insert2(int r) {
    // Row 0 holds the headings; rows past the trailing row do not exist.
    if (hand_)
        return insertHandRow(r);
    if (r < 1 || r >= linkGrid_.rowCount())
        return -1;
    const int t = InsertPosition(r);
    InsertRowsAtSelection(tagGrid_, GridSelection{0, t, 2, t + 9}, -1, nullptr);
    StoreRow(t, r, true);
    InsertRowsAtSelection(linkGrid_, GridSelection{0, r, 2, r}, r,
                          [this] { return onQuestion && onQuestion(kAddBelowQuestion); });
    rereadRows();
    return r;
}

int LinkTableEngine::AppendRows(const std::vector<std::array<std::string, 3>>& rows) {
    const int r = linkGrid_.rowCount() - 1;
    if (rows.empty() || r < 1)
        return -1;
    if (hand_) {
        // A new hand-written row copies the link row above it, so each goes in after the one
        // before it is stored; the rows before the first are stored once.
        storeHandRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0)
                storeHandRow(r + static_cast<int>(i) - 1);
            const int k = insertBlankHandRow(linkGrid_.rowCount() - 1);
            SetLinkRow(k, rows[i][0], rows[i][1], rows[i][2]);
        }
        return r;
    }
    const int n = static_cast<int>(rows.size());
    // Every row's tokens go where the first one's go, right after the last shown row's.
    const int t = InsertPosition(r);
    tagGrid_.insertRows(t, 10 * n);
    for (int i = 0; i < n; ++i)
        StoreRow(t + 10 * i, r, true);
    linkGrid_.insertRows(r, n);
    rereadRows();
    // Read from blank tokens, the rows show no address; each row set shows it and the next
    // one, in order, as SetLinkRow grows the grid past the row it sets.
    for (int i = 0; i < n; ++i) {
        const auto& row = rows[static_cast<std::size_t>(i)];
        SetLinkRow(r + i, row[0], row[1], row[2]);
    }
    return r;
}

bool LinkTableEngine::Delete2(int r) {
    if (hand_)
        return deleteHandRow(r);
    if (r < 1 || r >= linkGrid_.rowCount() - 1)
        return false;
    // Without the last row with an address, the rows read on demand may have none left to end
    // the shown rows; the rows are then read as a full read finds them.
    if (read_.unreadRows > 0 && r == read_.lastWithAddress)
        readAllRowCells();
    const auto [first, last] = rowTokenRange(r);
    if (first >= 0)
        DeleteSelectedRows(tagGrid_, GridSelection{0, first, 2, last});
    DeleteSelectedRows(linkGrid_, GridSelection{0, r, 2, r});
    rereadRows();
    return true;
}

int LinkTableEngine::MoveRow(int r, int delta) {
    const int to = r + delta;
    if ((delta != -1 && delta != 1) || r < 1 || to < 1 || r > shownRowCount() ||
        to > shownRowCount())
        return -1;
    const int upper = std::min(r, to);
    if (hand_) {
        if (upper >= hand_->rowCount())
            return -1;
        storeHandRows();
        hand_->swapRows(upper - 1);
        readHandRows();
        return to;
    }
    const auto [aFirst, aLast] = rowTokenRange(upper);
    const auto [bFirst, bLast] = rowTokenRange(upper + 1);
    if (aFirst < 0 || bFirst < 0 || aLast >= bFirst)
        return -1;
    // Each row goes with what stands between it and the row (or the opening tag) before it, as
    // the indent on its first line: the lower row with what precedes it, then the upper row
    // with what preceded it. Every token keeps its text and its place in the page's lines.
    const int before = upper > 1 ? rowTokenRange(upper - 1).second : openingTagToken();
    const int aStart = before >= 0 && before < aFirst ? before + 1 : aFirst;
    struct Token {
        std::string text, line, col;
    };
    std::vector<Token> order;
    order.reserve(static_cast<std::size_t>(bLast - aStart + 1));
    const auto take = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            order.push_back(
                {tagGrid_.cell(TagText, i), tagGrid_.cell(TagLine, i), tagGrid_.cell(TagCol, i)});
    };
    take(aLast + 1, bLast);
    take(aStart, aLast);
    for (std::size_t j = 0; j < order.size(); ++j) {
        const int i = aStart + static_cast<int>(j);
        tagGrid_.setCell(TagText, i, order[j].text);
        tagGrid_.setCell(TagLine, i, order[j].line);
        tagGrid_.setCell(TagCol, i, order[j].col);
    }
    ReadLinkRows();
    return to;
}

} // namespace rowquill
