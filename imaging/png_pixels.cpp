/*
 * Works out how PNG samples are laid out and turns unfiltered rows into 32-bit pixels, blue first
 * and alpha last. The geometry functions derive row lengths, pass sizes and the total data length
 * from the header fields. PixelConverter's constructor prepares a table of finished pixels where
 * samples are indices or small grey levels, and Convert then chooses a loop by colour type and
 * depth. The vector loops handle whole groups of pixels and leave the rest to scalar code giving
 * the same bytes, so a change in the arithmetic belongs in both. The converter refers to the
 * caller's format, which must outlive it and stay unchanged.
 */
#include "imaging/png_pixels.h"

#include "imaging/png_filters.h"
#include "imaging/word_access.h"

#include <algorithm>
#include <cstring>


namespace imaging {

bool IsValidPngFormat(uint8_t colourType, uint8_t bitDepth) {
    switch (colourType) {
    case kGrey: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case kPalette: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgbAlpha: return bitDepth == 8 || bitDepth == 16;
    default: return false;
    }
}

namespace {
// Palette and grey pixels share the default: one sample each.
unsigned Channels(uint8_t colourType) {
    switch (colourType) {
    case kRgb: return 3;
    case kGreyAlpha: return 2;
    case kRgbAlpha: return 4;
    default: return 1;
    }
}
}  // namespace

unsigned BitsPerPixel(const PngPixelFormat& f) { return Channels(f.colourType) * f.bitDepth; }

// Formats below 8 bits per pixel would give 0 here; they are filtered against the directly
// preceding byte, hence the 1.
unsigned FilterDistance(const PngPixelFormat& f) {
    const unsigned bytes = BitsPerPixel(f) / 8;
    return bytes ? bytes : 1;
}

// Rounds up to whole bytes, as each row starts on a byte boundary: 10 pixels of 1 bit take (10 +
// 7) / 8 = 2 bytes. The 64-bit width keeps the product from overflowing for any 32-bit width.
uint64_t RowBytes(const PngPixelFormat& f, uint64_t width) { return (width * BitsPerPixel(f) + 7) / 8; }

PassGeometry Pass(int pass) {
    static constexpr PassGeometry kPasses[9] = {
        {0, 0, 1, 1}, {0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
        {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}, {0, 0, 1, 1},
    };
    // Entry 0 covers the whole image like entry 8, so a pass number out of range reads as
    // non-interlaced instead of indexing outside the table.
    return kPasses[pass >= 1 && pass <= 8 ? pass : 0];
}

uint32_t PassWidth(int pass, uint32_t width) {
    const PassGeometry g = Pass(pass);
    // Counts the full steps, plus one when the remainder reaches past the first column. In pass 2
    // (first column 4, step 8) a width of 13 gives 1 + 1 = 2, columns 4 and 12, while a width of 3
    // gives 0. Dividing first avoids any sum or difference that could wrap.
    return width / g.columnStep + (width % g.columnStep > g.firstColumn ? 1 : 0);
}

uint32_t PassRows(int pass, uint32_t height) {
    const PassGeometry g = Pass(pass);
    return height / g.rowStep + (height % g.rowStep > g.firstRow ? 1 : 0);
}

uint64_t ExpectedDataSize(const PngPixelFormat& f) {
    if (f.width <= 0 || f.height <= 0 || !IsValidPngFormat(f.colourType, f.bitDepth)) return 0;
    // The extra byte per row is the filter type stored ahead of it.
    if (f.interlace == 0) return uint64_t(f.height) * (RowBytes(f, uint32_t(f.width)) + 1);
    uint64_t total = 0;
    for (int p = 1; p <= 7; ++p) {
        const uint32_t w = PassWidth(p, uint32_t(f.width));
        const uint32_t rows = PassRows(p, uint32_t(f.height));
        // A pass without columns or rows has no data at all, not even filter bytes: a 1 by 1
        // interlaced image has only pass 1.
        if (w && rows) total += uint64_t(rows) * (RowBytes(f, w) + 1);
    }
    return total;
}

namespace {

// c * a / 255, truncated or rounded, for c and a from 0 to 255.
inline uint8_t Premultiply(unsigned c, unsigned a, bool rounded) {
    // Multiplying by 0x8081 and shifting by 23 replaces the division by 255; the largest product,
    // 255 * 255 * 0x8081, still fits 32 bits. For c = 100 and a = 129, 12900 / 255 is 50.6 and
    // this gives 50.
    if (!rounded) return uint8_t((c * a * 0x8081u) >> 23);
    // The same 12900 gives t = 13028, then (13028 + 50) >> 8 = 51, the nearest value.
    const unsigned t = c * a + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

// The two ends of the alpha range are shortcuts only: the general formula gives the same bytes
// there under either rule, which is why the vector code needs no case for alpha 0.
inline void PutPixel(uint8_t* dst, unsigned r, unsigned g, unsigned b, unsigned a, bool rounded) {
    if (a == 255) {
        dst[0] = uint8_t(b);
        dst[1] = uint8_t(g);
        dst[2] = uint8_t(r);
        dst[3] = 255;
    } else if (a == 0) {
        std::memset(dst, 0, 4);
    } else {
        dst[0] = Premultiply(b, a, rounded);
        dst[1] = Premultiply(g, a, rounded);
        dst[2] = Premultiply(r, a, rounded);
        dst[3] = uint8_t(a);
    }
}

// Alpha sits in the top byte and blue in the lowest, so the little-endian bytes of the word are B,
// G, R, A; PutWord keeps that order on big-endian machines.
inline uint32_t Opaque(unsigned r, unsigned g, unsigned b) { return 0xff000000u | (r << 16) | (g << 8) | b; }

inline void PutWord(uint8_t* dst, uint32_t bgra) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    bgra = __builtin_bswap32(bgra);
#endif
    std::memcpy(dst, &bgra, 4);
}

// Samples below 8 bits, most significant first within each byte.
template <typename Emit>
void ForEachSample(const uint8_t* src, uint32_t count, unsigned depth, Emit emit) {
    if (depth == 8) {
        for (uint32_t x = 0; x < count; ++x) emit(x, src[x]);
        return;
    }
    const unsigned perByte = 8 / depth;
    const unsigned mask = (1u << depth) - 1;
    uint32_t x = 0;
    for (const uint8_t* p = src; x < count; ++p) {
        const unsigned byte = *p;
        // The second condition stops inside the last byte, so padding bits never become samples.
        // At depth 2 the byte 0xB4 yields 2, 3, 1, 0 through shifts of 6, 4, 2 and 0.
        for (unsigned k = 0; k < perByte && x < count; ++k, ++x) emit(x, (byte >> (8 - depth * (k + 1))) & mask);
    }
}

#ifdef IMAGING_SSE2

// Four BGRA pixels premultiplied.
inline __m128i PremultiplyBgra(__m128i bgra, bool rounded) {
    // Opaque pixels keep their colours: a common case worth a test.
    const __m128i colours = _mm_set1_epi32(0x00ffffff);
    // The OR sets every colour byte to 255, so the comparison is true throughout only when all
    // four alphas are 255.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bgra, colours), _mm_set1_epi8(-1))) == 0xffff) return bgra;
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i lo = _mm_unpacklo_epi8(bgra, zero);
    __m128i hi = _mm_unpackhi_epi8(bgra, zero);
    // Selector 0xff copies lane 3 of each half, the alpha, over all four lanes of its pixel.
    const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xff), 0xff);
    const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xff), 0xff);
    const auto divide = [rounded](__m128i product) {
        if (rounded) {
            // t = c * a + 128; (t + t / 256) / 256 is c * a / 255 rounded, and t stays below 65536.
            const __m128i t = _mm_add_epi16(product, _mm_set1_epi16(128));
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        }
        // c * a / 255 truncated as (c * a * 0x8081) >> 23, exact for c and a up to 255.
        return _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(short(0x8081))), 7);
    };
    // The low 16 bits hold the whole product, as 255 * 255 = 65025 is below 65536.
    const __m128i plo = divide(_mm_mullo_epi16(lo, alo));
    const __m128i phi = divide(_mm_mullo_epi16(hi, ahi));
    // Alpha was multiplied by itself along with the colours, so its lanes are taken back from the
    // unscaled input.
    lo = _mm_or_si128(_mm_andnot_si128(alphaLanes, plo), _mm_and_si128(alphaLanes, lo));
    hi = _mm_or_si128(_mm_andnot_si128(alphaLanes, phi), _mm_and_si128(alphaLanes, hi));
    return _mm_packus_epi16(lo, hi);
}

// Four RGBA pixels as premultiplied BGRA.
inline __m128i RgbaToBgra(__m128i px, bool rounded) {
    const __m128i greenAlpha = _mm_and_si128(px, _mm_set1_epi32(int(0xff00ff00u)));
    const __m128i redBlue = _mm_and_si128(px, _mm_set1_epi32(0x00ff00ff));
    // Red and blue lie 16 bits apart, so shifting both ways swaps them; the bits shifted out of
    // each lane are the unwanted copies.
    const __m128i swapped = _mm_or_si128(_mm_slli_epi32(redBlue, 16), _mm_srli_epi32(redBlue, 16));
    return PremultiplyBgra(_mm_or_si128(greenAlpha, swapped), rounded);
}

// Four grey-alpha pixels, one per 32-bit lane as grey | alpha << 8, as premultiplied BGRA.
inline __m128i GreyAlphaToBgra(__m128i ga, bool rounded) {
    const __m128i grey = _mm_and_si128(ga, _mm_set1_epi32(0xff));
    const __m128i alpha = _mm_slli_epi32(_mm_and_si128(ga, _mm_set1_epi32(0xff00)), 16);
    const __m128i bgr = _mm_or_si128(_mm_or_si128(grey, _mm_slli_epi32(grey, 8)), _mm_slli_epi32(grey, 16));
    return PremultiplyBgra(_mm_or_si128(bgr, alpha), rounded);
}

inline void Store16(uint8_t* dst, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v); }
inline __m128i Load16(const uint8_t* src) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)); }

#endif

void ConvertRgba8(const uint8_t* src, uint32_t count, uint8_t* dst, bool rounded) {
    uint32_t x = 0;
#ifdef IMAGING_SSE2
    for (; x + 4 <= count; x += 4, src += 16, dst += 16) Store16(dst, RgbaToBgra(Load16(src), rounded));
#endif
    for (; x < count; ++x, src += 4, dst += 4) PutPixel(dst, src[0], src[1], src[2], src[3], rounded);
}

void ConvertRgba16(const uint8_t* src, uint32_t count, uint8_t* dst, bool rounded) {
    uint32_t x = 0;
#ifdef IMAGING_SSE2
    // The first byte of each big-endian sample is the low byte of a 16-bit lane.
    const __m128i high = _mm_set1_epi16(0xff);
    for (; x + 4 <= count; x += 4, src += 32, dst += 16) {
        // Only the high byte of a sample is kept, so 0x1234 becomes 0x12. Without the mask the low
        // byte would push the lane above 255 and the pack would saturate.
        const __m128i a = _mm_and_si128(Load16(src), high);
        const __m128i b = _mm_and_si128(Load16(src + 16), high);
        Store16(dst, RgbaToBgra(_mm_packus_epi16(a, b), rounded));
    }
#endif
    for (; x < count; ++x, src += 8, dst += 4) PutPixel(dst, src[0], src[2], src[4], src[6], rounded);
}

void ConvertGreyAlpha(const uint8_t* src, uint32_t count, uint8_t* dst, unsigned depth, bool rounded) {
    const unsigned step = depth / 4;  // 2 or 4 bytes per pixel
    uint32_t x = 0;
#ifdef IMAGING_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_set1_epi16(0xff);
    // Eight pixels advance the source by 8 * step bytes, 16 or 32, which matches the one or two
    // loads below.
    for (; x + 8 <= count; x += 8, src += 2 * step * 4, dst += 32) {
        __m128i ga = Load16(src);  // eight pixels of grey and alpha bytes
        if (depth == 16)
            ga = _mm_packus_epi16(_mm_and_si128(ga, high), _mm_and_si128(Load16(src + 16), high));
        // Interleaving with zero words widens each grey and alpha pair to the 32-bit lane
        // GreyAlphaToBgra expects.
        Store16(dst, GreyAlphaToBgra(_mm_unpacklo_epi16(ga, zero), rounded));
        Store16(dst + 16, GreyAlphaToBgra(_mm_unpackhi_epi16(ga, zero), rounded));
    }
#endif
    // Alpha follows the grey sample, at byte 1 for depth 8 and byte 2 for depth 16, which is step
    // / 2.
    for (; x < count; ++x, src += step, dst += 4) PutPixel(dst, src[0], src[0], src[0], src[step / 2], rounded);
}

// Three bytes read as the low bytes of a word: the fourth byte read lies in the next pixel or in
// the row's slack.
void ConvertRgb8(const uint8_t* src, uint32_t count, uint8_t* dst) {
    for (uint32_t x = 0; x < count; ++x, src += 3, dst += 4) {
        const uint64_t v = LoadLittle64(src);
        PutWord(dst, Opaque(unsigned(v & 0xff), unsigned((v >> 8) & 0xff), unsigned((v >> 16) & 0xff)));
    }
}

void ConvertRgb16(const uint8_t* src, uint32_t count, uint8_t* dst) {
    for (uint32_t x = 0; x < count; ++x, src += 6, dst += 4) {
        const uint64_t v = LoadLittle64(src);
        // Shifts of 0, 16 and 32 pick the first, most significant byte of each big-endian sample;
        // the low bytes are dropped.
        PutWord(dst, Opaque(unsigned(v & 0xff), unsigned((v >> 16) & 0xff), unsigned((v >> 32) & 0xff)));
    }
}

void ConvertGrey8(const uint8_t* src, uint32_t count, uint8_t* dst) {
    uint32_t x = 0;
#ifdef IMAGING_SSE2
    const __m128i opaque = _mm_set1_epi8(-1);
    for (; x + 16 <= count; x += 16, src += 16, dst += 64) {
        const __m128i g = Load16(src);
        // Pairs of grey-grey and grey-255 bytes, interleaved as 16-bit units, give grey, grey,
        // grey, 255 for each sample.
        const __m128i ggLo = _mm_unpacklo_epi8(g, g), ggHi = _mm_unpackhi_epi8(g, g);
        const __m128i gaLo = _mm_unpacklo_epi8(g, opaque), gaHi = _mm_unpackhi_epi8(g, opaque);
        Store16(dst, _mm_unpacklo_epi16(ggLo, gaLo));
        Store16(dst + 16, _mm_unpackhi_epi16(ggLo, gaLo));
        Store16(dst + 32, _mm_unpacklo_epi16(ggHi, gaHi));
        Store16(dst + 48, _mm_unpackhi_epi16(ggHi, gaHi));
    }
#endif
    for (; x < count; ++x, ++src, dst += 4) PutWord(dst, Opaque(*src, *src, *src));
}

}  // namespace

PixelConverter::PixelConverter(const PngPixelFormat& f, Premultiplication rule)
    : f_(f), keyed_(f.transparencyKey != -1), rounded_(rule == Premultiplication::Rounded) {
    // Grey at 8 bits without a key converts without the table.
    const bool indexed = f.colourType == kPalette || (f.colourType == kGrey && f.bitDepth < 8) ||
                         (f.colourType == kGrey && f.bitDepth == 8 && keyed_);
    // The formats leaving here never reach the table in Convert; this condition and the choice
    // made there must stay in step.
    if (!indexed) return;
    // Only the values the bit depth can hold are filled. A palette's entries all have a
    // transparency byte when transparency is given (it is padded to 256), so the usable values are
    // the first `usable_`.
    const unsigned levels = 1u << f.bitDepth;
    // A 4-bit palette of 10 entries gives 10, so samples 10 to 15 are refused; entries beyond what
    // the depth can address are ignored.
    usable_ = f.colourType == kGrey ? levels : unsigned(std::min<size_t>(levels, f.palette.size() / 3));
    // Keeps the loop below from reading past the transparency data when it is shorter than the
    // palette.
    if (f.colourType == kPalette && keyed_) usable_ = unsigned(std::min<size_t>(usable_, f.transparency.size()));
    if (f.colourType == kPalette && !keyed_) {
        for (unsigned i = 0; i < usable_; ++i) {
            const uint8_t* rgb = f.palette.data() + 3 * i;
            PutWord(reinterpret_cast<uint8_t*>(&pixel_[i]), Opaque(rgb[0], rgb[1], rgb[2]));
        }
        // Below 8 bits ConvertIndexed looks samples up before it knows whether the row is valid,
        // so every value the depth can hold needs a defined pixel.
        std::fill(pixel_ + usable_, pixel_ + levels, 0u);
        return;
    }
    for (unsigned i = 0; i < usable_; ++i) {
        uint8_t d[4] = {};
        if (f.colourType == kGrey) {
            // Spreads the levels evenly up to 255, with no remainder at any of these depths: at 4
            // bits the factor is 17 and sample 9 becomes 153.
            const unsigned grey = i * (255 / (levels - 1));
            // The level equal to the key keeps the zeros of `d`, a fully transparent pixel.
            if (!(keyed_ && int32_t(i) == f.transparencyKey)) PutWord(d, Opaque(grey, grey, grey));
        } else {
            const uint8_t* rgb = f.palette.data() + 3 * i;
            if (keyed_) PutPixel(d, rgb[0], rgb[1], rgb[2], f.transparency[i], rounded_);
            else PutWord(d, Opaque(rgb[0], rgb[1], rgb[2]));
        }
        std::memcpy(&pixel_[i], d, 4);
    }
    std::fill(pixel_ + usable_, pixel_ + levels, 0u);
}

// Palette and grey samples of up to 8 bits: one lookup per pixel, and the row refused when any
// sample names no entry.
bool PixelConverter::ConvertIndexed(const uint8_t* src, uint32_t count, uint8_t* dst) const {
    const unsigned depth = f_.bitDepth;
    unsigned largest = 0;
    if (depth == 8) {
        uint32_t x = 0;
#ifdef IMAGING_SSE2
        __m128i most = _mm_setzero_si128();
        for (; x + 16 <= count; x += 16) most = _mm_max_epu8(most, Load16(src + x));
        // Folds the register onto itself by halves until the lowest byte holds the maximum of all
        // 16.
        most = _mm_max_epu8(most, _mm_srli_si128(most, 8));
        most = _mm_max_epu8(most, _mm_srli_si128(most, 4));
        most = _mm_max_epu8(most, _mm_srli_si128(most, 2));
        most = _mm_max_epu8(most, _mm_srli_si128(most, 1));
        largest = unsigned(_mm_cvtsi128_si32(most) & 0xff);
#endif
        for (; x < count; ++x) largest = std::max<unsigned>(largest, src[x]);
        // At depth 8 the whole row is checked first, so a refused row leaves `dst` untouched. An
        // empty table refuses every row.
        if (largest >= usable_) return false;
        for (x = 0; x < count; ++x, dst += 4) std::memcpy(dst, &pixel_[src[x]], 4);
        return true;
    }
    // At lower depths pixels are written while the maximum is gathered, so `dst` has been filled
    // even when the result is false.
    ForEachSample(src, count, depth, [&](uint32_t x, unsigned sample) {
        std::memcpy(dst + 4 * size_t(x), &pixel_[sample], 4);
        largest = std::max(largest, sample);
    });
    return largest < usable_;
}

bool PixelConverter::Convert(const uint8_t* src, uint32_t count, uint8_t* dst) const {
    const PngPixelFormat& f = f_;
    switch (f.colourType) {
    case kRgbAlpha:
        if (f.bitDepth == 8) ConvertRgba8(src, count, dst, rounded_);
        else ConvertRgba16(src, count, dst, rounded_);
        return true;
    case kGreyAlpha: ConvertGreyAlpha(src, count, dst, f.bitDepth, rounded_); return true;
    case kRgb:
        if (!keyed_) {
            if (f.bitDepth == 8) ConvertRgb8(src, count, dst);
            else ConvertRgb16(src, count, dst);
        } else if (f.bitDepth == 8) {
            const uint32_t key = uint32_t(f.transparencyKey);
            for (uint32_t x = 0; x < count; ++x, src += 3, dst += 4) {
                // At depth 8 the packed key is compared with a pixel packed the same way, red
                // highest.
                if (((uint32_t(src[0]) << 16) | (src[1] << 8) | src[2]) == key) std::memset(dst, 0, 4);
                else PutWord(dst, Opaque(src[0], src[1], src[2]));
            }
        } else {
            for (uint32_t x = 0; x < count; ++x, src += 6, dst += 4) {
                // The key is compared on whole 16-bit samples before they are cut to 8 bits:
                // 0x1235 does not match a key of 0x1234, though both would come out as 0x12.
                const bool clear = ((src[0] << 8) | src[1]) == f.key16[0] && ((src[2] << 8) | src[3]) == f.key16[1] &&
                                   ((src[4] << 8) | src[5]) == f.key16[2];
                if (clear) std::memset(dst, 0, 4);
                else PutWord(dst, Opaque(src[0], src[2], src[4]));
            }
        }
        return true;
    case kGrey:
        if (f.bitDepth == 16) {
            for (uint32_t x = 0; x < count; ++x, src += 2, dst += 4) {
                if (keyed_ && ((src[0] << 8) | src[1]) == f.key16[0]) std::memset(dst, 0, 4);
                else PutWord(dst, Opaque(src[0], src[0], src[0]));
            }
            return true;
        }
        if (f.bitDepth == 8 && !keyed_) {
            ConvertGrey8(src, count, dst);
            return true;
        }
        // What remains is grey below 8 bits, or 8-bit grey with a key, for which the constructor
        // has filled the table.
        [[fallthrough]];
    case kPalette: return ConvertIndexed(src, count, dst);
    default:
        return false;
    }
}

}  // namespace imaging
