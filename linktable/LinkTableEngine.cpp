#include "linktable/LinkTableEngine.h"

#include "linktable/HandTable.h"
#include "linktable/TableSplitter.h"
#include "linktable/TokenText.h"
#include "platform/text/ThreadBeside.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <utility>

namespace rowquill {

using namespace tokentext;

int PosFrom(std::string_view sub, std::string_view s, int from) {
    if (from < 1)
        from = 1;
    if (static_cast<std::size_t>(from) > s.size())
        return 0;
    const std::size_t at = s.find(sub, static_cast<std::size_t>(from - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string CopyFrom(std::string_view s, int from) {
    if (from < 1)
        from = 1;
    if (static_cast<std::size_t>(from) > s.size())
        return {};
    return std::string(s.substr(static_cast<std::size_t>(from - 1)));
}

namespace {

// `utf8` in the page's code page; `ascii` where the code page cannot hold it (windows-1252 has no
// "○").
std::string inCodePage(const char* utf8, const char* ascii, Encoding enc) {
    std::string out;
    if (!fromUtf8(utf8, enc, out))
        return ascii;
    return out;
}

} // namespace

LinkTableEngine::LinkTableEngine() {
    markFound_ = inCodePage(kMarkFoundUtf8, "x", encoding_);
    markLink_ = inCodePage(kMarkLinkUtf8, "o", encoding_);
    linkGrid_.setRowCount(2);
    trGrid_.setRowCount(2);
    tagGrid_.setRowCount(2);
}

LinkTableEngine::~LinkTableEngine() {
    waitForLines();
}

void LinkTableEngine::waitForLines() const {
    if (linesAhead_.joinable())
        linesAhead_.join();
}

void LinkTableEngine::message(const char* textUtf8) const {
    if (onMessage)
        onMessage(textUtf8);
}

bool LinkTableEngine::Load(std::string bytes) {
    waitForLines();
    encoding_ = detectEncoding(bytes);
    markFound_ = inCodePage(kMarkFoundUtf8, "x", encoding_);
    markLink_ = inCodePage(kMarkLinkUtf8, "o", encoding_);
    const bool loaded = document_.load(std::move(bytes));
    // Below a megabyte the lines are found sooner than a thread is started.
    constexpr std::size_t kLinesAheadBytes = 1u << 20;
    if (loaded && findLinesAhead && !document_.linesFound() &&
        document_.bytes()->size() >= kLinesAheadBytes) {
        try {
            linesAhead_ = startThreadBeside([this] {
                try {
                    (void)document_.lineCount();
                } catch (const std::bad_alloc&) {
                    // The lines are left unfound: the next use finds them and meets the error.
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had (a process limit): the lines are found when first needed.
        }
    }
    ClearGrids();
    tableIndex_ = -1;
    tableGrid_.clear();
    candidates_.clear();
    candidateRowTags_.clear();
    handCandidates_.clear();
    handFound_.reset();
    handFoundText_.reset();
    forgetTokens();
    if (!loaded)
        return false;
    return FindTables();
}

void LinkTableEngine::forgetTokens() {
    split_.table = -1;
    split_.tableFirstLine = -1;
    split_.tableLineCount = 0;
    split_.tokensRevision = 0;
    split_.patchRevision = 0;
    split_.firstLine = 0;
    split_.lineCount = 0;
    split_.lines.clear();
    split_.lines.shrink_to_fit();
    split_.ownOpenLine = split_.ownOpenCol = split_.ownCloseLine = split_.ownCloseCol = -1;
}

void LinkTableEngine::ClearGrids() {
    linkGrid_.setRowCount(1);
    // The rows read from the page are gone; its bytes need not be kept for them.
    linkGrid_.borrowFrom(nullptr);
    linkGrid_.setRowCount(2);
    trGrid_.setRowCount(1);
    trGrid_.setRowCount(2);
    trGrid_.setCell(0, 0, {});
    trGrid_.setCell(1, 0, {});
    tagGrid_.clear();
    tagGrid_.setRowCount(2);
    read_.tokensHoldCells.clear();
    read_.typed.clear();
    read_.typedFrom.clear();
    read_.cellsUnread.clear();
    read_.unreadRows = 0;
    read_.lastWithAddress = 0;
    hand_.reset();
    handFirstLine_ = -1;
    handLineCount_ = 0;
}

void LinkTableEngine::CloseDocument() {
    waitForLines();
    ClearGrids();
    document_.clear();
    tableIndex_ = -1;
    candidates_.clear();
    candidateRowTags_.clear();
    handCandidates_.clear();
    handFound_.reset();
    handFoundText_.reset();
    forgetTokens();
}

bool LinkTableEngine::FindTables() {
    // A save runs this again on the text it was opened with; the scan's findings still hold.
    if (split_.foundRevision != document_.revision() && !document_.linesFound()) {
        // The page as read: its tables are found in its bytes, and its lines are not needed yet.
        split_.foundInBytes = FindTablesInBytes(*document_.bytes());
        split_.rowTagBytes.assign(split_.foundInBytes.size(), {});
        split_.found.clear();
        for (const TableInBytes& t : split_.foundInBytes)
            split_.found.push_back(FoundTable{t.startLine, t.startCol, t.endLine, t.endCol});
        split_.foundRevision = document_.revision();
    }
    if (split_.foundRevision != document_.revision()) {
        split_.found.clear();
        split_.foundInBytes.clear();
        split_.rowTagBytes.clear();
        bool open = false;
        const int lines = document_.lineCount();
        for (int i = 0; i < lines; ++i) {
            const std::string_view s = document_.line(i);
            const std::size_t p = findUpper(s, open ? "</TABLE" : "<TABLE");
            if (p == std::string_view::npos)
                continue;
            if (!open)
                split_.found.push_back(FoundTable{i, static_cast<int>(p) + 1, -1, -1});
            else
                split_.found.back().endLine = i,
                split_.found.back().endCol = static_cast<int>(p) + 1;
            open = !open;
        }
        split_.foundRevision = document_.revision();
    }
    int n = 0;
    for (const FoundTable& f : split_.found) {
        tableGrid_.setRowCount(n + 1);
        tableGrid_.setCell(Mark, n, markFound_);
        tableGrid_.setNumber(StartLine, n, f.startLine);
        tableGrid_.setNumber(StartCol, n, f.startCol);
        tableGrid_.setCell(EndLine, n, {});
        tableGrid_.setCell(EndCol, n, {});
        if (f.endLine < 0)
            break;
        tableGrid_.setNumber(EndLine, n, f.endLine);
        tableGrid_.setNumber(EndCol, n, f.endCol);
        ++n;
    }
    // The tables the hand-written reading marked stay listed, where their lines now stand.
    putHandCandidates();
    return n > 0;
}

const TableInBytes* LinkTableEngine::tableInBytes(int t) const {
    if (split_.foundRevision != document_.revision() || t < 0 ||
        static_cast<std::size_t>(t) >= split_.foundInBytes.size())
        return nullptr;
    const TableInBytes& b = split_.foundInBytes[static_cast<std::size_t>(t)];
    if (b.endLine < 0 || tableGrid_.number(StartLine, t, -1) != b.startLine ||
        tableGrid_.number(StartCol, t, -1) != b.startCol ||
        tableGrid_.number(EndLine, t, -1) != b.endLine ||
        tableGrid_.number(EndCol, t, -1) != b.endCol)
        return nullptr;
    return &b;
}

const std::vector<std::size_t>* LinkTableEngine::RowTagsInBytesOf(int t) const {
    if (!tableInBytes(t) || static_cast<std::size_t>(t) >= split_.rowTagBytes.size() ||
        split_.rowTagBytes[static_cast<std::size_t>(t)].empty())
        return nullptr;
    return &split_.rowTagBytes[static_cast<std::size_t>(t)];
}

bool LinkTableEngine::splitPlace(int t, int& first, int& last) const {
    // A table found in the bytes stands where it was found, its first line holding its tag.
    if (const TableInBytes* b = tableInBytes(t)) {
        first = b->startLine;
        last = b->endLine;
        return true;
    }
    const long long a = tableGrid_.number(StartLine, t, -1);
    const long long b = tableGrid_.number(EndLine, t, -1);
    if (a == -1 || b == -1)
        return false;
    // Line numbers that do not fit the document (stale ones) are refused like missing ones.
    if (a < 0 || b < a || b >= document_.lineCount())
        return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    if (document_.line(first).find('<') == std::string_view::npos) {
        message(kParseErrorMessage);
        return false;
    }
    return true;
}

bool LinkTableEngine::checkTable(int t, TokenTable& firstRow, SplitFindings& findings) const {
    int first = 0;
    int last = 0;
    if (!splitPlace(t, first, last))
        return false;
    firstRow.clear();
    firstRow.borrowFrom(document_.bytes());
    if (const TableInBytes* b = tableInBytes(t)) {
        CheckTableBytes(*document_.bytes(), *b, firstRow, findings, noteRowTagsInBytes);
        return true;
    }
    CheckLines(document_, first, last, tableGrid_.number(StartCol, t, 1),
               tableGrid_.number(EndCol, t, 1), firstRow, findings, checkOnly_);
    return true;
}

bool LinkTableEngine::SplitTable(int t) {
    int first = 0;
    int last = 0;
    if (!splitPlace(t, first, last))
        return false;
    // The tokens of this very table are in place already when nothing has changed since they
    // were split: a load splits the link table twice, and this keeps the second split free.
    if (t == split_.table && tokensAsSplit() && split_.documentRevision == document_.revision() &&
        split_.tableFirstLine == first && split_.tableLineCount == last - first + 1)
        return true;

    tagGrid_.clear();
    // Token texts are views into the document's bytes, which the table keeps while it holds them.
    tagGrid_.borrowFrom(document_.bytes());
    tagGrid_.reserve(TokenRoom(document_, first, last));
    // The tokens that begin last at or before the positions of the table's own tags hold them.
    SplitFindings findings;
    SplitLines(document_, first, last, tableGrid_.number(StartCol, t, 1),
               tableGrid_.number(EndCol, t, 1), tagGrid_, findings, checkOnly_);
    split_.isLinkTable = findings.check.passed();
    split_.oneRowOfTwoCells = findings.check.oneRowOfTwoCells();
    split_.rowTags = findings.check.rowTags();
    split_.rowTagPlaces = std::make_shared<const SplitState::RowTags>(
        SplitState::RowTags{std::move(findings.rowTokens), std::move(findings.rowEndTokens)});
    split_.ownOpenLine = findings.openLine;
    split_.ownOpenCol = findings.openCol;
    split_.ownCloseLine = findings.closeLine;
    split_.ownCloseCol = findings.closeCol;

    split_.firstLine = first;
    split_.lineCount = last - first + 1;
    split_.lines.clear();
    split_.table = t;
    split_.tableFirstLine = first;
    split_.tableLineCount = last - first + 1;
    split_.tokensRevision = tagGrid_.revision();
    split_.patchRevision = 0;
    split_.documentRevision = document_.revision();
    if (findings.stopped) {
        // Only the check's answer counts: the tokens are not the whole table, so they stand for
        // no table, and the next split of any table splits it whole.
        split_.table = -1;
        split_.tableFirstLine = -1;
        split_.tableLineCount = 0;
    }
    return true;
}

bool LinkTableEngine::IsLinkTable() const {
    // The split worked the answer out while it made the tokens.
    if (tokensAsSplit())
        return split_.isLinkTable;
    LinkTableCheck check;
    const int n = tagGrid_.rowCount();
    for (int i = 0; i < n; ++i)
        check.see(tagGrid_.textMatches(i, kTrTag), tagGrid_.textMatches(i, kTdTag));
    return check.passed();
}

void LinkTableEngine::ReadFirstRow(int t) {
    readFirstRow(t, tagGrid_);
}

void LinkTableEngine::readFirstRow(int t, const TokenTable& tokens) {
    const int n = tokens.rowCount();
    int tr = -1;
    for (int i = 0; i < n; ++i) {
        if (tokens.textMatches(i, kTrTag)) {
            tr = i;
            break;
        }
    }
    if (tr < 0)
        return;
    if (tr == n - 1) {
        message(kNoTrMessage);
        return;
    }
    int cell = 0;
    bool awaited = false;
    for (int i = tr + 1; i < n; ++i) {
        const std::string_view v = tokens.text(i);
        if (tokens.textMatches(i, kTdTag)) {
            ++cell;
            awaited = true;
        } else if (!isTag(v) && awaited && (cell == 1 || cell == 2) && !isBlank(v)) {
            tableGrid_.setCell(FirstCell - 1 + cell, t, v);
            awaited = false;
        }
        if (tokens.textMatches(i, kTrEndTag))
            break;
    }
}

void LinkTableEngine::MarkCandidates() {
    markCandidates(true);
}

void LinkTableEngine::markCandidates(bool keepTokens) {
    candidates_.clear();
    candidateRowTags_.clear();
    handCandidates_.clear();
    if (!keepTokens) {
        // No table's tokens stay: none may seem to be split.
        tagGrid_.clear();
        tagGrid_.setRowCount(2);
        forgetTokens();
    }
    const int tables = tableGrid_.rowCount();
    bool firstIsOneRow = false;
    // Tables that pass the check but whose design reading would hide a row with a link.
    std::vector<int> hidingLinks;
    // Tables that fail the check are split only as far as it takes to know, when the
    // hand-written reading reads them anyway.
    checkOnly_ = readHandWritten;
    TokenTable firstRow;
    for (int t = 0; t < tables; ++t) {
        bool split = false;
        bool passed = false;
        bool oneRow = false;
        int rowTags = 0;
        if (keepTokens) {
            split = SplitTable(t);
            passed = split && IsLinkTable();
            oneRow = split && split_.oneRowOfTwoCells;
            rowTags = split_.rowTags;
        } else {
            SplitFindings findings;
            split = checkTable(t, firstRow, findings);
            passed = split && findings.check.passed();
            oneRow = split && findings.check.oneRowOfTwoCells();
            rowTags = findings.check.rowTags();
            if (passed && static_cast<std::size_t>(t) < split_.rowTagBytes.size())
                split_.rowTagBytes[static_cast<std::size_t>(t)] = std::move(findings.rowTagBytes);
        }
        if (t == 0)
            firstIsOneRow = oneRow;
        if (passed) {
            tableGrid_.setCell(Mark, t, markLink_);
            readFirstRow(t, keepTokens ? tagGrid_ : firstRow);
            candidates_.push_back(t);
            // Only a split keeps the tokens the rows are read from; a check alone reads none.
            if (keepTokens && readHandWritten && !DesignShowsEveryLinkRow())
                hidingLinks.push_back(t);
            candidateRowTags_.push_back(rowTags);
        }
    }
    checkOnly_ = false;
    if (!readHandWritten || (!candidates_.empty() && hidingLinks.empty()))
        return;
    // The look at the page's first table as designed needs its rows' cells.
    const bool onDemand = std::exchange(readCellsOnDemand, false);
    findHandTables(firstIsOneRow, hidingLinks);
    readCellsOnDemand = onDemand;
    for (const HandCandidate& c : handCandidates_)
        if (c.candidate &&
            std::find(candidates_.begin(), candidates_.end(), c.table) == candidates_.end())
            candidates_.push_back(c.table);
    // One order wherever the candidates are listed or chosen from: the tables' numbers.
    std::sort(candidates_.begin(), candidates_.end());
}

bool LinkTableEngine::ChooseLinkTable(bool readRows) {
    // Rows that are not read need no tokens: the tables are only checked.
    markCandidates(readRows);
    if (candidates_.size() >= 2) {
        const int chosen = onChooseTable ? onChooseTable(candidates_) : 0;
        if (chosen < 0 || chosen >= static_cast<int>(candidates_.size()))
            return false;
        tableIndex_ = candidates_[static_cast<std::size_t>(chosen)];
    } else if (candidates_.size() == 1) {
        // The one table that passed, even when a layout table stands before it.
        tableIndex_ = candidates_.front();
    } else {
        // No table qualifies: the first table, read by the hand-written reading unless it is in
        // the writer's layout.
        tableIndex_ = 0;
        for (const HandCandidate& c : handCandidates_)
            if (!c.candidate)
                tableIndex_ = c.table;
    }
    if (ReadingOf(tableIndex_) == "hand") {
        // Nothing of the design's split stays.
        if (openHandTable(tableIndex_))
            return true;
        ClearGrids();
        tableIndex_ = 0;
    }
    if (!readRows) {
        // Nothing will be read from the tokens: only the table's place is checked, as a split
        // checks it first (its message included).
        int first = 0;
        int last = 0;
        if (!splitPlace(tableIndex_, first, last)) {
            tagGrid_.clear();
            tagGrid_.setRowCount(2);
            forgetTokens();
        }
        return true;
    }
    if (!SplitTable(tableIndex_)) {
        // Rows of another table must never be shown as this table's rows.
        tagGrid_.clear();
        tagGrid_.setRowCount(2);
        forgetTokens();
    }
    readRowsForOpen();
    return true;
}

} // namespace rowquill
