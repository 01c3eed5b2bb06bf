// Small BMP, icon and GIF files built byte by byte for the reader tests (native and under Wine).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace imagebytes {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline uint32_t Get32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}
inline Bytes With32(Bytes b, size_t at, uint32_t v) {
    Put32(b, at, v);
    return b;
}
inline Bytes With16(Bytes b, size_t at, uint32_t v) {
    Put16(b, at, v);
    return b;
}
inline void Append(Bytes& b, std::initializer_list<int> values) {
    for (int v : values) b.push_back(uint8_t(v));
}

// A BMP with a 40-byte header (and a grey palette below 16 bits) whose pixel bytes are 0, 1, 2, ...
inline Bytes Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0) {
    const size_t rows = size_t(height < 0 ? -int64_t(height) : height);
    const size_t rowBytes = ((size_t(width) * bits + 31) / 32) * 4;
    const size_t palette = bits < 16 ? (4u << bits) : 0;
    Bytes b(54 + palette + rowBytes * rows);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, uint32_t(54 + palette));
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(width));
    Put32(b, 22, uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 30, compression);
    for (size_t i = 0; i < palette / 4; ++i) {
        const uint8_t level = uint8_t(i * 255 / (palette / 4 - 1));
        b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = level;
    }
    for (size_t i = 54 + palette; i < b.size(); ++i) b[i] = uint8_t(i - 54 - palette);
    return b;
}

// A bitmap entry of an icon: 40-byte header (biHeight twice the rows), full palette of bytes 0, 1,
// 2, ..., colour rows of bytes 1, 2, 3, ... and an AND mask of zeros.
inline Bytes IconBitmapEntry(int width, int height, int bits, int headerBits = -1, int headerWidth = -1) {
    const size_t palette = bits <= 8 ? (4u << bits) : 0;
    const size_t xorBytes = ((size_t(width) * bits + 31) / 32) * 4 * height;
    const size_t andBytes = ((size_t(width) + 31) / 32) * 4 * height;
    Bytes b(40 + palette + xorBytes + andBytes, 0);
    Put32(b, 0, 40);
    Put32(b, 4, uint32_t(headerWidth < 0 ? width : headerWidth));
    Put32(b, 8, uint32_t(2 * height));
    Put16(b, 12, 1);
    Put16(b, 14, uint32_t(headerBits < 0 ? bits : headerBits));
    for (size_t i = 0; i < palette; ++i) b[40 + i] = uint8_t(i);
    for (size_t i = 0; i < xorBytes; ++i) b[40 + palette + i] = uint8_t(i + 1);
    return b;
}

struct IconPart {
    int width, height, bits;  // as the directory says (256 written as 0)
    Bytes data;
};

inline Bytes Icon(const std::vector<IconPart>& entries, int type = 1) {
    Bytes b(6 + 16 * entries.size());
    Put16(b, 2, uint32_t(type));
    Put16(b, 4, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = 6 + 16 * i;
        b[at] = uint8_t(entries[i].width);
        b[at + 1] = uint8_t(entries[i].height);
        Put16(b, at + 4, 1);
        Put16(b, at + 6, uint32_t(entries[i].bits));
        Put32(b, at + 8, uint32_t(entries[i].data.size()));
        Put32(b, at + 12, uint32_t(b.size()));
        b.insert(b.end(), entries[i].data.begin(), entries[i].data.end());
    }
    return b;
}

// The start of a PNG stream up to the IHDR fields an icon directory reads.
inline Bytes PngEntryHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
    b.insert(b.end(), {depth, colourType, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// A baseline JPEG of 190 bytes whose frame header claims `width` x `height`: SOI, a quantisation
// table, a comment, stray fill bytes, the frame header, then the start of the image data.
inline Bytes Jpeg(uint32_t width, uint32_t height) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    b.resize(b.size() + 64, 1);
    Append(b, {0xFF, 0xFE, 0, 6, 'h', 'i', '!', '!', 0xFF, 0xFF});
    Append(b, {0xFF, 0xC0, 0, 11, 8, int(height >> 8), int(height & 255), int(width >> 8), int(width & 255), 1, 1, 0x11,
               0});
    Append(b, {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0});
    b.resize(190, 0x55);
    return b;
}

// `picture` behind the picture-stream prefix: "lt", two zero bytes and the 32-bit length of the
// picture that follows (by default its own).
inline Bytes StreamPrefix(const Bytes& picture, uint32_t length) {
    Bytes b = {'l', 't', 0, 0, 0, 0, 0, 0};
    Put32(b, 4, length);
    b.insert(b.end(), picture.begin(), picture.end());
    return b;
}
inline Bytes StreamPrefix(const Bytes& picture) { return StreamPrefix(picture, uint32_t(picture.size())); }

// A grey baseline JPEG whose frame header claims `width` x `height`, with the tables a decoder needs
// to start (Huffman tables of one code each) and a few bytes of image data: a decoder makes the
// whole picture of it.
inline Bytes DecodableJpeg(uint32_t width, uint32_t height) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    b.resize(b.size() + 64, 1);
    Append(b, {0xFF, 0xC0, 0, 11, 8, int(height >> 8), int(height & 255), int(width >> 8), int(width & 255), 1, 1, 0x11,
               0});
    for (int table : {0x00, 0x10}) {
        Append(b, {0xFF, 0xC4, 0, 20, table, 1});
        b.resize(b.size() + 16, 0);  // the other 15 counts, then the one symbol: 0
    }
    Append(b, {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0});
    b.resize(b.size() + 16, 0);
    Append(b, {0xFF, 0xD9});
    return b;
}

// JPEG image data, most significant bit first: each 0xFF byte followed by a stuffed 0, the last
// byte padded with ones.
class JpegBits {
public:
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) Bit((value >> i) & 1);
    }
    Bytes Finish() {
        while (count_) Bit(1);
        return std::move(bytes_);
    }

private:
    void Bit(uint32_t b) {
        acc_ = (acc_ << 1) | b;
        if (++count_ < 8) return;
        bytes_.push_back(uint8_t(acc_));
        if (acc_ == 0xFF) bytes_.push_back(0);
        acc_ = 0;
        count_ = 0;
    }
    Bytes bytes_;
    uint32_t acc_ = 0;
    int count_ = 0;
};

// A grey progressive JPEG of `width` x `height` (all mid-grey) in `scans` scans: the DC
// coefficients, then one AC coefficient a scan (1, 2, ..., 63, then again from 1, which decoders
// take with a warning). The AC scans say "no coefficients here" in runs of up to 32767 blocks, so
// each is a few bytes however large the picture; the DC scan is a bit a block.
inline Bytes ProgressiveJpeg(uint32_t width, uint32_t height, uint32_t scans) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    b.resize(b.size() + 64, 1);
    Append(b, {0xFF, 0xC2, 0, 11, 8, int(height >> 8), int(height & 255), int(width >> 8), int(width & 255), 1, 1, 0x11,
               0});
    // DC: one code, "0", for a difference of 0. AC: the end-of-band runs of 2^r blocks and more,
    // r = 0 ... 14, each a 4-bit code r.
    Append(b, {0xFF, 0xC4, 0, 20, 0x00, 1});
    b.resize(b.size() + 16, 0);
    Append(b, {0xFF, 0xC4, 0, 34, 0x10, 0, 0, 0, 15});
    b.resize(b.size() + 12, 0);
    for (int r = 0; r <= 14; ++r) b.push_back(uint8_t(r << 4));
    const uint64_t blocks = uint64_t((width + 7) / 8) * ((height + 7) / 8);
    for (uint32_t s = 0; s < scans; ++s) {
        const int band = s == 0 ? 0 : int((s - 1) % 63 + 1);
        Append(b, {0xFF, 0xDA, 0, 8, 1, 1, 0x00, band, band, 0x00});
        JpegBits bits;
        if (band == 0) {
            b.resize(b.size() + size_t(blocks / 8), 0);
            bits.Put(0, int(blocks % 8));
        } else {
            for (uint64_t left = blocks; left > 0;) {
                const uint32_t run = uint32_t(left < 32767 ? left : 32767);
                int r = 0;
                while ((run >> (r + 1)) != 0) ++r;
                bits.Put(uint32_t(r), 4);
                bits.Put(run - (1u << r), r);
                left -= run;
            }
        }
        const Bytes data = bits.Finish();
        b.insert(b.end(), data.begin(), data.end());
    }
    Append(b, {0xFF, 0xD9});
    return b;
}

// ---- Metafiles, built record by record ----

inline void Add16(Bytes& b, uint32_t v) { Append(b, {int(v & 255), int((v >> 8) & 255)}); }
inline void Add32(Bytes& b, uint32_t v) {
    Add16(b, v & 0xFFFF);
    Add16(b, v >> 16);
}
inline Bytes Fields32(std::initializer_list<uint32_t> values) {
    Bytes b;
    for (uint32_t v : values) Add32(b, v);
    return b;
}
inline Bytes Fields16(std::initializer_list<uint32_t> values) {
    Bytes b;
    for (uint32_t v : values) Add16(b, v);
    return b;
}
inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

// A 40-byte bitmap header.
inline Bytes DibHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0, uint32_t colours = 0,
                       uint32_t imageBytes = 0) {
    Bytes b = Fields32({40, uint32_t(width), uint32_t(height)});
    Add16(b, 1);
    Add16(b, bits);
    const Bytes rest = Fields32({compression, imageBytes, 0, 0, colours, 0});
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// A bitmap of `width` x `height` at 24 bits with `bitBytes` bytes of bits (by default all its
// rows): header, then bits.
inline Bytes PackedDib(int32_t width, int32_t height, int64_t bitBytes = -1) {
    const size_t rows = size_t(((int64_t(width) * 24 + 31) / 32) * 4 * (height < 0 ? -height : height));
    Bytes b = DibHeader(width, height, 24);
    b.resize(b.size() + (bitBytes < 0 ? rows : size_t(bitBytes)), 0x40);
    return b;
}

// An enhanced-metafile record of `type`: its type, its size, then `body` padded to 4 bytes.
inline Bytes EmfRecord(uint32_t type, Bytes body) {
    body.resize((body.size() + 3) & ~size_t(3), 0);
    Bytes b = Fields32({type, uint32_t(8 + body.size())});
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// An enhanced metafile: a header (frame 0, 0 to `right`, `bottom` hundredths of a millimetre, a
// handle table of `handles` entries), the records, and the end-of-file record.
inline Bytes EnhancedMetafile(const std::vector<Bytes>& records, int32_t right = 2540, int32_t bottom = 2540,
                              uint16_t handles = 1) {
    Bytes b = Fields32({1, 88, 0, 0, 96, 96, 0, 0, uint32_t(right), uint32_t(bottom), 0x464D4520, 0x10000, 0,
                        uint32_t(records.size() + 2)});
    Add16(b, handles);
    Add16(b, 0);
    const Bytes rest = Fields32({0, 0, 0, 1024, 768, 320, 240});
    b.insert(b.end(), rest.begin(), rest.end());
    for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
    const Bytes eof = EmfRecord(14, Fields32({0, 16, 20}));
    b.insert(b.end(), eof.begin(), eof.end());
    Put32(b, 48, uint32_t(b.size()));
    return b;
}

// A record of a metafile of 16-bit Windows: its size in words, its function, `parameters` padded to
// a word.
inline Bytes WmfRecord(uint16_t function, Bytes parameters) {
    parameters.resize((parameters.size() + 1) & ~size_t(1), 0);
    Bytes b = Fields32({uint32_t(3 + parameters.size() / 2)});
    Add16(b, function);
    b.insert(b.end(), parameters.begin(), parameters.end());
    return b;
}

// A placeable metafile: the placeable header (bounds 0, 0 to `right`, `bottom` at `perInch` units
// an inch), the metafile header (an object table of `objects`), the records and the end record.
inline Bytes PlaceableMetafile(const std::vector<Bytes>& records, int right = 1440, int bottom = 1440,
                               int perInch = 1440, uint16_t objects = 0) {
    Bytes b = Fields32({0x9AC6CDD7});
    const Bytes bounds = Fields16({0, 0, 0, uint32_t(right), uint32_t(bottom), uint32_t(perInch), 0, 0});
    b.insert(b.end(), bounds.begin(), bounds.end());
    uint32_t checksum = 0;
    for (size_t i = 0; i < 20; i += 2) checksum ^= uint32_t(b[i] | (b[i + 1] << 8));
    Add16(b, checksum);
    Bytes body;
    uint32_t largest = 3;
    for (const Bytes& r : records) {
        body.insert(body.end(), r.begin(), r.end());
        largest = std::max(largest, Get32(r, 0));
    }
    const Bytes eof = WmfRecord(0, {});
    body.insert(body.end(), eof.begin(), eof.end());
    const Bytes header = Join({Fields16({1, 9, 0x300}), Fields32({uint32_t((18 + body.size()) / 2)}),
                               Fields16({objects}), Fields32({largest}), Fields16({0})});
    b.insert(b.end(), header.begin(), header.end());
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// GIF image data: the LZW minimum code size, then the packed codes in sub-blocks and their terminator.
inline Bytes GifSubBlocks(uint8_t codeSize, const Bytes& packed) {
    Bytes b = {codeSize};
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t n = packed.size() - at < 255 ? packed.size() - at : 255;
        b.push_back(uint8_t(n));
        b.insert(b.end(), packed.begin() + long(at), packed.begin() + long(at + n));
    }
    b.push_back(0);
    return b;
}

// LZW image data (minimum code size 8, a clear code often enough that codes stay 9 bits wide) of
// `indices`, in sub-blocks with their terminator.
inline Bytes GifImageData(const Bytes& indices) {
    Bytes packed;
    uint32_t acc = 0;
    int bits = 0;
    auto emit = [&](uint32_t code) {
        acc |= code << bits;
        bits += 9;
        while (bits >= 8) {
            packed.push_back(uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % 250 == 0) emit(256);
        emit(indices[i]);
    }
    emit(257);
    if (bits > 0) packed.push_back(uint8_t(acc));
    return GifSubBlocks(8, packed);
}

inline Bytes Gce(bool transparent, int index) {
    return {0x21, 0xF9, 4, uint8_t(transparent ? 1 : 0), 0, 0, uint8_t(index), 0};
}

// A further frame at 0, 0 of `width` x `height`, for GifParts::afterFrame, with the image data
// given (by default a few bytes).
inline Bytes GifFrameBlock(int width, int height, const Bytes& imageData = {2, 2, 0x4C, 0x01, 0}) {
    Bytes b = {0x2C, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), 0};
    b.insert(b.end(), imageData.begin(), imageData.end());
    return b;
}

struct GifParts {
    std::string signature = "GIF89a";
    int screenWidth = 40, screenHeight = 30;
    int globalBits = 1;  // a table of 2^(bits+1) entries (i -> 10i, 10i+1, 10i+2); 0: none
    Bytes beforeFrame;   // extensions and stray bytes
    int left = 7, top = 9, width = 3, height = 2;
    int localBits = 0;   // a local table (i -> 200+i, 201, 202); 0: none
    Bytes indices;       // the frame's pixels, top row first; empty: made-up image data bytes
    Bytes afterFrame;    // more frames, before the trailer
};

inline Bytes Gif(const GifParts& p) {
    Bytes b(p.signature.begin(), p.signature.end());
    Append(b, {p.screenWidth & 255, p.screenWidth >> 8, p.screenHeight & 255, p.screenHeight >> 8,
               p.globalBits ? 0x80 | p.globalBits : 0, 0, 0});
    if (p.globalBits)
        for (int i = 0; i < (2 << p.globalBits); ++i) Append(b, {10 * i, 10 * i + 1, 10 * i + 2});
    b.insert(b.end(), p.beforeFrame.begin(), p.beforeFrame.end());
    Append(b, {0x2C, p.left & 255, p.left >> 8, p.top & 255, p.top >> 8, p.width & 255, p.width >> 8, p.height & 255,
               p.height >> 8, p.localBits ? 0x80 | p.localBits : 0});
    if (p.localBits)
        for (int i = 0; i < (2 << p.localBits); ++i) Append(b, {200 + i, 201, 202});
    if (p.indices.empty()) {
        Append(b, {2, 3, 1, 2, 3, 2, 4, 5, 0});
    } else {
        const Bytes data = GifImageData(p.indices);
        b.insert(b.end(), data.begin(), data.end());
    }
    b.insert(b.end(), p.afterFrame.begin(), p.afterFrame.end());
    b.push_back(0x3B);
    return b;
}

// LSB-first bits, as LZW and DEFLATE data are packed.
class BitWriter {
public:
    void Put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) Bit((value >> i) & 1);
    }
    // A Huffman code, its first bit the most significant.
    void Code(uint32_t code, int bits) {
        for (int i = bits - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    Bytes Finish() {
        if (count_) bytes_.push_back(uint8_t(acc_));
        count_ = 0;
        acc_ = 0;
        return std::move(bytes_);
    }

private:
    void Bit(uint32_t b) {
        acc_ |= b << count_;
        if (++count_ == 8) {
            bytes_.push_back(uint8_t(acc_));
            acc_ = 0;
            count_ = 0;
        }
    }
    Bytes bytes_;
    uint32_t acc_ = 0;
    int count_ = 0;
};

// GIF image data of `pixels` pixels all of index 0 (minimum code size 2), each code the longest run
// the table holds, a clear code whenever the table is full: long runs in few bytes.
inline Bytes GifImageDataOfIndexZero(uint64_t pixels) {
    const uint32_t clear = 4, end = 5;
    BitWriter w;
    int width = 3;
    uint32_t next = end + 1;
    uint64_t longest = 1;  // the run of zeros the newest code stands for (code 0: one zero)
    w.Put(clear, width);
    for (uint64_t left = pixels; left > 0;) {
        const uint64_t run = left < longest ? left : longest;
        // Runs of 2 and more have codes from end + 1 on, in order of length.
        w.Put(run == 1 ? 0 : uint32_t(end + run - 1), width);
        left -= run;
        if (left == 0) break;
        if (run == longest) {
            ++longest;
            if (++next - 1 == (1u << width) && width < 12) ++width;
        }
        if (next == 4095) {
            w.Put(clear, width);
            width = 3;
            next = end + 1;
            longest = 1;
        }
    }
    w.Put(end, width);
    return GifSubBlocks(2, w.Finish());
}

inline uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A zlib stream of `size` zero bytes in one dynamic block: a zero, then copies of 258 bytes at
// distance 1 of two bits each, the rest zeros.
inline Bytes ZlibOfZeros(uint64_t size) {
    BitWriter w;
    w.Put(1, 1);   // the last block
    w.Put(2, 2);   // dynamic codes
    w.Put(29, 5);  // 286 literal/length codes
    w.Put(1, 5);   // 2 distance codes
    w.Put(14, 4);  // 18 code length codes, in their order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1
    for (int length : {0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2}) w.Put(uint32_t(length), 3);
    // Code length codes: 1 -> 00, 2 -> 01, 17 -> 10, 18 -> 11.
    auto zeros = [&w](uint32_t n) {
        w.Code(3, 2);
        w.Put(n - 11, 7);
    };
    w.Code(1, 2);  // literal 0: 2 bits
    zeros(138);
    zeros(117);    // literals 1 to 255 unused
    w.Code(1, 2);  // end of block: 2 bits
    zeros(28);     // lengths 257 to 284 unused
    w.Code(0, 2);  // length 258: 1 bit
    w.Code(0, 2);  // distances 1 and 2: 1 bit each
    w.Code(0, 2);
    // Codes: length 258 -> 0, literal 0 -> 10, end -> 11; distance 1 -> 0.
    uint64_t left = size;
    if (left > 0) {
        w.Code(2, 2);
        --left;
    }
    for (; left >= 258; left -= 258) w.Code(0, 2);
    for (; left > 0; --left) w.Code(2, 2);
    w.Code(3, 2);
    Bytes b = {0x78, 0x01};
    const Bytes data = w.Finish();
    b.insert(b.end(), data.begin(), data.end());
    const uint32_t adler = uint32_t((size % 65521) << 16 | 1);
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(adler >> s));
    return b;
}

// A PNG of `width` x `height` RGBA pixels, all transparent black, with valid checksums.
inline Bytes PngOfZeros(uint32_t width, uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&b](const char* type, const Bytes& data) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(data.size() >> s));
        const size_t at = b.size();
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), data.begin(), data.end());
        const uint32_t crc = Crc32(&b[at], 4 + data.size());
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(crc >> s));
    };
    Bytes header;
    for (uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8) header.push_back(uint8_t(v >> s));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", ZlibOfZeros((uint64_t(width) * 4 + 1) * height));
    chunk("IEND", {});
    return b;
}

}  // namespace imagebytes
