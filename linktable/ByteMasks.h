#pragma once

// Where given bytes stand in a block of page bytes, as a bit mask: the one vector step the
// page scans share.
#include <cstddef>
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

#if defined(__SSE2__)
// The sum of sixteen byte counters (each counts up to 255): the scans count bytes in sixteen
// counters at a time, one per place of a block.
inline std::size_t sumOfCounters(__m128i counters) {
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}
#endif

// Bit i set where byte i of the sixty-four at `p` is `a` or `b`.
inline std::uint64_t eitherMask64(const char* p, char a, char b) {
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k)
        mask |= std::uint64_t{eitherMask16(p + 16 * k, a, b)} << (16 * k);
    return mask;
}

} // namespace rowquill::bytemasks
