/*
 * Turns a filtered PNG scanline back into plain bytes by adding a prediction to each stored byte.
 * UnfilterRow picks the loop from the filter type and, where it matters, the pixel size: with
 * SSE2, pixels of 3, 4, 6 or 8 bytes go to the templates and other sizes to the byte loops, with
 * equal results inside the row. Nothing is kept between calls, so the caller hands each finished
 * row back as `above` for the next one, and the rows of a pass must be processed in order.
 */
#include "imaging/png_filters.h"

#include "imaging/word_access.h"

#include <cstdlib>
#include <cstring>


namespace imaging {

// The distances are those of left + above - upperLeft from its three inputs, simplified: the one
// to left is |above - upperLeft|. Strict comparisons settle ties as left, then above, then upper
// left. For 10, 20 and 12 the distances are 8, 2 and 6, so 20 is returned.
uint8_t PaethPredictor(uint8_t left, uint8_t above, uint8_t upperLeft) {
    const int a = left, b = above, c = upperLeft;
    int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    int best = a;
    if (pb < pa) {
        best = b;
        // From here `pa` is the smaller of the first two distances, so one more test settles the
        // choice.
        pa = pb;
    }
    return uint8_t(pc < pa ? c : best);
}

namespace {

// No byte depends on another byte of its own row, so the pixel size plays no part. With SSE2 a row
// of 17 bytes takes two steps and touches 32 bytes, 15 of them past the row.
void UnfilterUp(const uint8_t* src, const uint8_t* above, uint8_t* dst, size_t length) {
    size_t i = 0;
#ifdef IMAGING_SSE2
    // Whole 16-byte steps over the row; the last one runs into the slack.
    for (; i < length; i += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(s, b));
    }
#else
    for (; i < length; ++i) dst[i] = uint8_t(src[i] + above[i]);
#endif
}

// The byte-wise loops, for every pixel size.
void SubBytes(const uint8_t* src, uint8_t* dst, size_t length, unsigned bpp) {
    // The clamp keeps a row shorter than one pixel within its length; the second loop then does
    // not run.
    const size_t head = bpp < length ? bpp : length;
    for (size_t i = 0; i < head; ++i) dst[i] = src[i];
    for (size_t i = bpp; i < length; ++i) dst[i] = uint8_t(src[i] + dst[i - bpp]);
}

void AverageBytes(const uint8_t* src, const uint8_t* above, uint8_t* dst, size_t length, unsigned bpp) {
    const size_t head = bpp < length ? bpp : length;
    for (size_t i = 0; i < head; ++i) dst[i] = uint8_t(src[i] + (above[i] >> 1));
    // The sum is formed in int and keeps its ninth bit: 200 and 100 average to 150, where an 8-bit
    // sum would give 22.
    for (size_t i = bpp; i < length; ++i) dst[i] = uint8_t(src[i] + ((dst[i - bpp] + above[i]) >> 1));
}

void PaethBytes(const uint8_t* src, const uint8_t* above, uint8_t* dst, size_t length, unsigned bpp) {
    const size_t head = bpp < length ? bpp : length;
    for (size_t i = 0; i < head; ++i) dst[i] = uint8_t(src[i] + above[i]);
    for (size_t i = bpp; i < length; ++i) {
        // The predictor without branches: the smallest distance wins, left before above before
        // upper left on ties.
        const int a = dst[i - bpp], b = above[i], c = above[i - bpp];
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        const int pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        dst[i] = uint8_t(src[i] + pred);
    }
}

#ifdef IMAGING_SSE2

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// One pixel of 3 or 4 bytes (kWide false) or of 6 or 8 bytes (kWide true) in the low lanes of a
// register. A 3- or 6-byte pixel reads and writes one or two bytes of the next pixel, which its own
// step then replaces; past the row's end they fall into the slack.
template <bool kWide>
inline __m128i LoadPixel(const uint8_t* p) {
    if (kWide) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_cvtsi32_si128(int(Load32(p)));
}

// The surplus bytes land on the start of the next pixel in `dst`, so that pixel's source must not
// lie in the same memory: it would be overwritten before being loaded.
template <bool kWide>
inline void StorePixel(uint8_t* p, __m128i v) {
    if (kWide) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    } else {
        const uint32_t x = uint32_t(_mm_cvtsi128_si32(v));
        std::memcpy(p, &x, 4);
    }
}

// `left` carries the finished pixel in a register, and its zero start stands for the missing pixel
// before the row. Byte lanes do not carry into each other, so surplus upper lanes cannot disturb
// the real ones.
template <bool kWide>
void SubPixels(const uint8_t* src, uint8_t* dst, size_t length, unsigned bpp) {
    __m128i left = _mm_setzero_si128();
    for (size_t i = 0; i < length; i += bpp) {
        left = _mm_add_epi8(LoadPixel<kWide>(src + i), left);
        StorePixel<kWide>(dst + i, left);
    }
}

template <bool kWide>
void AveragePixels(const uint8_t* src, const uint8_t* above, uint8_t* dst, size_t length, unsigned bpp) {
    // Isolates the bit in which rounding up differs from truncation: 5 and 8 average to 7 rounded
    // up, their low bits differ, and taking off 1 gives 6.
    const __m128i ones = _mm_set1_epi8(1);
    __m128i left = _mm_setzero_si128();
    for (size_t i = 0; i < length; i += bpp) {
        const __m128i b = LoadPixel<kWide>(above + i);
        // (left + above) >> 1: the rounded-up average less the lost low bit.
        const __m128i avg = _mm_sub_epi8(_mm_avg_epu8(left, b), _mm_and_si128(_mm_xor_si128(left, b), ones));
        left = _mm_add_epi8(LoadPixel<kWide>(src + i), avg);
        StorePixel<kWide>(dst + i, left);
    }
}

// The larger of v and -v. The differences passed in stay within -510 to 510, so the negation
// cannot overflow.
inline __m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

template <bool kWide>
void PaethPixels(const uint8_t* src, const uint8_t* above, uint8_t* dst, size_t length, unsigned bpp) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0xff);
    __m128i a = zero, c = zero;  // left and upper left, as 16-bit lanes
    for (size_t i = 0; i < length; i += bpp) {
        const __m128i b = _mm_unpacklo_epi8(LoadPixel<kWide>(above + i), zero);
        const __m128i bc = _mm_sub_epi16(b, c);
        const __m128i ac = _mm_sub_epi16(a, c);
        const __m128i pa = Abs16(bc);
        const __m128i pb = Abs16(ac);
        // (b - c) + (a - c) equals a + b - 2c, so the third distance reuses the two differences,
        // taken before their signs were dropped.
        const __m128i pc = Abs16(_mm_add_epi16(bc, ac));
        const __m128i smallest = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
        const __m128i useA = _mm_cmpeq_epi16(pa, smallest);
        // Each mask excludes the earlier ones, which gives the tie order and lets the OR below
        // merge exactly one candidate per lane.
        const __m128i useB = _mm_andnot_si128(useA, _mm_cmpeq_epi16(pb, smallest));
        const __m128i useC = _mm_andnot_si128(_mm_or_si128(useA, useB), _mm_set1_epi16(-1));
        const __m128i pred = _mm_or_si128(_mm_or_si128(_mm_and_si128(useA, a), _mm_and_si128(useB, b)),
                                          _mm_and_si128(useC, c));
        const __m128i s = _mm_unpacklo_epi8(LoadPixel<kWide>(src + i), zero);
        // The mask makes the sum modulo 256 before packing: 200 + 100 becomes 44, where the
        // saturating pack alone would store 255.
        a = _mm_and_si128(_mm_add_epi16(s, pred), low);
        StorePixel<kWide>(dst + i, _mm_packus_epi16(a, zero));
        c = b;
    }
}

#endif

}  // namespace

// `src` and `dst` must not overlap, as the plain copies use memcpy and the vector stores can run
// ahead into the next pixel.
bool UnfilterRow(uint8_t filter, const uint8_t* src, const uint8_t* above, uint8_t* dst, size_t length, unsigned bpp) {
#ifdef IMAGING_SSE2
    const bool narrow = bpp == 3 || bpp == 4;
    const bool wide = bpp == 6 || bpp == 8;
#endif
    switch (filter) {
    case 0: std::memcpy(dst, src, length); return true;
    case 1:
#ifdef IMAGING_SSE2
        if (narrow) return SubPixels<false>(src, dst, length, bpp), true;
        if (wide) return SubPixels<true>(src, dst, length, bpp), true;
#endif
        SubBytes(src, dst, length, bpp);
        return true;
    case 2: UnfilterUp(src, above, dst, length); return true;
    case 3:
#ifdef IMAGING_SSE2
        if (narrow) return AveragePixels<false>(src, above, dst, length, bpp), true;
        if (wide) return AveragePixels<true>(src, above, dst, length, bpp), true;
#endif
        AverageBytes(src, above, dst, length, bpp);
        return true;
    case 4:
#ifdef IMAGING_SSE2
        if (narrow) return PaethPixels<false>(src, above, dst, length, bpp), true;
        if (wide) return PaethPixels<true>(src, above, dst, length, bpp), true;
#endif
        PaethBytes(src, above, dst, length, bpp);
        return true;
    default: std::memcpy(dst, src, length); return false;
    }
}

}  // namespace imaging
