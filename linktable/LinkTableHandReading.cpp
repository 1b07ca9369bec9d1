// The engine's hand-written reading: finding hand-written link tables, reading their rows into
// LinkGrid, and writing the rows the user changed back in place.
#include "linktable/LinkTableEngine.h"

#include "linktable/HandTable.h"
#include "linktable/HandTableScan.h"
#include "linktable/ParallelChunks.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <utility>

namespace rowquill {

namespace {

// Rows from which a table's rows are read in two halves at once.
constexpr int kParallelHandRows = 4096;

// Line (from 0) and position (from 1) of byte `offset`.
std::pair<long long, long long> placeOf(const std::vector<std::size_t>& lineStarts,
                                        std::size_t offset) {
    const auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    const std::size_t line =
        it == lineStarts.begin() ? 0 : static_cast<std::size_t>(it - lineStarts.begin() - 1);
    return {static_cast<long long>(line),
            static_cast<long long>(offset - (lineStarts.empty() ? 0 : lineStarts[line])) + 1};
}

} // namespace

std::shared_ptr<const std::string>
LinkTableEngine::pageText(std::vector<std::size_t>& lineStarts) const {
    const int n = document_.lineCount();
    lineStarts.clear();
    lineStarts.reserve(static_cast<std::size_t>(n));
    const std::shared_ptr<const std::string>& buf = document_.bytes();
    // A page as loaded stands in its buffer in order, endings between the lines.
    bool inOrder = true;
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        const std::string_view line = document_.line(i);
        if (inOrder && (line.data() < buf->data() ||
                        static_cast<std::size_t>(line.data() - buf->data()) != at))
            inOrder = false;
        lineStarts.push_back(at);
        at += line.size() + endingBytes(document_.ending(i)).size();
    }
    if (inOrder && at <= buf->size())
        return buf;
    return std::make_shared<const std::string>(document_.toBytes());
}

int LinkTableEngine::listedTableAt(long long startLine, long long startCol, long long endLine,
                                   long long endCol) const {
    for (int t = 0; t < tableGrid_.rowCount(); ++t)
        if (tableGrid_.number(StartLine, t, -1) == startLine &&
            tableGrid_.number(StartCol, t, -1) == startCol &&
            tableGrid_.number(EndLine, t, -1) == endLine &&
            tableGrid_.number(EndCol, t, -1) == endCol)
            return t;
    return -1;
}

void LinkTableEngine::findHandTables(bool firstIsOneRow, const std::vector<int>& passed) {
    handCandidates_.clear();
    std::vector<std::size_t> lineStarts;
    const std::shared_ptr<const std::string> text = pageText(lineStarts);
    // A page looked at again as it stood (an open that found no table by the scan of lines looks
    // before the choice does) keeps its scan, while the scan still holds its pieces.
    if (!handFound_ || handFoundText_ != text || handFoundRevision_ != document_.revision() ||
        handFound_->pieceCount() == 0) {
        handFound_ = std::make_shared<hand::ScannedPage>(hand::scanPage(*text));
        handFoundText_ = text;
        handFoundRevision_ = document_.revision();
    }
    const std::vector<hand::FoundTable>& found = handFound_->tables;
    const int listed = tableGrid_.rowCount();
    int appended = 0;
    // Where a table stands, and its number: the table the scan of lines found at the same tags
    // keeps its index.
    const auto place = [&](const hand::FoundTable& f) {
        HandCandidate c;
        std::tie(c.startLine, c.startCol) = placeOf(lineStarts, f.open);
        std::tie(c.endLine, c.endCol) = placeOf(lineStarts, f.close);
        c.table = listedTableAt(c.startLine, c.startCol, c.endLine, c.endCol);
        c.listed = c.table >= 0;
        c.linkRows = f.linkRows;
        return c;
    };
    // The first link row's texts tell the tables apart in a choice.
    const auto describe = [&](const hand::FoundTable& f, HandCandidate& c) {
        for (const hand::FoundRow& r : f.rows) {
            if (!r.link)
                continue;
            const std::string_view row = std::string_view(*text).substr(r.begin, r.end - r.begin);
            hand::RowCells cells;
            hand::readCells(row, hand::parseRow(row), cells);
            c.firstCell.assign(cells.title);
            c.secondCell.assign(cells.description);
            break;
        }
    };
    if (!passed.empty()) {
        // Tables that passed the design's check stay the candidates; those of them whose design
        // reading would hide a row with a link are read by this reading.
        for (const hand::FoundTable& f : found) {
            if (f.linkRows < 1)
                continue;
            HandCandidate c = place(f);
            if (!c.listed || std::find(passed.begin(), passed.end(), c.table) == passed.end())
                continue;
            // Listed by the texts the check found, as where the rows are not read.
            c.firstCell.assign(tableGrid_.view(FirstCell, c.table));
            c.secondCell.assign(tableGrid_.view(SecondCell, c.table));
            handCandidates_.push_back(std::move(c));
        }
        putHandCandidates();
        return;
    }
    // Tables of two link rows or more; when there are none, a table of one link row.
    int fewest = 2;
    if (std::none_of(found.begin(), found.end(),
                     [](const hand::FoundTable& f) { return f.isCandidate(2); }))
        fewest = 1;
    int mostLinks = 0;
    for (const hand::FoundTable& f : found)
        if (f.isCandidate(fewest))
            mostLinks = std::max(mostLinks, f.linkRows);
    if (mostLinks == 0) {
        keepFirstTableForHandReading(lineStarts);
        return;
    }
    // A page the writer made, down to its last row, fails the designed check only for want of
    // a second row; the designed reading (which takes the first table then) keeps it. (Its
    // messages come when it reads the table for real.)
    if (firstIsOneRow) {
        const auto quiet = std::exchange(onMessage, nullptr);
        const bool designRead = listed > 0 && OpenTable(0);
        onMessage = quiet;
        if (designRead && split_.oneRowOfTwoCells && tokensAsSplit() && shownRowCount() == 1 &&
            !linkGrid_.view(0, 1).empty())
            return;
    }
    for (const hand::FoundTable& f : found) {
        if (!f.isCandidate(fewest))
            continue;
        HandCandidate c = place(f);
        if (!c.listed)
            c.table = listed + appended++;
        describe(f, c);
        handCandidates_.push_back(std::move(c));
    }
    putHandCandidates();
}

void LinkTableEngine::keepFirstTableForHandReading(const std::vector<std::size_t>& lineStarts) {
    const std::vector<hand::FoundTable>& found = handFound_->tables;
    const bool anyListed = tableGrid_.rowCount() > 0 && tableGrid_.number(EndLine, 0, -1) >= 0;
    const hand::FoundTable* first = nullptr;
    HandCandidate c;
    c.candidate = false;
    if (anyListed) {
        // The design's first table, by its opening tag (the scan of lines closes a table that
        // holds another at the inner one's closing tag).
        for (const hand::FoundTable& f : found) {
            std::tie(c.startLine, c.startCol) = placeOf(lineStarts, f.open);
            if (c.startLine == tableGrid_.number(StartLine, 0, -1) &&
                c.startCol == tableGrid_.number(StartCol, 0, -1)) {
                std::tie(c.endLine, c.endCol) = placeOf(lineStarts, f.close);
                first = &f;
                break;
            }
        }
        // A table without rows is where the writer puts a new page's rows: the design's reading
        // adds them there in its layout.
        if (!first || first->rows.empty())
            return;
        c.table = 0;
        c.listed = true;
    } else {
        // The page's first table, whose tags share a line, so that the scan of lines never saw
        // it closed (as a table left without rows when its last row was deleted).
        if (found.empty())
            return;
        first = &found.front();
        std::tie(c.startLine, c.startCol) = placeOf(lineStarts, first->open);
        std::tie(c.endLine, c.endCol) = placeOf(lineStarts, first->close);
        // Listed already when an earlier look kept it.
        c.table = listedTableAt(c.startLine, c.startCol, c.endLine, c.endCol);
        c.listed = c.table >= 0;
        if (!c.listed)
            c.table = tableGrid_.rowCount();
    }
    handCandidates_.push_back(std::move(c));
    putHandCandidates();
}

void LinkTableEngine::putHandCandidates() {
    for (const HandCandidate& c : handCandidates_) {
        if (c.table >= tableGrid_.rowCount())
            tableGrid_.setRowCount(c.table + 1);
        tableGrid_.setCell(Mark, c.table, c.candidate ? markLink_ : markFound_);
        tableGrid_.setNumber(StartLine, c.table, c.startLine);
        tableGrid_.setNumber(StartCol, c.table, c.startCol);
        tableGrid_.setNumber(EndLine, c.table, c.endLine);
        tableGrid_.setNumber(EndCol, c.table, c.endCol);
        tableGrid_.setCell(FirstCell, c.table, c.firstCell);
        tableGrid_.setCell(SecondCell, c.table, c.secondCell);
    }
}

int LinkTableEngine::CandidateRowCount(int t) const {
    for (const HandCandidate& c : handCandidates_)
        if (c.table == t)
            return c.linkRows;
    for (std::size_t i = 0; i < candidates_.size() && i < candidateRowTags_.size(); ++i)
        if (candidates_[i] == t)
            return candidateRowTags_[i];
    return -1;
}

std::string_view LinkTableEngine::ReadingOf(int t) const {
    for (const HandCandidate& c : handCandidates_)
        if (c.table == t)
            return "hand";
    if (std::find(candidates_.begin(), candidates_.end(), t) != candidates_.end())
        return "design";
    return {};
}

bool LinkTableEngine::openHandTable(int t) {
    const auto c = std::find_if(handCandidates_.begin(), handCandidates_.end(),
                                [t](const HandCandidate& h) { return h.table == t; });
    if (c == handCandidates_.end())
        return false;
    ClearGrids();
    forgetTokens();
    tableIndex_ = t;
    std::vector<std::size_t> lineStarts;
    const std::shared_ptr<const std::string> text = pageText(lineStarts);
    const std::string_view page(*text);
    // The table that opens at the candidate's tag, from the scan that found it while the
    // document stands as scanned; rescanned otherwise (an edit or a write moved the bytes).
    if (!handFound_ || handFoundText_ != text || handFoundRevision_ != document_.revision()) {
        handFound_ = std::make_shared<hand::ScannedPage>(hand::scanPage(page));
        handFoundText_ = text;
        handFoundRevision_ = document_.revision();
    }
    const std::vector<hand::FoundTable>& found = handFound_->tables;
    const std::size_t open = lineStarts[static_cast<std::size_t>(c->startLine)] +
                             static_cast<std::size_t>(c->startCol) - 1;
    const auto f = std::find_if(found.begin(), found.end(),
                                [open](const hand::FoundTable& h) { return h.open == open; });
    if (f == found.end())
        return false;
    const auto firstLine = static_cast<std::size_t>(placeOf(lineStarts, f->open).first);
    const auto lastLine = static_cast<std::size_t>(placeOf(lineStarts, f->closeEnd - 1).first);
    const std::size_t regionBegin = lineStarts[firstLine];
    const std::size_t regionEnd =
        lastLine + 1 < lineStarts.size() ? lineStarts[lastLine + 1] : page.size();
    hand_ = std::make_unique<hand::HandTable>(text, page, *f, regionBegin, regionEnd,
                                              endingBytes(document_.usualEnding()));
    handFirstLine_ = static_cast<int>(firstLine);
    handLineCount_ = static_cast<int>(lastLine - firstLine + 1);
    readHandRows(&*f);
    // The pieces served this reading; another table's is read from a scan of its own.
    handFound_->dropPieces();
    return true;
}

std::vector<std::string> LinkTableEngine::OtherLinks(int row) const {
    if (!hand_ || row < 1 || row > hand_->rowCount())
        return {};
    return hand::otherLinks(hand_->rowText(row - 1));
}

void LinkTableEngine::readHandRows(const hand::FoundTable* scanned) {
    const int n = hand_->rowCount();
    linkGrid_.setRowCount(1);
    linkGrid_.borrowFrom(hand_->bytes());
    linkGrid_.reserve(n + 2);
    linkGrid_.setRowCount(n + 2);
    read_.tokensHoldCells.assign(static_cast<std::size_t>(n) + 1, true);
    read_.typed.clear();
    // The rows are parsed in two halves at once (parsing is most of a large page's reading);
    // a cell is a view into the page, or into its half's own texts when it had to be built.
    LargeVector<std::array<std::string_view, 3>> texts(static_cast<std::size_t>(n));
    std::deque<std::string> built[2];
    forEachChunk(n, kParallelHandRows, [&](int begin, int end) {
        std::deque<std::string>& own = built[begin == 0 ? 0 : 1];
        hand::RowCells cells;
        for (int i = begin; i < end; ++i) {
            if (scanned)
                hand_->readRow(i, *handFound_, *scanned, cells);
            else
                hand_->readRow(i, cells);
            const std::string_view read[3] = {cells.address, cells.title, cells.description};
            const std::string* scratch[3] = {&cells.addressScratch, &cells.titleScratch,
                                             &cells.descriptionScratch};
            for (int col = 0; col < 3; ++col) {
                std::string_view& cell = texts[static_cast<std::size_t>(i)][col];
                if (read[col].empty())
                    continue;
                if (read[col].data() == scratch[col]->data())
                    cell = own.emplace_back(read[col]);
                else
                    cell = read[col];
            }
        }
    });
    for (int i = 0; i < n; ++i) {
        for (int col = 0; col < 3; ++col) {
            const std::string_view cell = texts[static_cast<std::size_t>(i)][col];
            if (cell.empty())
                continue;
            linkGrid_.setCell(col, i + 1, cell);
        }
    }
    for (int col = 0; col < 3; ++col)
        linkGrid_.setCell(col, n + 1, {});
}

void LinkTableEngine::storeHandRows() {
    const int n = std::min(hand_->rowCount(), shownRowCount());
    for (int k = 1; k <= n; ++k)
        storeHandRow(k);
}

void LinkTableEngine::storeHandRow(int k) {
    const auto i = static_cast<std::size_t>(k);
    // Only rows typed into or set since they were read or stored can differ from them.
    const bool set = i >= read_.tokensHoldCells.size() || !read_.tokensHoldCells[i];
    const bool typed = i < read_.typed.size() && read_.typed[i];
    if (!set && !typed)
        return;
    if (i < read_.tokensHoldCells.size())
        read_.tokensHoldCells[i] = true;
    if (typed)
        read_.typed[i] = false;
    // The row's bytes say what it holds now; only the cells that differ are written.
    hand::RowCells was;
    hand_->readRow(k - 1, was);
    const std::string_view wasCells[3] = {was.address, was.title, was.description};
    unsigned change = 0;
    for (int col = 0; col < 3; ++col)
        if (linkGrid_.view(col, k) != wasCells[col])
            change |= 1u << col;
    if (change != 0)
        hand_->setRow(k - 1, change, linkGrid_.view(0, k), linkGrid_.view(1, k),
                      linkGrid_.view(2, k));
}

void LinkTableEngine::writeHandTable() {
    if (!hand_->changed() || handFirstLine_ < 0)
        return;
    const std::string text = hand_->text();
    const int before = document_.lineCount();
    document_.replaceLines(handFirstLine_, handLineCount_,
                           [&text](LineWriter& w) { w.append(text); });
    const int delta = document_.lineCount() - before;
    handLineCount_ += delta;
    hand_->written();
    // Tables after the link table, and those around it, moved with its lines.
    const int oldLast = handFirstLine_ + handLineCount_ - delta - 1;
    for (HandCandidate& c : handCandidates_) {
        if (c.startLine > oldLast)
            c.startLine += delta;
        if (c.endLine >= oldLast)
            c.endLine += delta;
    }
}

int LinkTableEngine::insertHandRow(int r) {
    if (r < 1 || r >= linkGrid_.rowCount())
        return -1;
    storeHandRows();
    return insertBlankHandRow(r);
}

int LinkTableEngine::insertBlankHandRow(int r) {
    hand_->insertRow(r - 1, {}, {}, {});
    linkGrid_.insertRows(r, 1);
    read_.tokensHoldCells.insert(read_.tokensHoldCells.begin() + r, true);
    if (static_cast<std::size_t>(r) < read_.typed.size())
        read_.typed.insert(read_.typed.begin() + r, false);
    return r;
}

bool LinkTableEngine::deleteHandRow(int r) {
    if (r < 1 || r >= linkGrid_.rowCount() - 1 || r > hand_->rowCount())
        return false;
    hand_->removeRow(r - 1);
    linkGrid_.deleteRows(r, 1);
    if (static_cast<std::size_t>(r) < read_.tokensHoldCells.size())
        read_.tokensHoldCells.erase(read_.tokensHoldCells.begin() + r);
    if (static_cast<std::size_t>(r) < read_.typed.size())
        read_.typed.erase(read_.typed.begin() + r);
    return true;
}

} // namespace rowquill
