// Reconstruction of a PNG row by row: the filtered rows come from the inflater through a small
// window (or from a buffer that zlib filled), each row is unfiltered against the previous one of its
// pass and converted straight into the image. Only two unfiltered rows are held. Platform-neutral.
#pragma once
#include "imaging/inflater.h"
#include "imaging/png_pixels.h"
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace imaging {

// The filtered image data, handed out in order, row by row.
class FilteredRows {
public:
    virtual ~FilteredRows() = default;
    // The next `length` bytes, contiguous and followed by kRowSlack readable bytes, valid until the
    // next call; null when the data failed (refusal() says why). Past the end of the data the bytes
    // read as zeros.
    virtual const uint8_t* Next(size_t length) = 0;
    // Reads on to the end of the data without handing them out; the refusal they end with, if any.
    virtual Refusal Drain() = 0;
    virtual Refusal refusal() const = 0;
};

// Rows in one buffer of `size` bytes plus kRowSlack, of which the first `produced` hold data.
class BufferedRows : public FilteredRows {
public:
    BufferedRows(uint8_t* data, size_t size, size_t produced);
    const uint8_t* Next(size_t length) override;
    Refusal Drain() override { return Refusal::None; }
    Refusal refusal() const override { return Refusal::None; }

private:
    uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Rows as the inflater produces them, through a window that keeps the 32 KiB a back-reference can
// reach plus room for `batch` bytes of output and at least two of the longest rows; no larger than
// the `total` bytes the rows hold in all.
class InflatedRows : public FilteredRows {
public:
    static constexpr size_t kDefaultBatch = 128 * 1024;
    InflatedRows(Inflater& inflater, uint64_t total, size_t longestRow, size_t batch = kDefaultBatch);
    const uint8_t* Next(size_t length) override;
    Refusal Drain() override;
    Refusal refusal() const override { return refusal_; }

private:
    bool Fill(size_t length);
    void Slide();

    Inflater& inflater_;
    std::unique_ptr<uint8_t[]> buffer_;
    uint8_t* window_;
    uint8_t* end_;   // the window's end; kRowSlack readable bytes follow
    uint8_t* next_;  // the next row handed out
    uint8_t* out_;   // where the inflater writes next
    bool ended_ = false;
    Refusal refusal_ = Refusal::None;
};

// Unfilters every row of every pass from `rows` and writes the pixels into `bits`, the image's
// Width x Height bottom-up BGRA rows, all zero before. Refused: the rows' own failure, a filter type
// above 4 in an interlaced image, a colour index outside its table.
Refusal ReconstructImage(const PngPixelFormat& f, FilteredRows& rows, uint8_t* bits,
                         Premultiplication rule = Premultiplication::Truncated);

}  // namespace imaging
