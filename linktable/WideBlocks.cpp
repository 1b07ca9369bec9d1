// Built with the wide vector steps where the compiler has them. Everything here is of this file
// alone and uses nothing inline from elsewhere, so that no code built for those steps is shared
// with the rest of the program, which runs on processors without them.
#include "linktable/WideBlocks.h"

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

unsigned maskOf(__m256i v) {
    return static_cast<unsigned>(_mm256_movemask_epi8(v));
}

// `name` ("<TABLE" or "</TABLE", upper case) stands at `at`, in any case.
bool nameAt(const char* data, std::size_t size, std::size_t at, const char* name) {
    std::size_t k = 0;
    for (; name[k] != '\0'; ++k) {
        if (at + k >= size)
            return false;
        char c = data[at + k];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != name[k])
            return false;
    }
    return true;
}

// The sum of the thirty-two byte counters (each counts up to 255).
std::size_t sumOfCounters(__m256i counters) {
    const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
    return static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
           static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
           static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
           static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
}

} // namespace

std::size_t findTableTag(const char* data, std::size_t size, std::size_t& i, std::size_t& breaks,
                         bool closing) {
    const char* const name = closing ? "</TABLE" : "<TABLE";
    const __m256i lt = _mm256_set1_epi8('<');
    const __m256i slash = _mm256_set1_epi8('/');
    const __m256i caseBit = _mm256_set1_epi8(0x20);
    const __m256i t = _mm256_set1_epi8('t');
    const __m256i a = _mm256_set1_epi8('a');
    const __m256i nl = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    // Byte counters of the line breaks, each counting up to 255 blocks before they are summed.
    __m256i counters = _mm256_setzero_si256();
    int rounds = 0;
    for (; i + 35 <= size; i += 32) {
        const char* p = data + i;
        const __m256i b0 = loadAt(p), b1 = loadAt(p + 1), b2 = loadAt(p + 2);
        __m256i hits;
        if (!closing) {
            hits = _mm256_and_si256(
                _mm256_cmpeq_epi8(b0, lt),
                _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(b1, caseBit), t),
                                 _mm256_cmpeq_epi8(_mm256_or_si256(b2, caseBit), a)));
        } else {
            const __m256i b3 = loadAt(p + 3);
            hits = _mm256_and_si256(
                _mm256_and_si256(_mm256_cmpeq_epi8(b0, lt), _mm256_cmpeq_epi8(b1, slash)),
                _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(b2, caseBit), t),
                                 _mm256_cmpeq_epi8(_mm256_or_si256(b3, caseBit), a)));
        }
        for (unsigned m = maskOf(hits); m != 0; m &= m - 1) {
            const std::size_t c = i + static_cast<std::size_t>(__builtin_ctz(m));
            if (nameAt(data, size, c, name)) {
                breaks += sumOfCounters(counters);
                return c;
            }
        }
        // An LF, or a CR that no LF follows.
        const __m256i ends = _mm256_or_si256(
            _mm256_cmpeq_epi8(b0, nl),
            _mm256_andnot_si256(_mm256_cmpeq_epi8(b1, nl), _mm256_cmpeq_epi8(b0, cr)));
        counters = _mm256_sub_epi8(counters, ends);
        if (++rounds == 255) {
            breaks += sumOfCounters(counters);
            counters = _mm256_setzero_si256();
            rounds = 0;
        }
    }
    breaks += sumOfCounters(counters);
    return size;
}

std::size_t rowAndCellTags(const char* data, std::size_t size, std::size_t& i, bool& inTag,
                           std::uint64_t* hits, std::size_t room) {
    const __m256i ltByte = _mm256_set1_epi8('<');
    const __m256i gtByte = _mm256_set1_epi8('>');
    const __m256i caseBit = _mm256_set1_epi8(0x20);
    const __m256i t = _mm256_set1_epi8('t');
    const __m256i r = _mm256_set1_epi8('r');
    const __m256i d = _mm256_set1_epi8('d');
    std::size_t found = 0;
    for (; i + 35 <= size && room - found >= 8; i += 32) {
        const char* p = data + i;
        const __m256i b0 = loadAt(p);
        const __m256i isLt = _mm256_cmpeq_epi8(b0, ltByte);
        const unsigned lt = maskOf(isLt);
        const unsigned gt = maskOf(_mm256_cmpeq_epi8(b0, gtByte));
        const unsigned marks = lt | gt;
        if (lt != 0) {
            const __m256i b2 = _mm256_or_si256(loadAt(p + 2), caseBit);
            const __m256i isR = _mm256_cmpeq_epi8(b2, r);
            const __m256i name = _mm256_and_si256(
                _mm256_cmpeq_epi8(_mm256_or_si256(loadAt(p + 1), caseBit), t),
                _mm256_or_si256(isR, _mm256_cmpeq_epi8(b2, d)));
            const __m256i whole = _mm256_and_si256(_mm256_and_si256(isLt, name),
                                                   _mm256_cmpeq_epi8(loadAt(p + 3), gtByte));
            const unsigned rows = maskOf(isR);
            for (unsigned tags = maskOf(whole); tags != 0; tags &= tags - 1) {
                const unsigned at = static_cast<unsigned>(__builtin_ctz(tags));
                const unsigned before = marks & ((1u << at) - 1);
                const bool starts = before != 0 ? ((gt >> (31 - __builtin_clz(before))) & 1) != 0
                                                : !inTag;
                if (starts)
                    hits[found++] = (static_cast<std::uint64_t>(i + at) << 1) |
                                    static_cast<std::uint64_t>((rows >> at) & 1);
            }
        }
        if (marks != 0)
            inTag = ((lt >> (31 - __builtin_clz(marks))) & 1) != 0;
    }
    return found;
}

#else

std::size_t findTableTag(const char*, std::size_t size, std::size_t&, std::size_t&, bool) {
    return size;
}

std::size_t rowAndCellTags(const char*, std::size_t, std::size_t&, bool&, std::uint64_t*,
                           std::size_t) {
    return 0;
}

#endif

} // namespace rowquill::wideblocks
