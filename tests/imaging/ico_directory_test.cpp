// The icon reader's directory, entry choice, bitmap entry layout and transparency, natively under
// the sanitizers: entries outside the file and headers that would mislead GDI are refused (a file
// that is an icon file by its first six bytes is the icon reader's alone, however damaged), and the
// caller's bytes are never changed.
#include "imaging/ico_directory.h"

#include "imaging/memory_image.h"
#include "image_bytes.h"
#include "refusal_print.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using imaging::IconEntry;
using imaging::Refusal;
using namespace imagebytes;

// The result separates two answers: `taken`, whether the file belongs to the icon reader, and
// `refusal`, why it gives no icon. `entries` holds the usable entries alone, so its indices need
// not match the file's directory.
imaging::IconDirectory Read(const Bytes& b) { return imaging::ReadIconDirectory(b.data(), b.size()); }

}  // namespace

TEST(IcoDirectory, DirectoryAndEntryChecks) {
    // The directory depth given here is 0, so the 8 bits can come from the bitmap's own header
    // alone; the case with no bit count anywhere takes that source away too.
    const Bytes good = Icon({{16, 16, 0, IconBitmapEntry(16, 16, 8)}});
    // Both helpers return a changed copy, so `good` serves every case. Offsets 0, 2 and 4 are the
    // reserved word, type and count; the first 16-byte entry starts at 6, which puts its data size
    // at 14 and its data offset at 18.
    auto with16 = With16;
    auto with32 = With32;
    // A wrong reserved word, type or zero count leaves `taken` false, so another reader may try
    // the file; later damage keeps it taken. A count of 200 needs 6 + 200 * 16 = 3206 bytes of
    // directory. The offset 0x7FFFFFF0 plus the entry's size exceeds the largest signed 32-bit
    // number, so a range check that adds the two in 32 bits would wrap and accept it.
    struct Case {
        const char* what;
        Bytes bytes;
        bool taken;
        Refusal refusal;
    } cases[] = {
        {"an icon", good, true, Refusal::None},
        {"a cursor", with16(good, 2, 2), true, Refusal::None},
        {"reserved 1", with16(good, 0, 1), false, Refusal::NotRecognised},
        {"type 3", with16(good, 2, 3), false, Refusal::NotRecognised},
        {"no entries", with16(good, 4, 0), false, Refusal::NotRecognised},
        {"directory longer than the file", with16(good, 4, 200), true, Refusal::Truncated},
        {"entry sizes beyond the file", with32(good, 14, 100000), true, Refusal::Truncated},
        {"entry data beyond the file", with32(good, 18, 0x7FFFFFF0), true, Refusal::Truncated},
        {"entry of 8 bytes", with32(good, 14, 8), true, Refusal::Truncated},
        {"no bit count anywhere", Icon({{16, 16, 0, IconBitmapEntry(16, 16, 8, 0)}}), true, Refusal::BadHeader},
        {"PNG entry", Icon({{0, 0, 0, PngEntryHeader(256, 256, 8, 6)}}), true, Refusal::None},
        {"data that are no PNG", Icon({{0, 0, 0, [] { Bytes b = PngEntryHeader(256, 256, 8, 6); b[1] = 'X'; return b; }()}}),
         true, Refusal::BadHeader},
        {"too short for a directory", Bytes(5, 0), false, Refusal::NotRecognised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes before = c.bytes;
        const imaging::IconDirectory dir = Read(c.bytes);
        EXPECT_EQ(dir.taken, c.taken);
        EXPECT_EQ(dir.refusal, c.refusal);
        EXPECT_EQ(c.bytes, before);
    }
    // The depth comes from the entry's own header when it has one, else from the directory.
    EXPECT_EQ(Read(Icon({{16, 16, 4, IconBitmapEntry(16, 16, 8)}})).entries[0].bitCount, 8);
    EXPECT_EQ(Read(Icon({{16, 16, 4, IconBitmapEntry(16, 16, 8, 0)}})).entries[0].bitCount, 4);
    // A PNG entry's depth is bits per channel times channels: 8 * 4 = 32 for colour type 6, 8 * 3
    // = 24 for type 2, and 4 for a 4-bit palette. Grey of 16 bits is expected as 32. A width of
    // 300 does not fit the directory's one byte, whose 0 stands for 256, so 256 remains.
    const struct {
        uint32_t width;
        uint8_t depth, colourType;
        uint32_t wantWidth;
        uint16_t wantBits;
    } pngs[] = {{256, 8, 6, 256, 32}, {48, 8, 2, 48, 24}, {48, 16, 0, 48, 32}, {48, 4, 3, 48, 4}, {300, 8, 6, 256, 32}};
    for (const auto& p : pngs) {
        SCOPED_TRACE(p.width);
        const IconEntry e = Read(Icon({{0, 0, 0, PngEntryHeader(p.width, p.width, p.depth, p.colourType)}})).entries[0];
        EXPECT_TRUE(e.png);
        EXPECT_EQ(e.width, p.wantWidth) << "a side the directory cannot hold keeps the directory's";
        EXPECT_EQ(e.bitCount, p.wantBits);
    }
}

// Each entry by its own range: entries may share their data, and an empty or unusable entry is
// passed over while another is usable, as the system reads such files.
TEST(IcoDirectory, EachEntryByItsOwnRange) {
    const Bytes entry32 = IconBitmapEntry(32, 32, 32), entry8 = IconBitmapEntry(16, 16, 8);
    Bytes shared = Icon({{32, 32, 32, entry32}, {32, 32, 32, entry32}});
    // Offset 34 is the second entry's data offset and 18 the first's. After the copy nothing
    // refers to the second data block, and the resize cuts it off the end of the file.
    Put32(shared, 6 + 16 + 12, Get32(shared, 6 + 12));
    shared.resize(shared.size() - entry32.size());
    auto withZeroEntry = [&](size_t zeroed) {
        Bytes icon =
            zeroed == 0 ? Icon({{0, 0, 0, {}}, {32, 32, 32, entry32}}) : Icon({{32, 32, 32, entry32}, {0, 0, 0, {}}});
        // Clears the whole 16-byte entry, bytes 6 to 21 or 22 to 37, so that no offset written by
        // `Icon` survives in it.
        std::fill(icon.begin() + long(6 + 16 * zeroed), icon.begin() + long(6 + 16 * zeroed + 16), 0);
        return icon;
    };
    Bytes pastTheEnd = Icon({{16, 16, 0, entry8}, {32, 32, 32, entry32}});
    // The data size of the first entry, far beyond the file's end; the second entry stays intact.
    Put32(pastTheEnd, 6 + 8, 100000);
    Bytes compressed = entry8;
    // Offset 16 of the bitmap header is its compression field, and 1 is a run-length coding.
    Put32(compressed, 16, 1);
    // A refusal is expected just where no entry is usable, and it then names what was wrong with
    // the unusable one. One usable entry is enough for None, wherever it stands in the directory.
    struct Case {
        const char* what;
        Bytes icon;
        Refusal refusal;
        size_t usable;
        uint32_t width;  // of the first usable entry
    } cases[] = {
        {"two entries sharing their data", shared, Refusal::None, 2, 32},
        {"an all-zero entry after the icon", withZeroEntry(1), Refusal::None, 1, 32},
        {"an all-zero entry before it", withZeroEntry(0), Refusal::None, 1, 32},
        {"an entry past the end before a usable one", pastTheEnd, Refusal::None, 1, 32},
        {"an entry of no depth before a usable one",
         Icon({{16, 16, 0, IconBitmapEntry(16, 16, 8, 0)}, {32, 32, 32, entry32}}), Refusal::None, 1, 32},
        {"a compressed entry before a usable one", Icon({{16, 16, 0, compressed}, {32, 32, 32, entry32}}), Refusal::None,
         1, 32},
        {"an all-zero entry alone", [&] {
             Bytes icon = withZeroEntry(0);
             // A count of 1 hides the good second entry, though its bytes are still in the file.
             Put16(icon, 4, 1);
             return icon;
         }(),
         Refusal::Truncated, 0, 0},
        {"a compressed entry alone", Icon({{16, 16, 0, compressed}}), Refusal::Unsupported, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const imaging::IconDirectory dir = Read(c.icon);
        EXPECT_TRUE(dir.taken);
        EXPECT_EQ(dir.refusal, c.refusal);
        // Stops the case here on a wrong count, since the next check reads the first entry.
        ASSERT_EQ(dir.entries.size(), c.usable);
        if (c.usable) EXPECT_EQ(dir.entries[0].width, c.width);
    }
}

TEST(IcoDirectory, BestEntry) {
    // Each triple is width, height and depth; the choice is tested on these without any file
    // behind them.
    auto entries = [](std::vector<std::array<uint32_t, 3>> list) {
        std::vector<IconEntry> e;
        for (auto& l : list) e.push_back(IconEntry{l[0], l[1], uint16_t(l[2]), false, 0, 0});
        return e;
    };
    struct Case {
        const char* what;
        std::vector<IconEntry> list;
        int32_t w, h;
        // Counted from 1, with 0 for no choice: the first case expects 3, the last of its three
        // entries. A caller must subtract 1 before indexing.
        size_t chosen;
    } cases[] = {
        {"exact size at 32 bits", entries({{16, 16, 32}, {32, 32, 8}, {32, 32, 32}}), 32, 32, 3},
        {"all too small: the nearest", entries({{16, 16, 32}, {32, 32, 32}, {48, 48, 32}}), 256, 256, 3},
        {"lowest positive score", entries({{48, 48, 8}, {32, 32, 4}}), 32, 32, 2},
        {"equal scores keep the earlier", entries({{48, 48, 32}, {48, 48, 32}}), 32, 32, 1},
        {"second pass: equal scores take the later", entries({{16, 16, 32}, {16, 16, 32}}), 32, 32, 2},
        {"depth above 32 is last", entries({{32, 32, 64}, {24, 24, 32}}), 32, 32, 2},
        {"one entry", entries({{64, 64, 8}}), 32, 32, 1},
        {"one entry without depth", entries({{64, 64, 0}}), 32, 32, 0},
        {"only entries without depth: the second pass still picks", entries({{64, 64, 0}, {32, 32, 0}}), 32, 32, 2},
    };
    // The order of equal entries matters: two of 48 pixels for a wanted 32 give the first, two of
    // 16 pixels give the second, because entries that are all too small fall to the second pass. A
    // lone entry without depth gives 0, yet two such entries give 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(imaging::SelectBestEntry(c.list, c.w, c.h), c.chosen);
    }
}

TEST(IcoDirectory, BitmapEntryLayout) {
    // Runs directory and layout in the order a caller must. On a refusal by the directory `bitmap`
    // is left untouched and still holds the previous call's values.
    auto layout = [](const Bytes& icon, imaging::IconBitmap& bitmap) {
        const imaging::IconDirectory dir = Read(icon);
        // An entry that cannot be laid out is not usable: the directory says why.
        if (dir.entries.empty()) return dir.refusal;
        return imaging::LayOutIconBitmap(icon.data(), icon.size(), dir.entries[0], bitmap);
    };
    imaging::IconBitmap bitmap;
    // The header's own width is not the entry's: GDI is given the entry's.
    const Bytes wide = Icon({{16, 16, 0, IconBitmapEntry(16, 16, 4, -1, 4000)}});
    ASSERT_EQ(layout(wide, bitmap), Refusal::None);
    int32_t infoWidth = 0;
    // Byte 4 of the bitmap header is its width; it is copied out because `info` is a plain byte
    // buffer.
    std::memcpy(&infoWidth, &bitmap.info[4], 4);
    EXPECT_EQ(infoWidth, 16);
    EXPECT_EQ(bitmap.height, 16);
    EXPECT_EQ(bitmap.paletteCount, 16u);
    // The 40-byte header and 16 palette entries of 4 bytes.
    EXPECT_EQ(bitmap.info.size(), 40u + 64u);
    // Counted from the start of the file, not of the entry: 6 for the header, 16 for one directory
    // entry, then bitmap header and palette, 126 in all.
    EXPECT_EQ(bitmap.bitsOffset, 6 + 16 + 40 + 64u);
    // A mask row of 16 one-bit pixels takes 2 bytes, padded to 4, so 16 rows fill the last 64
    // bytes.
    EXPECT_EQ(bitmap.maskOffset, wide.size() - 4 * 16);

    // Extra bytes after the mask would claim a larger palette: it is held to 2^bits entries.
    Bytes padded = IconBitmapEntry(16, 16, 1);
    // At 4 bytes a colour, these would pass for 1000 more palette entries.
    padded.insert(padded.end(), 4000, 0);
    ASSERT_EQ(layout(Icon({{16, 16, 0, padded}}), bitmap), Refusal::None);
    EXPECT_EQ(bitmap.paletteCount, 2u);
    EXPECT_EQ(bitmap.info.size(), 40u + 8u);

    auto damaged = With32;
    const Bytes entry8 = IconBitmapEntry(16, 16, 8);
    // Offset 0 is the header's own size: 20 is below the 40 bytes needed, 5000 exceeds the entry,
    // and 400 fits inside it but leaves too little room for what follows. The rows take 16 * 16 =
    // 256 bytes and the mask 64, so cutting 300 removes the mask and most of the rows.
    struct Case {
        const char* what;
        Bytes entry;
        Refusal refusal;
    } cases[] = {
        {"compressed", damaged(entry8, 16, 1), Refusal::Unsupported},
        {"compressed with no image size", damaged(entry8, 16, 4), Refusal::Unsupported},
        {"header of 20 bytes", damaged(entry8, 0, 20), Refusal::BadHeader},
        {"header larger than the entry", damaged(entry8, 0, 5000), Refusal::Truncated},
        {"header pushing the rows past the entry", damaged(entry8, 0, 400), Refusal::Truncated},
        {"rows cut short", Bytes(entry8.begin(), entry8.end() - 300), Refusal::Truncated},
        {"depth 7", IconBitmapEntry(16, 16, 8, 7), Refusal::BadHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layout(Icon({{16, 16, 0, c.entry}}), bitmap), c.refusal);
    }
}

TEST(IcoDirectory, Transparency) {
    // Two pixels. Colour bits as the entry holds them (32-bit), and a mask row whose first bit is set.
    const uint8_t mask[4] = {0x80, 0, 0, 0};
    // Colours end up multiplied by alpha: 200 at alpha 128 becomes 200 * 128 / 255, about 100, and
    // a pixel of alpha 0 loses its colour. If all alpha bytes are 0 the mask decides instead,
    // clearing the first pixel and giving the second 255.
    struct Case {
        const char* what;
        std::vector<uint8_t> source32;  // empty: an entry of fewer bits
        bool cursor;
        std::vector<uint8_t> after;
        bool alpha;
        int32_t kind;
    } cases[] = {
        {"alpha bytes", {0, 0, 200, 128, 9, 9, 9, 0}, false, {0, 0, 100, 128, 0, 0, 0, 0}, true, imaging::kImageIconAlpha},
        {"alpha bytes of a cursor", {0, 0, 200, 255, 9, 9, 9, 0}, true, {0, 0, 200, 255, 0, 0, 0, 0}, true,
         imaging::kImageCursorAlpha},
        {"32 bits, all alpha 0: the mask", {0, 0, 200, 0, 9, 9, 9, 0}, false, {0, 0, 0, 0, 9, 9, 9, 255}, true,
         imaging::kImageIconMasked},
        {"fewer bits: the mask", {}, true, {0, 0, 0, 0, 9, 9, 9, 255}, true, imaging::kImageCursorMasked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        imaging::MemoryImage image;
        ASSERT_TRUE(image.InitializeDIB(2, 1));
        // The alpha bytes are 0 here in every case, so real alpha can be found in `source32`
        // alone.
        const uint8_t colours[8] = {0, 0, 200, 0, 9, 9, 9, 0};  // as GDI converted them
        std::memcpy(image.BitsPointer(), colours, 8);
        imaging::ApplyIconTransparency(image, c.source32.empty() ? nullptr : c.source32.data(), mask, 4, c.cursor);
        EXPECT_EQ(std::vector<uint8_t>(image.BitsPointer(), image.BitsPointer() + 8), c.after);
        EXPECT_EQ(image.Alpha(), c.alpha);
        EXPECT_EQ(image.ImageType(), c.kind);
    }
    // No mask bit set: opaque, without alpha.
    imaging::MemoryImage image;
    ASSERT_TRUE(image.InitializeDIB(2, 1));
    const uint8_t clear[4] = {0, 0, 0, 0};
    imaging::ApplyIconTransparency(image, nullptr, clear, 4, false);
    EXPECT_FALSE(image.Alpha());
    // Byte 7 is the second pixel's alpha: it is set to 255 even though the image reports no alpha.
    EXPECT_EQ(image.BitsPointer()[7], 255);
}
