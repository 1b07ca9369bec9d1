#include "linktable/TableBytesScan.h"

#include "linktable/ByteMasks.h"
#include "linktable/ParallelChunks.h"
#include "linktable/TokenText.h"
#include "linktable/WideBlocks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rowquill {

using namespace tokentext;

// The switch for the wide loops lives here, built without the wide steps, since the code that
// asks the processor for them must run on every processor.
namespace wideblocks {
namespace {

Width processorWidth() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (!built() || !__builtin_cpu_supports("avx2"))
        return Width::Sixteen;
    return widerBuilt() && __builtin_cpu_supports("avx512bw") ? Width::SixtyFour : Width::ThirtyTwo;
#else
    return Width::Sixteen;
#endif
}

std::atomic<Width>& limit() {
    static std::atomic<Width> widest{Width::SixtyFour};
    return widest;
}

} // namespace

Width width() {
    static const Width processor = processorWidth();
    const Width limited = limit().load(std::memory_order_relaxed);
    return limited < processor ? limited : processor;
}

bool available() {
    return width() >= Width::ThirtyTwo;
}

void limitWidth(Width widest) {
    limit().store(widest, std::memory_order_relaxed);
}

} // namespace wideblocks

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isBreak(char c) {
    return c == '\n' || c == '\r';
}

// The next `a` or `b` byte at or after a place, found sixty-four bytes at a time. The bits of
// the last block looked at are kept: each finder's searches mostly move forward through it.
template <char a, char b = a> class ByteFinder {
public:
    explicit ByteFinder(std::string_view text) : text_(text) {}

    std::size_t next(std::size_t from) {
        while (from < text_.size()) {
            const std::size_t block = from & ~std::size_t{63};
            if (block != block_)
                mark(block);
            const std::uint64_t m = bits_ & (~std::uint64_t{0} << (from - block));
            if (m != 0)
                return block + static_cast<std::size_t>(std::countr_zero(m));
            from = block + 64;
        }
        return npos;
    }

private:
    void mark(std::size_t block) {
        block_ = block;
        if (block + 64 <= text_.size()) {
            bits_ = bytemasks::eitherMask64(text_.data() + block, a, b);
            return;
        }
        // The last, short block: what lies past the text marks nothing.
        char tail[64] = {};
        std::memcpy(tail, text_.data() + block, text_.size() - block);
        bits_ = bytemasks::eitherMask64(tail, a, b);
    }

    std::string_view text_;
    std::size_t block_ = npos;
    std::uint64_t bits_ = 0;
};

// Where the break that ends the line holding `at` is followed by the next line.
std::size_t afterBreak(std::string_view text, std::size_t br) {
    return br + (text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n' ? 2 : 1);
}

// Where the line holding `at` begins, looking back no further than `floor` (a line's start).
std::size_t lineBeginOf(std::string_view s, std::size_t at, std::size_t floor) {
    while (at > floor && !isBreak(s[at - 1]))
        --at;
    return at;
}

#if defined(__SSE2__)
// All ones in the bytes of `v` that end a line: an LF, or a CR that no LF follows (`after` holds
// the sixteen bytes one place further on).
__m128i lineBreakBytes(__m128i v, __m128i after) {
    const __m128i nl = _mm_set1_epi8('\n');
    return _mm_or_si128(_mm_cmpeq_epi8(v, nl),
                        _mm_andnot_si128(_mm_cmpeq_epi8(after, nl),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
}

#endif

// Counts the line breaks in [from, to) of `s`, a CR LF once. `to` never falls between a CR and
// its LF.
int countBreaks(std::string_view s, std::size_t from, std::size_t to) {
    std::size_t count = 0;
    std::size_t i = from;
#if defined(__SSE2__)
    while (i + 16 <= to && i + 17 <= s.size()) {
        // Sixteen byte counters, each counting up to 255 blocks before they are summed.
        __m128i counters = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 16 <= to && i + 17 <= s.size();
             ++round, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
            const __m128i after =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i + 1));
            counters = _mm_sub_epi8(counters, lineBreakBytes(v, after));
        }
        count += bytemasks::sumOfCounters(counters);
    }
#endif
    for (std::size_t k = i; k < to; ++k)
        if (s[k] == '\n' || (s[k] == '\r' && (k + 1 >= s.size() || s[k + 1] != '\n')))
            ++count;
    return static_cast<int>(count);
}

// The tokens of a table's first row, emitted as the split of its lines emits them: the text
// between tags one token per line (an empty line an empty token), tags whole.
class FirstRowTokens {
public:
    FirstRowTokens(std::string_view text, int firstLine, TokenTable& tokens)
        : text_(text), line_(firstLine), tokens_(tokens) {}

    // Starts at the tag at `at`: its line and position are counted from the text's start.
    void startAt(std::size_t at) {
        line_ += countBreaks(text_, 0, at);
        lineBegin_ = lineBeginOf(text_, at, 0);
        done_ = at;
    }
    // The text from where the last token ended up to `to`, then the token [to, end).
    void token(std::size_t to, std::size_t end) {
        text(to);
        emit(to, end);
        advanceLines(to, end);
        done_ = end;
    }
    // The text from where the last token ended to `to`.
    void text(std::size_t to) {
        std::size_t from = done_;
        while (from < to) {
            const std::size_t br = std::min(findBreak(text_.substr(0, to), from), to);
            if (br > from)
                emit(from, br);
            else if (from == lineBegin_ && br < to)
                emit(from, from); // an empty line
            if (br == to)
                break;
            from = afterBreak(text_, br);
            ++line_;
            lineBegin_ = from;
        }
        done_ = to;
    }

private:
    void emit(std::size_t from, std::size_t to) {
        tokens_.appendToken(text_.substr(from, to - from), line_,
                            static_cast<int>(from - lineBegin_ + 1));
    }
    // Counts the line breaks in [from, to), as lines begin after them.
    void advanceLines(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (!isBreak(text_[i]))
                continue;
            i = afterBreak(text_, i) - 1;
            ++line_;
            lineBegin_ = i + 1;
        }
    }

    std::string_view text_;
    int line_;
    std::size_t lineBegin_ = 0;
    std::size_t done_ = 0;
    TokenTable& tokens_;
};

// Calls `see(tr, at)` for each "<TR>" (tr true) and "<TD>" tag of `rest`, which begins between
// two tokens of the split, sixteen bytes at a time; `at` is where the tag begins. A "<" begins a
// tag exactly when the last "<" or ">" before it is a ">" (or there is none): a tag ends at the
// first ">" after its "<", whatever lines lie between. Where the split instead lets the rest of a
// line stand as a token (a "<" that no ">" follows, or one whose ">" lies beyond the table's
// closing tag on its last line), no "<TR>" or "<TD>" lies before the next ">" either, and after
// it both agree again.
// `tagOpen` tells whether `rest` begins inside a tag, and is left telling whether it ends in one.
// False when `see` returned false (the walk stopped there).
template <typename See> bool walkRowAndCellTags(std::string_view rest, bool& tagOpen, See see) {
    // The last "<" or ">" seen was a "<".
    bool inTag = tagOpen;
    const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    std::size_t i = 0;
    // Thirty-two bytes at a time where the processor can, then sixteen.
    if (wideblocks::available()) {
        std::uint64_t hits[256];
        while (i + 35 <= rest.size()) {
            const std::size_t n =
                wideblocks::rowAndCellTags(rest.data(), rest.size(), i, inTag, hits, 256);
            for (std::size_t k = 0; k < n; ++k)
                if (!see((hits[k] & 1) != 0, static_cast<std::size_t>(hits[k] >> 1)))
                    return false;
        }
    }
#if defined(__SSE2__)
    const __m128i ltByte = _mm_set1_epi8('<');
    const __m128i gtByte = _mm_set1_epi8('>');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i + 19 <= rest.size(); i += 16) {
        const auto load = [&](std::size_t k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rest.data() + i + k));
        };
        const __m128i b0 = load(0);
        const __m128i isLt = _mm_cmpeq_epi8(b0, ltByte);
        const auto lt = static_cast<unsigned>(_mm_movemask_epi8(isLt));
        const auto gt = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b0, gtByte)));
        const unsigned marks = lt | gt;
        if (lt != 0) {
            const __m128i b2 = _mm_or_si128(load(2), caseBit);
            const __m128i name = _mm_and_si128(
                _mm_cmpeq_epi8(_mm_or_si128(load(1), caseBit), _mm_set1_epi8('t')),
                _mm_or_si128(_mm_cmpeq_epi8(b2, _mm_set1_epi8('r')),
                             _mm_cmpeq_epi8(b2, _mm_set1_epi8('d'))));
            const __m128i whole =
                _mm_and_si128(_mm_and_si128(isLt, name), _mm_cmpeq_epi8(load(3), gtByte));
            for (auto tags = static_cast<unsigned>(_mm_movemask_epi8(whole)); tags != 0;
                 tags &= tags - 1) {
                const int at = std::countr_zero(tags);
                const unsigned before = marks & ((1u << at) - 1);
                const bool starts =
                    before != 0 ? ((gt >> (31 - std::countl_zero(before))) & 1) != 0 : !inTag;
                const std::size_t tag = i + static_cast<std::size_t>(at);
                if (starts && !see(lower(rest[tag + 2]) == 'r', tag))
                    return false;
            }
        }
        if (marks != 0)
            inTag = ((lt >> (31 - std::countl_zero(marks))) & 1) != 0;
    }
#endif
    for (; i < rest.size(); ++i) {
        if (rest[i] == '>') {
            inTag = false;
        } else if (rest[i] == '<') {
            if (!inTag && i + 4 <= rest.size() && lower(rest[i + 1]) == 't' &&
                (lower(rest[i + 2]) == 'r' || lower(rest[i + 2]) == 'd') && rest[i + 3] == '>' &&
                !see(lower(rest[i + 2]) == 'r', i))
                return false;
            inTag = true;
        }
    }
    tagOpen = inTag;
    return true;
}

// Feeds the check with the "<TR>" and "<TD>" tags of `rest` (see walkRowAndCellTags), which
// begins `base` bytes into the table, and with `noteRowTags` notes where the "<TR>" tags begin.
// False when the check failed (the scan stopped there).
bool checkRestOfTable(std::string_view rest, bool& tagOpen, SplitFindings& findings,
                      std::size_t base, bool noteRowTags) {
    // A check of its own, whose place nothing else can write, stays in registers through the
    // walk; the findings take it at the end.
    LinkTableCheck check = findings.check;
    if (!noteRowTags && wideblocks::available()) {
        std::size_t from = 0;
        // Without places to note, the wide loop goes on with the check itself.
        CheckCounts counts = check.counts();
        const bool done =
            wideblocks::width() == wideblocks::Width::SixtyFour
                ? wideblocks::checkRowAndCellTagsWider(rest.data(), rest.size(), from, tagOpen,
                                                       counts)
                : wideblocks::checkRowAndCellTags(rest.data(), rest.size(), from, tagOpen, counts);
        check = LinkTableCheck(counts);
        if (!done) {
            findings.check = check;
            findings.stopped = true;
            return false;
        }
        rest.remove_prefix(from);
        base += from;
    }
    std::vector<std::size_t>& rowTags = findings.rowTagBytes;
    // Room for rows of usual length: room never written costs no memory.
    if (noteRowTags)
        rowTags.reserve(rowTags.size() + rest.size() / 96);
    // Inlined into the walk's loop, as a call per tag would cost the walk a good part of its
    // speed.
    const auto see = [&](bool tr, std::size_t at) __attribute__((always_inline)) {
        check.see(tr, !tr);
        if (tr && noteRowTags)
            rowTags.push_back(base + at);
        return !check.failed();
    };
    const bool done = walkRowAndCellTags(rest, tagOpen, see);
    findings.check = check;
    if (!done)
        findings.stopped = true;
    return done;
}

// checkRestOfTable from outside any tag, with the part from the first "<" at or after
// `secondHalf` on looked at on a second thread (in one go when there is none). No "<TR>" or
// "<TD>" lies across that "<", and whether a tag begins there depends only on whether the first
// part ends inside a tag: when it does, or when the check fails in the second part, that part is
// looked at again after the first, as one scan would.
void checkRestInTwo(std::string_view rest, std::size_t secondHalf, SplitFindings& findings,
                    std::size_t base, bool noteRowTags) {
    bool inTag = false;
    const std::size_t mid = secondHalf < rest.size() ? rest.find('<', secondHalf) : npos;
    if (mid == npos || mid == 0) {
        checkRestOfTable(rest, inTag, findings, base, noteRowTags);
        return;
    }
    auto later = startBeside([rest, mid, base, noteRowTags] {
        SplitFindings second;
        bool secondInTag = false;
        checkRestOfTable(rest.substr(mid), secondInTag, second, base + mid, noteRowTags);
        return second;
    });
    const bool firstDone =
        checkRestOfTable(rest.substr(0, mid), inTag, findings, base, noteRowTags);
    const SplitFindings second = later.get();
    if (!firstDone)
        return;
    if (!inTag) {
        LinkTableCheck joined = findings.check;
        joined.append(second.check);
        if (!joined.failed()) {
            findings.check = joined;
            findings.rowTagBytes.insert(findings.rowTagBytes.end(), second.rowTagBytes.begin(),
                                        second.rowTagBytes.end());
            return;
        }
    }
    checkRestOfTable(rest.substr(mid), inTag, findings, base + mid, noteRowTags);
}

// The first opening ("<TABLE") or closing ("</TABLE") tag name at or after `i`, looked for
// sixteen bytes at a time while nineteen bytes remain: `i` is left where the bytes not yet looked
// at begin, and the line breaks of the blocks passed are added to `breaks`. npos when none.
template <bool Closing>
std::size_t findTableTagInBlocks(std::string_view page, std::size_t& i, std::size_t& breaks) {
    // Sixty-four or thirty-two bytes at a time where the processor can, then sixteen.
    if (wideblocks::width() == wideblocks::Width::SixtyFour) {
        const std::size_t at =
            wideblocks::findTableTagWider(page.data(), page.size(), i, breaks, Closing);
        if (at != page.size())
            return at;
    }
    if (wideblocks::available()) {
        const std::size_t at =
            wideblocks::findTableTag(page.data(), page.size(), i, breaks, Closing);
        if (at != page.size())
            return at;
    }
#if defined(__SSE2__)
    const char* const data = page.data();
    const std::size_t size = page.size();
    __m128i counters = _mm_setzero_si128();
    int rounds = 0;
    const auto addCounters = [&] {
        breaks += bytemasks::sumOfCounters(counters);
        counters = _mm_setzero_si128();
        rounds = 0;
    };
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i lower = _mm_set1_epi8(0x20);
    const __m128i t = _mm_set1_epi8('t');
    const __m128i a = _mm_set1_epi8('a');
    for (; i + 19 <= size; i += 16) {
        const auto load = [&](std::size_t k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + k));
        };
        const __m128i b0 = load(0), b1 = load(1), b2 = load(2);
        __m128i hits;
        if constexpr (!Closing) {
            hits = _mm_and_si128(_mm_cmpeq_epi8(b0, lt),
                                 _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(b1, lower), t),
                                               _mm_cmpeq_epi8(_mm_or_si128(b2, lower), a)));
        } else {
            const __m128i b3 = load(3);
            hits = _mm_and_si128(
                _mm_and_si128(_mm_cmpeq_epi8(b0, lt), _mm_cmpeq_epi8(b1, slash)),
                _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(b2, lower), t),
                              _mm_cmpeq_epi8(_mm_or_si128(b3, lower), a)));
        }
        for (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(hits)); m != 0;
             m &= m - 1) {
            const std::size_t c = i + static_cast<std::size_t>(std::countr_zero(m));
            if (startsWithUpper(page.substr(c), Closing ? "</TABLE" : "<TABLE")) {
                addCounters();
                return c;
            }
        }
        counters = _mm_sub_epi8(counters, lineBreakBytes(b0, b1));
        if (++rounds == 255)
            addCounters();
    }
    addCounters();
#else
    (void)page;
    (void)i;
    (void)breaks;
#endif
    return npos;
}

// What a scan for tables found in a stretch of the page, and how the stretch ends: with a table
// open or not, and its number of line breaks.
struct TablesScanned {
    std::vector<TableInBytes> found;
    bool open = false;
    int lines = 0;
};

// The tables of `page` as the scan of lines finds them, entering it with a table open or not. A
// table open at the start has its end put into `found`'s first entry, which the caller gave.
TablesScanned scanTables(std::string_view page, bool open, std::vector<TableInBytes> found) {
    const std::size_t size = page.size();
    // The line that `counted` stands on, and where that line begins.
    std::size_t counted = 0;
    int line = 0;
    std::size_t lineBegin = 0;
    std::size_t pos = 0;
    while (pos < size) {
        // The next "<TA" (opening) or "</TA" (closing), then the whole name checked.
        std::size_t i = pos;
        // The line breaks of the blocks passed on the way, counted as they are passed.
        std::size_t passedBreaks = 0;
        std::size_t at = open ? findTableTagInBlocks<true>(page, i, passedBreaks)
                              : findTableTagInBlocks<false>(page, i, passedBreaks);
        if (at == npos)
            at = findUpper(page, open ? "</TABLE" : "<TABLE", i);
        if (at == npos) {
            line += static_cast<int>(passedBreaks) + countBreaks(page, i, size);
            break;
        }
        // The line the name stands on: the breaks before it, a CR LF counting once.
        line += static_cast<int>(passedBreaks) + countBreaks(page, std::min(i, at), at);
        lineBegin = lineBeginOf(page, at, counted);
        const int col = static_cast<int>(at - lineBegin) + 1;
        const std::size_t lineEnd = std::min(findBreak(page, at), size);
        if (!open) {
            TableInBytes t;
            t.startLine = line;
            t.startCol = col;
            t.firstLineBegin = lineBegin;
            found.push_back(t);
        } else {
            TableInBytes& t = found.back();
            t.endLine = line;
            t.endCol = col;
            t.lastLineBegin = lineBegin;
            t.lastLineEnd = lineEnd;
        }
        open = !open;
        // The rest of the line is passed over.
        if (lineEnd == size)
            break;
        pos = afterBreak(page, lineEnd);
        ++line;
        lineBegin = pos;
        counted = pos;
    }
    return TablesScanned{std::move(found), open, line};
}

// Where the line after the one holding `at` begins, npos when there is none. An LF ends it: a
// stretch never ends between a CR and its LF.
std::size_t nextLineAfter(std::string_view page, std::size_t at) {
    const std::size_t nl = page.find('\n', at);
    return nl == npos || nl + 1 >= page.size() ? npos : nl + 1;
}

} // namespace

std::vector<TableInBytes> FindTablesInBytes(std::string_view page) {
    if (page.size() < kScanInTwoBytes)
        return scanTables(page, false, {}).found;
    return FindTablesInBytesInTwo(page, page.size() / 2);
}

std::vector<TableInBytes> FindTablesInBytesInTwo(std::string_view page, std::size_t secondHalf) {
    const std::size_t mid = nextLineAfter(page, std::min(secondHalf, page.size()));
    if (mid == npos)
        return scanTables(page, false, {}).found;
    // The second half is scanned as if a table were open where it begins, as in a page made of
    // one large table; when none is, it is scanned again.
    auto later = startBeside([page, mid] {
        return scanTables(page.substr(mid), true, std::vector<TableInBytes>(1));
    });
    TablesScanned first = scanTables(page.substr(0, mid), false, {});
    TablesScanned second = later.get();
    if (!first.open)
        second = scanTables(page.substr(mid), false, {});
    // The second half's lines and bytes counted from the page's start.
    for (TableInBytes& t : second.found) {
        t.startLine += first.lines;
        t.firstLineBegin += mid;
        if (t.endLine < 0)
            continue;
        t.endLine += first.lines;
        t.lastLineBegin += mid;
        t.lastLineEnd += mid;
    }
    auto rest = second.found.begin();
    if (first.open) {
        // The first entry is the end of the table the first half left open (or, when the page
        // ends first, what a table without an end holds).
        const TableInBytes& end = *rest++;
        TableInBytes& t = first.found.back();
        t.endLine = end.endLine;
        t.endCol = end.endCol;
        t.lastLineBegin = end.lastLineBegin;
        t.lastLineEnd = end.lastLineEnd;
    }
    first.found.insert(first.found.end(), rest, second.found.end());
    return std::move(first.found);
}

void CheckTableBytes(std::string_view page, const TableInBytes& table, TokenTable& firstRow,
                     SplitFindings& findings, bool noteRowTags) {
    const std::size_t span = table.lastLineEnd - table.firstLineBegin;
    CheckTableBytesInTwo(page, table, firstRow, findings,
                         table.lastLineEnd >= table.firstLineBegin && span >= kScanInTwoBytes
                             ? table.firstLineBegin + span / 2
                             : npos,
                         noteRowTags);
}

void CheckTableBytesInTwo(std::string_view page, const TableInBytes& table, TokenTable& firstRow,
                          SplitFindings& findings, std::size_t secondHalf, bool noteRowTags) {
    findings = SplitFindings{};
    if (table.endLine < 0 || table.lastLineEnd < table.firstLineBegin ||
        table.lastLineEnd > page.size())
        return;
    const std::string_view text =
        page.substr(table.firstLineBegin, table.lastLineEnd - table.firstLineBegin);
    const std::size_t lastLine = table.lastLineBegin - table.firstLineBegin;
    if (secondHalf != npos)
        secondHalf = secondHalf > table.firstLineBegin ? secondHalf - table.firstLineBegin : 0;
    ByteFinder<'<'> lts(text);
    ByteFinder<'>'> gts(text);
    ByteFinder<'\n', '\r'> breaks(text);
    // The first break after the tag looked at: found again only once a tag lies beyond it.
    std::size_t br = 0;
    LinkTableCheck& check = findings.check;
    FirstRowTokens row(text, table.startLine, firstRow);
    enum class FirstRow { Before, Inside, Done };
    FirstRow inRow = FirstRow::Before;
    int rowCells = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lt = lts.next(pos);
        if (lt == npos)
            break;
        const std::size_t gt = gts.next(lt + 1);
        if (br != npos && br <= lt)
            br = breaks.next(lt + 1);
        bool closed = gt != npos;
        // A tag that goes on past its line never takes in the table's closing tag.
        if (closed && br < gt && gt >= lastLine &&
            findUpper(text.substr(lastLine, gt - lastLine), "</TABLE") != npos)
            closed = false;
        // Unclosed, the rest of the line stands as one token.
        const std::size_t end = closed ? gt + 1 : br == npos ? text.size() : br;
        bool tr = false, td = false, trEnd = false;
        if (closed && (end - lt == 4 || end - lt == 5)) {
            const CellTexts::Cell cell = CellTexts::inlineCell(text.substr(lt, end - lt));
            tr = CellTexts::matches(cell, kTrTag);
            td = CellTexts::matches(cell, kTdTag);
            trEnd = CellTexts::matches(cell, kTrEndTag);
        }
        if (tr || td) {
            check.see(tr, td);
            // No later token can make the check pass: the first row's tokens no longer count.
            if (check.failed()) {
                findings.stopped = true;
                return;
            }
        }
        if (tr && noteRowTags)
            findings.rowTagBytes.push_back(lt);
        if (inRow == FirstRow::Before && tr) {
            inRow = FirstRow::Inside;
            row.startAt(lt);
        }
        if (inRow == FirstRow::Inside) {
            row.token(lt, end);
            if (td)
                ++rowCells;
            if (trEnd || rowCells == 3)
                inRow = FirstRow::Done;
        }
        pos = closed ? end : br == npos ? text.size() : afterBreak(text, br);
        // Past the first row only the row and cell tags count.
        if (inRow == FirstRow::Done) {
            const std::size_t restBegin = std::min(pos, text.size());
            checkRestInTwo(text.substr(restBegin), secondHalf > restBegin ? secondHalf - restBegin : 0,
                           findings, restBegin, noteRowTags);
            return;
        }
    }
    if (inRow == FirstRow::Inside)
        row.text(text.size());
}

} // namespace rowquill
