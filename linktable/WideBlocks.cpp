// Built with the wide vector steps where the compiler has them. Everything here is of this file
// alone, and what it uses from elsewhere (WideBlockSteps.h, CheckCounts.h) is static, so that no
// code built for those steps is shared with the rest of the program, which runs on processors
// without them.
#include "linktable/WideBlocks.h"

#include "linktable/WideBlockSteps.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace rowquill::wideblocks {

bool built() {
#if defined(__AVX2__)
    return true;
#else
    return false;
#endif
}

#if defined(__AVX2__)

namespace {

__m256i loadAt(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Thirty-two bytes `c` (the compiler keeps such constants out of the loops).
__m256i splat(char c) {
    return _mm256_set1_epi8(c);
}

// Bytes of `v` equal to `c`, or to `c` once the case bit is set (the letter in either case).
__m256i equal(__m256i v, char c) {
    return _mm256_cmpeq_epi8(v, splat(c));
}
__m256i equalAnyCase(__m256i v, char c) {
    return _mm256_cmpeq_epi8(_mm256_or_si256(v, splat(0x20)), splat(c));
}

unsigned maskOf(__m256i v) {
    return static_cast<unsigned>(_mm256_movemask_epi8(v));
}

// The sum of the thirty-two byte counters (each counts up to 255).
std::size_t sumOfCounters(__m256i counters) {
    const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
    return static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
           static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
           static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
           static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
}

// Which bytes of thirty-two begin a tag name "<TR>" or "<TD>" (any case), which of those name a
// row, and the "<" and ">" bytes.
struct TagMarks {
    unsigned lt, gt, rows, names;
};

__attribute__((always_inline)) inline TagMarks tagMarksAt(const char* p) {
    const __m256i b0 = loadAt(p);
    const __m256i isLt = equal(b0, '<');
    const __m256i b2 = loadAt(p + 2);
    const __m256i isR = equalAnyCase(b2, 'r');
    const __m256i name = _mm256_and_si256(equalAnyCase(loadAt(p + 1), 't'),
                                          _mm256_or_si256(isR, equalAnyCase(b2, 'd')));
    return TagMarks{
        maskOf(isLt), maskOf(equal(b0, '>')), maskOf(isR),
        maskOf(_mm256_and_si256(_mm256_and_si256(isLt, name), equal(loadAt(p + 3), '>')))};
}

std::uint64_t joined(unsigned low, unsigned high) {
    return static_cast<std::uint64_t>(low) | static_cast<std::uint64_t>(high) << 32;
}

} // namespace

std::size_t findTableTag(const char* data, std::size_t size, std::size_t& from, std::size_t& breaks,
                         bool closing) {
    // Kept in a register through the loop, and handed back wherever it ends.
    std::size_t i = from;
    const char* const name = closing ? "</TABLE" : "<TABLE";
    // Byte counters of the line breaks, each counting up to 255 blocks before they are summed.
    __m256i counters = _mm256_setzero_si256();
    int rounds = 0;
    for (; i + 35 <= size; i += 32) {
        const char* p = data + i;
        const __m256i b0 = loadAt(p), b1 = loadAt(p + 1), b2 = loadAt(p + 2);
        __m256i hits;
        if (!closing) {
            hits = _mm256_and_si256(equal(b0, '<'),
                                    _mm256_and_si256(equalAnyCase(b1, 't'), equalAnyCase(b2, 'a')));
        } else {
            const __m256i b3 = loadAt(p + 3);
            hits = _mm256_and_si256(_mm256_and_si256(equal(b0, '<'), equal(b1, '/')),
                                    _mm256_and_si256(equalAnyCase(b2, 't'), equalAnyCase(b3, 'a')));
        }
        for (unsigned m = maskOf(hits); m != 0; m &= m - 1) {
            const std::size_t c = i + static_cast<std::size_t>(__builtin_ctz(m));
            if (nameAt(data, size, c, name)) {
                breaks += sumOfCounters(counters);
                from = i;
                return c;
            }
        }
        // An LF, or a CR that no LF follows.
        const __m256i ends =
            _mm256_or_si256(equal(b0, '\n'), _mm256_andnot_si256(equal(b1, '\n'), equal(b0, '\r')));
        counters = _mm256_sub_epi8(counters, ends);
        if (++rounds == 255) {
            breaks += sumOfCounters(counters);
            counters = _mm256_setzero_si256();
            rounds = 0;
        }
    }
    breaks += sumOfCounters(counters);
    from = i;
    return size;
}

std::size_t rowAndCellTags(const char* data, std::size_t size, std::size_t& from, bool& tagOpen,
                           std::uint64_t* hits, std::size_t room) {
    // Kept in registers through the loop, and handed back at its end.
    std::size_t i = from;
    bool inTag = tagOpen;
    std::size_t found = 0;
    for (; i + 35 <= size && room - found >= 8; i += 32) {
        const TagMarks m = tagMarksAt(data + i);
        if (m.lt != 0) {
            const unsigned tags = static_cast<unsigned>(tagStarts(m.lt, m.gt, inTag)) & m.names;
            // Most blocks hold at most two tags: two places are written whatever the count (a
            // place past the count is written over later), without a branch that could guess
            // wrong; more are written one by one.
            const auto hit = [&](unsigned at) {
                return (static_cast<std::uint64_t>(i + at) << 1) |
                       static_cast<std::uint64_t>((m.rows >> at) & 1);
            };
            const unsigned second = tags & (tags - 1);
            hits[found] = hit(static_cast<unsigned>(__builtin_ctz(tags | 0x80000000u)));
            hits[found + 1] = hit(static_cast<unsigned>(__builtin_ctz(second | 0x80000000u)));
            const unsigned count = static_cast<unsigned>(__builtin_popcount(tags));
            if (count > 2) {
                std::size_t k = found + 2;
                for (unsigned more = second & (second - 1); more != 0; more &= more - 1)
                    hits[k++] = hit(static_cast<unsigned>(__builtin_ctz(more)));
            }
            found += count;
        }
        inTag = endsInTag(m.lt, m.gt, inTag);
    }
    from = i;
    tagOpen = inTag;
    return found;
}

bool checkRowAndCellTags(const char* data, std::size_t size, std::size_t& from, bool& tagOpen,
                         CheckCounts& counts) {
    return checkBlocks(data, size, from, tagOpen, counts, [](const char* p) {
        const TagMarks low = tagMarksAt(p);
        const TagMarks high = tagMarksAt(p + 32);
        return BlockMarks{joined(low.lt, high.lt), joined(low.gt, high.gt),
                          joined(low.names, high.names), joined(low.rows, high.rows)};
    });
}

void countBreakBytes(const char* data, std::size_t size, std::size_t to, std::size_t& from,
                     std::size_t& lf, std::size_t& cr, std::size_t& crlf) {
    std::size_t i = from;
    while (i + 32 <= to && i + 33 <= size) {
        // Byte counters, each counting up to 255 blocks before they are summed.
        __m256i lfs = _mm256_setzero_si256(), crs = _mm256_setzero_si256(),
                pairs = _mm256_setzero_si256();
        for (int round = 0; round < 255 && i + 32 <= to && i + 33 <= size; ++round, i += 32) {
            const __m256i v = loadAt(data + i);
            const __m256i isCr = equal(v, '\r');
            lfs = _mm256_sub_epi8(lfs, equal(v, '\n'));
            crs = _mm256_sub_epi8(crs, isCr);
            pairs =
                _mm256_sub_epi8(pairs, _mm256_and_si256(isCr, equal(loadAt(data + i + 1), '\n')));
        }
        lf += sumOfCounters(lfs);
        cr += sumOfCounters(crs);
        crlf += sumOfCounters(pairs);
    }
    from = i;
}

#else

std::size_t findTableTag(const char*, std::size_t size, std::size_t&, std::size_t&, bool) {
    return size;
}

std::size_t rowAndCellTags(const char*, std::size_t, std::size_t&, bool&, std::uint64_t*,
                           std::size_t) {
    return 0;
}

bool checkRowAndCellTags(const char*, std::size_t, std::size_t&, bool&, CheckCounts&) {
    return true;
}

void countBreakBytes(const char*, std::size_t, std::size_t, std::size_t&, std::size_t&,
                     std::size_t&, std::size_t&) {}

#endif

} // namespace rowquill::wideblocks
