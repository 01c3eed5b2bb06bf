// Feeds arbitrary bytes to the record walks of enhanced and placeable metafiles and to the header
// reading that calls them. Beyond the sanitizers: every record of a metafile the walk accepts is
// copied into a buffer of its own exact size and read as a player that trusts it reads it (points,
// polygons, characters and their offsets, bitmap headers, colour tables and bits, gradient
// vertices): a declared count or offset the walk let through would read past that buffer.
#include "imaging/metafile_records.h"
#include "imaging/picture_header.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kMaxPixels = uint64_t(1) << 20;

// A record alone on the heap, read the way a player reads it.
class TrustingReader {
public:
    explicit TrustingReader(const uint8_t* record, size_t size) : bytes_(record, record + size) {}
    uint32_t U32(uint64_t at) {
        uint32_t v;
        std::memcpy(&v, bytes_.data() + at, 4);
        return v;
    }
    uint16_t U16(uint64_t at) {
        uint16_t v;
        std::memcpy(&v, bytes_.data() + at, 2);
        return v;
    }
    // Touches `n` bytes from `at`, as a player's copy or drawing of them would.
    void Touch(uint64_t at, uint64_t n) {
        for (uint64_t i = 0; i < n; ++i) sum_ += bytes_.data()[at + i];
    }
    // A bitmap header at `at`, its colour table, and `rows` rows of bits at `bitsAt` (or, packed,
    // straight after the table).
    void Dib(uint64_t at, uint32_t usage, int64_t bitsAt) {
        const uint32_t headerSize = U32(at), colourCount = U32(at + 32), compression = U32(at + 16);
        const int32_t width = int32_t(U32(at + 4)), height = int32_t(U32(at + 8));
        const uint16_t bits = U16(at + 14);
        Touch(at, headerSize);
        const uint64_t colours = colourCount ? colourCount : (bits <= 8 ? uint64_t(1) << bits : 0);
        const uint64_t masks =
            headerSize == 40 && (compression == 3 || compression == 6) ? (compression == 3 ? 12 : 16) : 0;
        const uint64_t table = masks + colours * (usage == 1 ? 2 : 4);
        Touch(at + headerSize, table);
        if (compression == 1 || compression == 2) return;  // run-length data: walked, not sized
        const uint64_t rows = uint64_t(height < 0 ? -int64_t(height) : height);
        const uint64_t rowBytes = ((uint64_t(width) * bits + 31) & ~uint64_t(31)) / 8;
        Touch(bitsAt < 0 ? at + headerSize + table : uint64_t(bitsAt), rowBytes * rows);
    }
    void PlacedDib(uint64_t fieldsAt, uint32_t usage, bool optional) {
        if (optional && U32(fieldsAt + 4) == 0) return;
        Dib(U32(fieldsAt), usage, U32(fieldsAt + 8));
    }
    void Text(uint64_t at, uint64_t charBytes) {
        const uint32_t count = U32(at + 8);
        Touch(U32(at + 12), count * charBytes);
        Touch(U32(at + 36), count * ((U32(at + 16) & 0x2000) ? 8 : 4));
    }
    volatile uint32_t sum_ = 0;

private:
    std::vector<uint8_t> bytes_;
};

void PlayEnhanced(const uint8_t* data, size_t size) {
    uint32_t declared;
    std::memcpy(&declared, data + 48, 4);
    for (size_t at = 0; at < declared;) {
        uint32_t type, length;
        std::memcpy(&type, data + at, 4);
        std::memcpy(&length, data + at + 4, 4);
        if (length < 8 || at + length > size) __builtin_trap();
        TrustingReader r(data + at, length);
        switch (type) {
            case 2:
            case 3:
            case 4:
            case 5:
            case 6: r.Touch(28, uint64_t(r.U32(24)) * 8); break;
            case 85:
            case 86:
            case 87:
            case 88:
            case 89: r.Touch(28, uint64_t(r.U32(24)) * 4); break;
            case 7:
            case 8:
            case 90:
            case 91: {
                const uint32_t polygons = r.U32(24);
                uint64_t points = 0;
                for (uint64_t i = 0; i < polygons; ++i) points += r.U32(32 + 4 * i);
                r.Touch(32 + 4 * uint64_t(polygons), points * (type < 90 ? 8 : 4));
                break;
            }
            case 83:
            case 84: r.Text(36, type == 83 ? 1 : 2); break;
            case 76:
            case 77:
            case 114:
            case 116: r.PlacedDib(84, r.U32(80), true); break;
            case 80:
            case 81: r.PlacedDib(48, r.U32(64), false); break;
            case 94: r.PlacedDib(16, r.U32(12), false); break;
            case 118: {
                const uint32_t vertices = r.U32(24), shapes = r.U32(28), corners = r.U32(32) == 2 ? 3 : 2;
                for (uint64_t i = 0; i < uint64_t(shapes) * corners; ++i)
                    r.Touch(36 + 16 * uint64_t(r.U32(36 + 16 * uint64_t(vertices) + 4 * i)), 16);
                break;
            }
            default: break;
        }
        at += length;
    }
}

void PlayPlaceable(const uint8_t* data, size_t size) {
    const uint8_t* m = data + 22;
    uint32_t declaredWords;
    std::memcpy(&declaredWords, m + 6, 4);
    const uint64_t declared = 2 * uint64_t(declaredWords);
    if (22 + declared > size) __builtin_trap();
    for (uint64_t at = 18; at < declared;) {
        uint32_t words;
        uint16_t function;
        std::memcpy(&words, m + at, 4);
        std::memcpy(&function, m + at + 4, 2);
        if (words < 3 || at + 2 * uint64_t(words) > declared) __builtin_trap();
        TrustingReader r(m + at + 6, 2 * size_t(words) - 6);
        const bool noSource = words == uint32_t(function >> 8) + 3;
        switch (function) {
            case 0x0324:
            case 0x0325: r.Touch(2, uint64_t(r.U16(0)) * 4); break;
            case 0x0538: {
                const uint16_t polygons = r.U16(0);
                uint64_t points = 0;
                for (uint64_t i = 0; i < polygons; ++i) points += r.U16(2 + 2 * i);
                r.Touch(2 + 2 * uint64_t(polygons), points * 4);
                break;
            }
            case 0x0521: r.Touch(2, ((uint64_t(r.U16(0)) + 1) & ~uint64_t(1)) + 4); break;
            case 0x0A32: r.Touch((r.U16(6) & 6) ? 16 : 8, r.U16(4)); break;
            case 0x0F43: r.Dib(22, r.U16(4), -1); break;
            case 0x0940:
                if (!noSource) r.Dib(16, 0, -1);
                break;
            case 0x0B41:
                if (!noSource) r.Dib(20, 0, -1);
                break;
            default: break;
        }
        at += 2 * uint64_t(words);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const imaging::Refusal enhanced = imaging::CheckEnhancedMetafile(data, size, kMaxPixels);
    const imaging::Refusal placeable = imaging::CheckPlaceableMetafile(data, size, kMaxPixels);
    const imaging::PictureHeader header = imaging::ReadPictureHeader(data, size, kMaxPixels);
    if (header.start > size || header.length > size - header.start) __builtin_trap();
    if (enhanced == imaging::Refusal::None) PlayEnhanced(data, size);
    if (placeable == imaging::Refusal::None) PlayPlaceable(data, size);
    return 0;
}
