// DEFLATE decompressor for the PNG reader: decodes zlib-wrapped image data when zlib itself is absent
// or refuses it. It reads its input piece by piece (the image data of a PNG come in many chunks) and
// writes into a window the caller moves along, so neither the whole input nor the whole output has
// to be held at once. Platform-neutral.
#pragma once
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace imaging {

// Compressed bytes handed over in order, piece by piece.
class InflateInput {
public:
    virtual ~InflateInput() = default;
    // The next piece; false when no piece is left. Pieces may be empty. A piece stays readable until
    // the next call.
    virtual bool Next(const uint8_t*& data, size_t& size) = 0;
};

// One piece of memory.
class MemoryInput : public InflateInput {
public:
    MemoryInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Next(const uint8_t*& data, size_t& size) override;

private:
    const uint8_t* data_;
    size_t size_;
    bool given_ = false;
};

class Inflater {
public:
    // `input` holds `inputSize` bytes in all; with `zlibHeader` the first two are the zlib header,
    // skipped untested (the Adler-32 trailer is never read). At most `outputLimit` bytes come out:
    // decoding ends when they are all there, without reading the rest of the stream.
    Inflater(InflateInput& input, uint64_t inputSize, uint64_t outputLimit, bool zlibHeader);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    enum class Status {
        Stopped,  // `out` reached `stop`; more output may follow
        Done,     // the final block ended, or the output limit was reached
        Refused,  // see refusal()
    };
    // Decodes at `out`, at most up to `stop`, and moves `out` on. The bytes from `window` to `out` are
    // the earlier output: all of it, or at least its last 32 KiB. Call again with more room after
    // Stopped; Done and Refused are final.
    Status Decode(uint8_t* window, uint8_t*& out, uint8_t* stop);

    Refusal refusal() const { return refusal_; }
    uint64_t produced() const { return produced_; }

    struct Tables;  // Huffman decoding tables

private:
    enum class Phase { BlockStart, Stored, Huffman, Done, Refused };
    enum class SymbolsEnd { EndOfBlock, Stopped, Failed };

    Status Refuse(Refusal refusal);
    Status Finish();
    bool NextPiece();
    // The last `size` bytes of input (at most kWholeTail) into the tail, zeros after them.
    void FillTail(const uint8_t* data, size_t size);
    size_t Padding() const;
    bool Overrun() const { return Padding() * 8 > count_; }
    void RefillSlow();
    void Refill();
    uint32_t Take(unsigned n);
    size_t InputLeft() const;
    bool SkipBytes(size_t n);
    Refusal StartStoredBlock();
    void CopyStored(uint8_t*& out, size_t n);
    bool NextStoredInPlace(uint8_t*& out, uint8_t* end);
    Refusal ReadDynamicTables();
    // Inline: its one caller, Decode, runs it for every Huffman block.
    inline SymbolsEnd DecodeSymbols(uint8_t* window, uint8_t*& out, uint8_t* end);
    SymbolsEnd CarefulSymbols(uint8_t* window, uint8_t*& out, uint8_t* end, bool& fastAgain);

    InflateInput& input_;
    // Bit reader: bits come out of `buf_` from bit 0. Past the end of the input, refills append zero
    // bytes and count them as padding; consuming any of them means the input ended early. The last
    // bytes of the input are read from `tail_`, followed by zeros, so that the fast loop can run to
    // the end: what it reads past `tailEnd_` is padding too.
    static constexpr size_t kTail = 32;
    // A last piece up to this long goes to the tail whole.
    static constexpr size_t kWholeTail = 2 * kTail;
    const uint8_t* p_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint64_t buf_ = 0;
    unsigned count_ = 0;
    size_t padding_ = 0;       // zero bytes appended past the end of `end_`
    uint64_t restAfterPiece_;  // input bytes in the pieces not yet taken
    const uint8_t* pendingTail_ = nullptr;  // the last kTail bytes of the last piece, not yet moved
    const uint8_t* tailEnd_ = nullptr;      // while reading `tail_`: the end of its input bytes
    uint8_t tail_[kWholeTail + kTail];

    const uint64_t limit_;
    const unsigned litRootBits_;
    uint64_t produced_ = 0;
    Phase phase_ = Phase::BlockStart;
    bool final_ = false;
    size_t storedLeft_ = 0;
    size_t pendingLength_ = 0;  // the rest of a back-reference cut at `stop`
    size_t pendingDistance_ = 0;
    const Tables* tables_ = nullptr;
    std::unique_ptr<Tables> dynamic_;
    Refusal refusal_ = Refusal::None;
};

// The hot decoding loop is built twice on x86: for processors with BMI2, chosen at run time where
// the processor has it, and for any processor. Tests select the generic build to cover both; the
// choice holds for the whole process.
enum class InflateLoop { Fastest, Generic };
void SetInflateLoop(InflateLoop loop);

// Decodes the zlib stream `in` into `out`, which holds `outSize` bytes. Refusal::None when every
// block up to the final one decoded, or when `out` filled up first (the rest of the stream is then
// not read). Input that ends before that, reserved block types and codes, bad code sets and
// back-references before the first output byte are refused with their reason. Nothing is written
// past `outSize` bytes, but bytes past the decoded data may have been (copies run in words).
// `produced`, when given, receives the number of decoded bytes.
Refusal Inflate(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced = nullptr);

// The same for raw DEFLATE data without the zlib wrapper.
Refusal InflateRaw(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced = nullptr);

}  // namespace imaging
