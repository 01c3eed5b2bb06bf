// Table-driven DEFLATE decoder. The hot loop keeps the bit buffer in locals, refills it a word at a
// time without a branch, decodes up to three literal entries (one or two literals each) per refill
// and copies back-references in words; it runs while the current input piece and the output window
// have room. A careful loop that refills across pieces and stops exactly at the window's end takes
// over near either end; the input's last bytes are read from a zero-padded copy, so that the fast
// loop also runs there.
#include "imaging/inflater.h"

#include "imaging/huffman_tables.h"
#include "imaging/word_access.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

// The hot loop is also built for processors with BMI2 (shifts by a register without flag
// dependencies), chosen at run time; its helpers are inlined into both builds.
#if defined(__GNUC__)
#define IMAGING_INLINE inline __attribute__((always_inline))
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__BMI2__)
#define IMAGING_BMI2_DISPATCH 1
#endif
#else
#define IMAGING_INLINE inline
#endif

namespace imaging {

using namespace huffman;

namespace {

constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The fast loop runs while more than kFastOutputRoom bytes of output are left: a round of literals
// is three entries at most, each stored as two bytes (a single literal's second byte is overwritten
// next). A back-reference also needs its length plus the overshoot of word copies in room, or it is
// copied exactly.
constexpr size_t kCopyOvershoot = 32;
constexpr size_t kFastOutputRoom = 5;
// Input the fast loop needs: two word refills per round.
constexpr ptrdiff_t kFastInputRoom = 16;

IMAGING_INLINE uint32_t LowBits(uint64_t v, unsigned n) { return uint32_t(v & ((uint64_t(1) << n) - 1)); }

// For a distance below eight, from tables (a division, or a loop whose turns depend on the distance,
// would cost more than a short match): the whole periods that fit in a word, and the factor that
// repeats one period through a word (one term a period; no two overlap, so nothing carries).
constexpr uint8_t kWordPeriods[8] = {0, 8, 8, 6, 8, 5, 6, 7};
constexpr uint64_t kPeriodRepeats[8] = {0,
                                        0x0101010101010101ull,
                                        0x0001000100010001ull,
                                        0x0001000001000001ull,
                                        0x0000000100000001ull,
                                        0x0000010000000001ull,
                                        0x0001000000000001ull,
                                        0x0100000000000001ull};

// The word of the `distance` bytes at `src` repeated. The load may read bytes past them, inside the
// room of the match; they are masked off.
IMAGING_INLINE uint64_t RepeatedWord(const uint8_t* src, size_t distance) {
    return (LoadLittle64(src) & ((uint64_t(1) << (8 * distance)) - 1)) * kPeriodRepeats[distance];
}

// The first and the last `kPiece` bytes of `n` (kPiece <= n <= 2 kPiece), both read before either
// is written.
template <size_t kPiece>
IMAGING_INLINE void MoveEnds(uint8_t* dst, const uint8_t* src, size_t n) {
    uint8_t head[kPiece], last[kPiece];
    std::memcpy(head, src, kPiece);
    std::memcpy(last, src + n - kPiece, kPiece);
    std::memcpy(dst, head, kPiece);
    std::memcpy(dst + n - kPiece, last, kPiece);
}

// Copies `n` bytes between places that do not overlap: up to 64 in two moves inline (the second
// may write bytes of the first again), more through the library. One period of a back-reference is
// such a copy, from the period before the match, which this copy never writes: no read waits for
// one of its stores.
IMAGING_INLINE void CopyApart(uint8_t* dst, const uint8_t* src, size_t n) {
    if (n > 64) {
        std::memcpy(dst, src, n);
    } else if (n >= 32) {
        MoveEnds<32>(dst, src, n);
    } else if (n >= 16) {
        MoveEnds<16>(dst, src, n);
    } else if (n >= 8) {
        MoveEnds<8>(dst, src, n);
    } else {
        for (size_t k = 0; k < n; ++k) dst[k] = src[k];
    }
}

// Copies a back-reference of `length` bytes from `distance` back, in words; may write up to 31
// bytes past the end of the match, which later output overwrites.
IMAGING_INLINE void CopyMatchFast(uint8_t* dst, size_t distance, size_t length) {
    const uint8_t* src = dst - distance;
    uint8_t* const stop = dst + length;
    if (distance >= 32) {
        // 32 bytes a step: from 32 bytes back or more, no step reads what it writes.
        do {
#ifdef IMAGING_SSE2
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), b);
#else
            uint8_t block[32];
            std::memcpy(block, src, 32);
            std::memcpy(dst, block, 32);
#endif
            dst += 32;
            src += 32;
        } while (dst < stop);
    } else if (distance >= 8) {
        // One period a step (a whole period past the match's end stays within the overshoot): a
        // copy that read back what it had just stored, in pieces that straddle two stores, would
        // wait for each of them to reach the cache.
        do {
            CopyApart(dst, src, distance);
            dst += distance;
        } while (dst < stop);
    } else {
        // A word of the repeated bytes, kept in a register: stored at every multiple of the distance
        // that fits in a word, it lays the same bytes down again.
        const uint64_t v = RepeatedWord(src, distance);
        const size_t step = kWordPeriods[distance];
        do {
            StoreLittle64(dst, v);
            StoreLittle64(dst + step, v);
            dst += 2 * step;
        } while (dst < stop);
    }
}

// The same, writing exactly `length` bytes: near the end of the output, where word copies would
// overshoot. Still in words and periods, each read from the bytes before the match, so that no
// read waits for a store of the same copy.
inline void CopyMatchExact(uint8_t* dst, size_t distance, size_t length) {
    const uint8_t* src = dst - distance;
    if (length < 8) {
        for (size_t k = 0; k < length; ++k) dst[k] = src[k];
        return;
    }
    if (distance >= 8) {
        // Whole periods, then the start of one more, which the bytes before the match hold whole.
        size_t k = 0;
        for (; k + distance <= length; k += distance) CopyApart(dst + k, src, distance);
        CopyApart(dst + k, src, length - k);
        return;
    }
    if (distance == 1 && length >= 64) {
        std::memset(dst, *src, length);
        return;
    }
    // A word of the repeated bytes, stored at multiples of the distance while a whole word fits,
    // then its first bytes.
    const uint64_t v = RepeatedWord(src, distance);
    const size_t step = kWordPeriods[distance];
    size_t k = 0;
    for (; k + 8 <= length; k += step) StoreLittle64(dst + k, v);
    for (unsigned i = 0; k + i < length; ++i) dst[k + i] = uint8_t(v >> (8 * i));
}

struct FastTables {
    const uint32_t* lit;
    const uint32_t* dist;
    unsigned litBits;
    unsigned distBits;
};

// The fast loop's state. `count` is read modulo 64: whole table entries are subtracted from it.
struct FastCursor {
    uint64_t buf;
    unsigned count;
    const uint8_t* in;
    const uint8_t* inEnd;
    uint8_t* out;
    uint8_t* outEnd;  // the loop runs while out is below this and the input has room
    uint8_t* end;     // nothing is written here or past it
    const uint8_t* window;
    size_t pendingLength;  // a back-reference cut at `end`: what is left of it
    size_t pendingDistance;
};

enum class FastEnd { Left, EndOfBlock, BadCode, BadDistance, Stopped };

IMAGING_INLINE void Store16(uint8_t* p, uint32_t v) {
    const uint16_t x = uint16_t(v);
    std::memcpy(p, &x, 2);
}

// Decodes while the output and the input have room for a whole round: a refill, up to three
// literal entries (one or two literals each) and a back-reference. Locals only: nothing it stores
// can change them.
IMAGING_INLINE FastEnd FastSymbolsBody(FastCursor& c, const FastTables& t) {
    uint64_t buf = c.buf;
    unsigned count = c.count;
    const uint8_t* in = c.in;
    const uint8_t* const inEnd = c.inEnd;
    uint8_t* op = c.out;
    uint8_t* const opEnd = c.outEnd;
    uint8_t* const end = c.end;
    const uint8_t* const window = c.window;
    const uint32_t* const lit = t.lit;
    const uint32_t* const dist = t.dist;
    const uint64_t litMask = (uint64_t(1) << t.litBits) - 1;
    const uint64_t distMask = (uint64_t(1) << t.distBits) - 1;
    FastEnd result = FastEnd::Left;
    // Consumes an entry's bits (whole entries come off the count, read modulo 64).
    auto consume = [&](uint32_t e) {
        buf >>= e & 63;
        count -= e;
    };
    auto refill = [&] {
        buf |= LoadLittle64(in) << (count & 63);
        in += 7 - ((count >> 3) & 7);
        count |= 56;
    };
    // A root literal entry: one literal, or two; the store writes two bytes either way.
    auto literals = [&](uint32_t e) {
        consume(e);
        Store16(op, e >> 16);
        op += 1 + ((e >> 8) & 1);
    };
    while (op < opEnd && inEnd - in >= kFastInputRoom) {
        refill();
        uint32_t e = lit[buf & litMask];
        if (e & kLiteral) {
            // 56 buffered bits hold three root entries of at most 11 bits and a code of 15 more.
            literals(e);
            e = lit[buf & litMask];
            if (e & kLiteral) {
                literals(e);
                e = lit[buf & litMask];
                if (e & kLiteral) {
                    literals(e);
                    continue;
                }
            }
            refill();
        }
        if (e & kSubtable) {
            consume(e);
            e = lit[(e >> 16) + LowBits(buf, EntryExtra(e))];
            if (e & kLiteral) {
                consume(e);
                *op++ = uint8_t(e >> 16);
                continue;
            }
        }
        if (e & kSpecial) {
            consume(e);
            result = (e >> 16) == 0 ? FastEnd::EndOfBlock : FastEnd::BadCode;
            break;
        }
        // Length code: at most 15 + 5 bits; the distance that follows at most 15 + 13 more.
        consume(e);
        const unsigned lengthExtra = EntryExtra(e);
        const size_t length = (e >> 16) + LowBits(buf, lengthExtra);
        buf >>= lengthExtra;
        count -= lengthExtra;
        uint32_t d = dist[buf & distMask];
        if (d & kSubtable) {
            consume(d);
            d = dist[(d >> 16) + LowBits(buf, EntryExtra(d))];
        }
        consume(d);
        if (d & kSpecial) {
            result = FastEnd::BadCode;
            break;
        }
        const unsigned distExtra = EntryExtra(d);
        const size_t distance = (d >> 16) + LowBits(buf, distExtra);
        buf >>= distExtra;
        count -= distExtra;
        if (distance > size_t(op - window)) {
            result = FastEnd::BadDistance;
            break;
        }
        if (length + kCopyOvershoot <= size_t(end - op)) {
            CopyMatchFast(op, distance, length);
            op += length;
            continue;
        }
        const size_t n = std::min<size_t>(length, size_t(end - op));
        CopyMatchExact(op, distance, n);
        op += n;
        if (n < length) {
            c.pendingLength = length - n;
            c.pendingDistance = distance;
            result = FastEnd::Stopped;
            break;
        }
    }
    c.buf = buf;
    c.count = count & 63;
    c.in = in;
    c.out = op;
    return result;
}

FastEnd FastSymbolsGeneric(FastCursor& c, const FastTables& t) { return FastSymbolsBody(c, t); }

#ifdef IMAGING_BMI2_DISPATCH
__attribute__((target("bmi2"))) FastEnd FastSymbolsBmi2(FastCursor& c, const FastTables& t) {
    return FastSymbolsBody(c, t);
}
#endif

std::atomic<bool> genericLoop{false};

FastEnd FastSymbols(FastCursor& c, const FastTables& t) {
#ifdef IMAGING_BMI2_DISPATCH
    static const bool bmi2 = __builtin_cpu_supports("bmi2");
    if (bmi2 && !genericLoop.load(std::memory_order_relaxed)) return FastSymbolsBmi2(c, t);
#endif
    return FastSymbolsGeneric(c, t);
}

}  // namespace

void SetInflateLoop(InflateLoop loop) { genericLoop.store(loop == InflateLoop::Generic, std::memory_order_relaxed); }

bool MemoryInput::Next(const uint8_t*& data, size_t& size) {
    if (given_) return false;
    given_ = true;
    data = data_;
    size = size_;
    return true;
}

Inflater::Inflater(InflateInput& input, uint64_t inputSize, uint64_t outputLimit, bool zlibHeader)
    : input_(input),
      restAfterPiece_(inputSize),
      limit_(outputLimit),
      litRootBits_(outputLimit < 65536 ? kSmallLitRootBits : kLitRootBits) {
    if (zlibHeader && (inputSize < 2 || !SkipBytes(2))) Refuse(Refusal::CompressedDataEnds);
}

Inflater::~Inflater() = default;

Inflater::Status Inflater::Refuse(Refusal refusal) {
    refusal_ = refusal;
    phase_ = Phase::Refused;
    return Status::Refused;
}

// The output is complete: the stream was read only as far as needed, but that far it must have
// been there.
Inflater::Status Inflater::Finish() {
    if (Overrun()) return Refuse(Refusal::CompressedDataEnds);
    phase_ = Phase::Done;
    return Status::Done;
}

bool Inflater::NextPiece() {
    if (pendingTail_) {
        FillTail(pendingTail_, kTail);
        pendingTail_ = nullptr;
        p_ = tail_;
        end_ = tail_ + sizeof tail_;
        tailEnd_ = tail_ + kTail;
        return true;
    }
    while (restAfterPiece_ > 0) {
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (!input_.Next(data, size)) {
            restAfterPiece_ = 0;
            return false;
        }
        size = size_t(std::min<uint64_t>(size, restAfterPiece_));
        restAfterPiece_ -= size;
        if (size == 0) continue;
        if (restAfterPiece_ > 0) {
            p_ = data;
            end_ = data + size;
        } else if (size > kWholeTail) {
            // The last piece: its last bytes move to the tail when the rest is read.
            p_ = data;
            end_ = data + size - kTail;
            pendingTail_ = end_;
        } else {
            // Short enough to be read whole from the tail, by the fast loop too.
            FillTail(data, size);
            p_ = tail_;
            end_ = tail_ + sizeof tail_;
            tailEnd_ = tail_ + size;
        }
        return true;
    }
    return false;
}

// Zeros, then the bytes in whole words: the first refill reads the tail's first word at once, and
// a word read across a short store and a long one would wait for both to reach the cache.
void Inflater::FillTail(const uint8_t* data, size_t size) {
    std::memset(tail_, 0, sizeof tail_);
    size_t k = 0;
    for (; k + 8 <= size; k += 8) StoreLittle64(tail_ + k, LoadLittle64(data + k));
    if (k == size) return;
    const unsigned rest = unsigned(size - k);
    uint64_t last = 0;
    if (size >= 8) {
        last = LoadLittle64(data + size - 8) >> (8 * (8 - rest));
    } else {
        for (unsigned i = 0; i < rest; ++i) last |= uint64_t(data[k + i]) << (8 * i);
    }
    StoreLittle64(tail_ + k, last);
}

size_t Inflater::Padding() const { return padding_ + (tailEnd_ && p_ > tailEnd_ ? size_t(p_ - tailEnd_) : 0); }

size_t Inflater::InputLeft() const {
    if (tailEnd_) return p_ < tailEnd_ ? size_t(tailEnd_ - p_) : 0;
    return size_t(end_ - p_) + (pendingTail_ ? kTail : 0) + size_t(restAfterPiece_);
}

bool Inflater::SkipBytes(size_t n) {
    if (InputLeft() < n) return false;
    while (n > 0) {
        if (p_ == end_ && !NextPiece()) return false;
        const size_t k = std::min<size_t>(n, size_t(end_ - p_));
        p_ += k;
        n -= k;
    }
    return true;
}

// Afterwards 56 to 63 bits are buffered.
inline void Inflater::Refill() {
    if (end_ - p_ >= 8) {
        buf_ |= LoadLittle64(p_) << count_;
        p_ += (63 - count_) >> 3;
        count_ |= 56;
        return;
    }
    RefillSlow();
}

void Inflater::RefillSlow() {
    while (count_ < 56) {
        if (p_ == end_ && !NextPiece()) {
            // Past the last byte: zero bytes up to the same fill, all at once (no bits of later
            // input sit above the count any more).
            const unsigned bytes = (63 - count_) >> 3;
            padding_ += bytes;
            count_ += 8 * bytes;
            return;
        }
        if (end_ - p_ >= 8) {
            Refill();
            return;
        }
        buf_ |= uint64_t(*p_++) << count_;
        count_ += 8;
    }
}

inline uint32_t Inflater::Take(unsigned n) {
    const uint32_t v = LowBits(buf_, n);
    buf_ >>= n;
    count_ -= n;
    return v;
}

namespace {

// Looks up one symbol; the caller has refilled the buffer. A pair of literals comes back as the
// first literal alone.
inline uint32_t DecodeEntry(uint64_t& buf, unsigned& count, const uint32_t* table, unsigned rootBits) {
    uint32_t e = table[LowBits(buf, rootBits)];
    if (e & kSubtable) {
        buf >>= rootBits;
        count -= rootBits;
        e = table[(e >> 16) + LowBits(buf, EntryExtra(e))];
    }
    unsigned bits = EntryBits(e);
    if ((e & (kLiteral | kLiteralPair)) == (kLiteral | kLiteralPair)) {
        bits = FirstLiteralBits(e);
        e = kLiteral | (e & 0x00ff0000u);
    }
    buf >>= bits;
    count -= bits;
    return e;
}

}  // namespace

Refusal Inflater::ReadDynamicTables() {
    Refill();
    const unsigned hlit = Take(5) + 257;
    const unsigned hdist = Take(5) + 1;
    const unsigned hclen = Take(4) + 4;
    if (hlit > 286 || hdist > 30) return Refusal::BadCodeSet;
    uint8_t codeLengthLengths[19] = {};
    for (unsigned i = 0; i < hclen; ++i) {
        Refill();
        codeLengthLengths[kCodeLengthOrder[i]] = uint8_t(Take(3));
    }
    uint32_t codeLenTable[kCodeLenTableSize];
    unsigned codeLenBits = 0;
    if (!BuildTable(codeLenTable, kCodeLenTableSize, kCodeLenRootBits, codeLengthLengths, 19, CodeKind::CodeLen,
                    codeLenBits, true))
        return Refusal::BadCodeSet;

    // The code lengths, with the bit reader in locals (the stores to `lengths` could otherwise
    // change it); a code and its repeat bits take at most 14 bits.
    uint8_t lengths[286 + 30];  // the first hlit + hdist are written below
    const unsigned total = hlit + hdist;
    unsigned n = 0;
    uint64_t buf = buf_;
    unsigned count = count_;
    Refusal fault = Refusal::None;
    while (n < total) {
        if (count < 14) {
            if (end_ - p_ >= 8) {
                buf |= LoadLittle64(p_) << count;
                p_ += (63 - count) >> 3;
                count |= 56;
            } else {
                buf_ = buf;
                count_ = count;
                RefillSlow();
                buf = buf_;
                count = count_;
            }
        }
        // Two plain lengths whose codes fit the root bits come from one lookup (a code-length code
        // is at most 7 bits: its table has no second level).
        const uint32_t pair = codeLenTable[LowBits(buf, codeLenBits)];
        if ((pair & (kLiteral | kLiteralPair)) == (kLiteral | kLiteralPair) && total - n >= 2) {
            buf >>= EntryBits(pair);
            count -= EntryBits(pair);
            lengths[n] = uint8_t(pair >> 16);
            lengths[n + 1] = uint8_t(pair >> 24);
            n += 2;
            continue;
        }
        const uint32_t e = DecodeEntry(buf, count, codeLenTable, codeLenBits);
        if (e & kSpecial) {
            fault = Refusal::BadCode;
            break;
        }
        const unsigned symbol = (e >> 16) & 0xff;
        if (symbol < 16) {
            lengths[n++] = uint8_t(symbol);
            continue;
        }
        if (symbol == 16 && n == 0) {  // nothing to repeat (found before its repeat bits are read)
            fault = Refusal::BadCodeSet;
            break;
        }
        static constexpr unsigned kRepeatBits[3] = {2, 3, 7}, kRepeatBase[3] = {3, 3, 11};
        const unsigned extra = kRepeatBits[symbol - 16];
        const unsigned repeat = kRepeatBase[symbol - 16] + LowBits(buf, extra);
        buf >>= extra;
        count -= extra;
        const uint8_t value = symbol == 16 ? lengths[n - 1] : 0;
        if (repeat > total - n) {
            fault = Refusal::BadCodeSet;
            break;
        }
        std::fill(lengths + n, lengths + n + repeat, value);
        n += repeat;
    }
    buf_ = buf;
    count_ = count;
    if (fault != Refusal::None) return fault;
    if (Overrun()) return Refusal::CompressedDataEnds;
    if (lengths[256] == 0) return Refusal::BadCodeSet;  // a block needs its end code
    if (!dynamic_) dynamic_.reset(new Tables);
    Tables& t = *dynamic_;
    const bool built =
        BuildTable(t.lit.data(), t.lit.size(), litRootBits_, lengths, hlit, CodeKind::LitLen, t.litBits,
                   litRootBits_ == kLitRootBits) &&
        BuildTable(t.dist.data(), t.dist.size(), kDistRootBits, lengths + hlit, hdist, CodeKind::Dist, t.distBits);
    tables_ = &t;
    return built ? Refusal::None : Refusal::BadCodeSet;
}

// Stored block: realign on a byte; the whole bytes still buffered are the block's first bytes.
Refusal Inflater::StartStoredBlock() {
    Take(count_ & 7);
    const size_t buffered = count_ >> 3;
    const size_t padding = Padding();
    if (padding > buffered) return Refusal::CompressedDataEnds;
    const size_t real = buffered - padding;
    // Padding only follows the last input byte: the real buffered bytes and the input left are
    // what the block can have.
    count_ = unsigned(real * 8);
    padding_ = 0;
    if (tailEnd_ && p_ > tailEnd_) p_ = tailEnd_;
    const size_t available = real + InputLeft();
    if (available < 4) return Refusal::CompressedDataEnds;
    uint32_t header = 0;
    for (unsigned shift = 0; shift < 32; shift += 8) {
        if (count_ >= 8) {
            header |= Take(8) << shift;
        } else {
            // `available` counted this byte, unless the input is shorter than announced.
            if (p_ == end_ && !NextPiece()) return Refusal::CompressedDataEnds;
            header |= uint32_t(*p_++) << shift;
        }
    }
    const unsigned len = header & 0xffff;
    const unsigned nlen = header >> 16;
    if (len != (~nlen & 0xffff)) return Refusal::BadStoredLength;
    if (available - 4 < len) return Refusal::CompressedDataEnds;
    storedLeft_ = len;
#if defined(__GNUC__)
    // The copy reads its bytes in order; the next block's header after them would otherwise be a
    // miss of its own on incompressible data.
    if (size_t(end_ - p_) > len) __builtin_prefetch(p_ + len);
#endif
    return Refusal::None;
}

// Incompressible data comes as stored blocks in a row. After one, with nothing buffered, the next
// block's header is read straight from the input and the block copied whole, when it is a stored
// block with a sound length that lies in this piece and fits the room; anything else goes the
// general way, which reads it again from the same place.
bool Inflater::NextStoredInPlace(uint8_t*& out, uint8_t* end) {
    const uint8_t* const inputEnd = tailEnd_ ? tailEnd_ : end_;
    if (count_ != 0 || inputEnd - p_ < 5 || (p_[0] & 6) != 0) return false;
    const size_t len = size_t(p_[1]) | size_t(p_[2]) << 8;
    const size_t nlen = size_t(p_[3]) | size_t(p_[4]) << 8;
    if (len != (~nlen & 0xffff) || size_t(inputEnd - p_) - 5 < len || size_t(end - out) < len) return false;
    final_ = (p_[0] & 1) != 0;
    std::memcpy(out, p_ + 5, len);
    out += len;
    p_ += 5 + len;
    return true;
}

void Inflater::CopyStored(uint8_t*& out, size_t n) {
    storedLeft_ -= n;
    while (n > 0 && count_ >= 8) {
        *out++ = uint8_t(Take(8));
        --n;
    }
    if (count_ < 8) {
        buf_ = 0;
        count_ = 0;
    }
    while (n > 0) {
        if (p_ == end_ && !NextPiece()) {
            // An input shorter than announced: what is missing reads as zeros.
            std::memset(out, 0, n);
            out += n;
            return;
        }
        // StartStoredBlock made sure the block's bytes are all input, none of the tail's zeros.
        const size_t k = std::min<size_t>(n, size_t(end_ - p_));
        std::memcpy(out, p_, k);
        out += k;
        p_ += k;
        n -= k;
    }
}

Inflater::Status Inflater::Decode(uint8_t* window, uint8_t*& out, uint8_t* stop) {
    // The output limit within this call's room.
    uint8_t* end = stop;
    bool endIsLimit = false;
    if (limit_ - produced_ <= uint64_t(stop - out)) {
        end = out + (limit_ - produced_);
        endIsLimit = true;
    }
    uint8_t* const start = out;
    Status status = Status::Stopped;
    for (;;) {
        if (phase_ == Phase::Done) {
            status = Status::Done;
            break;
        }
        if (phase_ == Phase::Refused) {
            status = Status::Refused;
            break;
        }
        if (phase_ == Phase::BlockStart) {
            if (endIsLimit && out == end && limit_ > 0) {
                status = Finish();
                break;
            }
            Refill();
            if (Overrun()) {
                status = Refuse(Refusal::CompressedDataEnds);
                break;
            }
            final_ = Take(1) != 0;
            const unsigned type = Take(2);
            Refusal fault = Refusal::None;
            if (type == 0) {
                fault = StartStoredBlock();
                if (fault == Refusal::None) phase_ = Phase::Stored;
            } else if (type == 1) {
                tables_ = &FixedTables();
                phase_ = Phase::Huffman;
            } else if (type == 2) {
                fault = ReadDynamicTables();
                if (fault == Refusal::None) phase_ = Phase::Huffman;
            } else {
                fault = Refusal::BadBlockType;
            }
            // A fault met after the input ran out is the input's end, whatever it looked like.
            if (Overrun()) fault = Refusal::CompressedDataEnds;
            if (fault != Refusal::None) {
                status = Refuse(fault);
                break;
            }
            continue;
        }
        bool blockEnded = false;
        if (phase_ == Phase::Stored) {
            const size_t n = std::min<size_t>(storedLeft_, size_t(end - out));
            CopyStored(out, n);
            blockEnded = storedLeft_ == 0;
            while (blockEnded && !final_ && NextStoredInPlace(out, end)) {
            }
            if (!blockEnded) {
                if (endIsLimit) {
                    status = Finish();  // the rest of the block is not needed
                    break;
                }
                break;  // window full
            }
        } else {
            const SymbolsEnd e = DecodeSymbols(window, out, end);
            if (e == SymbolsEnd::Failed) {
                status = Refuse(Overrun() ? Refusal::CompressedDataEnds : refusal_);
                break;
            }
            if (e == SymbolsEnd::Stopped) {
                if (endIsLimit) status = Finish();
                break;
            }
            if (Overrun()) {
                status = Refuse(Refusal::CompressedDataEnds);
                break;
            }
            blockEnded = true;
        }
        if (blockEnded) {
            if (final_) {
                phase_ = Phase::Done;
                status = Status::Done;
                break;
            }
            phase_ = Phase::BlockStart;
        }
    }
    produced_ += uint64_t(out - start);
    return status;
}

// Decodes symbols until the end of the block, or until `out` reaches `end`. A failure leaves its
// reason in refusal_.
IMAGING_INLINE Inflater::SymbolsEnd Inflater::DecodeSymbols(uint8_t* window, uint8_t*& out, uint8_t* end) {
    if (pendingLength_ > 0) {
        const size_t n = std::min<size_t>(pendingLength_, size_t(end - out));
        CopyMatchExact(out, pendingDistance_, n);
        out += n;
        pendingLength_ -= n;
        if (pendingLength_ > 0) return SymbolsEnd::Stopped;
    }
    if (size_t(end - out) <= kFastOutputRoom || end_ - p_ < kFastInputRoom) {
        // No room for the fast loop: short outputs and the ends of pieces.
        bool fastAgain = false;
        const SymbolsEnd result = CarefulSymbols(window, out, end, fastAgain);
        if (!fastAgain) return result;
    }
    const FastTables tables{tables_->lit.data(), tables_->dist.data(), tables_->litBits, tables_->distBits};
    for (;;) {
        FastCursor c{buf_,   count_, p_, end_, out, size_t(end - out) > kFastOutputRoom ? end - kFastOutputRoom : out,
                     end,    window, 0,  0};
        const FastEnd fast = FastSymbols(c, tables);
        buf_ = c.buf;
        count_ = c.count;
        p_ = c.in;
        out = c.out;
        switch (fast) {
        case FastEnd::EndOfBlock: return SymbolsEnd::EndOfBlock;
        case FastEnd::BadCode: refusal_ = Refusal::BadCode; return SymbolsEnd::Failed;
        case FastEnd::BadDistance: refusal_ = Refusal::BadDistance; return SymbolsEnd::Failed;
        case FastEnd::Stopped:
            pendingLength_ = c.pendingLength;
            pendingDistance_ = c.pendingDistance;
            return SymbolsEnd::Stopped;
        case FastEnd::Left: break;
        }
        bool fastAgain = false;
        const SymbolsEnd result = CarefulSymbols(window, out, end, fastAgain);
        if (!fastAgain) return result;
    }
}

// One symbol at a time, with refills that cross pieces and pad past the input's end, and copies
// that stop exactly at `end`. Returns to the fast loop (fastAgain) once it has room again. The bit
// reader lives in locals between refills: stores to the output could otherwise change it.
Inflater::SymbolsEnd Inflater::CarefulSymbols(uint8_t* window, uint8_t*& out, uint8_t* end, bool& fastAgain) {
    const uint32_t* const lit = tables_->lit.data();
    const uint32_t* const dist = tables_->dist.data();
    const unsigned litBits = tables_->litBits;
    const unsigned distBits = tables_->distBits;
    uint64_t buf = buf_;
    unsigned count = count_;
    const uint8_t* in = p_;
    const uint8_t* inEnd = end_;
    uint8_t* op = out;
    SymbolsEnd result = SymbolsEnd::Stopped;
    for (;;) {
        if (op == end) break;
        if (size_t(end - op) > kFastOutputRoom && inEnd - in >= kFastInputRoom) {
            fastAgain = true;
            break;
        }
        if (count >= 48) {
            // Bits for a whole length and distance are buffered already: the next lookup need not
            // wait for a refill.
        } else if (inEnd - in >= 8) {
            buf |= LoadLittle64(in) << count;
            in += (63 - count) >> 3;
            count |= 56;
        } else {
            buf_ = buf;
            count_ = count;
            p_ = in;
            RefillSlow();
            buf = buf_;
            count = count_;
            in = p_;
            inEnd = end_;
        }
        uint32_t e = lit[LowBits(buf, litBits)];
        if ((e & (kLiteral | kLiteralPair)) == (kLiteral | kLiteralPair)) {
            // Both literals when there is room for both, else the first alone.
            const unsigned bits = end - op >= 2 ? EntryBits(e) : FirstLiteralBits(e);
            buf >>= bits;
            count -= bits;
            *op++ = uint8_t(e >> 16);
            if (bits == EntryBits(e)) *op++ = uint8_t(e >> 24);
            continue;
        }
        e = DecodeEntry(buf, count, lit, litBits);
        if (e & kLiteral) {
            *op++ = uint8_t(e >> 16);
            continue;
        }
        if (e & kSpecial) {
            if ((e >> 16) == 0) {
                result = SymbolsEnd::EndOfBlock;
            } else {
                refusal_ = Refusal::BadCode;
                result = SymbolsEnd::Failed;
            }
            break;
        }
        const unsigned lengthExtra = EntryExtra(e);
        const size_t length = (e >> 16) + LowBits(buf, lengthExtra);
        buf >>= lengthExtra;
        count -= lengthExtra;
        e = DecodeEntry(buf, count, dist, distBits);
        if (e & kSpecial) {
            refusal_ = Refusal::BadCode;
            result = SymbolsEnd::Failed;
            break;
        }
        const unsigned distExtra = EntryExtra(e);
        const size_t distance = (e >> 16) + LowBits(buf, distExtra);
        buf >>= distExtra;
        count -= distExtra;
        if (distance > size_t(op - window)) {
            refusal_ = Refusal::BadDistance;
            result = SymbolsEnd::Failed;
            break;
        }
        const size_t n = std::min<size_t>(length, size_t(end - op));
        CopyMatchExact(op, distance, n);
        op += n;
        if (n < length) {
            pendingLength_ = length - n;
            pendingDistance_ = distance;
            break;
        }
    }
    buf_ = buf;
    count_ = count;
    p_ = in;
    out = op;
    return result;
}

namespace {

Refusal InflateWhole(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced,
                     bool zlibHeader) {
    if (produced) *produced = 0;
    if (zlibHeader) {
        // The two header bytes are skipped untested.
        if (inSize < 2) return Refusal::CompressedDataEnds;
        in += 2;
        inSize -= 2;
    }
    try {
        MemoryInput input(in, inSize);
        Inflater inflater(input, inSize, outSize, false);
        uint8_t* at = out;
        const Inflater::Status status = inflater.Decode(out, at, out + outSize);
        if (produced) *produced = size_t(at - out);
        return status == Inflater::Status::Refused ? inflater.refusal() : Refusal::None;
    } catch (const std::bad_alloc&) {
        return Refusal::OutOfMemory;
    }
}

}  // namespace

Refusal InflateRaw(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced) {
    return InflateWhole(out, outSize, in, inSize, produced, false);
}

Refusal Inflate(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced) {
    return InflateWhole(out, outSize, in, inSize, produced, true);
}

}  // namespace imaging
