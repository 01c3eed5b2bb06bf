// Differential fuzzing of the inflater against zlib on raw DEFLATE data: whatever zlib decodes
// completely into the buffer, the inflater must decode to the same bytes, and the other way round.
#include "imaging/inflater.h"

#include <zlib.h>

#include <cstring>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> theirs(kOut + 1), ours(kOut + 1);
    size_t theirCount = 0, ourCount = 0;
    const bool zlibOk = ZlibInflate(data, size, theirs, theirCount);
    // One byte of room more than zlib's limit tells a stream that fills the buffer from a longer one.
    const bool ourOk = imaging::InflateRaw(ours.data(), kOut + 1, data, size, &ourCount) == imaging::Refusal::None;
    if (zlibOk && theirCount <= kOut) {
        if (!ourOk || ourCount != theirCount || std::memcmp(ours.data(), theirs.data(), ourCount) != 0)
            __builtin_trap();
    }
    if (ourOk && ourCount <= kOut && !zlibOk) __builtin_trap();
    return 0;
}
