// Chunk walk and decompression of the own PNG decoder.
#include "imaging/png_decoder.h"

#include "imaging/inflater.h"
#include "imaging/png_pixels.h"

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

bool HasPngSignature(const uint8_t* data, size_t size) {
    return size >= kPngSignatureSize && std::memcmp(data, kPngSignature, kPngSignatureSize) == 0;
}

namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool IsType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

constexpr uint32_t kMaxChunkLength = 0x7fffffff;
constexpr size_t kHeaderLength = 13;
constexpr size_t kMaxPaletteBytes = 256 * 3;
constexpr size_t kMaxTransparencyBytes = 256;
constexpr size_t kCrcPiece = 64 * 1024;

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
            const uint32_t length = BigEndian32(head);
            if (length > kMaxChunkLength || pos + 12 + length > size) return Refusal::Truncated;
            uint8_t crcBytes[4] = {};
            if (crcAvailable_ && !source_.Read(pos + 8 + length, crcBytes, 4)) return Refusal::Truncated;
            chunk_ = Chunk{pos + 8, length, {head[4], head[5], head[6], head[7]}, BigEndian32(crcBytes)};
            if (IsType(chunk_.type, "IEND")) break;
            const Refusal step = Handle();
            if (step != Refusal::None) return step;
            pos += 12 + uint64_t(length);
        }
        if (!haveHeader_) return Refusal::BadHeader;
        return idatSize_ > 0 ? Refusal::None : Refusal::NoImageData;
    }

    const PngPixelFormat& format() const { return format_; }
    uint64_t expectedSize() const { return expected_; }
    // Hands the collected image data over; the walker keeps none.
    std::unique_ptr<uint8_t[]> TakeImageData(size_t& size) {
        size = idatSize_;
        idatSize_ = idatCapacity_ = 0;
        return std::move(idat_);
    }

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
        if (IsType(type, "IHDR")) return ReadHeaderChunk();
        if (IsType(type, "PLTE")) return ReadPaletteChunk();
        if (IsType(type, "tRNS")) {
            ReadTransparencyChunk();
            return Refusal::None;
        }
        if (IsType(type, "IDAT")) return AppendImageData();
        return Refusal::None;
    }

    bool TestsCrc() const { return crcAvailable_ && chunk_.storedCrc != 0; }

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
        const uint32_t width = BigEndian32(&d[0]);
        const uint32_t height = BigEndian32(&d[4]);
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

    Refusal AppendImageData() {
        const uint64_t total = idatSize_ + uint64_t(chunk_.length);
        if (total > ImageDataLimit()) return Refusal::ExcessImageData;
        if (total > idatCapacity_) {
            // Image data cannot outgrow the source: the first reservation usually holds it all.
            const uint64_t want = std::max<uint64_t>(total, std::min(source_.Size(), ImageDataLimit()));
            std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[size_t(want)]);
            if (!bigger) return Refusal::OutOfMemory;
            if (idatSize_) std::memcpy(bigger.get(), idat_.get(), idatSize_);
            idat_ = std::move(bigger);
            idatCapacity_ = size_t(want);
        }
        uint8_t* data = idat_.get() + idatSize_;
        if (!source_.Read(chunk_.dataPos, data, chunk_.length)) return Refusal::Truncated;
        if (TestsCrc() && options_.zlib->Crc32(CrcStart(), data, chunk_.length) != chunk_.storedCrc)
            return Refusal::BadChecksum;
        idatSize_ = size_t(total);
        return Refusal::None;
    }

    PngSource& source_;
    const PngDecodeOptions& options_;
    const bool crcAvailable_;
    Chunk chunk_{};
    PngPixelFormat format_;
    bool haveHeader_ = false;
    uint64_t expected_ = 0;
    std::unique_ptr<uint8_t[]> idat_;  // collected image data, not cleared before it is written
    size_t idatSize_ = 0;
    size_t idatCapacity_ = 0;
};

// Palette images without PLTE: all black, except white for index 1 at bit depth 1.
void BuildDefaultPalette(PngPixelFormat& f) {
    if (f.colourType != kPalette || !f.palette.empty()) return;
    f.palette.assign(kMaxPaletteBytes, 0);
    if (f.bitDepth == 1) std::fill(f.palette.begin() + 3, f.palette.begin() + 6, 255);
}

}  // namespace

Refusal DecodePngChunks(PngSource& source, PixelHolder& holder, const PngDecodeOptions& options) {
    ChunkWalker walker(source, options);
    const Refusal walked = walker.Run();
    if (walked != Refusal::None) return walked;

    PngPixelFormat format = walker.format();
    const size_t expected = size_t(walker.expectedSize());
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[expected]);
    if (!data) return Refusal::OutOfMemory;
    {
        size_t idatSize = 0;
        const std::unique_ptr<uint8_t[]> idat = walker.TakeImageData(idatSize);
        size_t produced = 0;
        bool inflated = false;
        if (options.zlib && options.zlib->HasUncompress())
            inflated = options.zlib->Uncompress(data.get(), expected, idat.get(), idatSize, &produced);
        if (!inflated) {
            const Refusal refusal = Inflate(data.get(), expected, idat.get(), idatSize, &produced);
            if (refusal != Refusal::None) return refusal;
        }
        // Missing data decodes as zeros.
        std::memset(data.get() + produced, 0, expected - produced);
    }

    BuildDefaultPalette(format);
    if (!holder.InitializeDIB(format.width, format.height)) {
        holder.DestroyDIB();
        return Refusal::ImageNotCreated;
    }
    const Refusal decoded = format.interlace ? DecodeInterlaced(format, data.get(), expected, holder)
                                             : DecodeNonInterlaced(format, data.get(), expected, holder);
    if (decoded != Refusal::None) {
        holder.DestroyDIB();
        return decoded;
    }
    const bool keyed = format.transparencyKey != -1 || !format.transparency.empty();
    const bool alpha = format.colourType == kRgb || format.colourType == kGreyAlpha ||
                       format.colourType == kRgbAlpha || keyed;
    holder.SetAlpha(alpha);
    holder.SetImageType(kImagePng);
    return Refusal::None;
}

}  // namespace imaging
