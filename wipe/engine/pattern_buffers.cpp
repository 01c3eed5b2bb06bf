/*
 * Describes the patterns an engine writes and fills chunk buffers with them. The small builder
 * functions make PatternEntry values, and FillPattern turns an entry into bytes plus the label
 * used in reports. Random kinds take their bytes from a RandomPool, a block of random data that
 * serves many chunks, each draw starting at a random offset. BeforeChunk must succeed before
 * anything is drawn for a chunk, as it fills and renews the pool.
 */
#include "wipe/engine/pattern_buffers.h"

#include <algorithm>
#include <cstring>

#include "wipe/base/stop_flag.h"

namespace wipe {

PatternEntry FixedPattern(uint8_t value, std::wstring label) {
    PatternEntry entry;
    entry.kind = PatternKind::Fixed;
    entry.bytes[0] = value;
    entry.label = std::move(label);
    return entry;
}

PatternEntry ThreeBytePattern(uint8_t a, uint8_t b, uint8_t c) {
    PatternEntry entry;
    entry.kind = PatternKind::ThreeByte;
    entry.bytes[0] = a;
    entry.bytes[1] = b;
    entry.bytes[2] = c;
    entry.label = ByteLabel(a) + L" " + ByteLabel(b) + L" " + ByteLabel(c);
    return entry;
}

PatternEntry RandomRunPattern() {
    PatternEntry entry;
    entry.kind = PatternKind::RandomRun;
    entry.label = L"Random";
    return entry;
}

// The label stays empty because the byte is unknown until FillPattern draws it and builds the
// label from it.
PatternEntry RandomBytePattern() {
    PatternEntry entry;
    entry.kind = PatternKind::RandomByte;
    return entry;
}

PatternEntry ComplementPattern() {
    PatternEntry entry;
    entry.kind = PatternKind::Complement;
    return entry;
}

uint8_t ComplementByte(uint8_t value) { return static_cast<uint8_t>(255 - value); }

// `count` is the number of repeats, not of bytes; a count below 1 or an empty pattern gives an
// empty result.
std::vector<uint8_t> RepeatPattern(int32_t count, const std::vector<uint8_t>& pattern) {
    std::vector<uint8_t> out;
    if (count < 1 || pattern.empty()) return out;
    out.reserve(static_cast<size_t>(count) * pattern.size());
    for (int32_t i = 0; i < count; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

std::wstring ByteLabel(uint8_t value) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    // The high four bits pick the first digit and the low four the second: 165 gives "0xA5".
    return std::wstring(L"0x") + kDigits[value >> 4] + kDigits[value & 15];
}

RandomPool::RandomPool(OverwriteRandom& random, int32_t sectorSize)
    : random_(random), extra_(kPoolSlack + std::clamp(sectorSize, 0, kLargestSectorSize)) {}

bool RandomPool::BeforeChunk(int32_t chunkLength) {
    // A chunk longer than the pool serves gets a new pool at once (a call's first chunk is its
    // largest, so this happens only to the first).
    bool tooShort = chunkLength > largest_;
    largest_ = std::max(largest_, chunkLength);
    // A refill sets the counter to 0 and the chunk it serves raises it to 1, so one pool serves 21
    // chunks and the 22nd gets a new one, unless a longer chunk comes first.
    if (counter_ > 20 || (tooShort && !pool_.empty())) {
        // An offset of at most kPoolSlack plus a run of at most `largest_` bytes stays inside this
        // length.
        int32_t length = largest_ + extra_;
        if (!random_.Bytes(length, pool_) || pool_.size() < static_cast<size_t>(length)) {
            pool_.clear();
            SetStopProcessing(true);
            return false;
        }
        counter_ = 0;
    }
    ++counter_;
    return true;
}

size_t RandomPool::DrawOffset() {
    int32_t offset = random_.Value(0, kPoolSlack);
    // The clamp holds the offset in range whatever the random source returns, so the pool's size
    // remains sufficient.
    return static_cast<size_t>(std::clamp(offset, 0, kPoolSlack));
}

uint8_t RandomPool::DrawByte() { return pool_.at(DrawOffset()); }

void RandomPool::DrawRun(std::vector<uint8_t>& buffer) {
    size_t offset = DrawOffset();
    // The pool is sized for the largest chunk, so every run fits; at() guards a misuse.
    if (offset + buffer.size() > pool_.size()) (void)pool_.at(offset + buffer.size() - 1);
    std::memcpy(buffer.data(), pool_.data() + offset, buffer.size());
}

// `drawn` carries state between calls: RandomByte stores its byte there and Complement reads it,
// so a complement entry must follow its random byte with the same variable. A drawn 0x3C is
// answered by 0xC3. `pool` is used by the two random kinds alone and may be null for the others.
std::wstring FillPattern(const PatternEntry& entry, std::vector<uint8_t>& buffer, RandomPool* pool, uint8_t& drawn) {
    switch (entry.kind) {
        case PatternKind::Fixed:
            std::fill(buffer.begin(), buffer.end(), entry.bytes[0]);
            return entry.label;
        case PatternKind::RandomByte:
            drawn = pool->DrawByte();
            std::fill(buffer.begin(), buffer.end(), drawn);
            return ByteLabel(drawn);
        case PatternKind::Complement: {
            uint8_t value = ComplementByte(drawn);
            std::fill(buffer.begin(), buffer.end(), value);
            return ByteLabel(value);
        }
        case PatternKind::RandomRun:
            pool->DrawRun(buffer);
            return entry.label;
        case PatternKind::ThreeByte: {
            // Enough whole repeats to cover the chunk, cut to its length: every chunk starts afresh.
            std::vector<uint8_t> run = RepeatPattern(static_cast<int32_t>(buffer.size() / 3 + 1),
                                                     {entry.bytes[0], entry.bytes[1], entry.bytes[2]});
            // For 512 bytes, 171 repeats give 513 bytes, of which the last is dropped.
            std::copy_n(run.begin(), buffer.size(), buffer.begin());
            return entry.label;
        }
    }
    return entry.label;
}

}  // namespace wipe
