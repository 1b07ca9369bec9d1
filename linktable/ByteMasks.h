#pragma once

// Where given bytes stand in a block of page bytes, as a bit mask: the one vector step the
// page scans share.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rowquill::bytemasks {

// Bit i set where byte i of the sixteen at `p` is `a` or `b`.
inline unsigned eitherMask16(const char* p, char a, char b) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(a)), _mm_cmpeq_epi8(v, _mm_set1_epi8(b)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i)
        mask |= static_cast<unsigned>(p[i] == a || p[i] == b) << i;
    return mask;
#endif
}

// Bit i set where byte i of the sixty-four at `p` is `a` or `b`.
inline std::uint64_t eitherMask64(const char* p, char a, char b) {
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k)
        mask |= std::uint64_t{eitherMask16(p + 16 * k, a, b)} << (16 * k);
    return mask;
}

} // namespace rowquill::bytemasks
