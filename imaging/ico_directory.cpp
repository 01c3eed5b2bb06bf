/*
 * Turns the bytes of an ICO or CUR file into a list of checked entries, picks the one nearest a
 * wanted size, and lays a bitmap entry out as a header and palette with offsets to its colour and
 * mask rows. Reading the directory already runs that layout as a trial on bitmap entries, so a
 * listed one has passed it; the caller then picks by number and repeats the layout for its own
 * use. Transparency comes last, once the image holds the colour rows. No state is kept between
 * calls.
 */
#include "imaging/ico_directory.h"

#include "imaging/byte_view.h"
#include "imaging/word_access.h"

#include <cstdlib>
#include <cstring>

namespace imaging {
namespace {

constexpr size_t kDirectoryHeader = 6;
constexpr size_t kDirectoryEntry = 16;
// In a bitmap entry the same two bytes are the bit count of its header, so one 16-bit read at 14
// tells the two kinds apart: no row depth comes near 21060.
constexpr uint16_t kPngMarkAt14 = 21060;  // "DR", the middle of the chunk name "IHDR"
constexpr uint32_t kInfoHeaderSize = 40;

bool IsRowDepth(uint16_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Size and depth of a PNG-compressed entry from its IHDR chunk; false when the data are no PNG.
bool ReadPngEntryHeader(const ByteView& entry, IconEntry& e) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    e.png = true;
    // 8 bytes of signature, 4 of chunk length, 4 of chunk name, 4 each of width and height, then
    // depth and colour type: the last byte read below is number 25.
    if (!entry.Has(0, 26)) return false;
    const uint8_t* d = entry.Data();
    if (std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    for (auto [value, side] : {std::pair<uint32_t, uint32_t*>{LoadBig32(d + 16), &e.width},
                               std::pair<uint32_t, uint32_t*>{LoadBig32(d + 20), &e.height}}) {
        // A side outside 1 to 256 leaves the directory's value in place and also drops the
        // directory's bit count, so that the depth is worked out from IHDR below.
        if (value >= 1 && value <= 256) *side = value;
        else e.bitCount = 0;
    }
    // Runs only when no bit count is left from the directory. Depth 8 gives 32 with colour type 6,
    // 24 with type 2 and 8 with type 3; 16 bits per sample give 32 whatever the type.
    if (e.bitCount == 0) {
        const uint8_t depth = d[24], colourType = d[25];
        if (depth == 16) e.bitCount = 32;
        else if (depth == 0) e.bitCount = 0;
        else if (colourType == 4 || colourType == 6) e.bitCount = 32;
        else if (colourType == 2) e.bitCount = 24;
        else e.bitCount = depth;
    }
    return e.bitCount > 0;
}

}  // namespace

IconDirectory ReadIconDirectory(const uint8_t* data, size_t size) {
    const ByteView view(data, size);
    IconDirectory dir;
    uint16_t reserved = 1, type = 0, count = 0;
    if (!view.U16(0, reserved) || !view.U16(2, type) || !view.U16(4, count)) return dir;
    if (reserved != 0 || (type != 1 && type != 2) || count < 1) return dir;
    // An icon or cursor file from here on, however damaged: no other reader knows its size.
    dir.taken = true;
    // Set ahead for the early return below; once the entries have been read, the last lines
    // replace it.
    dir.refusal = Refusal::Truncated;
    const uint64_t tableEnd = kDirectoryHeader + kDirectoryEntry * uint64_t(count);
    if (!view.Has(0, tableEnd)) return dir;
    dir.cursor = type == 2;

    // Each entry by its own range and data (entries may share their data, as the system reads
    // them): one whose data lie outside the file, tell no depth or hold no bitmap laid out as it
    // says is passed over while another is usable. With none usable, the first one's fault refuses
    // the file.
    Refusal firstFault = Refusal::None;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* raw = data + kDirectoryHeader + kDirectoryEntry * i;
        IconEntry e;
        // One byte cannot hold 256, so the directory writes that side as 0.
        e.width = raw[0] ? raw[0] : 256;
        e.height = raw[1] ? raw[1] : 256;
        view.U16(kDirectoryHeader + kDirectoryEntry * i + 6, e.bitCount);
        view.U32(kDirectoryHeader + kDirectoryEntry * i + 8, e.size);
        view.U32(kDirectoryHeader + kDirectoryEntry * i + 12, e.offset);
        Refusal fault = Refusal::None;
        // The range test has to come before a pointer is formed from the offset. The minimum of 16
        // bytes guarantees that the mark at 14 and 15 can be read.
        if (!view.Has(e.offset, e.size) || e.size < kDirectoryEntry) {
            fault = Refusal::Truncated;
        } else {
            const ByteView entry(data + e.offset, e.size);
            uint16_t mark = 0;
            entry.U16(14, mark);
            if (mark == kPngMarkAt14) {
                if (!ReadPngEntryHeader(entry, e)) fault = Refusal::BadHeader;
            } else if (mark != 0) {
                // The bitmap header's own bit count overrules the directory's, which serves only
                // when the header says 0.
                e.bitCount = mark;
            } else if (e.bitCount == 0) {
                fault = Refusal::BadHeader;
            }
        }
        IconBitmap layout;
        // Only the refusal matters here; the layout itself is thrown away with each pass of the
        // loop.
        if (fault == Refusal::None && !e.png) fault = LayOutIconBitmap(data, size, e, layout);
        if (fault == Refusal::None) dir.entries.push_back(e);
        else if (firstFault == Refusal::None) firstFault = fault;
    }
    dir.refusal = dir.entries.empty() ? firstFault : Refusal::None;
    return dir;
}

// Scores each entry by its distance from the wanted size plus its distance from 32 bits. A side
// that is too small counts double and negative, so the first pass, which takes the lowest positive
// score, leans towards larger entries. For 32 x 32 at 32 bits, a 48 x 48 entry scores 16 + 16 = 32
// and a 16 x 16 one -32 - 32 = -64, so the larger wins. A score of 0 ends the search.
size_t SelectBestEntry(const std::vector<IconEntry>& entries, int32_t width, int32_t height) {
    if (entries.empty()) return 0;
    if (entries.size() < 2) return entries[0].bitCount ? 1 : 0;
    auto depthDistance = [](const IconEntry& e) { return int64_t(std::abs(32 - int32_t(e.bitCount))); };
    std::vector<int64_t> scores(entries.size(), 0);
    int64_t best = 10000;
    size_t chosen = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const IconEntry& e = entries[i];
        if (e.bitCount == 0) continue;
        int64_t dw = int64_t(e.width) - width, dh = int64_t(e.height) - height;
        if (int64_t(e.width) < width) dw *= 2;
        if (int64_t(e.height) < height) dh *= 2;
        int64_t score = dw + dh + depthDistance(e);
        // Takes depths above 32 out of both passes: the score is not positive, and its absolute
        // value plus the depth distance exceeds the starting best of 10000.
        if (e.bitCount > 32) score = -10000;
        scores[i] = score;
        if (score == 0) return i + 1;
        if (score > 0 && score < best) {
            best = score;
            chosen = i + 1;
        }
    }
    if (chosen) return chosen;
    // Reached when no score was positive, so `best` is still 10000. Absolute values now rank the
    // entries: wanting 32 x 32, a 24 x 24 one at 32 bits (-32) beats a 16 x 16 one (-64). Going
    // backwards with a strict comparison, the later of two equals wins.
    for (size_t i = entries.size(); i-- > 0;) {
        const int64_t score = std::abs(scores[i]) + depthDistance(entries[i]);
        if (score < best) {
            best = score;
            chosen = i + 1;
        }
        if (!chosen) chosen = 1;
    }
    return chosen;
}

Refusal LayOutIconBitmap(const uint8_t* data, size_t size, const IconEntry& e, IconBitmap& bitmap) {
    const ByteView file(data, size);
    if (e.png || !file.Has(e.offset, e.size)) return Refusal::BadHeader;
    const ByteView entry(data + e.offset, e.size);
    uint32_t headerSize = 0, compression = 0;
    if (!entry.U32(0, headerSize) || !entry.U32(16, compression)) return Refusal::Truncated;
    if (headerSize < kInfoHeaderSize) return Refusal::BadHeader;
    if (!entry.Has(0, headerSize)) return Refusal::Truncated;
    if (compression != 0) return Refusal::Unsupported;
    if (!IsRowDepth(e.bitCount)) return Refusal::BadHeader;

    const uint32_t bits = e.bitCount;
    const uint64_t xorBytes = AlignedRowBytes(e.width, bits) * e.height;
    const uint64_t maskRow = AlignedRowBytes(e.width, 1);
    const uint64_t andBytes = maskRow * e.height;
    const uint32_t slots = bits <= 8 ? (1u << bits) : 0;
    int64_t paletteCount = 0;
    if (bits <= 8) {
        // What remains of the entry after header, colour and mask rows is palette. A 32 x 32 entry
        // of 4 bits and 744 bytes leaves 744 - 512 - 128 - 40 = 64, so 16 colours. The sum is
        // signed because a short entry makes it negative, which counts as no palette.
        paletteCount = (int64_t(e.size) - int64_t(xorBytes) - int64_t(andBytes) - int64_t(headerSize)) / 4;
        if (paletteCount < 0) paletteCount = 0;
        if (paletteCount > int64_t(slots)) paletteCount = slots;
    }
    // Colour rows start after the full palette, even when fewer colours were counted: 40 + 64 =
    // 104 in that example.
    const uint64_t bitsAt = uint64_t(headerSize) + 4 * uint64_t(slots);
    if (!entry.Has(bitsAt, xorBytes) || andBytes > e.size) return Refusal::Truncated;
    // Mask rows are found from the end of the entry, 744 - 128 = 616 in the example. The test of
    // `andBytes` above keeps this subtraction from wrapping.
    const uint64_t maskAt = e.size - andBytes;
    // A 32-bit entry may have mask and colour rows that overlap, since its alpha bytes can supply
    // the transparency; both ranges still lie inside the entry.
    if (bits < 32 && maskAt < bitsAt + xorBytes) return Refusal::Truncated;

    bitmap.width = int32_t(e.width);
    bitmap.height = int32_t(e.height);
    bitmap.bitCount = e.bitCount;
    bitmap.paletteCount = uint32_t(paletteCount);
    bitmap.bitsOffset = size_t(e.offset + bitsAt);
    bitmap.maskOffset = size_t(e.offset + maskAt);
    bitmap.maskRowBytes = size_t(maskRow);
    // Zero filling leaves compression and image size at 0 and makes palette slots the entry does
    // not fill black.
    bitmap.info.assign(kInfoHeaderSize + 4 * size_t(slots), 0);
    uint8_t* h = bitmap.info.data();
    auto put32 = [h](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) h[at + i] = uint8_t(v >> (8 * i));
    };
    put32(0, kInfoHeaderSize);
    put32(4, e.width);
    put32(8, e.height);
    h[12] = 1;  // planes
    h[14] = uint8_t(bits);
    put32(32, uint32_t(paletteCount));
    std::memcpy(h + kInfoHeaderSize, entry.Data() + headerSize, 4 * size_t(paletteCount));
    return Refusal::None;
}

void ApplyIconTransparency(PixelHolder& image, const uint8_t* colourBits32, const uint8_t* mask,
                           size_t maskRowBytes, bool cursor) {
    uint8_t* pixels = image.BitsPointer();
    if (!pixels) return;
    const size_t width = size_t(image.Width()), height = size_t(image.Height());
    const size_t count = width * height;
    bool anyAlpha = false;
    // One alpha byte other than 0 is enough to choose the alpha path; a null `colourBits32` skips
    // the search.
    for (size_t i = 0; colourBits32 && i < count && !anyAlpha; ++i) anyAlpha = colourBits32[4 * i + 3] != 0;
    if (anyAlpha) {
        for (size_t i = 0; i < count; ++i) {
            uint8_t* p = pixels + 4 * i;
            const unsigned a = colourBits32[4 * i + 3];
            if (a == 0) {
                std::memset(p, 0, 4);
            } else if (a != 255) {
                // Colour bytes are scaled by alpha: 200 at alpha 128 becomes 200 * 128 / 255 =
                // 100. Alpha 255 would change nothing and is skipped.
                p[0] = uint8_t(p[0] * a / 255);
                p[1] = uint8_t(p[1] * a / 255);
                p[2] = uint8_t(p[2] * a / 255);
            }
            p[3] = uint8_t(a);
        }
        image.SetAlpha(true);
        image.SetImageType(cursor ? kImageCursorAlpha : kImageIconAlpha);
        return;
    }
    // 32-bit rows whose alpha bytes are all 0 use the mask too, as the system draws such icons.
    bool transparent = false;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = mask ? mask + y * maskRowBytes : nullptr;
        uint8_t* p = pixels + 4 * width * y;
        for (size_t x = 0; x < width; ++x, p += 4) {
            // The leftmost pixel is the highest bit of a mask byte: x = 10 tests 0x20 in byte 1.
            // Without a mask every pixel becomes opaque.
            if (row && (row[x >> 3] & (0x80 >> (x & 7)))) {
                std::memset(p, 0, 4);
                transparent = true;
            } else {
                p[3] = 255;
            }
        }
    }
    // The image counts as having alpha only if the mask cleared at least one pixel.
    image.SetAlpha(transparent);
    image.SetImageType(cursor ? kImageCursorMasked : kImageIconMasked);
}

}  // namespace imaging
