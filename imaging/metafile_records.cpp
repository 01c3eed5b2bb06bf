#include "imaging/metafile_records.h"

#include "imaging/bmp_decoder.h"
#include "imaging/byte_view.h"

#include <vector>

namespace imaging {
namespace {

// Room for `count` items of `item` bytes from `at` in `size` bytes (no product can wrap).
bool Fits(uint64_t at, uint64_t count, uint64_t item, uint64_t size) {
    return at <= size && count <= (size - at) / item;
}

Refusal Holds(bool holds) { return holds ? Refusal::None : Refusal::BadRecord; }

// ---- Bitmaps carried inside records (both formats) ----

constexpr uint32_t kCoreHeader = 12, kInfoHeader = 40;
constexpr uint32_t kRgbColours = 0, kPaletteColours = 1;  // colour usage: table entries of 4 or 2 bytes
enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kJpeg = 4, kPng = 5, kAlphaBitfields = 6 };

struct DibLayout {
    Refusal refusal = Refusal::None;
    uint64_t infoBytes = 0;  // header, bit masks and colour table
    uint64_t rowBytes = 0;
    uint64_t rows = 0;
    uint32_t compression = kRgb;
};

// The bitmap header at `at` in `r`, with at most `room` bytes for it and its colour table, as the
// player reads it: its colour table counted as the player counts it (a colour count the table
// cannot hold is refused, so that no reading of it can put the bits elsewhere).
DibLayout ReadDibHeader(const ByteView& r, uint64_t at, uint64_t room, uint32_t usage, uint64_t maxPixels) {
    DibLayout d;
    auto refuse = [&d](Refusal why) {
        d.refusal = why;
        return d;
    };
    if (!r.Has(at, room)) return refuse(Refusal::BadRecord);
    const ByteView h(r.Data() + at, room);
    uint32_t headerSize = 0;
    if (!h.U32(0, headerSize)) return refuse(Refusal::BadRecord);
    if (headerSize == kCoreHeader) return refuse(Refusal::Unsupported);
    if (headerSize < kInfoHeader || headerSize > room) return refuse(Refusal::BadRecord);
    const int32_t width = int32_t(h.U32Or0(4)), height = int32_t(h.U32Or0(8));
    const uint16_t bits = h.U16Or0(14);
    d.compression = h.U32Or0(16);
    const uint32_t colourCount = h.U32Or0(32);
    if (width < 1 || height == 0 || height == INT32_MIN) return refuse(Refusal::BadRecord);
    d.rows = height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height);
    if (uint64_t(width) * d.rows > maxPixels) return refuse(Refusal::TooLarge);
    switch (d.compression) {
        case kJpeg:
        case kPng: return refuse(Refusal::Unsupported);
        case kRgb: break;
        case kRle8:
        case kRle4:
            // Run-length bitmaps are bottom-up only.
            if (bits != (d.compression == kRle8 ? 8 : 4) || height < 0) return refuse(Refusal::BadRecord);
            break;
        case kBitfields:
        case kAlphaBitfields:
            if (bits != 16 && bits != 32) return refuse(Refusal::BadRecord);
            break;
        default: return refuse(Refusal::BadRecord);
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return refuse(Refusal::BadRecord);
    const uint64_t slots = bits <= 8 ? uint64_t(1) << bits : 256;
    if (colourCount > slots) return refuse(Refusal::BadRecord);
    const uint64_t colours = colourCount ? colourCount : (bits <= 8 ? slots : 0);
    if (usage != kRgbColours && usage != kPaletteColours) return refuse(Refusal::BadRecord);
    // Bit masks follow a 40-byte header; longer headers hold them.
    uint64_t masks = 0;
    if (headerSize == kInfoHeader && d.compression == kBitfields) masks = 12;
    if (headerSize == kInfoHeader && d.compression == kAlphaBitfields) masks = 16;
    d.infoBytes = uint64_t(headerSize) + masks + colours * (usage == kPaletteColours ? 2 : 4);
    if (d.infoBytes > room) return refuse(Refusal::BadRecord);
    d.rowBytes = AlignedRowBytes(uint64_t(width), bits);
    return d;
}

// The bits of `dib`, `bytes` long at `at` in `r`: every row, or run-length codes that end within them.
Refusal CheckDibBits(const ByteView& r, uint64_t at, uint64_t bytes, const DibLayout& dib) {
    if (dib.refusal != Refusal::None) return dib.refusal;
    if (!r.Has(at, bytes)) return Refusal::BadRecord;
    if (dib.compression == kRle8 || dib.compression == kRle4) {
        bool ended = false;
        EndOfRunLengthData(ByteView(r.Data() + at, bytes), 0, dib.compression == kRle4, ended);
        return Holds(ended);
    }
    return Holds(dib.rowBytes * dib.rows <= bytes);
}

// A bitmap placed by the four fields (header offset, header bytes, bits offset, bits bytes) at
// `fieldsAt`, as enhanced-metafile records carry them. `optional`: a header of 0 bytes means none.
Refusal CheckPlacedDib(const ByteView& r, uint64_t fieldsAt, uint32_t usage, bool optional, uint64_t maxPixels) {
    const uint32_t infoAt = r.U32Or0(fieldsAt), infoBytes = r.U32Or0(fieldsAt + 4);
    const uint32_t bitsAt = r.U32Or0(fieldsAt + 8), bitsBytes = r.U32Or0(fieldsAt + 12);
    if (infoBytes == 0 && optional) return Refusal::None;
    return CheckDibBits(r, bitsAt, bitsBytes, ReadDibHeader(r, infoAt, infoBytes, usage, maxPixels));
}

// A bitmap packed from `at` to the end of `r` (header, colour table, bits), as metafile records
// of 16-bit Windows carry them.
Refusal CheckPackedDib(const ByteView& r, uint64_t at, uint32_t usage, uint64_t maxPixels) {
    if (at > r.Size()) return Refusal::BadRecord;
    const DibLayout dib = ReadDibHeader(r, at, r.Size() - at, usage, maxPixels);
    if (dib.refusal != Refusal::None) return dib.refusal;
    return CheckDibBits(r, at + dib.infoBytes, r.Size() - at - dib.infoBytes, dib);
}

// ---- Enhanced metafiles ----

constexpr uint32_t kEmfHeaderRecord = 1, kEmfEof = 14;
constexpr uint32_t kStockObject = 0x80000000u;
constexpr uint32_t kTextGlyphPairs = 0x2000;                           // ETO_PDY: two offsets a character
constexpr uint32_t kSmallTextNoRect = 0x100, kSmallTextBytes = 0x200;  // ETO_NO_RECT, ETO_SMALL_CHARS
constexpr uint32_t kRegionHeader = 32, kRegionRectangle = 16;

// clang-format off
// Each record kind the walk knows, by its fixed part in bytes (type and size fields included);
// 0 for a kind it does not know.
uint32_t EmfFixedPart(uint32_t type) {
    switch (type) {
        case 1: return 88;                                           // header
        case 2: case 3: case 4: case 5: case 6: return 28;           // poly-Béziers, polygon, polylines
        case 7: case 8: return 32;                                   // poly-polylines and polygons
        case 9: case 10: case 11: case 12: case 13: return 16;       // extents and origins
        case 14: return 20;                                          // end of file
        case 15: return 20;                                          // pixel
        case 16: case 17: case 18: case 19: case 20: case 21: case 22: return 12;  // modes
        case 23: return 32;                                          // colour adjustment
        case 24: case 25: return 12;                                 // text and background colour
        case 26: case 27: return 16;                                 // clip offset, move to
        case 28: return 8;                                           // meta region
        case 29: case 30: case 31: case 32: return 24;               // clip rectangles, scaling
        case 33: return 8;                                           // save
        case 34: return 12;                                          // restore
        case 35: return 32;                                          // world transform
        case 36: return 36;                                          // world transform changed
        case 37: return 12;                                          // select object
        case 38: return 28;                                          // pen
        case 39: return 24;                                          // brush
        case 40: return 12;                                          // delete object
        case 41: return 28;                                          // angle arc
        case 42: case 43: return 24;                                 // ellipse, rectangle
        case 44: return 32;                                          // rounded rectangle
        case 45: case 46: case 47: return 40;                        // arc, chord, pie
        case 48: return 12;                                          // select palette
        case 49: return 16;                                          // palette
        case 50: return 20;                                          // palette entries
        case 51: return 16;                                          // palette resized
        case 52: return 8;                                           // palette realised
        case 53: return 24;                                          // flood fill
        case 54: return 16;                                          // line to
        case 55: return 40;                                          // arc to
        case 56: return 28;                                          // poly-draw
        case 57: case 58: return 12;                                 // arc direction, miter limit
        case 59: case 60: case 61: return 8;                         // path brackets
        case 62: case 63: case 64: return 24;                        // fill or stroke the path
        case 65: case 66: return 8;                                  // flatten, widen the path
        case 67: return 12;                                          // clip to the path
        case 68: return 8;                                           // abort the path
        case 70: return 12;                                          // comment
        case 71: return 32;                                          // fill region
        case 72: return 40;                                          // frame region
        case 73: case 74: return 28;                                 // invert, paint region
        case 75: return 16;                                          // clip region
        case 76: return 100;                                         // bit block transfer
        case 77: return 108;                                         // stretched transfer
        case 78: return 128;                                         // masked transfer
        case 79: return 140;                                         // parallelogram transfer
        case 80: return 76;                                          // bits to device
        case 81: return 80;                                          // stretched bits
        case 82: return 104;                                         // font (a whole LOGFONTW)
        case 83: case 84: return 76;                                 // text
        case 85: case 86: case 87: case 88: case 89: return 28;      // the same with 16-bit points
        case 90: case 91: return 32;
        case 92: return 28;
        case 93: case 94: return 32;                                 // bitmap brushes
        case 95: return 52;                                          // extended pen
        case 96: case 97: return 40;                                 // several texts
        case 98: return 12;                                          // colour management mode
        case 99: return 340;                                         // colour space (LOGCOLORSPACEA)
        case 100: case 101: return 12;                               // select, delete colour space
        case 102: return 12;                                         // OpenGL record
        case 103: return 28;                                         // bounded OpenGL record
        case 104: return 48;                                         // pixel format
        case 105: case 106: return 16;                               // escapes
        case 108: return 36;                                         // small text
        case 109: return 16;                                         // font mapping
        case 110: return 20;                                         // named escape
        case 111: return 24;                                         // palette correction
        case 112: case 113: return 20;                               // colour profile
        case 114: return 108;                                        // alpha blend
        case 115: return 12;                                         // layout
        case 116: return 108;                                        // transparent transfer
        case 118: return 36;                                         // gradient fill
        case 119: return 12;                                         // linked fonts
        case 120: return 16;                                         // text justification
        case 121: return 24;                                         // colour match
        case 122: return 608;                                        // colour space (LOGCOLORSPACEW)
        default: return 0;
    }
}
// clang-format on

// An object index of the handle table (`handles` entries, entry 0 the metafile's own); stock objects
// carry the high bit.
Refusal CheckHandle(uint32_t index, uint32_t handles, bool stockAllowed) {
    if (stockAllowed && (index & kStockObject)) return Refusal::None;
    return Holds(index >= 1 && index < handles);
}

// The object index at 8 (of a record that makes or changes an object) lies within the handle table.
bool IndexInTable(const ByteView& r, uint32_t handles) {
    return CheckHandle(r.U32Or0(8), handles, false) == Refusal::None;
}

// The text block at `at`: its characters and their offsets within the record.
Refusal CheckEmrText(const ByteView& r, uint64_t at, uint64_t charBytes) {
    if (!r.Has(at, 40)) return Refusal::BadRecord;
    const uint32_t count = r.U32Or0(at + 8), stringAt = r.U32Or0(at + 12), options = r.U32Or0(at + 16);
    const uint32_t offsetsAt = r.U32Or0(at + 36);
    return Holds(Fits(stringAt, count, charBytes, r.Size()) &&
                 Fits(offsetsAt, count, (options & kTextGlyphPairs) ? 8 : 4, r.Size()));
}

// Polygon counts at 32, then the points they count, each of `pointBytes`.
Refusal CheckEmfPolyPoly(const ByteView& r, uint64_t pointBytes) {
    const uint32_t polygons = r.U32Or0(24), points = r.U32Or0(28);
    if (!Fits(32, polygons, 4, r.Size()) || !Fits(32 + 4 * uint64_t(polygons), points, pointBytes, r.Size()))
        return Refusal::BadRecord;
    uint64_t counted = 0;
    for (uint64_t i = 0; i < polygons; ++i) counted += r.U32Or0(32 + 4 * i);
    return Holds(counted <= points);
}

// Region data of `bytes` at `at`: its header and the rectangles it counts.
Refusal CheckRegion(const ByteView& r, uint64_t at, uint64_t bytes) {
    if (!r.Has(at, bytes) || bytes < kRegionHeader) return Refusal::BadRecord;
    const ByteView region(r.Data() + at, bytes);
    return Holds(region.U32Or0(0) == kRegionHeader && Fits(kRegionHeader, region.U32Or0(8), kRegionRectangle, bytes));
}

// Vertices, then shapes that name them: rectangles (modes 0 and 1) two, triangles (mode 2) three.
Refusal CheckGradient(const ByteView& r) {
    const uint32_t vertices = r.U32Or0(24), shapes = r.U32Or0(28), mode = r.U32Or0(32);
    if (mode > 2 || !Fits(36, vertices, 16, r.Size())) return Refusal::BadRecord;
    const uint64_t corners = mode == 2 ? 3 : 2, shapesAt = 36 + 16 * uint64_t(vertices);
    if (!Fits(shapesAt, shapes, 4 * corners, r.Size())) return Refusal::BadRecord;
    for (uint64_t i = 0; i < shapes * corners; ++i)
        if (r.U32Or0(shapesAt + 4 * i) >= vertices) return Refusal::BadRecord;
    return Refusal::None;
}

Refusal CheckEmfRecord(const ByteView& r, uint32_t type, uint32_t handles, uint64_t maxPixels) {
    const uint32_t fixed = EmfFixedPart(type);
    if (fixed == 0) return Refusal::UnknownRecord;
    const uint64_t size = r.Size();
    if (size < fixed) return Refusal::BadRecord;
    switch (type) {
        case kEmfHeaderRecord: {
            const uint32_t description = r.U32Or0(60), pixelFormat = size >= 100 ? r.U32Or0(88) : 0;
            return Holds(Fits(r.U32Or0(64), description, 2, size) &&
                         (size < 100 || Fits(r.U32Or0(92), pixelFormat, 1, size)));
        }
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: return Holds(Fits(28, r.U32Or0(24), 8, size));
        case 85:
        case 86:
        case 87:
        case 88:
        case 89: return Holds(Fits(28, r.U32Or0(24), 4, size));
        case 7:
        case 8: return CheckEmfPolyPoly(r, 8);
        case 90:
        case 91: return CheckEmfPolyPoly(r, 4);
        case 56: return Holds(Fits(28, r.U32Or0(24), 8 + 1, size));  // points, then a kind byte each
        case 92: return Holds(Fits(28, r.U32Or0(24), 4 + 1, size));
        case 83: return CheckEmrText(r, 36, 1);
        case 84: return CheckEmrText(r, 36, 2);
        case 96:
        case 97: {
            const uint32_t texts = r.U32Or0(36);
            if (!Fits(40, texts, 40, size)) return Refusal::BadRecord;
            for (uint64_t i = 0; i < texts; ++i)
                if (CheckEmrText(r, 40 + 40 * i, type == 96 ? 1 : 2) != Refusal::None) return Refusal::BadRecord;
            return Refusal::None;
        }
        case 108: {
            const uint32_t count = r.U32Or0(16), options = r.U32Or0(20);
            const uint64_t textAt = (options & kSmallTextNoRect) ? 36 : 52;
            return Holds(Fits(textAt, count, (options & kSmallTextBytes) ? 1 : 2, size));
        }
        case 76:
        case 77:
        case 114:
        case 116: return CheckPlacedDib(r, 84, r.U32Or0(80), true, maxPixels);
        case 78: {
            const Refusal source = CheckPlacedDib(r, 84, r.U32Or0(80), true, maxPixels);
            return source != Refusal::None ? source : CheckPlacedDib(r, 112, r.U32Or0(108), true, maxPixels);
        }
        case 79: {
            const Refusal source = CheckPlacedDib(r, 96, r.U32Or0(92), true, maxPixels);
            return source != Refusal::None ? source : CheckPlacedDib(r, 124, r.U32Or0(120), true, maxPixels);
        }
        case 80:
        case 81: return CheckPlacedDib(r, 48, r.U32Or0(64), false, maxPixels);
        case 93:
        case 94: {
            const Refusal handle = CheckHandle(r.U32Or0(8), handles, false);
            return handle != Refusal::None ? handle : CheckPlacedDib(r, 16, r.U32Or0(12), false, maxPixels);
        }
        case 95: {
            // The pen's colour field holds the colour usage of a bitmap pattern.
            const uint32_t usage = r.U32Or0(40) == kPaletteColours ? kPaletteColours : kRgbColours;
            if (CheckHandle(r.U32Or0(8), handles, false) != Refusal::None || !Fits(52, r.U32Or0(48), 4, size))
                return Refusal::BadRecord;
            return CheckPlacedDib(r, 12, usage, true, maxPixels);
        }
        case 49: return Holds(IndexInTable(r, handles) && Fits(16, r.U16Or0(14), 4, size));
        case 50: return Holds(IndexInTable(r, handles) && Fits(20, r.U32Or0(16), 4, size));
        case 51:
        case 111:
        case 101: return CheckHandle(r.U32Or0(8), handles, false);
        case 37:
        case 40:
        case 48:
        case 100: return CheckHandle(r.U32Or0(8), handles, true);
        case 38:
        case 39:
        case 82:
        case 99: return CheckHandle(r.U32Or0(8), handles, false);
        case 122: return Holds(IndexInTable(r, handles) && Fits(608, r.U32Or0(604), 1, size));
        case 118: return CheckGradient(r);
        case 75: return r.U32Or0(8) == 0 ? Refusal::None : CheckRegion(r, 16, r.U32Or0(8));
        case 71:
        case 72: {
            if (CheckHandle(r.U32Or0(28), handles, true) != Refusal::None) return Refusal::BadRecord;
            return CheckRegion(r, type == 71 ? 32 : 40, r.U32Or0(24));
        }
        case 73:
        case 74: return CheckRegion(r, 28, r.U32Or0(24));
        case 70: return Holds(Fits(12, r.U32Or0(8), 1, size));
        case kEmfEof: return Holds(Fits(r.U32Or0(12), r.U32Or0(8), 4, size));
        case 112:
        case 113: return Holds(Fits(20, uint64_t(r.U32Or0(12)) + r.U32Or0(16), 1, size));
        case 121: return Holds(Fits(24, uint64_t(r.U32Or0(16)) + r.U32Or0(20), 1, size));
        case 105:
        case 106: return Holds(Fits(16, r.U32Or0(12), 1, size));
        case 110: return Holds(Fits(20, uint64_t(r.U32Or0(12)) + r.U32Or0(16), 1, size));
        case 102: return Holds(Fits(12, r.U32Or0(8), 1, size));
        case 103: return Holds(Fits(28, r.U32Or0(24), 1, size));
        case 119: return Holds(Fits(12, r.U32Or0(8), 8, size));
        default: return Refusal::None;
    }
}

// ---- Metafiles of 16-bit Windows (behind a placeable header) ----

constexpr size_t kPlaceableHeader = 22, kWmfHeader = 18, kWmfRecordHeader = 6;
constexpr uint16_t kWmfEof = 0x0000;
constexpr uint16_t kFaceNameBytes = 32;
constexpr uint16_t kTextOpaque = 2, kTextClipped = 4;  // ETO_OPAQUE, ETO_CLIPPED: a rectangle follows
constexpr uint16_t kPatternStyle = 3;                  // BS_PATTERN: the bitmap's colours are RGB

// The player's object table: each object made takes the lowest free entry.
class WmfObjects {
public:
    explicit WmfObjects(uint16_t count) : used_(count, false) {}
    Refusal Make() {
        for (size_t i = 0; i < used_.size(); ++i) {
            if (!used_[i]) {
                used_[i] = true;
                return Refusal::None;
            }
        }
        return Refusal::BadRecord;
    }
    Refusal Use(uint16_t index) const { return Holds(index < used_.size()); }
    Refusal Delete(uint16_t index) {
        if (index >= used_.size()) return Refusal::BadRecord;
        used_[index] = false;
        return Refusal::None;
    }

private:
    std::vector<bool> used_;
};

// A palette at `at`: its version, count and the entries it counts.
Refusal CheckWmfPalette(const ByteView& p, uint64_t at) {
    return Holds(p.Has(at, 4) && Fits(at + 4, p.U16Or0(at + 2), 4, p.Size()));
}

Refusal CheckWmfRegion(const ByteView& p) {
    if (p.Size() < 22) return Refusal::BadRecord;
    const uint16_t scans = p.U16Or0(10);
    uint64_t at = 22;
    for (uint32_t i = 0; i < scans; ++i) {
        if (!p.Has(at, 6)) return Refusal::BadRecord;
        // Count (of x coordinates), top, bottom, the coordinates, then the count again.
        at += 6 + 2 * uint64_t(p.U16Or0(at)) + 2;
        if (at > p.Size()) return Refusal::BadRecord;
    }
    return Refusal::None;
}

// clang-format off
// Minimum parameter bytes of the records of a fixed layout; -1 for any other function.
int WmfFixedParameters(uint16_t function) {
    switch (function) {
        case 0x0000: case 0x001E: case 0x0035: case 0x0105: return 0;  // end, save, realise, relative mode
        case 0x0102: case 0x0103: case 0x0104: case 0x0106: case 0x0107: case 0x0108: case 0x0127: case 0x012E:
        case 0x0139: return 2;                                          // modes, restore, palette resized
        case 0x0149: return 4;                                          // layout
        case 0x0201: case 0x0209: case 0x0231: case 0x020A: case 0x020B: case 0x020C: case 0x020D: case 0x020E:
        case 0x020F: case 0x0211: case 0x0213: case 0x0214: case 0x0220: return 4;  // colours, origins, lines
        case 0x0410: case 0x0412: case 0x0415: case 0x0416: case 0x0418: case 0x041B: case 0x0419:
        case 0x041F: return 8;                                          // scaling, clips, shapes, pixels
        case 0x0548: return 10;                                         // flood fill
        case 0x061C: case 0x061D: return 12;                            // rounded rectangle, pattern fill
        case 0x0817: case 0x081A: case 0x0830: return 16;               // arc, pie, chord
        case 0x02FA: return 10;                                         // pen
        case 0x02FC: return 8;                                          // brush
        default: return -1;
    }
}
// clang-format on

Refusal CheckWmfRecord(uint16_t function, uint32_t words, const ByteView& p, WmfObjects& objects, uint64_t maxPixels) {
    const uint64_t size = p.Size();
    // A transfer record without a source bitmap is as long as its parameters say (its high byte).
    const bool noSource = words == uint32_t(function >> 8) + 3;
    const int fixed = WmfFixedParameters(function);
    if (fixed >= 0) {
        if (size < uint64_t(fixed)) return Refusal::BadRecord;
        return function == 0x02FA || function == 0x02FC ? objects.Make() : Refusal::None;
    }
    switch (function) {
        case 0x0037:
        case 0x0436: return CheckWmfPalette(p, 0);  // palette entries, animation
        case 0x00F7: return CheckWmfPalette(p, 0) != Refusal::None ? Refusal::BadRecord : objects.Make();
        case 0x012A:
        case 0x012B:
        case 0x012C:
        case 0x012D:
        case 0x0234: return Holds(size >= 2 && objects.Use(p.U16Or0(0)) == Refusal::None);
        case 0x01F0: return size >= 2 ? objects.Delete(p.U16Or0(0)) : Refusal::BadRecord;
        case 0x0228:
        case 0x0429:  // fill and frame a region: region and brush
            return Holds(size >= (function == 0x0228 ? 4u : 8u) && objects.Use(p.U16Or0(0)) == Refusal::None &&
                         objects.Use(p.U16Or0(2)) == Refusal::None);
        case 0x0142: {  // bitmap pattern brush: style, colour usage, bitmap
            if (size < 4) return Refusal::BadRecord;
            const uint32_t usage = p.U16Or0(0) == kPatternStyle ? kRgbColours : p.U16Or0(2);
            const Refusal dib = CheckPackedDib(p, 4, usage, maxPixels);
            return dib != Refusal::None ? dib : objects.Make();
        }
        case 0x02FB: {  // font: its fixed fields, then a face name ended within the record or whole
            if (size < 18) return Refusal::BadRecord;
            bool ended = size >= 18u + kFaceNameBytes;
            for (uint64_t i = 18; i < size && !ended; ++i) ended = p.Data()[i] == 0;
            return ended ? objects.Make() : Refusal::BadRecord;
        }
        case 0x06FF: return CheckWmfRegion(p) != Refusal::None ? Refusal::BadRecord : objects.Make();
        case 0x0324:
        case 0x0325: return Holds(size >= 2 && Fits(2, p.U16Or0(0), 4, size));  // polygon, polyline
        case 0x0538: {  // poly-polygon: the count of polygons, their point counts, the points
            if (size < 2) return Refusal::BadRecord;
            const uint16_t polygons = p.U16Or0(0);
            if (!Fits(2, polygons, 2, size)) return Refusal::BadRecord;
            uint64_t points = 0;
            for (uint64_t i = 0; i < polygons; ++i) points += p.U16Or0(2 + 2 * i);
            return Holds(Fits(2 + 2 * uint64_t(polygons), points, 4, size));
        }
        case 0x0521: {  // text: its length, the characters (padded to a word), y and x
            if (size < 2) return Refusal::BadRecord;
            const uint64_t padded = (uint64_t(p.U16Or0(0)) + 1) & ~uint64_t(1);
            return Holds(Fits(2, padded + 4, 1, size));
        }
        case 0x0A32: {  // text: y, x, length, options, a rectangle with some options, the characters
            if (size < 8) return Refusal::BadRecord;
            const uint16_t options = p.U16Or0(6);
            return Holds(Fits((options & (kTextOpaque | kTextClipped)) ? 16 : 8, p.U16Or0(4), 1, size));
        }
        case 0x0626: return Holds(size >= 4 && Fits(4, p.U16Or0(2), 1, size));  // escape
        case 0x0922:
        case 0x0B23:
            // The transfers of 16-bit Windows carry a device-dependent bitmap when they carry one.
            if (!noSource) return Refusal::Unsupported;
            return Holds(size >= (function == 0x0922 ? 18u : 22u));
        case 0x0940:  // bitmap transfer: raster operation, source and destination, then the bitmap
            if (noSource) return Holds(size >= 18);
            return size < 16 ? Refusal::BadRecord : CheckPackedDib(p, 16, kRgbColours, maxPixels);
        case 0x0B41:  // stretched bitmap transfer
            if (noSource) return Holds(size >= 22);
            return size < 20 ? Refusal::BadRecord : CheckPackedDib(p, 20, kRgbColours, maxPixels);
        case 0x0F43:  // stretched bitmap: raster operation, colour usage, source and destination, bitmap
            return size < 22 ? Refusal::BadRecord : CheckPackedDib(p, 22, p.U16Or0(4), maxPixels);
        case 0x0D33:  // bitmap to device: colour usage, scan lines, source and destination, bitmap
            return size < 18 ? Refusal::BadRecord : CheckPackedDib(p, 18, p.U16Or0(0), maxPixels);
        case 0x01F9:  // the pattern brush of 16-bit Windows, a device-dependent bitmap
            return Refusal::Unsupported;
        default: return Refusal::UnknownRecord;
    }
}

}  // namespace

Refusal CheckEnhancedMetafile(const uint8_t* data, size_t size, uint64_t maxPixels) {
    const ByteView file(data, size);
    uint32_t declared = 0;
    if (!file.U32(48, declared)) return Refusal::Truncated;
    if (declared > size) return Refusal::Truncated;
    const uint32_t handles = file.U16Or0(56);
    bool ended = false;
    for (uint64_t at = 0; at < declared;) {
        uint32_t type = 0, length = 0;
        if (!file.U32(at, type) || !file.U32(at + 4, length) || at + 8 > declared) return Refusal::BadRecord;
        if (length < 8 || length % 4 != 0 || length > declared - at) return Refusal::BadRecord;
        // The header comes first and only there.
        if ((at == 0) != (type == kEmfHeaderRecord)) return Refusal::BadRecord;
        const Refusal record = CheckEmfRecord(ByteView(data + at, length), type, handles, maxPixels);
        if (record != Refusal::None) return record;
        ended = ended || type == kEmfEof;
        at += length;
    }
    return ended ? Refusal::None : Refusal::BadRecord;
}

Refusal CheckPlaceableMetafile(const uint8_t* data, size_t size, uint64_t maxPixels) {
    if (size < kPlaceableHeader + kWmfHeader) return Refusal::Truncated;
    const ByteView file(data + kPlaceableHeader, size - kPlaceableHeader);
    const uint16_t kind = file.U16Or0(0), headerWords = file.U16Or0(2);
    const uint64_t declared = 2 * uint64_t(file.U32Or0(6));
    if ((kind != 1 && kind != 2) || headerWords != kWmfHeader / 2 || declared < kWmfHeader) return Refusal::BadHeader;
    if (declared > file.Size()) return Refusal::Truncated;
    WmfObjects objects(file.U16Or0(10));
    bool ended = false;
    for (uint64_t at = kWmfHeader; at < declared;) {
        if (declared - at < kWmfRecordHeader) return Refusal::BadRecord;
        const uint32_t words = file.U32Or0(at);
        const uint16_t function = file.U16Or0(at + 4);
        if (words < kWmfRecordHeader / 2 || words > (declared - at) / 2) return Refusal::BadRecord;
        const ByteView parameters(file.Data() + at + kWmfRecordHeader, 2 * uint64_t(words) - kWmfRecordHeader);
        const Refusal record = CheckWmfRecord(function, words, parameters, objects, maxPixels);
        if (record != Refusal::None) return record;
        ended = ended || function == kWmfEof;
        at += 2 * uint64_t(words);
    }
    return ended ? Refusal::None : Refusal::BadRecord;
}

}  // namespace imaging
