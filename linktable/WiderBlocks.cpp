// Built with the widest vector steps (AVX-512 with byte steps) where the compiler has them, and
// called only where the processor has them. As in WideBlocks.cpp, everything here is of this file
// alone or static, so no code built for those steps is shared with the rest of the program.
#include "linktable/WideBlocks.h"

#include "linktable/WideBlockSteps.h"

#if defined(__AVX512BW__)
#include <immintrin.h>
#endif

namespace rowquill::wideblocks {

#if defined(__AVX512BW__)

namespace {

using Mask = __mmask64;

__m512i loadAt(const char* p) {
    return _mm512_loadu_si512(p);
}

// The bytes of `v` equal to `c`, among those of `among` (all of them by default).
Mask equal(__m512i v, char c, Mask among = ~Mask{0}) {
    return _mm512_mask_cmpeq_epi8_mask(among, v, _mm512_set1_epi8(c));
}

// The same once the case bit is set: the letter `c` in either case.
Mask equalAnyCase(__m512i v, char c, Mask among = ~Mask{0}) {
    return equal(_mm512_or_si512(v, _mm512_set1_epi8(0x20)), c, among);
}

} // namespace

bool widerBuilt() {
    return true;
}

std::size_t findTableTagWider(const char* data, std::size_t size, std::size_t& from,
                              std::size_t& breaks, bool closing) {
    std::size_t i = from;
    const char* const name = closing ? "</TABLE" : "<TABLE";
    std::size_t counted = 0;
    for (; i + 67 <= size; i += 64) {
        const char* p = data + i;
        const __m512i b0 = loadAt(p), b1 = loadAt(p + 1);
        const Mask lt = equal(b0, '<');
        Mask hits;
        if (!closing) {
            hits = equalAnyCase(loadAt(p + 2), 'a', equalAnyCase(b1, 't', lt));
        } else {
            hits = equalAnyCase(loadAt(p + 3), 'a',
                                equalAnyCase(loadAt(p + 2), 't', equal(b1, '/', lt)));
        }
        for (Mask m = hits; m != 0; m &= m - 1) {
            const std::size_t c = i + static_cast<std::size_t>(__builtin_ctzll(m));
            if (nameAt(data, size, c, name)) {
                breaks += counted;
                from = i;
                return c;
            }
        }
        // An LF, or a CR that no LF follows.
        const Mask cr = equal(b0, '\r');
        const Mask ends = equal(b0, '\n') | (cr & ~equal(b1, '\n', cr));
        counted += static_cast<std::size_t>(__builtin_popcountll(ends));
    }
    breaks += counted;
    from = i;
    return size;
}

bool checkRowAndCellTagsWider(const char* data, std::size_t size, std::size_t& from, bool& tagOpen,
                              CheckCounts& counts) {
    return checkBlocks(data, size, from, tagOpen, counts, [](const char* p) {
        const __m512i b0 = loadAt(p);
        const __m512i b2 = loadAt(p + 2);
        const Mask lt = equal(b0, '<');
        const Mask rows = equalAnyCase(b2, 'r', lt);
        const Mask names = equal(
            loadAt(p + 3), '>', equalAnyCase(loadAt(p + 1), 't', rows | equalAnyCase(b2, 'd', lt)));
        return BlockMarks{lt, equal(b0, '>'), names, rows};
    });
}

#else

bool widerBuilt() {
    return false;
}

std::size_t findTableTagWider(const char*, std::size_t size, std::size_t&, std::size_t&, bool) {
    return size;
}

bool checkRowAndCellTagsWider(const char*, std::size_t, std::size_t&, bool&, CheckCounts&) {
    return true;
}

#endif

} // namespace rowquill::wideblocks
