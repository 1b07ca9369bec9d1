#include "linktable/LinkTableEngine.h"

#include "linktable/TableSplitter.h"
#include "linktable/TokenText.h"

#include <algorithm>
#include <cstdint>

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

std::string inCodePage(const char* utf8, Encoding enc) {
    std::string out;
    if (!fromUtf8(utf8, enc, out))
        return utf8;
    return out;
}

} // namespace

LinkTableEngine::LinkTableEngine() {
    markFound_ = inCodePage(kMarkFoundUtf8, encoding);
    markLink_ = inCodePage(kMarkLinkUtf8, encoding);
    LinkGrid.setRowCount(2);
    TrGrid.setRowCount(2);
    TagGrid.setRowCount(2);
}

void LinkTableEngine::message(const char* textUtf8) const {
    if (onMessage)
        onMessage(textUtf8);
}

bool LinkTableEngine::Load(std::string bytes) {
    encoding = detectEncoding(bytes);
    markFound_ = inCodePage(kMarkFoundUtf8, encoding);
    markLink_ = inCodePage(kMarkLinkUtf8, encoding);
    const bool loaded = document.load(std::move(bytes));
    ClearGrids();
    TableIndex = -1;
    TableGrid.clear();
    candidates_.clear();
    forgetTokens();
    if (!loaded)
        return false;
    return FindTables();
}

void LinkTableEngine::forgetTokens() {
    tokensTable_ = -1;
    tokensFirstLine_ = -1;
    tokensLineCount_ = 0;
    splitRevision_ = 0;
    splitFirstLine_ = 0;
    splitLineCount_ = 0;
    splitLines_.clear();
    splitLines_.shrink_to_fit();
    ownOpenLine_ = ownOpenCol_ = ownCloseLine_ = ownCloseCol_ = -1;
}

void LinkTableEngine::ClearGrids() {
    LinkGrid.setRowCount(1);
    // The rows read from the page are gone; its bytes need not be kept for them.
    LinkGrid.borrowFrom(nullptr);
    LinkGrid.setRowCount(2);
    TrGrid.setRowCount(1);
    TrGrid.setRowCount(2);
    TrGrid.setCell(0, 0, {});
    TrGrid.setCell(1, 0, {});
    TagGrid.clear();
    TagGrid.setRowCount(2);
    read_.cells.clear();
    read_.tokensHoldCells.clear();
}

bool LinkTableEngine::FindTables() {
    // A save runs this again on the text it was opened with; the scan's findings still hold.
    if (foundRevision_ != document.revision()) {
        found_.clear();
        bool open = false;
        const int lines = document.lineCount();
        for (int i = 0; i < lines; ++i) {
            const std::string_view s = document.line(i);
            const std::size_t p = findUpper(s, open ? "</TABLE" : "<TABLE");
            if (p == std::string_view::npos)
                continue;
            if (!open)
                found_.push_back(FoundTable{i, static_cast<int>(p) + 1, -1, -1});
            else
                found_.back().endLine = i, found_.back().endCol = static_cast<int>(p) + 1;
            open = !open;
        }
        foundRevision_ = document.revision();
    }
    int n = 0;
    for (const FoundTable& f : found_) {
        TableGrid.setRowCount(n + 1);
        TableGrid.setCell(Mark, n, markFound_);
        TableGrid.setNumber(StartLine, n, f.startLine);
        TableGrid.setNumber(StartCol, n, f.startCol);
        TableGrid.setCell(EndLine, n, {});
        TableGrid.setCell(EndCol, n, {});
        if (f.endLine < 0)
            break;
        TableGrid.setNumber(EndLine, n, f.endLine);
        TableGrid.setNumber(EndCol, n, f.endCol);
        ++n;
    }
    return n > 0;
}

bool LinkTableEngine::SplitTable(int t) {
    const long long a = TableGrid.number(StartLine, t, -1);
    const long long b = TableGrid.number(EndLine, t, -1);
    if (a == -1 || b == -1)
        return false;
    // Line numbers that do not fit the document (stale ones) are refused like missing ones.
    if (a < 0 || b < a || b >= document.lineCount())
        return false;
    const int first = static_cast<int>(a);
    const int last = static_cast<int>(b);
    if (document.line(first).find('<') == std::string_view::npos) {
        message(kParseErrorMessage);
        return false;
    }
    // The tokens of this very table are in place already when nothing has changed since they
    // were split: a load splits the link table twice, and this keeps the second split free.
    if (t == tokensTable_ && tokensAsSplit() && splitDocumentRevision_ == document.revision() &&
        tokensFirstLine_ == first && tokensLineCount_ == last - first + 1)
        return true;

    // Room for the tokens of a table of usual density (reserved room that is never written
    // costs no memory), so that a large table fills without growing step by step. The lines
    // stand in the document's buffer in order, so the table's bytes are the span between them.
    const char* spanBegin = document.line(first).data();
    const char* spanEnd = document.line(last).data() + document.line(last).size();
    const std::size_t span =
        spanEnd >= spanBegin ? static_cast<std::size_t>(spanEnd - spanBegin) : 0;
    TagGrid.clear();
    // Token texts are views into the document's bytes, which the table keeps while it holds them.
    TagGrid.borrowFrom(document.bytes());
    TagGrid.reserve(static_cast<int>(
        std::min<std::size_t>(span / 8 + static_cast<std::size_t>(last - first) + 2, INT32_MAX)));
    // The tokens that begin last at or before the positions of the table's own tags hold them.
    SplitFindings findings;
    SplitLines(document, first, last, TableGrid.number(StartCol, t, 1),
               TableGrid.number(EndCol, t, 1), TagGrid, findings);
    splitIsLinkTable_ = findings.check.passed();
    splitRowTags_ = findings.check.rowTags();
    ownOpenLine_ = findings.openLine;
    ownOpenCol_ = findings.openCol;
    ownCloseLine_ = findings.closeLine;
    ownCloseCol_ = findings.closeCol;

    splitFirstLine_ = first;
    splitLineCount_ = last - first + 1;
    splitLines_.clear();
    tokensTable_ = t;
    tokensFirstLine_ = first;
    tokensLineCount_ = last - first + 1;
    splitRevision_ = TagGrid.revision();
    splitDocumentRevision_ = document.revision();
    return true;
}

bool LinkTableEngine::IsLinkTable() const {
    // The split worked the answer out while it made the tokens.
    if (tokensAsSplit())
        return splitIsLinkTable_;
    LinkTableCheck check;
    const int n = TagGrid.rowCount();
    for (int i = 0; i < n; ++i)
        check.see(TagGrid.textMatches(i, kTrTag), TagGrid.textMatches(i, kTdTag));
    return check.passed();
}

void LinkTableEngine::ReadFirstRow(int t) {
    const int n = TagGrid.rowCount();
    int tr = -1;
    for (int i = 0; i < n; ++i) {
        if (TagGrid.textMatches(i, kTrTag)) {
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
        const std::string_view v = TagGrid.text(i);
        if (TagGrid.textMatches(i, kTdTag)) {
            ++cell;
            awaited = true;
        } else if (!isTag(v) && awaited && (cell == 1 || cell == 2) && !isBlank(v)) {
            TableGrid.setCell(FirstCell - 1 + cell, t, v);
            awaited = false;
        }
        if (TagGrid.textMatches(i, kTrEndTag))
            break;
    }
}

bool LinkTableEngine::ChooseLinkTable() {
    candidates_.clear();
    const int tables = TableGrid.rowCount();
    for (int t = 0; t < tables; ++t) {
        if (SplitTable(t) && IsLinkTable()) {
            TableGrid.setCell(Mark, t, markLink_);
            ReadFirstRow(t);
            candidates_.push_back(t);
        }
    }
    if (candidates_.size() >= 2) {
        const int chosen = onChooseTable ? onChooseTable(candidates_) : 0;
        if (chosen < 0 || chosen >= static_cast<int>(candidates_.size()))
            return false;
        TableIndex = candidates_[static_cast<std::size_t>(chosen)];
    } else if (candidates_.size() == 1) {
        // The one table that passed, even when a layout table stands before it.
        TableIndex = candidates_.front();
    } else {
        TableIndex = 0;
    }
    if (!SplitTable(TableIndex)) {
        // Rows of another table must never be shown as this table's rows.
        TagGrid.clear();
        TagGrid.setRowCount(2);
        forgetTokens();
    }
    ReadLinkRows();
    return true;
}

} // namespace rowquill
