#include "linktable/TableSplitter.h"

#include "linktable/ParallelChunks.h"
#include "linktable/TokenText.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <utility>

namespace rowquill {

using namespace tokentext;

namespace {

class Splitter {
public:
    // `keepAll` false keeps only the first row's tokens (see CheckLines).
    Splitter(const DocumentText& doc, int first, int last, long long startCol, long long endCol,
             TokenTable& tokens, bool keepAll)
        : doc_(doc), first_(first), last_(last), startCol_(startCol), endCol_(endCol),
          tokens_(tokens), keepAll_(keepAll) {}

    void run(bool stopWhenFailed);
    // The lines end before the table does (the first half of a split in two): a tag left open at
    // the last line may close in the lines after it. The split then stops, `crossed` set.
    void endBeforeTable(int tableLast) {
        boundIsTableEnd_ = false;
        tableLast_ = tableLast;
    }
    bool crossed() const { return crossed_; }
    SplitFindings& findings() { return findings_; }

private:
    void emit(std::string_view text, int line, long long col) {
        if (line == first_ && col <= startCol_) {
            findings_.openLine = line;
            findings_.openCol = col;
        }
        if (line < tableLast_ || col <= endCol_) {
            findings_.closeLine = line;
            findings_.closeCol = col;
        }
        if (keepAll_) {
            tokens_.appendToken(text, line, static_cast<int>(col));
            const int row = tokens_.rowCount() - 1;
            const bool tr = tokens_.textMatches(row, kTrTag);
            findings_.check.see(tr, tokens_.textMatches(row, kTdTag));
            if (tr)
                findings_.rowTokens.push_back(row);
            else if (tokens_.textMatches(row, kTrEndTag))
                findings_.rowEndTokens.push_back(row);
            return;
        }
        const CellTexts::Cell cell = tagCell(text);
        const bool tr = CellTexts::matches(cell, kTrTag);
        const bool td = CellTexts::matches(cell, kTdTag);
        findings_.check.see(tr, td);
        if (firstRow_ == FirstRow::Before && tr)
            firstRow_ = FirstRow::Inside;
        if (firstRow_ == FirstRow::Inside) {
            tokens_.appendToken(text, line, static_cast<int>(col));
            // Nothing after the third cell's tag counts for the first two.
            if (td)
                ++firstRowCells_;
            if (CellTexts::matches(cell, kTrEndTag) || firstRowCells_ == 3)
                firstRow_ = FirstRow::Done;
        }
    }

    // The text as a table cell holds it, for matching against tag patterns: texts of up to
    // seven bytes; longer ones (0) match none.
    CellTexts::Cell tagCell(std::string_view text) const {
        if (text.size() > 7)
            return 0;
        if (text.data() >= bufferBegin_ && bufferEnd_ - text.data() >= 8)
            return CellTexts::inlineCellAt(text.data(), text.size());
        return CellTexts::inlineCell(text);
    }

    const DocumentText& doc_;
    // The document's buffer, which most lines are views into.
    const char* const bufferBegin_ = doc_.bytes()->data();
    const char* const bufferEnd_ = bufferBegin_ + doc_.bytes()->size();
    const int first_;
    const int last_;
    const long long startCol_;
    const long long endCol_;
    TokenTable& tokens_;
    const bool keepAll_;
    // Where the split stands against the first row, whose tokens a check keeps.
    enum class FirstRow { Before, Inside, Done };
    FirstRow firstRow_ = FirstRow::Before;
    int firstRowCells_ = 0;
    SplitFindings findings_;
    std::string scratch_;
    bool boundIsTableEnd_ = true;
    bool crossed_ = false;
    // The table's last line, where its closing tag stands.
    int tableLast_ = last_;
};

void Splitter::run(bool stopWhenFailed) {
    int line = first_;
    std::size_t pos = 0;
    while (line <= last_) {
        if (stopWhenFailed && pos == 0 && findings_.check.failed()) {
            findings_.stopped = true;
            return;
        }
        const std::string_view s = doc_.line(line);
        // An empty line is one empty text token; a line without "<" comes out below as one
        // text token at position 1.
        if (pos == 0 && s.empty()) {
            emit(s, line, 1);
            ++line;
            continue;
        }
        bool moved = false;
        while (pos < s.size()) {
            if (s[pos] != '<') {
                const std::size_t lt = findByte(s, '<', pos);
                const std::size_t end = lt == std::string_view::npos ? s.size() : lt;
                emit(s.substr(pos, end - pos), line, static_cast<long long>(pos) + 1);
                pos = end;
                continue;
            }
            const std::size_t gt = findByte(s, '>', pos + 1);
            if (gt != std::string_view::npos) {
                emit(s.substr(pos, gt + 1 - pos), line, static_cast<long long>(pos) + 1);
                pos = gt + 1;
                continue;
            }
            // The tag goes on past this line: look for its ">" on the following lines.
            int m = line + 1;
            std::size_t g = std::string_view::npos;
            for (; m <= last_; ++m) {
                g = doc_.line(m).find('>');
                // The table's closing tag is never taken into another tag.
                if (m == last_ && boundIsTableEnd_ && g != std::string_view::npos &&
                    findUpper(doc_.line(m), "</TABLE") < g)
                    g = std::string_view::npos;
                if (g != std::string_view::npos)
                    break;
            }
            if (g == std::string_view::npos && !boundIsTableEnd_) {
                crossed_ = true;
                return;
            }
            if (g == std::string_view::npos) {
                // Never closed within the table: the rest of the line stands as one token.
                emit(s.substr(pos), line, static_cast<long long>(pos) + 1);
                pos = s.size();
                continue;
            }
            scratch_.assign(s.substr(pos));
            scratch_.append(endingBytes(doc_.ending(line)));
            for (int k = line + 1; k < m; ++k) {
                scratch_.append(doc_.line(k));
                scratch_.append(endingBytes(doc_.ending(k)));
            }
            scratch_.append(doc_.line(m).substr(0, g + 1));
            emit(std::string_view(scratch_), line, static_cast<long long>(pos) + 1);
            line = m;
            pos = g + 1;
            moved = true;
            break;
        }
        if (moved)
            continue;
        ++line;
        pos = 0;
    }
}

} // namespace

int TokenRoom(const DocumentText& doc, int first, int last) {
    // The lines stand in the document's buffer in order, so the table's bytes are the span
    // between them.
    const char* begin = doc.line(first).data();
    const char* end = doc.line(last).data() + doc.line(last).size();
    const std::size_t span = end >= begin ? static_cast<std::size_t>(end - begin) : 0;
    return static_cast<int>(std::min<std::size_t>(
        span / 8 + static_cast<std::size_t>(std::max(last - first, 0)) + 2, INT32_MAX));
}

namespace {

void splitInOneGo(const DocumentText& doc, int first, int last, long long startCol,
                  long long endCol, TokenTable& tokens, SplitFindings& findings,
                  bool stopWhenFailed) {
    Splitter splitter(doc, first, last, startCol, endCol, tokens, true);
    splitter.run(stopWhenFailed);
    findings = std::move(splitter.findings());
}

} // namespace

void SplitLines(const DocumentText& doc, int first, int last, long long startCol, long long endCol,
                TokenTable& tokens, SplitFindings& findings, bool stopWhenFailed) {
    if (last - first + 1 >= kSplitInTwoLines && std::thread::hardware_concurrency() >= 2) {
        SplitLinesInTwo(doc, first, last, startCol, endCol, tokens, findings, stopWhenFailed,
                        first + (last - first + 1) / 2);
        return;
    }
    splitInOneGo(doc, first, last, startCol, endCol, tokens, findings, stopWhenFailed);
}

void SplitLinesInTwo(const DocumentText& doc, int first, int last, long long startCol,
                     long long endCol, TokenTable& tokens, SplitFindings& findings,
                     bool stopWhenFailed, int secondHalf) {
    // The second half from its first line on, which no tag of the first half reaches into as
    // long as the first half ends with every tag closed. It holds no opening tag of the table.
    struct Half {
        TokenTable tokens;
        SplitFindings findings;
    };
    auto later = startBeside([&] {
        Half half;
        half.tokens.borrowFrom(tokens.borrowed());
        half.tokens.reserve(TokenRoom(doc, secondHalf, last));
        Splitter splitter(doc, secondHalf, last, 0, endCol, half.tokens, true);
        splitter.run(false);
        half.findings = std::move(splitter.findings());
        return half;
    });
    const int before = tokens.rowCount();
    Splitter splitter(doc, first, secondHalf - 1, startCol, endCol, tokens, true);
    splitter.endBeforeTable(last);
    splitter.run(stopWhenFailed);
    Half second = later.get();
    SplitFindings& own = splitter.findings();
    // Split again in one go: halved again, it would meet the same half again.
    if (splitter.crossed()) {
        tokens.setRowCount(before);
        splitInOneGo(doc, first, last, startCol, endCol, tokens, findings, stopWhenFailed);
        return;
    }
    // A split in one go stops at the line after the check failed: here that is the second half.
    if (stopWhenFailed && own.check.failed()) {
        own.stopped = true;
        findings = std::move(own);
        return;
    }
    own.check.append(second.findings.check);
    if (stopWhenFailed && own.check.failed()) {
        // Where in the second half a split in one go stops is known only to that split.
        tokens.setRowCount(before);
        splitInOneGo(doc, first, last, startCol, endCol, tokens, findings, stopWhenFailed);
        return;
    }
    const int offset = tokens.rowCount();
    tokens.appendTable(std::move(second.tokens));
    if (second.findings.closeLine >= 0) {
        own.closeLine = second.findings.closeLine;
        own.closeCol = second.findings.closeCol;
    }
    for (int row : second.findings.rowTokens)
        own.rowTokens.push_back(row + offset);
    for (int row : second.findings.rowEndTokens)
        own.rowEndTokens.push_back(row + offset);
    findings = std::move(own);
}

void CheckLines(const DocumentText& doc, int first, int last, long long startCol, long long endCol,
                TokenTable& firstRow, SplitFindings& findings, bool stopWhenFailed) {
    Splitter splitter(doc, first, last, startCol, endCol, firstRow, false);
    splitter.run(stopWhenFailed);
    findings = splitter.findings();
}

} // namespace rowquill
