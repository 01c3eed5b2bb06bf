#include "imaging/huffman_tables.h"

#include "imaging/word_access.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace imaging {
namespace huffman {
namespace {

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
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
        // Lengths below 16 are written as they are, like literals, and pair up the same way.
        return symbol < 16 ? kLiteral | (symbol << 16) : symbol << 16;
    }
    return kInvalid;
}

// Each byte with its bits in reverse order.
constexpr std::array<uint8_t, 256> kReversedBytes = [] {
    std::array<uint8_t, 256> r{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned bit = 0; bit < 8; ++bit)
            if (b & (1u << bit)) r[b] |= uint8_t(0x80u >> bit);
    return r;
}();
// The low `length` bits of `code` in reverse order.
inline uint16_t ReverseBits(unsigned code, unsigned length) {
    return uint16_t(((unsigned(kReversedBytes[code & 0xff]) << 8) | kReversedBytes[(code >> 8) & 0xff]) >>
                    (16 - length));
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

// Where the bits of a root slot begin with a literal code and go on with a second whole one, the
// slot decodes both. Slots are visited from the top down: the second code is looked up at a lower
// index, still holding its single entry.
void AddLiteralPairs(uint32_t* table, unsigned rootBits) {
    for (unsigned i = 1u << rootBits; i-- > 0;) {
        const uint32_t first = table[i];
        if ((first & (kLiteral | kSubtable | kSpecial)) != kLiteral) continue;
        const unsigned firstBits = EntryBits(first);
        if (firstBits >= rootBits) continue;
        const uint32_t second = table[i >> firstBits];
        if ((second & (kLiteral | kSubtable | kSpecial | kLiteralPair)) != kLiteral) continue;
        const unsigned bits = firstBits + EntryBits(second);
        if (bits > rootBits) continue;
        table[i] = kLiteral | kLiteralPair | bits | (firstBits << 9) | (first & 0x00ff0000u) |
                   ((second & 0x00ff0000u) << 8);
    }
}

}  // namespace

bool BuildTable(uint32_t* table, size_t tableSize, unsigned maxRootBits, const uint8_t* lengths, unsigned count,
                CodeKind kind, unsigned& rootBits, bool literalPairs) {
    // Lengths come from 4-bit fields or the fixed code: never above 15. Unused symbols (length 0)
    // are skipped eight at a time; the counts go to four tables, so that a run of equal lengths is
    // not one chain of increments of the same counter.
    unsigned counts[4][kMaxCodeBits + 1] = {};
    unsigned s = 0;
    for (; s + 8 <= count; s += 8) {
        if (LoadLittle64(lengths + s) == 0) continue;
        for (unsigned k = 0; k < 8; k += 4) {
            ++counts[0][lengths[s + k]];
            ++counts[1][lengths[s + k + 1]];
            ++counts[2][lengths[s + k + 2]];
            ++counts[3][lengths[s + k + 3]];
        }
    }
    for (; s < count; ++s) ++counts[0][lengths[s]];
    unsigned perLength[kMaxCodeBits + 1];
    perLength[0] = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len)
        perLength[len] = counts[0][len] + counts[1][len] + counts[2][len] + counts[3][len];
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
    unsigned offsets[kMaxCodeBits + 2] = {};
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) offsets[len + 1] = offsets[len] + perLength[len];
    unsigned starts[kMaxCodeBits + 2];
    std::copy(offsets, offsets + kMaxCodeBits + 2, starts);
    std::array<uint16_t, 288> sorted;  // the first `total` entries are written below
    for (unsigned at = 0; at < count; ++at) {
        // Eight unused symbols at a time, as above.
        if ((at & 7) == 0 && at + 8 <= count && LoadLittle64(lengths + at) == 0) {
            at += 7;
            continue;
        }
        if (lengths[at]) sorted[offsets[lengths[at]]++] = uint16_t(at);
    }
    const unsigned total = starts[kMaxCodeBits + 1];
    // The codes bit-reversed, as the stream sends them. The codes of one length are consecutive
    // numbers from that length's first code, so each is worked out on its own.
    std::array<uint16_t, 288> reversed;
    unsigned code = 0;
    for (unsigned len = 1; len <= maxLength; ++len) {
        code = (code + perLength[len - 1]) << 1;
        unsigned c = code;
        for (unsigned i = starts[len]; i < starts[len + 1]; ++i, ++c) reversed[i] = ReverseBits(c, len);
    }

    const uint32_t* const entries = kSymbolEntries.Of(kind);
    const unsigned rootSize = 1u << rootBits;
    const unsigned rootMask = rootSize - 1;
    // Codes that fit the root, shortest first: a code of length L fills every 2^L-th slot. Each
    // length's codes are written into the first 2^L slots, which are then doubled for the next
    // length, so every slot is written in one run per length rather than one loop per code. The
    // slots the first doublings copy before a longer code claims them are overwritten then.
    for (unsigned len = 1, half = 1; len <= rootBits; ++len, half *= 2) {
        if (len > 1) std::memcpy(table + half, table, half * sizeof *table);
        for (unsigned i = starts[len]; i < starts[len + 1]; ++i) table[reversed[i]] = entries[sorted[i]] | len;
    }
    size_t used = rootSize;
    unsigned i = starts[rootBits + 1];
    while (i < total) {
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
    if (literalPairs) AddLiteralPairs(table, rootBits);
    return true;
}

const Inflater::Tables& FixedTables() {
    static const std::unique_ptr<Inflater::Tables> fixed = [] {
        auto t = std::make_unique<Inflater::Tables>();
        uint8_t lengths[288 + 32];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        std::fill(lengths + 288, lengths + 320, 5);
        BuildTable(t->lit.data(), t->lit.size(), kLitRootBits, lengths, 288, CodeKind::LitLen, t->litBits, true);
        BuildTable(t->dist.data(), t->dist.size(), kDistRootBits, lengths + 288, 32, CodeKind::Dist, t->distBits);
        return t;
    }();
    return *fixed;
}

}  // namespace huffman
}  // namespace imaging
