// Table-driven DEFLATE decoder: a 64-bit bit buffer refilled a word at a time, one lookup per symbol
// (with second-level tables for long codes), and back-references copied eight bytes at a time while
// the output has room for the overshoot.
#include "imaging/inflater.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace imaging {
namespace {

// Table entry: bits 0-4 the bits the entry consumes, bits 5-7 its kind, bits 8-15 the extra bits
// of a length or distance (or the index bits of a second-level table), bits 16-31 the value
// (literal byte, length or distance base, second-level table offset).
constexpr uint32_t kLiteral = 0x20;
constexpr uint32_t kSpecial = 0x40;   // value 0: end of block, value 1: invalid code
constexpr uint32_t kSubtable = 0x80;
constexpr uint32_t kEndOfBlock = kSpecial;
constexpr uint32_t kInvalid = kSpecial | (1u << 16);

constexpr unsigned kLitRootBits = 10;
constexpr unsigned kDistRootBits = 8;
constexpr unsigned kCodeLenRootBits = 7;
constexpr unsigned kMaxCodeBits = 15;
// Second-level tables: at most one per root slot, each at most 2^(15 - root) entries.
constexpr size_t kLitTableSize = (1u << kLitRootBits) + 288 * (1u << (kMaxCodeBits - kLitRootBits));
constexpr size_t kDistTableSize = (1u << kDistRootBits) + 32 * (1u << (kMaxCodeBits - kDistRootBits));
constexpr size_t kCodeLenTableSize = 1u << kCodeLenRootBits;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

enum class CodeKind { LitLen, Dist, CodeLen };

constexpr uint32_t SymbolEntry(CodeKind kind, unsigned symbol) {
    switch (kind) {
    case CodeKind::LitLen:
        if (symbol < 256) return kLiteral | (symbol << 16);
        if (symbol == 256) return kEndOfBlock;
        if (symbol <= 285) return (uint32_t(kLengthBase[symbol - 257]) << 16) | (kLengthExtra[symbol - 257] << 8);
        return kInvalid;  // 286 and 287 are reserved
    case CodeKind::Dist:
        if (symbol < 30) return (uint32_t(kDistBase[symbol]) << 16) | (kDistExtra[symbol] << 8);
        return kInvalid;  // 30 and 31 are reserved
    case CodeKind::CodeLen:
        return symbol << 16;
    }
    return kInvalid;
}

// Table entries of every symbol, without their code length.
struct SymbolEntries {
    uint32_t litLen[288];
    uint32_t dist[32];
    uint32_t codeLen[19];
    constexpr SymbolEntries() : litLen(), dist(), codeLen() {
        for (unsigned s = 0; s < 288; ++s) litLen[s] = SymbolEntry(CodeKind::LitLen, s);
        for (unsigned s = 0; s < 32; ++s) dist[s] = SymbolEntry(CodeKind::Dist, s);
        for (unsigned s = 0; s < 19; ++s) codeLen[s] = SymbolEntry(CodeKind::CodeLen, s);
    }
    constexpr const uint32_t* Of(CodeKind kind) const {
        return kind == CodeKind::LitLen ? litLen : kind == CodeKind::Dist ? dist : codeLen;
    }
};
constexpr SymbolEntries kSymbolEntries;

struct ByteReversal {
    uint8_t table[256];
    constexpr ByteReversal() : table() {
        for (unsigned b = 0; b < 256; ++b) {
            unsigned r = 0;
            for (unsigned i = 0; i < 8; ++i) r |= ((b >> i) & 1u) << (7 - i);
            table[b] = uint8_t(r);
        }
    }
};
constexpr ByteReversal kReversed;

// The `length` low bits of `code` in reverse order (codes are at most 15 bits).
inline unsigned ReverseBits(unsigned code, unsigned length) {
    const unsigned r16 = (unsigned(kReversed.table[code & 0xff]) << 8) | kReversed.table[(code >> 8) & 0xff];
    return r16 >> (16 - length);
}

// The root table indexes min(maxRootBits, longest code) bits, so small code sets build small tables;
// `rootBits` receives that width.
bool BuildTable(uint32_t* table, size_t tableSize, unsigned maxRootBits, const uint8_t* lengths, unsigned count,
                CodeKind kind, unsigned& rootBits) {
    // Lengths come from 4-bit fields or the fixed code: never above 15.
    unsigned perLength[kMaxCodeBits + 1] = {};
    for (unsigned s = 0; s < count; ++s) ++perLength[lengths[s]];
    perLength[0] = 0;
    unsigned maxLength = kMaxCodeBits;
    while (maxLength > 0 && perLength[maxLength] == 0) --maxLength;
    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        left = 2 * left - int(perLength[len]);
        if (left < 0) return false;
    }
    rootBits = std::max(1u, std::min(maxRootBits, maxLength));
    if (left > 0) {
        const bool empty = maxLength == 0;
        const bool singleShort = maxLength == 1 && perLength[1] == 1;
        if (kind == CodeKind::CodeLen || !(empty || singleShort)) return false;
        // Slots no code reaches decode as invalid.
        std::fill(table, table + (size_t(1) << rootBits), kInvalid);
        if (empty) return true;
    }

    // Canonical codes in (length, symbol) order; codes sharing their first root bits are then
    // consecutive, so each second-level table is built from one run.
    unsigned nextCode[kMaxCodeBits + 2] = {};
    unsigned code = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        code = (code + perLength[len - 1]) << 1;
        nextCode[len] = code;
    }
    unsigned offsets[kMaxCodeBits + 2] = {};
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) offsets[len + 1] = offsets[len] + perLength[len];
    std::array<uint16_t, 288> sorted;  // the first `total` entries are written below
    for (unsigned s = 0; s < count; ++s)
        if (lengths[s]) sorted[offsets[lengths[s]]++] = uint16_t(s);
    const unsigned total = offsets[kMaxCodeBits];  // offsets[L] now ends length L's run
    std::array<uint16_t, 288> reversed;
    for (unsigned i = 0; i < total; ++i) {
        const unsigned len = lengths[sorted[i]];
        reversed[i] = uint16_t(ReverseBits(nextCode[len]++, len));
    }

    const uint32_t* const entries = kSymbolEntries.Of(kind);
    const unsigned rootSize = 1u << rootBits;
    const unsigned rootMask = rootSize - 1;
    size_t used = rootSize;
    unsigned i = 0;
    while (i < total) {
        const unsigned len = lengths[sorted[i]];
        const uint32_t entry = entries[sorted[i]];
        if (len <= rootBits) {
            for (unsigned slot = reversed[i]; slot < rootSize; slot += 1u << len) table[slot] = entry | len;
            ++i;
            continue;
        }
        const unsigned prefix = reversed[i] & rootMask;
        unsigned end = i;
        while (end < total && lengths[sorted[end]] > rootBits && (reversed[end] & rootMask) == prefix) ++end;
        const unsigned subBits = lengths[sorted[end - 1]] - rootBits;
        const size_t subSize = size_t(1) << subBits;
        if (used + subSize > tableSize) return false;
        uint32_t* sub = table + used;
        std::fill(sub, sub + subSize, kInvalid);
        table[prefix] = kSubtable | (uint32_t(used) << 16) | (subBits << 8) | rootBits;
        for (; i < end; ++i) {
            const unsigned subLen = lengths[sorted[i]] - rootBits;
            const uint32_t e = entries[sorted[i]] | subLen;
            for (size_t slot = reversed[i] >> rootBits; slot < subSize; slot += size_t(1) << subLen) sub[slot] = e;
        }
        used += subSize;
    }
    return true;
}

inline uint64_t LoadLittle64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// Bits come out of `buf` from bit 0. Past the end of the input, refills append zero bytes and count
// them in `padding`; consuming any of them means the input ended early.
struct BitReader {
    const uint8_t* p;
    const uint8_t* end;
    uint64_t buf = 0;
    unsigned count = 0;
    size_t padding = 0;

    // Afterwards 56 to 63 bits are buffered.
    void Refill() {
        if (end - p >= 8) {
            buf |= LoadLittle64(p) << count;
            p += (63 - count) >> 3;
            count |= 56;
            return;
        }
        while (count < 56) {
            uint64_t byte = 0;
            if (p < end) byte = *p++;
            else ++padding;
            buf |= byte << count;
            count += 8;
        }
    }
    uint32_t Peek(unsigned n) const { return uint32_t(buf & ((uint64_t(1) << n) - 1)); }
    void Drop(unsigned n) {
        buf >>= n;
        count -= n;
    }
    uint32_t Take(unsigned n) {
        const uint32_t v = Peek(n);
        Drop(n);
        return v;
    }
    bool Overrun() const { return padding * 8 > count; }
};

// Looks up one symbol; the caller has refilled the buffer.
inline uint32_t DecodeEntry(BitReader& br, const uint32_t* table, unsigned rootBits) {
    uint32_t e = table[br.Peek(rootBits)];
    if (e & kSubtable) {
        br.Drop(rootBits);
        e = table[(e >> 16) + br.Peek((e >> 8) & 0xff)];
    }
    br.Drop(e & 0x1f);
    return e;
}

struct Tables {
    std::array<uint32_t, kLitTableSize> lit;
    std::array<uint32_t, kDistTableSize> dist;
    unsigned litBits = kLitRootBits;
    unsigned distBits = kDistRootBits;
};

const Tables& FixedTables() {
    static const std::unique_ptr<Tables> fixed = [] {
        auto t = std::make_unique<Tables>();
        uint8_t lengths[288 + 32];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        std::fill(lengths + 288, lengths + 320, 5);
        BuildTable(t->lit.data(), t->lit.size(), kLitRootBits, lengths, 288, CodeKind::LitLen, t->litBits);
        BuildTable(t->dist.data(), t->dist.size(), kDistRootBits, lengths + 288, 32, CodeKind::Dist, t->distBits);
        return t;
    }();
    return *fixed;
}

Refusal ReadDynamicTables(BitReader& br, Tables& t) {
    br.Refill();
    const unsigned hlit = br.Take(5) + 257;
    const unsigned hdist = br.Take(5) + 1;
    const unsigned hclen = br.Take(4) + 4;
    if (hlit > 286 || hdist > 30) return Refusal::BadCodeSet;
    uint8_t codeLengthLengths[19] = {};
    for (unsigned i = 0; i < hclen; ++i) {
        br.Refill();
        codeLengthLengths[kCodeLengthOrder[i]] = uint8_t(br.Take(3));
    }
    uint32_t codeLenTable[kCodeLenTableSize];
    unsigned codeLenBits = 0;
    if (!BuildTable(codeLenTable, kCodeLenTableSize, kCodeLenRootBits, codeLengthLengths, 19, CodeKind::CodeLen,
                    codeLenBits))
        return Refusal::BadCodeSet;

    uint8_t lengths[286 + 30];  // the first hlit + hdist are written below
    const unsigned total = hlit + hdist;
    unsigned n = 0;
    while (n < total) {
        br.Refill();
        const uint32_t e = DecodeEntry(br, codeLenTable, codeLenBits);
        if (e & kSpecial) return Refusal::BadCode;
        const unsigned symbol = e >> 16;
        if (symbol < 16) {
            lengths[n++] = uint8_t(symbol);
            continue;
        }
        unsigned repeat;
        uint8_t value = 0;
        if (symbol == 16) {
            if (n == 0) return Refusal::BadCodeSet;
            value = lengths[n - 1];
            repeat = 3 + br.Take(2);
        } else if (symbol == 17) {
            repeat = 3 + br.Take(3);
        } else {
            repeat = 11 + br.Take(7);
        }
        if (repeat > total - n) return Refusal::BadCodeSet;
        std::fill(lengths + n, lengths + n + repeat, value);
        n += repeat;
    }
    if (br.Overrun()) return Refusal::CompressedDataEnds;
    if (lengths[256] == 0) return Refusal::BadCodeSet;  // a block needs its end code
    const bool built =
        BuildTable(t.lit.data(), t.lit.size(), kLitRootBits, lengths, hlit, CodeKind::LitLen, t.litBits) &&
        BuildTable(t.dist.data(), t.dist.size(), kDistRootBits, lengths + hlit, hdist, CodeKind::Dist, t.distBits);
    return built ? Refusal::None : Refusal::BadCodeSet;
}

enum class BlockEnd { EndOfBlock, OutputFull, Failed };

// Copies a back-reference of `length` bytes from `distance` back. With room past the end (`roomy`)
// it copies in 8-byte steps and may write up to 7 bytes beyond the match, which later output
// overwrites.
inline void CopyMatch(uint8_t* dst, size_t distance, size_t length, bool roomy) {
    const uint8_t* src = dst - distance;
    if (roomy && distance >= 8) {
        uint8_t* const stop = dst + length;
        do {
            std::memcpy(dst, src, 8);
            dst += 8;
            src += 8;
        } while (dst < stop);
    } else if (distance == 1) {
        std::memset(dst, *src, length);
    } else {
        for (size_t k = 0; k < length; ++k) dst[k] = src[k];
    }
}

// A failed block leaves its reason in `fault`.
BlockEnd DecodeHuffmanBlock(BitReader& br, const Tables& t, uint8_t* outStart, uint8_t*& out, uint8_t* outEnd,
                            Refusal& fault) {
    const uint32_t* lit = t.lit.data();
    const uint32_t* dist = t.dist.data();
    const unsigned litBits = t.litBits;
    const unsigned distBits = t.distBits;
    // Past this point a match (258 bytes) plus the 8-byte copy overshoot may not fit.
    uint8_t* const roomyEnd = outEnd - std::min<size_t>(outEnd - outStart, 258 + 8);
    for (;;) {
        if (out == outEnd) return BlockEnd::OutputFull;
        br.Refill();
        uint32_t e = DecodeEntry(br, lit, litBits);
        if (e & kLiteral) {
            *out++ = uint8_t(e >> 16);
            // 56 buffered bits hold at least two more literal codes.
            if (out < roomyEnd) {
                e = DecodeEntry(br, lit, litBits);
                if (e & kLiteral) {
                    *out++ = uint8_t(e >> 16);
                    e = DecodeEntry(br, lit, litBits);
                    if (e & kLiteral) {
                        *out++ = uint8_t(e >> 16);
                        continue;
                    }
                }
                br.Refill();
            } else {
                continue;
            }
        }
        if (e & kSpecial) {
            if ((e >> 16) == 0) return BlockEnd::EndOfBlock;
            fault = Refusal::BadCode;
            return BlockEnd::Failed;
        }
        // Length code: at most 15 + 5 bits; the distance that follows at most 15 + 13 more.
        size_t length = (e >> 16) + br.Take((e >> 8) & 0xff);
        e = DecodeEntry(br, dist, distBits);
        if (e & kSpecial) {
            fault = Refusal::BadCode;
            return BlockEnd::Failed;
        }
        const size_t distance = (e >> 16) + br.Take((e >> 8) & 0xff);
        if (distance > size_t(out - outStart)) {
            fault = Refusal::BadDistance;
            return BlockEnd::Failed;
        }
        if (out < roomyEnd) {
            CopyMatch(out, distance, length, true);
            out += length;
            continue;
        }
        const size_t room = size_t(outEnd - out);
        const bool full = length >= room;
        length = std::min(length, room);
        CopyMatch(out, distance, length, false);
        out += length;
        if (full) return BlockEnd::OutputFull;
    }
}

Refusal InflateBlocks(uint8_t* outStart, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced) {
    BitReader br{in, in + inSize};
    uint8_t* out = outStart;
    uint8_t* const outEnd = outStart + outSize;
    // Dynamic-block tables, kept per thread so small streams pay no allocation.
    static thread_local std::unique_ptr<Tables> dynamic;
    Refusal result = Refusal::None;
    for (;;) {
        if (out == outEnd && outSize > 0) break;
        br.Refill();
        if (br.Overrun()) {
            result = Refusal::CompressedDataEnds;
            break;
        }
        const bool final = br.Take(1) != 0;
        const unsigned type = br.Take(2);
        BlockEnd end = BlockEnd::Failed;
        Refusal fault = Refusal::None;
        if (type == 0) {
            // Stored block: realign on a byte; whole bytes still buffered go back to the input.
            br.Drop(br.count & 7);
            const size_t buffered = br.count >> 3;
            fault = Refusal::CompressedDataEnds;
            if (br.padding > buffered) {
                result = fault;
                break;
            }
            br.p -= buffered - br.padding;
            br.buf = 0;
            br.count = 0;
            br.padding = 0;
            if (br.end - br.p < 4) {
                result = fault;
                break;
            }
            const unsigned len = br.p[0] | (br.p[1] << 8);
            const unsigned nlen = br.p[2] | (br.p[3] << 8);
            br.p += 4;
            if (len != (~nlen & 0xffff)) {
                result = Refusal::BadStoredLength;
                break;
            }
            if (size_t(br.end - br.p) < len) {
                result = fault;
                break;
            }
            const size_t room = size_t(outEnd - out);
            const size_t n = std::min<size_t>(len, room);
            std::memcpy(out, br.p, n);
            out += n;
            br.p += len;
            end = n < len ? BlockEnd::OutputFull : BlockEnd::EndOfBlock;
        } else if (type == 1) {
            end = DecodeHuffmanBlock(br, FixedTables(), outStart, out, outEnd, fault);
        } else if (type == 2) {
            if (!dynamic) dynamic.reset(new Tables);  // filled by ReadDynamicTables before use
            fault = ReadDynamicTables(br, *dynamic);
            if (fault == Refusal::None) end = DecodeHuffmanBlock(br, *dynamic, outStart, out, outEnd, fault);
        } else {
            fault = Refusal::BadBlockType;
        }
        // A fault met after the input ran out is the input's end, whatever it looked like.
        if (br.Overrun()) {
            result = Refusal::CompressedDataEnds;
            break;
        }
        if (end == BlockEnd::Failed) {
            result = fault;
            break;
        }
        if (end == BlockEnd::OutputFull || final) break;
    }
    if (produced) *produced = size_t(out - outStart);
    return result;
}

}  // namespace

Refusal InflateRaw(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced) {
    try {
        return InflateBlocks(out, outSize, in, inSize, produced);
    } catch (const std::bad_alloc&) {
        if (produced) *produced = 0;
        return Refusal::OutOfMemory;
    }
}

Refusal Inflate(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced) {
    if (inSize < 2) {
        if (produced) *produced = 0;
        return Refusal::CompressedDataEnds;
    }
    return InflateRaw(out, outSize, in + 2, inSize - 2, produced);
}

}  // namespace imaging
