// The host's zlib in the role the Windows zlib DLL plays for the PNG decoder (native tests, fuzz
// targets and the benchmark).
#pragma once
#include "imaging/png_decoder.h"

#include <zlib.h>

namespace pngtest {

class HostZlib : public imaging::ZlibCalls {
public:
    // Without `uncompress` only the chunk checksums come from zlib.
    explicit HostZlib(bool uncompress = true) : uncompress_(uncompress) {}
    bool HasCrc32() const override { return true; }
    uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size) const override {
        return uint32_t(crc32(crc, data, uInt(size)));
    }
    bool HasUncompress() const override { return uncompress_; }
    bool Uncompress(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced) const override {
        uLongf size = uLongf(outSize);
        const bool ok = uncompress(out, &size, in, uLong(inSize)) == Z_OK;
        *produced = ok ? size_t(size) : 0;
        return ok;
    }

private:
    bool uncompress_;
};

}  // namespace pngtest
