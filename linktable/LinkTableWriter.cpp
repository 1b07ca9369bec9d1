// Storing link rows into the tokens and rebuilding the link table's lines from them.
#include "linktable/LinkTableEngine.h"

#include "linktable/ParallelChunks.h"
#include "linktable/TokenText.h"

#include <algorithm>
#include <cstring>

namespace rowquill {

using namespace tokentext;

namespace {

// Tables of at least this many rows are checked for saving on two processors.
constexpr int kParallelRows = 4096;

constexpr std::string_view kAnchorOpen = "<A HREF=\"";
constexpr std::string_view kAnchorTitle = "\" TITLE=\"";
constexpr std::string_view kAnchorClose = "\">";

constexpr std::string_view kRowTemplate[10] = {
    "<TR>",  "<TD>",  "<A HREF=\"\" TITLE=\"\">", "", "</A>", "</TD>", "<TD>", "<BR>",
    "</TD>", "</TR>",
};

// `tag` is exactly "<A HREF=\"" address "\" TITLE=\"" title "\">".
bool isPlainAnchor(std::string_view tag, std::string_view address, std::string_view title) {
    if (tag.size() != kAnchorOpen.size() + address.size() + kAnchorTitle.size() + title.size() +
                          kAnchorClose.size())
        return false;
    std::size_t at = 0;
    for (const std::string_view part : {kAnchorOpen, address, kAnchorTitle, title, kAnchorClose}) {
        if (!part.empty() && std::memcmp(tag.data() + at, part.data(), part.size()) != 0)
            return false;
        at += part.size();
    }
    return true;
}

} // namespace

void LinkTableEngine::buildRowTokens(int k, bool blank, RowTokens& out, bool withAnchor) const {
    for (int j = 0; j < 10; ++j) {
        out.texts[j] = kRowTemplate[j];
        out.cols[j] = 1;
    }
    out.plainAnchor = false;
    std::size_t anchorSize = out.texts[2].size();
    if (!blank) {
        const std::string_view address = linkGrid_.view(0, k);
        const std::string_view title = linkGrid_.view(1, k);
        out.address = address;
        out.texts[3] = title;
        out.texts[7] = linkGrid_.view(2, k);
        // A ">" in the attribute would end the tag early, and the title read back would take
        // in the rest of the tag; the title itself is read from the anchor's text.
        // An address read back is the first double quote followed by http:// or https:// in
        // the tag; when the row's own address is no such one, a title beginning so would be
        // read as the address, so its colon is written as a character reference there.
        // Titles without ">" or ":" (nearly all) go in as they are.
        out.plainAnchor =
            std::none_of(title.begin(), title.end(), [](char c) { return c == '>' || c == ':'; });
        anchorSize = kAnchorOpen.size() + address.size() + kAnchorTitle.size() + title.size() +
                     kAnchorClose.size();
        if (!out.plainAnchor || withAnchor) {
            out.anchor.clear();
            out.anchor.append(kAnchorOpen).append(address).append(kAnchorTitle);
            const bool absolute =
                startsWithUpper(address, "HTTP://") || startsWithUpper(address, "HTTPS://");
            if (out.plainAnchor)
                out.anchor.append(title);
            for (std::size_t i = 0; !out.plainAnchor && i < title.size(); ++i) {
                const char c = title[i];
                if (c == '>')
                    out.anchor.append("&gt;");
                else if (c == ':' && !absolute && title.substr(i).starts_with("://") &&
                         (endsWithUpper(out.anchor, "\"HTTP") ||
                          endsWithUpper(out.anchor, "\"HTTPS")))
                    out.anchor.append("&#58;");
                else
                    out.anchor.push_back(c);
            }
            out.anchor.append(kAnchorClose);
            anchorSize = out.anchor.size();
            out.texts[2] = out.anchor;
        } else {
            out.texts[2] = {};
        }
    }
    out.cols[3] = static_cast<long long>(anchorSize) + 1;
    out.cols[4] = static_cast<long long>(out.texts[3].size()) + 1;
}

void LinkTableEngine::StoreRow(int start, int k, bool blank) {
    if (start < 0 || hand_)
        return;
    RowTokens row;
    buildRowTokens(k, blank, row);
    // The grid's cells are views into LinkGrid, which this does not change.
    for (int j = 0; j < 10; ++j) {
        tagGrid_.setCell(TagText, start + j, row.texts[j]);
        tagGrid_.setCell(TagLine, start + j, {});
        tagGrid_.setNumber(TagCol, start + j, row.cols[j]);
    }
}

bool LinkTableEngine::rowReadsAsWritten(int start, const RowTokens& row) const {
    // Rebuilt, the row's tokens are written one to a line (the title and "</A>" after the anchor)
    // with the usual ending. Original tokens of the same texts and positions, each line of which
    // ended its line in the file with the usual ending, give exactly those lines; they are kept,
    // so the lines come back as read and a save of unchanged rows rewrites nothing.
    if (start < 0 || start + 9 >= tagGrid_.rowCount())
        return false;
    const LineEnding usual = document_.usualEnding();
    long long expectedCol = 1;
    for (int j = 0; j < 10; ++j) {
        const int i = start + j;
        std::size_t size = row.texts[j].size();
        if (j == 2 && row.plainAnchor && row.texts[2].empty()) {
            const std::string_view tag = tagGrid_.text(i);
            if (!isPlainAnchor(tag, row.address, row.texts[3]))
                return false;
            size = tag.size();
        } else if (!tagGrid_.textEquals(i, row.texts[j])) {
            return false;
        }
        const long long line = tagGrid_.number(TagLine, i, -1);
        const long long col = tagGrid_.number(TagCol, i, -1);
        if (line < 0 || col != expectedCol)
            return false;
        expectedCol = j == 2 || j == 3 ? col + static_cast<long long>(size) : 1;
        // Tokens 2 and 3 go on with the title and "</A>" on their line. (A token over several
        // lines fails the checks of the position after it, or of the end of its line.)
        if (j == 2 || j == 3) {
            if (tokentext::findBreak(tagGrid_.text(i)) != std::string_view::npos)
                return false;
            continue;
        }
        // The token ends its line in the file, and that line has the usual ending.
        long long endLine = 0;
        LineEnding e = LineEnding::None;
        if (!tokenEndsSourceLine(tagGrid_.text(i), false, line, col, endLine, e) || e != usual)
            return false;
    }
    return true;
}

void LinkTableEngine::StoreShownRows() {
    if (hand_) {
        storeHandRows();
        return;
    }
    const int shown = linkGrid_.rowCount() - 2;
    if (shown <= 0)
        return;
    const int n = tagGrid_.rowCount();
    struct Range {
        int k, first, last;
        bool asWritten;
    };
    // Each row's tokens, and whether they already stand as the writer would write them. The
    // checks only read the tables, so a large table is checked in two halves at once.
    const std::pair<int, int> own = ownTagTokens();
    const int ownOpen = own.first;
    const int ownClose = own.second;
    const int close = closingTagToken();
    // Rows the user did not change keep the layout they have in the page: only the others are
    // looked at, so that a save after a few edits costs nothing per row of a large table.
    std::vector<int> changed;
    for (int k = 1; k <= shown; ++k)
        if (!rowUnchanged(k))
            changed.push_back(k);
    LargeVector<Range> ranges(changed.size());
    forEachChunk(static_cast<int>(changed.size()), kParallelRows, [&](int begin, int end) {
        RowTokens row;
        for (int index = begin; index < end; ++index) {
            const int k = changed[static_cast<std::size_t>(index)];
            const auto [first, last] = rowTokenRange(k, ownOpen, ownClose, close);
            bool asWritten = false;
            if (first >= 0 && last - first + 1 == 10) {
                buildRowTokens(k, false, row, false);
                asWritten = rowReadsAsWritten(first, row);
            }
            ranges[static_cast<std::size_t>(index)] = Range{k, first, last, asWritten};
        }
    });
    // A row whose tokens cannot be found, or would overlap the row before, is left alone; the
    // others are kept in order at the front.
    std::size_t kept = 0;
    bool sameSize = true;
    int previousLast = -1;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const Range range = ranges[i];
        if (range.first < 0 || range.first <= previousLast || range.last >= n)
            continue;
        ranges[kept++] = range;
        previousLast = range.last;
        sameSize = sameSize && range.last - range.first + 1 == 10;
    }
    ranges.resize(kept);
    if (ranges.empty())
        return;
    // The stored rows' tokens now hold what their cells hold: until the next change they are as
    // good as read.
    for (const Range& range : ranges) {
        if (static_cast<std::size_t>(range.k) >= read_.tokensHoldCells.size())
            continue;
        read_.tokensHoldCells[static_cast<std::size_t>(range.k)] = true;
        if (static_cast<std::size_t>(range.k) < read_.typed.size())
            read_.typed[static_cast<std::size_t>(range.k)] = false;
        read_.typedFrom.erase(range.k);
    }

    RowTokens row;
    if (sameSize) {
        // Every row has the template's ten tokens: overwrite in place, and only what differs,
        // so that saving unchanged rows leaves no garbage behind. Tokens as split but for those
        // overwritten here let WriteTable replace only the lines around them.
        const bool asSplitBefore =
            split_.documentRevision == document_.revision() &&
            (tokensAsSplit() ||
             (split_.patchRevision != 0 && split_.patchRevision == tagGrid_.revision()));
        const std::uint64_t revisionBefore = tagGrid_.revision();
        int patchFirst = tokensAsSplit() ? n : split_.patchFirst;
        int patchLast = tokensAsSplit() ? -1 : split_.patchLast;
        for (const Range& range : ranges) {
            if (range.asWritten)
                continue;
            buildRowTokens(range.k, false, row);
            for (int j = 0; j < 10; ++j) {
                const int i = range.first + j;
                const std::uint64_t before = tagGrid_.revision();
                if (tagGrid_.text(i) != row.texts[j])
                    tagGrid_.setCell(TagText, i, row.texts[j]);
                if (!tagGrid_.isEmpty(TagLine, i))
                    tagGrid_.setCell(TagLine, i, {});
                if (tagGrid_.number(TagCol, i, -1) != row.cols[j])
                    tagGrid_.setNumber(TagCol, i, row.cols[j]);
                if (tagGrid_.revision() != before) {
                    patchFirst = std::min(patchFirst, i);
                    patchLast = std::max(patchLast, i);
                }
            }
        }
        if (tagGrid_.revision() != revisionBefore) {
            split_.patchRevision = asSplitBefore ? tagGrid_.revision() : 0;
            split_.patchFirst = patchFirst;
            split_.patchLast = patchLast;
        }
        return;
    }

    // Rows of other sizes: build the token table anew in one pass, so that no row's change of
    // size moves the tokens after it more than once.
    int newCount = n;
    std::size_t longBytes = 0;
    for (const Range& range : ranges)
        newCount += 10 - (range.last - range.first + 1);
    for (int i = 0; i < n; ++i) {
        const std::string_view v = tagGrid_.text(i);
        if (v.size() > 7)
            longBytes += v.size();
    }
    TokenTable fresh;
    fresh.borrowFrom(tagGrid_.borrowed());
    fresh.reserve(newCount, longBytes + longBytes / 8);
    // Where each old token went: old index plus the growth of the rows stored before it.
    std::vector<std::pair<int, int>> shifts; // (first old index after a stored row, shift)
    shifts.reserve(ranges.size());
    int out = 0;
    int in = 0;
    auto copyToken = [&](int from) {
        fresh.appendRowFrom(tagGrid_, from);
        ++out;
    };
    for (const Range& range : ranges) {
        while (in < range.first)
            copyToken(in++);
        buildRowTokens(range.k, false, row);
        for (int j = 0; j < 10; ++j) {
            fresh.appendToken(row.texts[j], TokenTable::kUnset, static_cast<int>(row.cols[j]));
            ++out;
        }
        in = range.last + 1;
        shifts.emplace_back(in, out - in);
    }
    while (in < n)
        copyToken(in++);

    auto moved = [&](long long index) -> long long {
        // The shift of the last stored row that ends at or before `index`.
        auto it =
            std::upper_bound(shifts.begin(), shifts.end(), index,
                             [](long long v, const std::pair<int, int>& s) { return v < s.first; });
        return it == shifts.begin() ? index : index + std::prev(it)->second;
    };
    // TrGrid follows the tokens: stored rows span their ten tokens, other rows move.
    std::size_t next = 0;
    for (int k = 1; k < trGrid_.rowCount(); ++k) {
        if (next < ranges.size() && ranges[next].k == k) {
            const long long start = moved(ranges[next].first);
            trGrid_.setNumber(FirstToken, k, start);
            trGrid_.setNumber(LastToken, k, start + 9);
            ++next;
            continue;
        }
        const long long f = trGrid_.number(FirstToken, k, -1);
        const long long l = trGrid_.number(LastToken, k, -1);
        if (f >= 0)
            trGrid_.setNumber(FirstToken, k, moved(f));
        if (l >= 0)
            trGrid_.setNumber(LastToken, k, moved(l));
    }
    tagGrid_ = std::move(fresh);
    split_.tokensRevision = 0;
    split_.patchRevision = 0;
}

bool LinkTableEngine::splitLine(std::size_t index, std::uint32_t& info) const {
    if (index >= static_cast<std::size_t>(split_.lineCount))
        return false;
    if (!split_.lines.empty()) {
        info = split_.lines[index];
        return true;
    }
    if (split_.documentRevision != document_.revision())
        return false;
    const int i = split_.firstLine + static_cast<int>(index);
    info = static_cast<std::uint32_t>(
               std::min<std::size_t>(document_.line(i).size(), kUnknownLength)) |
           (static_cast<std::uint32_t>(document_.ending(i)) << 30);
    return true;
}

void LinkTableEngine::keepSplitLines() {
    if (!split_.lines.empty() || split_.lineCount == 0 ||
        split_.documentRevision != document_.revision())
        return;
    // The document packs its lines as the split's record does.
    static_assert(kUnknownLength == DocumentText::kMaxLineLength);
    document_.packedLines(split_.firstLine, split_.lineCount, split_.lines);
}

bool LinkTableEngine::tokenEndsSourceLine(std::string_view text, bool multiLine, long long line,
                                          long long col, long long& endLine, LineEnding& e) const {
    endLine = line;
    std::size_t lastLength =
        static_cast<std::size_t>(std::max<long long>(col, 1) - 1) + text.size();
    if (multiLine) {
        // A tag over several lines ends on the last of them.
        std::size_t i = 0;
        std::size_t segmentStart = 0;
        std::size_t br;
        while ((br = tokentext::findBreak(text, i)) != std::string_view::npos) {
            i = br + 1;
            if (text[br] == '\r' && i < text.size() && text[i] == '\n')
                ++i;
            if (endLine >= 0)
                ++endLine;
            segmentStart = i;
        }
        lastLength = text.size() - segmentStart;
    }
    if (endLine < split_.firstLine || col < 1)
        return false;
    std::uint32_t info = 0;
    if (!splitLine(static_cast<std::size_t>(endLine - split_.firstLine), info))
        return false;
    if ((info & kUnknownLength) != lastLength)
        return false;
    e = static_cast<LineEnding>(info >> 30);
    return true;
}

void LinkTableEngine::WriteTable(int t) {
    if (hand_) {
        if (t == tableIndex_)
            writeHandTable();
        return;
    }
    long long s = tableGrid_.number(StartLine, t, -1);
    long long e = tableGrid_.number(EndLine, t, -1);
    // The engine knows where it last split or wrote this table's lines; that is surer than a
    // scan, which a "</TABLE>" typed into a cell could mislead.
    // Only the tokens of table t may replace its lines.
    if (t != split_.table || split_.tableFirstLine < 0)
        return;
    s = split_.tableFirstLine;
    e = split_.tableFirstLine + split_.tableLineCount - 1;
    if (s < 0 || e < s || e >= document_.lineCount())
        return;
    // Tokens exactly as split from lines still in place give back those very lines.
    if (tokensAsSplit() && split_.documentRevision == document_.revision())
        return;
    // Tokens as split but for a few rows stored in place: only the lines around them change.
    if (t == split_.table && writePatchedLines())
        return;
    const int before = document_.lineCount();
    const int n = tagGrid_.rowCount();
    // The lines as split go away with the change; the tokens' record of them must not.
    keepSplitLines();
    document_.replaceLines(static_cast<int>(s), static_cast<int>(e - s + 1),
                           [&](LineWriter& w) { writeTokens(w, 0, n); });
    split_.table = t;
    split_.tableFirstLine = static_cast<int>(s);
    split_.tableLineCount = document_.lineCount() - (before - static_cast<int>(e - s + 1));
    split_.patchRevision = 0;
}

void LinkTableEngine::writeTokens(LineWriter& w, int from, int to) const {
    bool open = false;
    LineEnding ending = LineEnding::None;
    long long previousEnd = -2;
    for (int i = from; i < to; ++i) {
        const std::string_view text = tagGrid_.text(i);
        const long long line = tagGrid_.number(TagLine, i, -1);
        const long long col = tagGrid_.number(TagCol, i, -1);
        if (text.empty() && line == -1 && col == -1)
            continue;
        // A token continues the line being built when it stood right after the token before
        // (a later position on the line where that token ended, or both rebuilt); anything
        // else begins a line, so no token is ever dropped.
        if (!open || col <= 1 || line != previousEnd) {
            if (open)
                w.endLine(ending);
            open = true;
        }
        const bool multiLine = tokentext::findBreak(text) != std::string_view::npos;
        if (multiLine)
            w.append(text);
        else
            w.appendPlain(text);
        LineEnding own = LineEnding::None;
        ending = tokenEndsSourceLine(text, multiLine, line, col, previousEnd, own)
                     ? own
                     : LineEnding::None;
    }
    if (open)
        w.endLine(ending);
}

bool LinkTableEngine::writePatchedLines() {
    if (split_.patchRevision == 0 || split_.patchRevision != tagGrid_.revision() ||
        split_.documentRevision != document_.revision() || split_.patchFirst < 0 ||
        split_.patchLast < split_.patchFirst || split_.tableFirstLine < 0)
        return false;
    const int n = tagGrid_.rowCount();
    if (split_.patchLast >= n)
        return false;
    // A token as split at the start of its line opens a line of the output too, and the lines
    // before it hold only tokens before it: the rewrite runs from the last such token before the
    // patched ones to the first such token after them (or the table's end).
    auto startsLine = [this](int i) {
        return tagGrid_.number(TagLine, i, -1) >= 0 && tagGrid_.number(TagCol, i, -1) == 1;
    };
    int from = split_.patchFirst - 1;
    while (from >= 0 && !startsLine(from))
        --from;
    if (from < 0)
        return false;
    int to = split_.patchLast + 1;
    while (to < n && !startsLine(to))
        ++to;
    const long long firstLine = tagGrid_.number(TagLine, from, -1);
    const long long tableEnd = split_.tableFirstLine + split_.tableLineCount;
    const long long endLine = to < n ? tagGrid_.number(TagLine, to, -1) : tableEnd;
    if (firstLine < split_.tableFirstLine || endLine <= firstLine || endLine > tableEnd)
        return false;
    const int before = document_.lineCount();
    keepSplitLines();
    document_.replaceLines(static_cast<int>(firstLine), static_cast<int>(endLine - firstLine),
                           [&](LineWriter& w) { writeTokens(w, from, to); });
    split_.tableLineCount += document_.lineCount() - before;
    split_.patchRevision = 0;
    return true;
}

void LinkTableEngine::SaveDocumentTo(const ByteSink& sink) {
    StoreShownRows();
    if (tableIndex_ >= 0)
        WriteTable(tableIndex_);
    document_.write(sink);
}

bool LinkTableEngine::SaveDocument(const std::string& path, std::string& error) {
    StoreShownRows();
    if (tableIndex_ >= 0)
        WriteTable(tableIndex_);
    return writeFileAtomically(
        path, [this](const ByteSink& sink) { document_.write(sink); }, error);
}

} // namespace rowquill
