// What a BMP reader that trusts the header reads of a BMP, worked out from the format alone: the
// end of the furthest structure the header announces. The tests and the fuzz target hold the
// copies handed to the system loader to it: the copy must hold every byte of it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace bmpreading {

inline uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | (at + size_t(i) < b.size() ? b[at + size_t(i)] : 0);
    return v;
}

// End of the bytes read, or none when the reading never ends inside the bytes (run-length data
// without their end code, or a stated size of compressed data running past them).
inline std::optional<uint64_t> ReadEnd(const std::vector<uint8_t>& b) {
    const uint64_t headerSize = Le(b, 14, 4), dataOffset = Le(b, 10, 4);
    const bool core = headerSize == 12;
    const uint64_t width = core ? Le(b, 18, 2) : Le(b, 18, 4);
    const int32_t height = core ? int32_t(Le(b, 20, 2)) : int32_t(Le(b, 22, 4));
    const uint64_t rows = height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height);
    const uint32_t bits = core ? Le(b, 24, 2) : Le(b, 28, 2);
    const uint32_t compression = core ? 0 : Le(b, 30, 4);
    const uint64_t statedSize = core ? 0 : Le(b, 34, 4), colours = core ? 0 : Le(b, 46, 4);

    // The header: a short one may be read as the 40-byte one.
    uint64_t end = 14 + (core ? 12 : std::max<uint64_t>(headerSize, 40));
    // Bit masks after the header, then the colour table: as many entries as the header says, and at
    // least one for every index the pixels can hold.
    const bool masks = compression == 3 || compression == 6;
    const uint64_t entries = bits >= 1 && bits <= 8 ? std::max<uint64_t>(colours, uint64_t(1) << bits) : colours;
    end = std::max(end, 14 + headerSize + (masks ? 16 : 0) + entries * (core ? 3 : 4));
    const uint64_t rowBytes = (width * bits + 31) / 32 * 4;
    if (compression == 0 || masks || headerSize < 40) end = std::max(end, dataOffset + rowBytes * rows);
    if (compression == 1 || compression == 2) {
        // Codes up to the end-of-bitmap code, and the stated size for a reader that copies it.
        uint64_t p = dataOffset;
        for (;;) {
            if (p + 2 > b.size()) return std::nullopt;
            const uint8_t first = b[p], second = b[p + 1];
            if (first != 0 || second == 0) p += 2;
            else if (second == 1) break;
            else if (second == 2) p += 4;
            else p += 2 + ((compression == 1 ? second : (second + 1u) / 2) + 1u) / 2 * 2;
        }
        end = std::max(end, p + 2);
        if (statedSize == 0 || dataOffset + statedSize > b.size()) return std::nullopt;
    } else if (!(compression == 0 || masks)) {
        if (statedSize == 0 || dataOffset + statedSize > b.size()) return std::nullopt;
        end = std::max(end, dataOffset + statedSize);
    }
    return end;
}

// True when `copy` holds everything the header it carries announces.
inline bool Covers(const std::vector<uint8_t>& copy) {
    const std::optional<uint64_t> end = ReadEnd(copy);
    return end && *end <= copy.size();
}

}  // namespace bmpreading
