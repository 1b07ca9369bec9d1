#include "linktable/RowWindow.h"

#include "linktable/ByteMasks.h"
#include "linktable/ParallelChunks.h"
#include "linktable/WideBlocks.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rowquill {

namespace {

// How many LF bytes, CR bytes and CR LF pairs `page` holds.
struct BreakCounts {
    std::size_t lf = 0, cr = 0, crlf = 0;
};

// The counts for bytes [from, to) of `page` (a pair counted where its CR lies).
BreakCounts countBreakBytes(std::string_view page, std::size_t from, std::size_t to) {
    BreakCounts n;
    std::size_t i = from;
    // Thirty-two bytes at a time where the processor can, then sixteen.
    if (wideblocks::available())
        wideblocks::countBreakBytes(page.data(), page.size(), to, i, n.lf, n.cr, n.crlf);
#if defined(__SSE2__)
    const __m128i nl = _mm_set1_epi8('\n');
    const __m128i ret = _mm_set1_epi8('\r');
    // Byte counters, each counting up to 255 blocks before they are summed.
    while (i + 16 <= to && i + 17 <= page.size()) {
        __m128i lf = _mm_setzero_si128(), cr = _mm_setzero_si128(), crlf = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 16 <= to && i + 17 <= page.size();
             ++round, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(page.data() + i));
            const __m128i after =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(page.data() + i + 1));
            const __m128i isCr = _mm_cmpeq_epi8(v, ret);
            lf = _mm_sub_epi8(lf, _mm_cmpeq_epi8(v, nl));
            cr = _mm_sub_epi8(cr, isCr);
            crlf = _mm_sub_epi8(crlf, _mm_and_si128(isCr, _mm_cmpeq_epi8(after, nl)));
        }
        n.lf += bytemasks::sumOfCounters(lf);
        n.cr += bytemasks::sumOfCounters(cr);
        n.crlf += bytemasks::sumOfCounters(crlf);
    }
#endif
    for (; i < to; ++i) {
        if (page[i] == '\n') {
            ++n.lf;
        } else if (page[i] == '\r') {
            ++n.cr;
            if (i + 1 < page.size() && page[i + 1] == '\n')
                ++n.crlf;
        }
    }
    return n;
}

} // namespace

LineEnding UsualEndingOfBytes(std::string_view page) {
    BreakCounts n;
    if (page.size() >= kScanInTwoBytes) {
        // Two halves at once.
        const std::size_t mid = page.size() / 2;
        auto later = startBeside([page, mid] { return countBreakBytes(page, mid, page.size()); });
        n = countBreakBytes(page, 0, mid);
        const BreakCounts second = later.get();
        n.lf += second.lf;
        n.cr += second.cr;
        n.crlf += second.crlf;
    } else {
        n = countBreakBytes(page, 0, page.size());
    }
    return MostCommonEnding(n.crlf, n.lf - n.crlf, n.cr - n.crlf);
}

RowWindow::RowWindow(std::string_view page, const TableInBytes& table,
                     const std::vector<std::size_t>& rowTags)
    : page_(page), table_(table) {
    if (table.endLine < 0 || table.startCol < 1 || table.endCol < 1 ||
        table.lastLineEnd > page.size() || table.lastLineBegin < table.firstLineBegin)
        return;
    const std::size_t openTag = table.firstLineBegin + static_cast<std::size_t>(table.startCol) - 1;
    closeTag_ = table.lastLineBegin + static_cast<std::size_t>(table.endCol) - 1;
    if (closeTag_ > table.lastLineEnd || openTag > closeTag_)
        return;
    closeEnd_ = table.lastLineEnd;
    if (closeEnd_ < page.size())
        closeEnd_ +=
            page[closeEnd_] == '\r' && closeEnd_ + 1 < page.size() && page[closeEnd_ + 1] == '\n'
                ? 2
                : 1;
    // The rows lie between the table's own tags.
    rowTags_.reserve(rowTags.size());
    for (const std::size_t at : rowTags)
        if (table.firstLineBegin + at < closeTag_)
            rowTags_.push_back(table.firstLineBegin + at);
    // The first row begins a line after the opening tag's; the closing tag begins a token and a
    // line, so that the closing line holds nothing of the last row.
    usable_ = !rowTags_.empty() && rowTags_.front() > openTag && startsLine(rowTags_.front()) &&
              !insideTag(closeTag_) && startsLine(closeTag_);
}

bool RowWindow::startsLine(std::size_t at) const {
    return at == 0 || page_[at - 1] == '\n' || page_[at - 1] == '\r';
}

bool RowWindow::insideTag(std::size_t at) const {
    const std::string_view before = page_.substr(table_.firstLineBegin, at - table_.firstLineBegin);
    const std::size_t mark = before.find_last_of("<>");
    return mark != std::string_view::npos && before[mark] == '<';
}

std::optional<RowWindow::Cut> RowWindow::cut(int row) const {
    if (!usable_ || row < 1 || static_cast<std::size_t>(row) > rowTags_.size())
        return std::nullopt;
    const auto k = static_cast<std::size_t>(row);
    // Each "<TR>" here begins a tag, so no tag runs into the line it begins.
    const std::size_t begin = rowTags_[k - 1];
    const std::size_t end = k < rowTags_.size() ? rowTags_[k] : table_.lastLineBegin;
    if (!startsLine(begin) || !startsLine(end) || end <= begin)
        return std::nullopt;
    const std::size_t headEnd = rowTags_.front();
    Cut c;
    c.headBytes = headEnd - table_.firstLineBegin;
    c.closeBytes = closeEnd_ - table_.lastLineBegin;
    c.rowBegin = begin;
    c.rowEnd = end;
    c.page.reserve(c.headBytes + (end - begin) + c.closeBytes);
    c.page.append(page_.substr(table_.firstLineBegin, c.headBytes));
    c.page.append(page_.substr(begin, end - begin));
    c.page.append(page_.substr(table_.lastLineBegin, c.closeBytes));
    return c;
}

} // namespace rowquill
