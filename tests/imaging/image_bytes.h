// Small BMP, icon and GIF files built byte by byte for the reader tests (native and under Wine).
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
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
    Bytes b = {8};
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t n = packed.size() - at < 255 ? packed.size() - at : 255;
        b.push_back(uint8_t(n));
        b.insert(b.end(), packed.begin() + long(at), packed.begin() + long(at + n));
    }
    b.push_back(0);
    return b;
}

inline Bytes Gce(bool transparent, int index) {
    return {0x21, 0xF9, 4, uint8_t(transparent ? 1 : 0), 0, 0, uint8_t(index), 0};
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

}  // namespace imagebytes
