// Differential fuzzing of the inflater on raw DEFLATE data:
// - against zlib: whatever zlib decodes completely into the buffer, the inflater decodes to the same
//   bytes, and the other way round;
// - output buffers that end just before, at and just after the end of the decoded data, up to 64
//   bytes before it and anywhere in it: filled with the same bytes, and a success, since the data
//   needed were all there;
// - the same data in pieces of varying size, decoded through a small sliding window in rows of
//   varying length (as the PNG decoder reads them): the same bytes and the same refusal as the data
//   in one piece into one buffer.
// Buffer sizes, piece sizes, window and row lengths come from a hash of the input, so the corpus stays plain data.
#include "imaging/inflater.h"
#include "imaging/png_rows.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr size_t kOut = 1 << 16;

// zlib's result: true with the bytes when the stream ended within the buffer.
bool ZlibInflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t& produced) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    produced = z.total_out;
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

// The data in pieces of the given sizes, the last piece taking the rest.
class Pieces : public imaging::InflateInput {
public:
    Pieces(const uint8_t* data, size_t size, std::mt19937& rng, size_t largest) : data_(data), size_(size) {
        std::uniform_int_distribution<size_t> piece(0, largest);
        while (at_ < size_) {
            sizes_.push_back(std::min(piece(rng), size_ - at_));
            at_ += sizes_.back();
        }
        at_ = 0;
    }
    bool Next(const uint8_t*& data, size_t& size) override {
        if (next_ == sizes_.size()) return false;
        data = data_ + at_;
        size = sizes_[next_++];
        at_ += size;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    size_t next_ = 0;
    std::vector<size_t> sizes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t seed = 2166136261u;
    for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
    std::mt19937 rng(seed);
    std::vector<uint8_t> theirs(kOut + 1), ours(kOut + 1);
    size_t theirCount = 0, ourCount = 0;
    const bool zlibOk = ZlibInflate(data, size, theirs, theirCount);
    // One byte of room more than zlib's limit tells a stream that fills the buffer from a longer one.
    const imaging::Refusal ourRefusal = imaging::InflateRaw(ours.data(), kOut + 1, data, size, &ourCount);
    const bool ourOk = ourRefusal == imaging::Refusal::None;
    if (zlibOk && theirCount <= kOut) {
        if (!ourOk || ourCount != theirCount || std::memcmp(ours.data(), theirs.data(), ourCount) != 0)
            __builtin_trap();
        // Buffers ending near the end of the data: just before, at and just after it, within the
        // reach of the word copies before it, and anywhere in it.
        const size_t nearEnd = std::min<size_t>(theirCount, 1 + rng() % 64);
        const size_t anywhere = rng() % (theirCount + 1);
        for (size_t room : {theirCount - (theirCount > 0), theirCount, theirCount + 1, theirCount - nearEnd, anywhere}) {
            std::vector<uint8_t> tight(room);  // exactly: the sanitizer sees any write past it
            size_t produced = 0;
            if (imaging::InflateRaw(tight.data(), room, data, size, &produced) != imaging::Refusal::None ||
                produced != std::min(room, theirCount) ||
                (produced > 0 && std::memcmp(tight.data(), theirs.data(), produced) != 0))
                __builtin_trap();
        }
    }
    if (ourOk && ourCount <= kOut && !zlibOk) __builtin_trap();

    Pieces pieces(data, size, rng, rng() % 2 ? 16 : 4096);
    imaging::Inflater inflater(pieces, size, kOut + 1, false);
    const size_t longestRow = 1 + rng() % 600;
    imaging::InflatedRows rows(inflater, kOut + 1, longestRow, 1 + rng() % 2048);
    std::uniform_int_distribution<size_t> rowLength(1, longestRow);
    for (size_t at = 0; at < kOut + 1;) {
        const size_t length = std::min(rowLength(rng), kOut + 1 - at);
        const uint8_t* row = rows.Next(length);
        if (!row) {
            // Refused where the one piece was refused, and not before the bytes it decoded.
            if (rows.refusal() != ourRefusal || at > ourCount) __builtin_trap();
            return 0;
        }
        for (size_t k = 0; k < length; ++k) {
            const uint8_t expected = at + k < ourCount ? ours[at + k] : 0;  // past the data: zeros
            if (row[k] != expected) __builtin_trap();
        }
        at += length;
    }
    if (!ourOk || rows.Drain() != imaging::Refusal::None) __builtin_trap();
    return 0;
}
