// PNG row filters undone: each filter type has loops for the common pixel sizes, vectorised where
// the processor has SSE2. Platform-neutral.
#pragma once
#include <cstddef>
#include <cstdint>

namespace imaging {

uint8_t PaethPredictor(uint8_t left, uint8_t above, uint8_t upperLeft);

// Undoes `filter` on one row of `length` bytes: dst[i] = src[i] + the filter's prediction from the
// bytes of dst to its left (`bpp` bytes back, zero before the row) and from `above`, the previous
// unfiltered row (zeros for the first row of a pass). Sums are modulo 256. False for a filter type
// above 4; dst then holds the row as stored. The loops may read up to 15 bytes past the end of
// `src` and `above` and write up to 15 bytes past the end of `dst`: the buffers must have that slack.
bool UnfilterRow(uint8_t filter, const uint8_t* src, const uint8_t* above, uint8_t* dst, size_t length, unsigned bpp);

// Slack the buffers given to UnfilterRow need past their row.
constexpr size_t kRowSlack = 16;

}  // namespace imaging
