// The walk over every record of enhanced and placeable metafiles, natively under the sanitizers:
// records whose sizes, bitmaps, counts or object indices do not hold what they declare are refused
// (the system's player would read past them), and the same records whole pass.
#include "imaging/metafile_records.h"

#include "imaging/picture_header.h"
#include "imaging/png_decoder.h"
#include "image_bytes.h"
#include "refusal_print.h"

#include <gtest/gtest.h>

namespace {

using namespace imagebytes;
using imaging::Refusal;

// The raster operation that copies the source as it is. It fills four bytes in both formats; the
// placeable case without a source spells the same value as two words, 0x20 then 0xCC, low half
// first.
constexpr uint32_t kSrcCopy = 0x00CC0020;

// Gives the walk the same pixel limit that ExpectWalk gives ReadPictureHeader, so the two answers
// can be compared. The file must begin at its header record; only ReadPictureHeader is tried with
// a prefix in front.
Refusal Emf(const Bytes& file) {
    return imaging::CheckEnhancedMetafile(file.data(), file.size(), imaging::kMaxDecodedPixels);
}
// The file must begin with the placeable header, whose 22 bytes come before the metafile's own
// header.
Refusal Wmf(const Bytes& file) {
    return imaging::CheckPlaceableMetafile(file.data(), file.size(), imaging::kMaxDecodedPixels);
}

// The walk's answer, and the picture header's that calls it, alone and behind a prefix.
void ExpectWalk(const Bytes& file, imaging::PictureFormat format, Refusal want) {
    // The format picks the walk, so it must match how the file was built. The walk is called
    // directly first, which tells a fault in the walk from one in the way the header reader finds
    // or passes on its data.
    EXPECT_EQ(format == imaging::PictureFormat::EnhancedMetafile ? Emf(file) : Wmf(file), want);
    // The list holds copies of both byte runs and lives until the loop ends, so the reference
    // stays valid for each pass.
    for (const Bytes& data : {file, StreamPrefix(file)}) {
        const imaging::PictureHeader h =
            imaging::ReadPictureHeader(data.data(), data.size(), imaging::kMaxDecodedPixels);
        // The format is expected even when the file is refused: a bad record must not make the
        // reader take the file for some other kind of picture.
        EXPECT_EQ(h.format, format);
        EXPECT_EQ(h.refusal, want);
    }
}

// ---- Enhanced-metafile records ----

const Bytes kBounds = Fields32({0, 0, 10, 10});

// EMR_POLYGON (3) of `count` points with `present` of them there.
Bytes Polygon(uint32_t count, uint32_t present) {
    // The count is written as given, apart from the points that follow, so the two can disagree.
    // It lies at byte 24 of the record, after 8 bytes of kind and size and 16 of bounds.
    Bytes body = Join({kBounds, Fields32({count})});
    // A point here is two 32-bit numbers, 8 bytes. With 3 present there are 24 bytes, so a count
    // of 4 asks for 32 and falls one point short, while 0x10000000 asks for 2^31 bytes.
    body.resize(body.size() + 8 * size_t(present), 1);
    return EmfRecord(3, body);
}

// EMR_POLYPOLYGON16 (91): the polygons' point counts, then `points` points.
Bytes PolyPolygon16(std::initializer_list<uint32_t> counts, uint32_t points) {
    // The number of polygons lies at byte 24 of the record and the total of points at byte 28. The
    // total always agrees with the points present; a test makes the separate counts disagree with
    // it, as 3 + 5 = 8 against 7.
    Bytes body = Join({kBounds, Fields32({uint32_t(counts.size()), points})});
    for (uint32_t c : counts) Add32(body, c);
    // Points are 16-bit pairs here, so each takes 4 bytes rather than the 8 of Polygon.
    body.resize(body.size() + 4 * size_t(points), 2);
    return EmfRecord(91, body);
}

// EMR_EXTTEXTOUTW (84) declaring `count` characters, with `present` characters and offsets there.
Bytes TextOut(uint32_t count, uint32_t present, uint32_t options = 0) {
    // The fixed fields end at byte 76, where the string starts. Characters take 2 bytes and the
    // string is rounded up to a multiple of 4: 5 characters are 10 bytes, rounded to 12, so the
    // offsets start at 88. Both places follow `present`, so a false `count` changes nothing but
    // the declared length.
    const uint32_t stringAt = 76, offsetsAt = stringAt + 4 * ((2 * present + 3) / 4);
    Bytes body = Join(
        {kBounds, Fields32({1, 0, 0}), Fields32({5, 5, count, stringAt, options}), kBounds, Fields32({offsetsAt})});
    // Offsets count from the start of the record, but the body lacks the 8 bytes of kind and size,
    // hence the subtraction. For 5 characters the body grows from 68 to 80 bytes, which adds the
    // 12 bytes of the string.
    body.resize(offsetsAt - 8, 'a');
    // Option 0x2000 gives every character a pair of offsets, 8 bytes instead of 4. Five characters
    // then need 40 bytes rather than 20.
    body.resize(body.size() + ((options & 0x2000) ? 8 : 4) * size_t(present), 0);
    return EmfRecord(84, body);
}

// EMR_STRETCHDIBITS (81) carrying `dib` (header, colour table, bits), its header `headerBytes` long.
Bytes StretchDibits(const Bytes& dib, uint32_t headerBytes = 40, uint32_t usage = 0) {
    // The fixed fields end at byte 80, where the bitmap header starts. `headerBytes` covers the
    // colour table too, so an 8-bit bitmap passes 40 + 1024 = 1064 and its bits start at 1144.
    // `dib` must be at least `headerBytes` long, or the size of the bits wraps round.
    const uint32_t bitsAt = 80 + headerBytes, bitsBytes = uint32_t(dib.size() - headerBytes);
    return EmfRecord(
        81,
        Join({kBounds, Fields32({0, 0, 0, 0, 2, 2, 80, headerBytes, bitsAt, bitsBytes, usage, kSrcCopy, 2, 2}), dib}));
}

// EMR_BITBLT (76) with a source bitmap, or (empty `dib`) none.
Bytes BitBlt(const Bytes& dib) {
    // With no bitmap this must be 0, as the size of the bits is found by subtracting it from the
    // size of `dib`, and 0 - 40 would wrap to a huge number.
    const uint32_t headerBytes = dib.empty() ? 0 : 40;
    // The fixed fields take 100 bytes, so a 40-byte bitmap header starts at 100 and its bits at
    // 140. Without a bitmap both offsets and both sizes are 0, which is how the record says that
    // it has no source.
    Bytes body =
        Join({kBounds,
              Fields32({0, 0, 2, 2, kSrcCopy, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0, 0, dib.empty() ? 0 : 100u,
                        headerBytes, dib.empty() ? 0 : 140u, uint32_t(dib.size() - headerBytes)}),
              dib});
    return EmfRecord(76, body);
}

// EMR_CREATEDIBPATTERNBRUSHPT (94) at handle `index`.
Bytes PatternBrush(uint32_t index, const Bytes& dib) {
    // The fixed part is 8 bytes of kind and size and six fields, 32 bytes in all, so the bitmap
    // header starts at 32 and the bits at 72. Only bitmaps without a colour table fit, as the
    // header size is fixed at 40.
    return EmfRecord(94, Join({Fields32({index, 0, 32, 40, 72, uint32_t(dib.size() - 40)}), dib}));
}

// EMR_GRADIENTFILL (118) of two vertices and a rectangle naming vertices `a` and `b`.
Bytes Gradient(uint32_t a, uint32_t b) {
    // The fields state two vertices, one rectangle and mode 0, a horizontal fill between rectangle
    // corners.
    Bytes body = Join({kBounds, Fields32({2, 1, 0})});
    // Two vertices of 16 bytes each. Their indices are 0 and 1, so a rectangle that names vertex 2
    // points just past them.
    body.resize(body.size() + 32, 0);
    const Bytes rect = Fields32({a, b});
    return EmfRecord(118, Join({body, rect}));
}

// EMR_EXTSELECTCLIPRGN (75) with region data counting `count` rectangles, `present` there.
Bytes ClipRegion(uint32_t count, uint32_t present) {
    // Region data opens with a 32-byte header: its own size, the kind, the count of rectangles,
    // their size in bytes and their bounds. The size in bytes follows `count`, not `present`, so a
    // false count is false in both fields.
    Bytes region = Fields32({32, 1, count, 16 * count, 0, 0, 10, 10});
    region.resize(region.size() + 16 * size_t(present), 0);
    // The record states the true size of the region data, 64 bytes for two rectangles. What
    // misleads is inside the data, so a check of the outer size alone would not find it.
    return EmfRecord(75, Join({Fields32({uint32_t(region.size()), 5}), region}));
}

// An index with its top bit set, such as 0x80000007, names a stock object and needs no entry in
// the handle table.
Bytes SelectObject(uint32_t index) { return EmfRecord(37, Fields32({index})); }
// The record itself names the table entry to fill, unlike the pens of placeable metafiles, which
// take a free one.
Bytes CreatePen(uint32_t index) { return EmfRecord(38, Fields32({index, 0, 1, 0, 0})); }

// A bitmap of 8 bits whose colour table and rows are all there.
Bytes PalettedDib(int32_t width, int32_t height) {
    Bytes dib = DibHeader(width, height, 8);
    // The colour table has 256 entries of 4 bytes, and rows are padded to a multiple of 4. At 3 x
    // 2 a row takes 4 bytes, so the whole is 40 + 1024 + 8 = 1072 bytes. The height must be
    // positive, as it multiplies the size.
    dib.resize(dib.size() + 1024 + size_t((width + 3) / 4 * 4 * height), 7);
    return dib;
}

// Run-length data of 8 bits: a row of two pixels, then (with `ended`) the end of the bitmap.
Bytes Rle8Dib(bool ended) {
    // A run of two pixels of index 5, then the mark that ends the row. The second row of the 2 x 2
    // bitmap has no data; with the end mark 0, 1 after it that is allowed.
    Bytes data = {2, 5, 0, 0};
    if (ended) data.insert(data.end(), {0, 1});
    // The header states the true length of the data, 6 bytes with the end mark or 4 without, so
    // the missing mark is the only fault.
    Bytes dib = DibHeader(2, 2, 8, 1, 0, uint32_t(data.size()));
    dib.resize(dib.size() + 1024, 3);
    dib.insert(dib.end(), data.begin(), data.end());
    return dib;
}

}  // namespace

TEST(MetafileRecords, EnhancedMetafileRecords) {
    const Bytes whole = PackedDib(2, 2), empty = EnhancedMetafile({});
    Bytes misaligned = EnhancedMetafile({});
    // Byte 4 of the file is the size of the header record, 88 when whole. 90 is no multiple of 4.
    Put32(misaligned, 4, 90);
    Bytes pastTheEnd = EnhancedMetafile({Polygon(3, 3)});
    // The header record takes 88 bytes, so this is the size of the polygon record, which now
    // claims 4000 bytes in a far smaller file.
    Put32(pastTheEnd, 88 + 4, 4000);
    Bytes longer = EnhancedMetafile({});
    // Byte 48 of the header holds the size of the whole metafile. Claiming 4 bytes more than there
    // are is answered as Truncated, not BadRecord: the data stops early, but no single record is
    // at fault.
    Put32(longer, 48, uint32_t(longer.size() + 4));
    Bytes noEnd = EnhancedMetafile({});
    // The end record is 20 bytes long and comes last, so this removes it and nothing else.
    noEnd.resize(noEnd.size() - 20);
    // The stated size has to shrink as well, or the file would be refused as Truncated before the
    // missing end record counted.
    Put32(noEnd, 48, uint32_t(noEnd.size()));
    // Cases that make or select objects pass 2 as the size of the handle table. Entry 0 is kept
    // for the metafile itself, so index 1 is the only one a record may fill. Among the bitmaps,
    // 8192 x 4096 is within the pixel limit and fails for want of its bits, while one row more is
    // TooLarge although its bits are missing too, so the limit is checked before the bits.
    struct Case {
        const char* what;
        Bytes file;
        Refusal refusal;
    } cases[] = {
        {"header and end only", EnhancedMetafile({}), Refusal::None},
        {"a polygon", EnhancedMetafile({Polygon(3, 3)}), Refusal::None},
        {"a polygon of 0x10000000 points", EnhancedMetafile({Polygon(0x10000000, 3)}), Refusal::BadRecord},
        {"a polygon one point short", EnhancedMetafile({Polygon(4, 3)}), Refusal::BadRecord},
        {"polygons", EnhancedMetafile({PolyPolygon16({3, 4}, 7)}), Refusal::None},
        {"polygons counting more points than there are", EnhancedMetafile({PolyPolygon16({3, 5}, 7)}),
         Refusal::BadRecord},
        {"polygons of 2^30 counts", EnhancedMetafile({[] {
             Bytes r = PolyPolygon16({3}, 3);
             // Byte 24 is the number of polygons. At 4 bytes a count, 2^30 of them take 2^32
             // bytes, which is 0 in 32-bit arithmetic, so a check that multiplies in 32 bits would
             // let the record pass.
             Put32(r, 24, 0x40000000);
             return r;
         }()}),
         Refusal::BadRecord},
        {"text", EnhancedMetafile({TextOut(5, 5)}), Refusal::None},
        {"text with two offsets a character", EnhancedMetafile({TextOut(5, 5, 0x2000)}), Refusal::None},
        {"text of more characters than there are", EnhancedMetafile({TextOut(0x20000000, 5)}), Refusal::BadRecord},
        {"text whose pairs of offsets are not there", EnhancedMetafile({[] {
             Bytes r = TextOut(5, 5);
             // The sum reaches byte 52, the options: kind and size, bounds, three fields, then
             // four more. The text now promises pairs of offsets, 40 bytes, where only 20 were
             // written.
             Put32(r, 8 + 16 + 12 + 16, 0x2000);
             return r;
         }()}),
         Refusal::BadRecord},
        {"a stretched bitmap", EnhancedMetafile({StretchDibits(whole)}), Refusal::None},
        {"an 8-bit bitmap with its colour table", EnhancedMetafile({StretchDibits(PalettedDib(3, 2), 1064)}),
         Refusal::None},
        {"the same, its header said to end before its colour table",
         EnhancedMetafile({StretchDibits(PalettedDib(3, 2))}), Refusal::BadRecord},
        {"a bitmap of 8192 x 4096 at 32 bits without bits",
         EnhancedMetafile({StretchDibits(DibHeader(8192, 4096, 32))}), Refusal::BadRecord},
        {"a bitmap of 64 x 64 at 24 bits with 12 bytes of bits",
         EnhancedMetafile({StretchDibits(PackedDib(64, 64, 12))}), Refusal::BadRecord},
        {"a bitmap of 8192 x 4097", EnhancedMetafile({StretchDibits(PackedDib(8192, 4097, 16))}), Refusal::TooLarge},
        {"a bitmap of JPEG data", EnhancedMetafile({StretchDibits(Join({DibHeader(2, 2, 0, 4, 0, 4), {1, 2, 3, 4}}))}),
         Refusal::Unsupported},
        {"a bitmap of an unknown compression", EnhancedMetafile({StretchDibits(Join({DibHeader(2, 2, 24, 9), whole}))}),
         Refusal::BadRecord},
        {"a bitmap header of 12 bytes", EnhancedMetafile({StretchDibits(With32(whole, 0, 12), 12)}),
         Refusal::Unsupported},
        {"a bitmap header past its record", EnhancedMetafile({[&] {
             Bytes r = StretchDibits(whole);
             // Byte 48 is the offset of the bitmap header. The value is near the top of the signed
             // range, so adding the header's size to it in signed 32 bits would overflow.
             Put32(r, 48, 0x7FFFFFF0);
             return r;
         }()}),
         Refusal::BadRecord},
        {"a colour usage of no kind", EnhancedMetafile({StretchDibits(whole, 40, 7)}), Refusal::BadRecord},
        {"run-length bits that end", EnhancedMetafile({StretchDibits(Rle8Dib(true), 1064)}), Refusal::None},
        {"run-length bits that do not end", EnhancedMetafile({StretchDibits(Rle8Dib(false), 1064)}),
         Refusal::BadRecord},
        {"a transfer without a source", EnhancedMetafile({BitBlt({})}), Refusal::None},
        {"a transfer with its source", EnhancedMetafile({BitBlt(whole)}), Refusal::None},
        {"a transfer whose source lacks its bits", EnhancedMetafile({BitBlt(PackedDib(64, 64, 12))}),
         Refusal::BadRecord},
        {"a pattern brush", EnhancedMetafile({PatternBrush(1, whole)}, 2540, 2540, 2), Refusal::None},
        {"a pattern brush lacking its bits", EnhancedMetafile({PatternBrush(1, PackedDib(64, 64, 12))}, 2540, 2540, 2),
         Refusal::BadRecord},
        {"a gradient", EnhancedMetafile({Gradient(0, 1)}), Refusal::None},
        {"a gradient naming a vertex it lacks", EnhancedMetafile({Gradient(0, 2)}), Refusal::BadRecord},
        {"a clip region", EnhancedMetafile({ClipRegion(2, 2)}), Refusal::None},
        {"a clip region counting more rectangles than it holds", EnhancedMetafile({ClipRegion(0x1000000, 2)}),
         Refusal::BadRecord},
        {"a pen made, selected and a stock object selected",
         EnhancedMetafile({CreatePen(1), SelectObject(1), SelectObject(0x80000007)}, 2540, 2540, 2), Refusal::None},
        {"a pen made past the handle table", EnhancedMetafile({CreatePen(2)}, 2540, 2540, 2), Refusal::BadRecord},
        {"an object selected past the handle table", EnhancedMetafile({SelectObject(5)}, 2540, 2540, 2),
         Refusal::BadRecord},
        {"a palette of more entries than it holds",
         EnhancedMetafile({EmfRecord(49, Fields32({1, 0x01000300}))}, 2540, 2540, 2), Refusal::BadRecord},
        {"a comment longer than its record", EnhancedMetafile({EmfRecord(70, Fields32({100, 0}))}), Refusal::BadRecord},
        {"a pixel record shorter than its fields", EnhancedMetafile({EmfRecord(15, Fields32({1}))}),
         Refusal::BadRecord},
        {"a record of an unknown kind", EnhancedMetafile({EmfRecord(117, Fields32({0}))}), Refusal::UnknownRecord},
        {"a record of a kind past the known ones", EnhancedMetafile({EmfRecord(300, {})}), Refusal::UnknownRecord},
        {"a second header", EnhancedMetafile({Bytes(empty.begin(), empty.begin() + 88)}), Refusal::BadRecord},
        {"a record size not a multiple of 4", misaligned, Refusal::BadRecord},
        {"a record running past the metafile", pastTheEnd, Refusal::BadRecord},
        {"a metafile longer than its data", longer, Refusal::Truncated},
        {"no end record", noEnd, Refusal::BadRecord},
    };
    for (const Case& c : cases) {
        // The expectations fail inside ExpectWalk, where the line is the same for every case; the
        // trace adds which case it was.
        SCOPED_TRACE(c.what);
        ExpectWalk(c.file, imaging::PictureFormat::EnhancedMetafile, c.refusal);
    }
}

namespace {

// META_STRETCHDIB (0x0F43) carrying `dib`.
Bytes StretchDib(const Bytes& dib) {
    // Nine 16-bit fields follow the raster operation, the first of them the colour usage, then
    // sizes and places of source and target. The bitmap comes straight after, with no offset or
    // size stated, so the walk has only the record's length to tell how many bytes of bits there
    // are.
    return WmfRecord(0x0F43, Join({Fields32({kSrcCopy}), Fields16({0, 2, 2, 0, 0, 2, 2, 0, 0}), dib}));
}
// META_DIBBITBLT (0x0940) carrying `dib`.
Bytes DibBitBlt(const Bytes& dib) {
    // Six 16-bit fields come before the bitmap. The form without a source is laid out differently:
    // it has one more unused word before the height and no bitmap.
    return WmfRecord(0x0940, Join({Fields32({kSrcCopy}), Fields16({0, 0, 2, 2, 0, 0}), dib}));
}
// The count is a 16-bit field and a point is two 16-bit numbers, 4 bytes. The largest count,
// 65535, asks for 262140 bytes where 3 points give 12.
Bytes WmfPolygon(uint32_t count, uint32_t present) {
    Bytes p = Fields16({count});
    p.resize(p.size() + 4 * size_t(present), 3);
    return WmfRecord(0x0324, p);
}
// The record carries style, width and colour but no index: the player puts the new object in the
// first free entry of its table. In a table of one, a second pen therefore fits only after the
// first is deleted.
Bytes WmfPen() { return WmfRecord(0x02FA, Fields16({0, 1, 0, 0, 0})); }
// Indices count from 0 with no entry kept back, so in a table of one object index 1 is already
// past the end.
Bytes WmfSelect(uint32_t index) { return WmfRecord(0x012D, Fields16({index})); }
Bytes WmfDelete(uint32_t index) { return WmfRecord(0x01F0, Fields16({index})); }
Bytes WmfText(uint32_t length, const std::string& text) {
    Bytes p = Fields16({length});
    p.insert(p.end(), text.begin(), text.end());
    // The string is padded to a whole word, as the two coordinates after it must start on one: the
    // length and "hello" take 7 bytes, padded to 8. A false length such as 4000 also moves the
    // place where the coordinates are looked for.
    if (p.size() % 2) p.push_back(0);
    const Bytes place = Fields16({5, 5});
    p.insert(p.end(), place.begin(), place.end());
    return WmfRecord(0x0521, p);
}
Bytes WmfExtText(uint32_t length, const std::string& text) {
    // Here the place comes before the text. The last field, the options, is 0, so no rectangle
    // stands between it and the string. No array of character widths follows, and the walk accepts
    // that.
    Bytes p = Fields16({5, 5, length, 0});
    p.insert(p.end(), text.begin(), text.end());
    return WmfRecord(0x0A32, p);
}
// META_CREATEFONTINDIRECT with a face name of `face` bytes (none of them 0).
Bytes WmfFont(size_t face) {
    Bytes p(18, 0);
    // The face name follows 18 bytes of fixed fields. At 32 bytes it fills its field and passes
    // without a closing 0; at 6 bytes nothing ends it, so a reader looking for its end would run
    // on past the record.
    p.resize(18 + face, 'F');
    return WmfRecord(0x02FB, p);
}
// META_CREATEREGION of one scan counting `count` coordinates, `present` of them there.
Bytes WmfRegion(uint32_t count, uint32_t present) {
    // Eleven words of region header, the sixth being the number of scans, then the scan: its count
    // of coordinates, its top and its bottom.
    Bytes p = Fields16({0, 6, 0, 0, 0, 1, 0, 0, 0, 10, 10, count, 0, 10});
    p.resize(p.size() + 2 * size_t(present), 0);
    // A scan repeats its count after its coordinates. The same value is written in both places, so
    // the case of 400 fails for the coordinates it lacks and not because the two counts differ.
    Add16(p, count);
    return WmfRecord(0x06FF, p);
}

}  // namespace

TEST(MetafileRecords, PlaceableMetafileRecords) {
    const Bytes whole = PackedDib(2, 2);
    Bytes zeroSize = PlaceableMetafile({WmfPolygon(3, 3)});
    // The placeable header takes 22 bytes and the metafile header 18, so byte 40 is the size of
    // the first record. A size of 0 would keep a walk on the same record for ever.
    Put32(zeroSize, 40, 0);
    Bytes pastTheEnd = PlaceableMetafile({WmfPolygon(3, 3)});
    // Record sizes count 16-bit words, so this claims 10000 bytes.
    Put32(pastTheEnd, 40, 5000);
    Bytes longer = PlaceableMetafile({});
    // The size of the whole metafile lies 6 bytes into its own header and is in words as well, so
    // adding 2 claims 4 bytes that are not there.
    Put32(longer, 22 + 6, Get32(longer, 22 + 6) + 2);
    Bytes badHeader = PlaceableMetafile({});
    // The header gives its own size in words, 9 for its 18 bytes. 10 is refused as BadHeader,
    // before any record is looked at.
    Put16(badHeader, 22 + 2, 10);
    Bytes noEnd = PlaceableMetafile({WmfPolygon(3, 3)});
    noEnd.resize(noEnd.size() - 6);
    // The end record was 6 bytes. The stated size is put right without counting the placeable
    // header, (60 - 22) / 2 = 19 words, so the missing end is the only fault and the answer is not
    // Truncated.
    Put32(noEnd, 22 + 6, uint32_t((noEnd.size() - 22) / 2));
    // Cases that make objects pass 1 as the last argument, the size of the object table. The
    // polygons of 3 and 40 points need 43 x 4 = 172 bytes and have 12, enough for the first alone,
    // so the counts must be added up and not checked one at a time.
    struct Case {
        const char* what;
        Bytes file;
        Refusal refusal;
    } cases[] = {
        {"headers and end only", PlaceableMetafile({}), Refusal::None},
        {"a stretched bitmap", PlaceableMetafile({StretchDib(whole)}), Refusal::None},
        {"a stretched bitmap of 8192 x 4096 at 32 bits without bits",
         PlaceableMetafile({StretchDib(DibHeader(8192, 4096, 32))}), Refusal::BadRecord},
        {"a stretched bitmap of 64 x 64 at 24 bits with 12 bytes of bits",
         PlaceableMetafile({StretchDib(PackedDib(64, 64, 12))}), Refusal::BadRecord},
        {"a transferred bitmap", PlaceableMetafile({DibBitBlt(whole)}), Refusal::None},
        {"a transferred bitmap of 64 x 64 with 12 bytes of bits", PlaceableMetafile({DibBitBlt(PackedDib(64, 64, 12))}),
         Refusal::BadRecord},
        {"a transfer without a source",
         PlaceableMetafile({WmfRecord(0x0940, Fields16({0x20, 0xCC, 0, 0, 0, 2, 2, 0, 0}))}), Refusal::None},
        {"a transfer of 16-bit Windows with its bitmap",
         PlaceableMetafile({WmfRecord(0x0922, Join({Fields16({0x20, 0xCC, 0, 0, 2, 2, 0, 0}), Bytes(40, 1)}))}),
         Refusal::Unsupported},
        {"a polygon", PlaceableMetafile({WmfPolygon(3, 3)}), Refusal::None},
        {"a polygon of 65535 points with 3", PlaceableMetafile({WmfPolygon(65535, 3)}), Refusal::BadRecord},
        {"polygons counting more points than there are",
         PlaceableMetafile({WmfRecord(0x0538, Join({Fields16({2, 3, 40}), Bytes(12, 0)}))}), Refusal::BadRecord},
        {"text", PlaceableMetafile({WmfText(5, "hello")}), Refusal::None},
        {"text longer than its record", PlaceableMetafile({WmfText(4000, "hello")}), Refusal::BadRecord},
        {"extended text", PlaceableMetafile({WmfExtText(5, "hello")}), Refusal::None},
        {"extended text longer than its record", PlaceableMetafile({WmfExtText(4000, "hello")}), Refusal::BadRecord},
        {"a font with its whole face name", PlaceableMetafile({WmfFont(32)}, 1440, 1440, 1440, 1), Refusal::None},
        {"a font whose face name runs off its record", PlaceableMetafile({WmfFont(6)}, 1440, 1440, 1440, 1),
         Refusal::BadRecord},
        {"a region", PlaceableMetafile({WmfRegion(2, 2)}, 1440, 1440, 1440, 1), Refusal::None},
        {"a region scan counting more than it holds", PlaceableMetafile({WmfRegion(400, 2)}, 1440, 1440, 1440, 1),
         Refusal::BadRecord},
        {"a pen made, selected and deleted, then another",
         PlaceableMetafile({WmfPen(), WmfSelect(0), WmfDelete(0), WmfPen()}, 1440, 1440, 1440, 1), Refusal::None},
        {"more objects made than the table holds", PlaceableMetafile({WmfPen(), WmfPen()}, 1440, 1440, 1440, 1),
         Refusal::BadRecord},
        {"an object selected past the table", PlaceableMetafile({WmfPen(), WmfSelect(1)}, 1440, 1440, 1440, 1),
         Refusal::BadRecord},
        {"an escape longer than its record", PlaceableMetafile({WmfRecord(0x0626, Fields16({15, 400}))}),
         Refusal::BadRecord},
        {"a pattern brush of 16-bit Windows", PlaceableMetafile({WmfRecord(0x01F9, Bytes(40, 0))}, 1440, 1440, 1440, 1),
         Refusal::Unsupported},
        {"a function of no known kind", PlaceableMetafile({WmfRecord(0x0999, {})}), Refusal::UnknownRecord},
        {"a rectangle record shorter than its fields", PlaceableMetafile({WmfRecord(0x041B, Fields16({1}))}),
         Refusal::BadRecord},
        {"a record of no words", zeroSize, Refusal::BadRecord},
        {"a record running past the metafile", pastTheEnd, Refusal::BadRecord},
        {"a metafile longer than its data", longer, Refusal::Truncated},
        {"a header of another size", badHeader, Refusal::BadHeader},
        {"no end record", noEnd, Refusal::BadRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectWalk(c.file, imaging::PictureFormat::PlaceableMetafile, c.refusal);
    }
}
