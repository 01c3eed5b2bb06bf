#include "imaging/png_rows.h"

#include "imaging/png_filters.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace imaging {
namespace {

// A back-reference reaches at most this far back.
constexpr size_t kHistory = 32768;

}  // namespace

BufferedRows::BufferedRows(uint8_t* data, size_t size, size_t produced) : data_(data), size_(size) {
    // Missing data decode as zeros; the slack is read by the word loops.
    std::memset(data + produced, 0, size - produced + kRowSlack);
}

const uint8_t* BufferedRows::Next(size_t length) {
    // The caller asks for no more than the expected size in all.
    const uint8_t* row = data_ + at_;
    at_ += length;
    return at_ <= size_ ? row : nullptr;
}

InflatedRows::InflatedRows(Inflater& inflater, uint64_t total, size_t longestRow, size_t batch)
    : inflater_(inflater) {
    // Large batches keep the inflater calls few; a small image's data fit whole.
    const size_t size = size_t(std::max<uint64_t>(std::min<uint64_t>(total, kHistory + std::max(batch, 2 * longestRow)),
                                                  longestRow));
    buffer_.reset(new uint8_t[size + kRowSlack]());
    window_ = next_ = out_ = buffer_.get();
    end_ = window_ + size;
}

// Moves the bytes still needed to the window's start: the last 32 KiB of output (or all of it)
// for back-references, and the part of a row not handed out yet.
void InflatedRows::Slide() {
    uint8_t* keep = std::min(next_, out_ - std::min<size_t>(kHistory, size_t(out_ - window_)));
    if (keep == window_) return;
    const size_t kept = size_t(out_ - keep);
    std::memmove(window_, keep, kept);
    next_ -= keep - window_;
    out_ = window_ + kept;
}

bool InflatedRows::Fill(size_t length) {
    if (size_t(end_ - next_) < length || out_ == end_) Slide();
    if (ended_) {
        // The data ended early: the rest reads as zeros.
        const size_t missing = length - size_t(out_ - next_);
        std::memset(out_, 0, missing);
        out_ += missing;
        return true;
    }
    const Inflater::Status status = inflater_.Decode(window_, out_, end_);
    if (status == Inflater::Status::Refused) {
        refusal_ = inflater_.refusal();
        return false;
    }
    ended_ = status == Inflater::Status::Done;
    return true;
}

const uint8_t* InflatedRows::Next(size_t length) {
    if (refusal_ != Refusal::None) return nullptr;
    while (size_t(out_ - next_) < length)
        if (!Fill(length)) return nullptr;
    const uint8_t* row = next_;
    next_ += length;
    return row;
}

Refusal InflatedRows::Drain() {
    while (refusal_ == Refusal::None && !ended_) {
        next_ = out_;
        if (!Fill(1)) break;
    }
    return refusal_;
}

Refusal ReconstructImage(const PngPixelFormat& f, FilteredRows& rows, uint8_t* bits, Premultiplication rule) {
    const PixelConverter converter(f, rule);
    const unsigned bpp = FilterDistance(f);
    const uint32_t width = uint32_t(f.width);
    const uint32_t height = uint32_t(f.height);
    const size_t holderStride = size_t(width) * 4;
    const size_t longest = size_t(RowBytes(f, width));
    // Two unfiltered rows, and for interlaced images one row of converted pixels to spread out.
    std::vector<uint8_t> unfiltered(2 * (longest + kRowSlack));
    uint8_t* above = unfiltered.data();
    uint8_t* current = above + longest + kRowSlack;
    std::vector<uint8_t> spread(f.interlace ? holderStride : 0);
    const int firstPass = f.interlace ? 1 : 8;
    const int lastPass = f.interlace ? 7 : 8;
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        const uint32_t passWidth = PassWidth(pass, width);
        const uint32_t passRows = PassRows(pass, height);
        if (!passWidth || !passRows) continue;
        const PassGeometry g = Pass(pass);
        const size_t rowBytes = size_t(RowBytes(f, passWidth));
        std::memset(above, 0, rowBytes + kRowSlack);
        for (uint32_t y = 0; y < passRows; ++y) {
            const uint8_t* row = rows.Next(rowBytes + 1);
            if (!row) return rows.refusal();
            if (!UnfilterRow(row[0], row + 1, above, current, rowBytes, bpp) && f.interlace) return Refusal::BadFilter;
            const uint32_t imageRow = g.firstRow + y * g.rowStep;
            uint8_t* dst = bits + size_t(height - 1 - imageRow) * holderStride;
            if (pass == 8) {
                if (!converter.Convert(current, passWidth, dst)) return Refusal::BadPixelIndex;
            } else {
                if (!converter.Convert(current, passWidth, spread.data())) return Refusal::BadPixelIndex;
                for (uint32_t i = 0; i < passWidth; ++i)
                    std::memcpy(dst + (size_t(g.firstColumn) + size_t(i) * g.columnStep) * 4, &spread[size_t(i) * 4], 4);
            }
            std::swap(above, current);
        }
    }
    return Refusal::None;
}

}  // namespace imaging
