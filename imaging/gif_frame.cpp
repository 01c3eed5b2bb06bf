#include "imaging/gif_frame.h"

#include "imaging/byte_view.h"

#include <cstring>

namespace imaging {
namespace {

constexpr size_t kScreenDescriptorEnd = 13;
constexpr size_t kGceLength = 8;  // the graphic control extension the rebuilt frame holds
constexpr size_t kDescriptorLength = 10;
constexpr uint8_t kExtension = 0x21, kImageSeparator = 0x2C, kTrailer = 0x3B;
// The table the rebuilt frame uses: every index has a colour of its own.
constexpr unsigned kIndexTableEntries = 256;
constexpr size_t kIndexTableBytes = 3 * kIndexTableEntries;
constexpr uint8_t kIndexTableSizeBits = 7;
constexpr uint8_t kGraphicControlLabel = 0xF9;

bool HasGifSignature(const ByteView& view) {
    if (!view.Has(0, 6)) return false;
    char text[6];
    for (size_t i = 0; i < 6; ++i) {
        const uint8_t c = view.Data()[i];
        text[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return std::memcmp(text, "gif89a", 6) == 0 || std::memcmp(text, "gif87a", 6) == 0;
}

uint32_t TableEntries(uint8_t packed) { return (packed & 0x80) ? (2u << (packed & 7)) : 0; }

// Past a run of data sub-blocks and their terminator; false when the data end first.
bool SkipSubBlocks(const ByteView& view, uint64_t& pos) {
    uint8_t length = 0;
    while (view.U8(pos, length)) {
        pos += uint64_t(length) + 1;
        if (length == 0) return true;
    }
    return false;
}

GifPlan Taken(GifPlan plan, Refusal refusal) {
    plan.taken = true;
    plan.refusal = refusal;
    return plan;
}

// The fields of a graphic control extension at `pos` (its 21h byte), as far as its first sub-block
// holds them: the transparent index only in a block of 4 bytes or more.
void ReadGraphicControl(const ByteView& view, uint64_t pos, GifFrame& f) {
    uint8_t length = 0;
    view.U8(pos + 2, length);
    f.hasGce = true;
    f.gcePacked = 0;
    f.gceDelay = 0;
    f.gceIndex = 0;
    if (length >= 1) view.U8(pos + 3, f.gcePacked);
    if (length >= 3) view.U16(pos + 4, f.gceDelay);
    if (length >= 4) view.U8(pos + 6, f.gceIndex);
    f.transparentIndex = (length >= 4 && (f.gcePacked & 1)) ? f.gceIndex : -1;
}

// The first frame, from its image separator at `pos`; false when the data end inside it.
bool ReadFirstFrame(const ByteView& view, uint64_t& pos, GifFrame& f) {
    uint8_t local = 0;
    if (!view.Has(pos, kDescriptorLength) || !view.U8(pos + 9, local)) return false;
    f.frameStart = size_t(pos);
    view.U16(pos + 1, f.left);
    view.U16(pos + 3, f.top);
    view.U16(pos + 5, f.width);
    view.U16(pos + 7, f.height);
    pos += kDescriptorLength;
    if (local & 0x80) {
        f.localTable = true;
        f.tableCount = TableEntries(local);
        f.tablePosition = size_t(pos);
        pos += 3 * uint64_t(f.tableCount);
    }
    pos += 1;  // LZW minimum code size
    if (!view.Has(0, pos) || !SkipSubBlocks(view, pos)) return false;
    f.frameEnd = size_t(pos);
    return true;
}

// A later frame from its image separator at `pos`: its size (as far as it is there) counts against
// the cap. False when the walk cannot go past it.
bool ReadLaterFrame(const ByteView& view, uint64_t& pos, uint64_t maxPixels, GifPlan& plan, bool& tooLarge) {
    uint16_t width = 0, height = 0;
    if (!view.U16(pos + 5, width) || !view.U16(pos + 7, height)) return false;
    ++plan.frames;
    plan.framePixels += uint64_t(width) * height;
    if (uint64_t(width) * height > maxPixels) tooLarge = true;
    uint8_t local = 0;
    if (!view.U8(pos + 9, local)) return false;
    pos += kDescriptorLength + 3 * uint64_t(TableEntries(local)) + 1;
    return view.Has(0, pos) && SkipSubBlocks(view, pos);
}

}  // namespace

GifPlan PlanGif(const uint8_t* data, size_t size, uint64_t maxPixels) {
    const ByteView view(data, size);
    GifPlan plan;
    if (!HasGifSignature(view)) return plan;
    GifFrame& f = plan.frame;
    uint8_t packed = 0;
    if (!view.Has(0, kScreenDescriptorEnd) || !view.U8(10, packed)) return Taken(plan, Refusal::Truncated);
    f.tableCount = TableEntries(packed);
    f.tablePosition = kScreenDescriptorEnd;
    f.headerEnd = kScreenDescriptorEnd + 3 * size_t(f.tableCount);
    if (!view.Has(0, f.headerEnd)) return Taken(plan, Refusal::Truncated);

    // Up to the first frame every structure must be whole; after it the walk ends where the data
    // do, as a decoder's would, having read every frame's size that is there.
    bool tooLarge = false;
    for (uint64_t pos = f.headerEnd;;) {
        const bool first = plan.frames == 0;
        uint8_t block = 0;
        if (!view.U8(pos, block)) {
            if (first) return Taken(plan, Refusal::Truncated);
            break;
        }
        if (block == 0) {
            ++pos;
        } else if (block == kExtension) {
            uint8_t label = 0;
            if (!view.U8(pos + 1, label)) {
                if (first) return Taken(plan, Refusal::Truncated);
                break;
            }
            if (first && label == kGraphicControlLabel) ReadGraphicControl(view, pos, f);
            pos += 2;
            if (!SkipSubBlocks(view, pos)) {
                if (first) return Taken(plan, Refusal::Truncated);
                break;
            }
        } else if (block == kImageSeparator && first) {
            if (!ReadFirstFrame(view, pos, f)) return Taken(plan, Refusal::Truncated);
            plan.frames = 1;
            plan.framePixels = uint64_t(f.width) * f.height;
        } else if (block == kImageSeparator) {
            if (!ReadLaterFrame(view, pos, maxPixels, plan, tooLarge)) break;
        } else if (block == kTrailer && !first) {
            break;
        } else {
            // The trailer before any frame, or a block of no known kind.
            if (first) return Taken(plan, Refusal::BadHeader);
            plan.unknownBlock = true;
            break;
        }
    }
    if (f.tableCount == 0) return Taken(plan, Refusal::BadPalette);
    if (f.width == 0 || f.height == 0) return Taken(plan, Refusal::BadHeader);
    if (uint64_t(f.width) * f.height > maxPixels || tooLarge || plan.framePixels > kGifFramesTimesCap * maxPixels)
        return Taken(plan, Refusal::TooLarge);
    plan.taken = true;
    plan.refusal = Refusal::None;
    return plan;
}

std::vector<uint8_t> BuildSingleFrameGif(const uint8_t* data, const GifFrame& f, FrameColours colours) {
    const bool indexTable = colours == FrameColours::IndexTable;
    std::vector<uint8_t> gif;
    gif.reserve(f.headerEnd + 2 * kIndexTableBytes + kGceLength + (f.frameEnd - f.frameStart) + 1);
    auto appendIndexTable = [&gif] {
        for (unsigned i = 0; i < kIndexTableEntries; ++i) {
            uint8_t rgb[3];
            IndexColour(i, rgb[0], rgb[1], rgb[2]);
            gif.insert(gif.end(), rgb, rgb + 3);
        }
    };
    // The system loader takes the signature only in capitals.
    gif.insert(gif.end(), {'G', 'I', 'F', '8', data[4], 'a'});
    gif.push_back(uint8_t(f.width));
    gif.push_back(uint8_t(f.width >> 8));
    gif.push_back(uint8_t(f.height));
    gif.push_back(uint8_t(f.height >> 8));
    if (f.localTable || !indexTable) {
        gif.insert(gif.end(), data + 10, data + f.headerEnd);
    } else {
        gif.push_back(uint8_t((data[10] & 0x70) | 0x80 | kIndexTableSizeBits));
        gif.insert(gif.end(), data + 11, data + kScreenDescriptorEnd);
        appendIndexTable();
    }
    if (f.hasGce) {
        // With the index table transparency is applied to the indices afterwards: the loader must
        // not touch those pixels.
        const uint8_t packed = uint8_t((f.gcePacked & ~1u) | (!indexTable && f.transparentIndex >= 0 ? 1u : 0u));
        gif.insert(gif.end(), {kExtension, kGraphicControlLabel, 4, packed, uint8_t(f.gceDelay),
                               uint8_t(f.gceDelay >> 8), f.gceIndex, 0});
    }
    const uint8_t* descriptor = data + f.frameStart;
    gif.push_back(kImageSeparator);
    gif.insert(gif.end(), 4, 0);  // left and top
    gif.insert(gif.end(), descriptor + 5, descriptor + 9);
    const size_t afterTable = kDescriptorLength + (f.localTable ? 3 * size_t(f.tableCount) : 0);
    if (f.localTable && indexTable) {
        gif.push_back(uint8_t((descriptor[9] & 0x60) | 0x80 | kIndexTableSizeBits));
        appendIndexTable();
        gif.insert(gif.end(), descriptor + afterTable, data + f.frameEnd);
    } else {
        gif.insert(gif.end(), descriptor + 9, data + f.frameEnd);
    }
    gif.push_back(kTrailer);
    return gif;
}

void IndexColour(uint32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    red = uint8_t(index & 0xE0);
    green = uint8_t((index << 3) & 0xE0);
    blue = uint8_t((index << 6) & 0xC0);
}

uint8_t IndexOfColour(uint8_t red, uint8_t green, uint8_t blue) {
    return uint8_t((red & 0xE0) | ((green >> 3) & 0x1C) | (blue >> 6));
}

void IndicesFromColours(PixelHolder& image) {
    uint8_t* p = image.BitsPointer();
    const size_t count = size_t(image.Width()) * size_t(image.Height());
    for (size_t i = 0; p && i < count; ++i, p += 4) p[0] = IndexOfColour(p[2], p[1], p[0]);
}

void IndicesFromPackedRows(PixelHolder& image, const uint8_t* rows, uint32_t bitsPerPixel) {
    uint8_t* pixels = image.BitsPointer();
    if (!pixels || !rows) return;
    const size_t width = size_t(image.Width()), height = size_t(image.Height());
    const size_t rowBytes = size_t(AlignedRowBytes(width, bitsPerPixel));
    const unsigned mask = (1u << bitsPerPixel) - 1;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + y * rowBytes;
        uint8_t* p = pixels + 4 * width * y;
        for (size_t x = 0; x < width; ++x, p += 4) {
            const size_t bit = x * bitsPerPixel;
            p[0] = uint8_t((row[bit >> 3] >> (8 - bitsPerPixel - (bit & 7))) & mask);
        }
    }
}

bool ColourGifIndices(PixelHolder& image, const uint8_t* data, const GifFrame& f) {
    uint8_t* p = image.BitsPointer();
    if (!p) return false;
    const uint8_t* table = data + f.tablePosition;
    const size_t count = size_t(image.Width()) * size_t(image.Height());
    bool transparent = f.transparentIndex >= 0;
    for (size_t i = 0; i < count; ++i, p += 4) {
        const uint32_t index = p[0];
        if (int32_t(index) == f.transparentIndex || index >= f.tableCount) {
            std::memset(p, 0, 4);
            transparent = true;
            continue;
        }
        const uint8_t* rgb = table + 3 * index;
        p[0] = rgb[2];
        p[1] = rgb[1];
        p[2] = rgb[0];
        p[3] = 255;
    }
    return transparent;
}

}  // namespace imaging
