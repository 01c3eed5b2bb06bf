// DEFLATE decompressor for the PNG reader: decodes zlib-wrapped image data when zlib itself is absent
// or refuses it. Platform-neutral.
#pragma once
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>

namespace imaging {

// Decodes the zlib stream `in` into `out`, which holds `outSize` bytes. The two zlib header bytes
// are skipped untested and the Adler-32 trailer is not read. Refusal::None when every block up to
// the final one decoded, or when `out` filled up first (the rest of the stream is then not read).
// Input that ends before that, reserved block types and codes, bad code sets and back-references
// before the first output byte are refused with their reason. Bytes of `out` past the decoded data
// are left as they were. `produced`, when given, receives the number of bytes written.
Refusal Inflate(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced = nullptr);

// The same for raw DEFLATE data without the zlib wrapper.
Refusal InflateRaw(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced = nullptr);

}  // namespace imaging
