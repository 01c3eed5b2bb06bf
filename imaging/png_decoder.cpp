// Chunk walk and decompression of the own PNG decoder.
#include "imaging/png_decoder.h"

#include "imaging/inflater.h"
#include "imaging/png_pixels.h"
#include "imaging/png_filters.h"
#include "imaging/png_rows.h"
#include "imaging/word_access.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace imaging {

bool MemorySource::Read(uint64_t offset, void* dst, size_t n) {
    if (offset > size_ || n > size_ - offset) return false;
    if (n) std::memcpy(dst, data_ + offset, n);
    return true;
}

const uint8_t* MemorySource::View(uint64_t offset, size_t n) const {
    return offset <= size_ && n <= size_ - offset ? data_ + offset : nullptr;
}

bool HasPngSignature(const uint8_t* data, size_t size) {
    return size >= kPngSignatureSize && std::memcmp(data, kPngSignature, kPngSignatureSize) == 0;
}

namespace {


constexpr uint32_t kMaxChunkLength = 0x7fffffff;
constexpr size_t kHeaderLength = 13;
constexpr size_t kMaxPaletteBytes = 256 * 3;
constexpr size_t kMaxTransparencyBytes = 256;
constexpr size_t kCrcPiece = 64 * 1024;

// The data of one IDAT chunk, with its stored checksum.
struct ImageDataSpan {
    uint64_t pos;
    uint32_t length;
    uint32_t storedCrc;
};

// The image data of all IDAT chunks, handed to the inflater in pieces: in place from a source in
// memory, else through one buffer. Each chunk's checksum is computed as its pieces go out; once one
// fails, or the source cannot be read, no further piece is handed out.
class SpanInput : public InflateInput {
public:
    SpanInput(PngSource& source, const std::vector<ImageDataSpan>& spans, const ZlibCalls* crc)
        : source_(source), spans_(spans), crc_(crc) {}

    bool Next(const uint8_t*& data, size_t& size) override {
        return !crcFailed_ && !readFailed_ && Piece(data, size, false);
    }

    // Tests the checksums of the data not handed out yet; the input is used up afterwards.
    void TestRest() {
        const uint8_t* data;
        size_t size;
        while (!crcFailed_ && !readFailed_ && Piece(data, size, true)) {
        }
    }

    bool crcFailed() const { return crcFailed_; }
    bool readFailed() const { return readFailed_; }

private:
    // Pieces large enough to keep the calls few and small enough to be in the cache when the
    // inflater reads what the checksum has just read.
    static constexpr size_t kPiece = 256 * 1024;

    bool Piece(const uint8_t*& data, size_t& size, bool testsOnly) {
        for (;;) {
            if (span_ == spans_.size()) return false;
            const ImageDataSpan& s = spans_[span_];
            if (done_ == s.length || (testsOnly && !crc_)) {
                ++span_;
                done_ = 0;
                continue;
            }
            const size_t n = size_t(std::min<uint64_t>(kPiece, s.length - done_));
            const uint8_t* p = source_.View(s.pos + done_, n);
            if (!p) {
                if (buffer_.size() < n) buffer_.resize(kPiece);
                if (!source_.Read(s.pos + done_, buffer_.data(), n)) {
                    readFailed_ = true;
                    return false;
                }
                p = buffer_.data();
            }
            if (crc_) {
                if (done_ == 0) running_ = crc_->Crc32(0, reinterpret_cast<const uint8_t*>("IDAT"), 4);
                running_ = crc_->Crc32(running_, p, n);
            }
            done_ += n;
            if (done_ == s.length && crc_ && running_ != s.storedCrc) crcFailed_ = true;
            data = p;
            size = n;
            return true;
        }
    }

    PngSource& source_;
    const std::vector<ImageDataSpan>& spans_;
    const ZlibCalls* crc_;
    size_t span_ = 0;
    uint64_t done_ = 0;
    uint32_t running_ = 0;
    std::vector<uint8_t> buffer_;
    bool crcFailed_ = false;
    bool readFailed_ = false;
};

class ChunkWalker {
public:
    ChunkWalker(PngSource& source, const PngDecodeOptions& options)
        : source_(source), options_(options), crcAvailable_(options.zlib && options.zlib->HasCrc32()) {}

    // Reads every chunk up to IEND; refused when the walk ended in an error or found no image data.
    Refusal Run() {
        const uint64_t size = source_.Size();
        uint64_t pos = kPngSignatureSize;
        for (;;) {
            uint8_t head[8];
            if (!source_.Read(pos, head, sizeof head)) return Refusal::Truncated;
            const uint32_t length = LoadBig32(head);
            if (length > kMaxChunkLength || pos + 12 + length > size) return Refusal::Truncated;
            uint8_t crcBytes[4] = {};
            if (crcAvailable_ && !source_.Read(pos + 8 + length, crcBytes, 4)) return Refusal::Truncated;
            chunk_ = Chunk{pos + 8, length, {head[4], head[5], head[6], head[7]}, LoadBig32(crcBytes)};
            if (IsChunkType(chunk_.type, "IEND")) break;
            const Refusal step = Handle();
            if (step != Refusal::None) return step;
            pos += 12 + uint64_t(length);
        }
        if (!haveHeader_) return Refusal::BadHeader;
        return idatSize_ > 0 ? Refusal::None : Refusal::NoImageData;
    }

    const PngPixelFormat& format() const { return format_; }
    uint64_t expectedSize() const { return expected_; }
    const std::vector<ImageDataSpan>& imageData() const { return spans_; }
    uint64_t imageDataSize() const { return idatSize_; }

private:
    struct Chunk {
        uint64_t dataPos;
        uint32_t length;
        uint8_t type[4];
        uint32_t storedCrc;
    };

    // One chunk other than IEND; a refusal ends the walk.
    Refusal Handle() {
        const uint8_t* type = chunk_.type;
        if (chunk_.length == 0) return Refusal::None;
        if (IsChunkType(type, "IHDR")) return ReadHeaderChunk();
        if (IsChunkType(type, "PLTE")) return ReadPaletteChunk();
        if (IsChunkType(type, "tRNS")) {
            ReadTransparencyChunk();
            return Refusal::None;
        }
        if (IsChunkType(type, "IDAT")) return NoteImageData();
        return Refusal::None;
    }

    bool TestsCrc() const { return crcAvailable_; }

    uint32_t CrcStart() const { return options_.zlib->Crc32(0, chunk_.type, 4); }

    // Reads the first `keep` data bytes of the chunk into `kept` and checks the CRC over all of
    // it when one is to be tested.
    Refusal ReadChunkData(size_t keep, std::vector<uint8_t>& kept) {
        const size_t head = std::min<size_t>(chunk_.length, keep);
        kept.assign(head, 0);
        if (!source_.Read(chunk_.dataPos, kept.data(), head)) return Refusal::Truncated;
        if (!TestsCrc()) return Refusal::None;
        uint32_t crc = options_.zlib->Crc32(CrcStart(), kept.data(), head);
        std::vector<uint8_t> piece;
        for (uint64_t done = head; done < chunk_.length;) {
            const size_t n = size_t(std::min<uint64_t>(kCrcPiece, chunk_.length - done));
            piece.resize(n);
            if (!source_.Read(chunk_.dataPos + done, piece.data(), n)) return Refusal::Truncated;
            crc = options_.zlib->Crc32(crc, piece.data(), n);
            done += n;
        }
        return crc == chunk_.storedCrc ? Refusal::None : Refusal::BadChecksum;
    }

    Refusal ReadHeaderChunk() {
        if (chunk_.length < kHeaderLength) return Refusal::BadHeader;
        std::vector<uint8_t> d;
        const Refusal read = ReadChunkData(kHeaderLength, d);
        if (read != Refusal::None) return read;
        const uint32_t width = LoadBig32(&d[0]);
        const uint32_t height = LoadBig32(&d[4]);
        const uint8_t depth = d[8], colour = d[9], compression = d[10], filter = d[11], interlace = d[12];
        if (width < 1 || height < 1 || width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX))
            return Refusal::BadHeader;
        if (compression != 0 || filter != 0) return Refusal::BadHeader;
        if (!IsValidPngFormat(colour, depth) || interlace > 1) return Refusal::BadHeader;
        if (uint64_t(width) * height > options_.maxPixels) return Refusal::TooLarge;
        format_.width = int32_t(width);
        format_.height = int32_t(height);
        format_.bitDepth = depth;
        format_.colourType = colour;
        format_.interlace = interlace;
        expected_ = ExpectedDataSize(format_);
        haveHeader_ = expected_ != 0;
        return haveHeader_ ? Refusal::None : Refusal::BadHeader;
    }

    Refusal ReadPaletteChunk() {
        if (format_.colourType == kGrey || format_.colourType == kGreyAlpha) return Refusal::None;
        if (chunk_.length % 3 != 0) return Refusal::BadPalette;
        return ReadChunkData(kMaxPaletteBytes, format_.palette);
    }

    void ReadTransparencyChunk() {
        const uint8_t colour = format_.colourType;
        if (colour == kGreyAlpha || colour == kRgbAlpha) return;
        std::vector<uint8_t> d;
        if (ReadChunkData(kMaxTransparencyBytes, d) != Refusal::None) return;
        format_.transparency = d;
        format_.transparencyKey = -1;
        if (colour == kGrey && d.size() >= 2) {
            format_.transparencyKey = d[1];
            format_.key16[0] = uint16_t((d[0] << 8) | d[1]);
        } else if (colour == kRgb && d.size() >= 6) {
            format_.transparencyKey = (d[1] << 16) | (d[3] << 8) | d[5];
            for (int c = 0; c < 3; ++c) format_.key16[c] = uint16_t((d[2 * c] << 8) | d[2 * c + 1]);
        } else if (colour == kPalette) {
            if (format_.transparency.size() < 256) format_.transparency.resize(256, 255);
            format_.transparencyKey = 0;
        }
    }

    // Compressed data beyond twice what the image needs is not a PNG this reader decodes.
    uint64_t ImageDataLimit() const {
        const uint64_t need = haveHeader_ ? expected_ : options_.maxPixels * 9;
        return 2 * need + 65536;
    }

    // Image data are only noted here; their checksums are tested as they are decompressed.
    Refusal NoteImageData() {
        const uint64_t total = idatSize_ + uint64_t(chunk_.length);
        if (total > ImageDataLimit()) return Refusal::ExcessImageData;
        spans_.push_back({chunk_.dataPos, chunk_.length, chunk_.storedCrc});
        idatSize_ = total;
        return Refusal::None;
    }

    PngSource& source_;
    const PngDecodeOptions& options_;
    const bool crcAvailable_;
    Chunk chunk_{};
    PngPixelFormat format_;
    bool haveHeader_ = false;
    uint64_t expected_ = 0;
    std::vector<ImageDataSpan> spans_;
    uint64_t idatSize_ = 0;
};

// Palette images without PLTE: all black, except white for index 1 at bit depth 1.
void BuildDefaultPalette(PngPixelFormat& f) {
    if (f.colourType != kPalette || !f.palette.empty()) return;
    f.palette.assign(kMaxPaletteBytes, 0);
    if (f.bitDepth == 1) std::fill(f.palette.begin() + 3, f.palette.begin() + 6, 255);
}

}  // namespace

namespace {

// The image made from the rows: the holder first, then every row reconstructed into it.
Refusal MakeImage(const PngPixelFormat& format, FilteredRows& rows, PixelHolder& holder, Premultiplication rule,
                  bool& touched) {
    touched = true;
    if (!holder.InitializeDIB(format.width, format.height)) return Refusal::ImageNotCreated;
    return ReconstructImage(format, rows, holder.BitsPointer(), rule);
}

Refusal Finished(const PngPixelFormat& format, PixelHolder& holder) {
    const bool keyed = format.transparencyKey != -1 || !format.transparency.empty();
    const bool alpha = format.colourType == kRgb || format.colourType == kGreyAlpha ||
                       format.colourType == kRgbAlpha || keyed;
    holder.SetAlpha(alpha);
    holder.SetImageType(kImagePng);
    return Refusal::None;
}

// Where faults meet, the order is: the chunk walk (and with it every image-data checksum), the
// decompression, the image, the reconstruction. The rows are therefore read to their end before a
// later fault is reported.
Refusal Decode(PngSource& source, PixelHolder& holder, const PngDecodeOptions& options, bool& touched) {
    ChunkWalker walker(source, options);
    const Refusal walked = walker.Run();
    const ZlibCalls* crc = options.zlib && options.zlib->HasCrc32() ? options.zlib : nullptr;
    SpanInput input(source, walker.imageData(), crc);
    if (walked != Refusal::None) {
        input.TestRest();
        return input.crcFailed() ? Refusal::BadChecksum : input.readFailed() ? Refusal::Truncated : walked;
    }
    PngPixelFormat format = walker.format();
    BuildDefaultPalette(format);
    const uint64_t expected = walker.expectedSize();
    const size_t longestRow = size_t(RowBytes(format, uint32_t(format.width))) + 1;
    const uint64_t idatSize = walker.imageDataSize();

    std::vector<uint8_t> joined;
    const uint8_t* idat = nullptr;
    if (options.zlib && options.zlib->HasUncompress()) {
        // zlib's uncompress takes the image data in one piece and writes the whole output.
        const auto& spans = walker.imageData();
        idat = spans.size() == 1 ? source.View(spans[0].pos, spans[0].length) : nullptr;
        if (idat) {
            input.TestRest();
        } else {
            joined.resize(size_t(idatSize));
            size_t at = 0;
            const uint8_t* piece;
            size_t n;
            while (input.Next(piece, n)) {
                std::memcpy(joined.data() + at, piece, n);
                at += n;
            }
            idat = joined.data();
        }
        if (input.crcFailed()) return Refusal::BadChecksum;
        if (input.readFailed()) return Refusal::Truncated;
        std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size_t(expected) + kRowSlack]);
        if (!data) return Refusal::OutOfMemory;
        size_t produced = 0;
        if (options.zlib->Uncompress(data.get(), size_t(expected), idat, size_t(idatSize), &produced)) {
            BufferedRows rows(data.get(), size_t(expected), produced);
            const Refusal made = MakeImage(format, rows, holder, options.premultiplication, touched);
            return made != Refusal::None ? made : Finished(format, holder);
        }
    }
    // The own inflater: from the data zlib refused, or straight from the chunks.
    MemoryInput joinedInput(idat, size_t(idatSize));
    InflateInput& from = idat ? static_cast<InflateInput&>(joinedInput) : input;
    Inflater inflater(from, idatSize, expected, true);
    InflatedRows rows(inflater, expected, longestRow);
    Refusal made = MakeImage(format, rows, holder, options.premultiplication, touched);
    const Refusal data = rows.Drain();
    input.TestRest();
    if (input.crcFailed()) return Refusal::BadChecksum;
    if (input.readFailed()) return Refusal::Truncated;
    if (data != Refusal::None) return data;
    return made != Refusal::None ? made : Finished(format, holder);
}

}  // namespace

Refusal DecodePngChunks(PngSource& source, PixelHolder& holder, const PngDecodeOptions& options) {
    bool touched = false;
    Refusal refusal;
    try {
        refusal = Decode(source, holder, options, touched);
    } catch (const std::bad_alloc&) {
        refusal = Refusal::OutOfMemory;
    }
    if (refusal != Refusal::None && touched) holder.DestroyDIB();
    return refusal;
}

}  // namespace imaging
