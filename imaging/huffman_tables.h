// Decoding tables of the inflater's Huffman codes: one lookup of the next bits of the stream gives
// a whole symbol for most codes; longer codes go through a second-level table.
#pragma once
#include "imaging/inflater.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace imaging {
namespace huffman {

// Table entry: bits 0-5 the bits the entry consumes, bit 6 literal, bit 7 second-level table,
// bits 8-14 the extra bits of a length or distance (or the index bits of a second-level table; for a
// literal entry bit 8 says it holds two literals and bits 9-12 give the first one's code length),
// bit 15 special, bits 16-31 the value (literal
// byte or two, length or distance base, second-level table offset). The consumed bits sit alone in
// the low bits so that a decoder can subtract whole entries from a bit count it reads modulo 64.
constexpr uint32_t kLiteral = 0x40;
constexpr uint32_t kSubtable = 0x80;
constexpr uint32_t kLiteralPair = 0x100;
constexpr uint32_t kSpecial = 0x8000;  // value 0: end of block, value 1: invalid code
constexpr uint32_t kEndOfBlock = kSpecial;
constexpr uint32_t kInvalid = kSpecial | (1u << 16);

inline unsigned EntryBits(uint32_t e) { return e & 63; }
inline unsigned EntryExtra(uint32_t e) { return (e >> 8) & 0x7f; }
inline unsigned FirstLiteralBits(uint32_t pair) { return (pair >> 9) & 15; }

constexpr unsigned kLitRootBits = 11;
// For short outputs, where building the tables costs more than a lookup that resolves fewer codes.
constexpr unsigned kSmallLitRootBits = 10;
constexpr unsigned kDistRootBits = 8;
constexpr unsigned kCodeLenRootBits = 7;
constexpr unsigned kMaxCodeBits = 15;
// Most entries a table of `symbols` codes can need: the root, plus second-level tables. A
// second-level table of k index bits holds a complete code whose longest member is k bits below the
// root slot, so it needs at least k + 1 codes; the most entries come from as many of the largest
// tables as the codes allow.
constexpr size_t MaxTableSize(unsigned rootBits, unsigned symbols) {
    const unsigned k = kMaxCodeBits - rootBits;
    const unsigned full = symbols / (k + 1), rest = symbols % (k + 1);
    return (size_t(1) << rootBits) + full * (size_t(1) << k) + (rest > 1 ? size_t(1) << (rest - 1) : 0);
}
constexpr size_t kLitTableSize = MaxTableSize(kLitRootBits, 288) > MaxTableSize(kSmallLitRootBits, 288)
                                     ? MaxTableSize(kLitRootBits, 288)
                                     : MaxTableSize(kSmallLitRootBits, 288);
constexpr size_t kDistTableSize = MaxTableSize(kDistRootBits, 32);
constexpr size_t kCodeLenTableSize = 1u << kCodeLenRootBits;

enum class CodeKind { LitLen, Dist, CodeLen };

// Builds the table of the canonical code with these `count` code lengths. The root table indexes
// min(maxRootBits, longest code) bits, so small code sets build small tables; `rootBits` receives
// that width. False for an over-subscribed set, and for an incomplete one except the empty set and
// a single code of length 1 of a literal/length or distance code (RFC 1951 allows both); slots no
// code reaches then decode as invalid. With `literalPairs`, root entries whose bits hold two whole
// literal codes (or two codes of plain lengths, in a code-length code) decode both at once (worth
// its cost on long outputs, and on the code lengths of every dynamic block).
bool BuildTable(uint32_t* table, size_t tableSize, unsigned maxRootBits, const uint8_t* lengths, unsigned count,
                CodeKind kind, unsigned& rootBits, bool literalPairs = false);

}  // namespace huffman

struct Inflater::Tables {
    std::array<uint32_t, huffman::kLitTableSize> lit;
    std::array<uint32_t, huffman::kDistTableSize> dist;
    unsigned litBits = huffman::kLitRootBits;
    unsigned distBits = huffman::kDistRootBits;
};

namespace huffman {
// The tables of the fixed code, built once.
const Inflater::Tables& FixedTables();
}  // namespace huffman

}  // namespace imaging
