// Native helpers of the PNG tests: the vendored PngSuite files, libpng as the reference decoder and
// encoder, and a builder for hand-made PNG files.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pngtest {

using Bytes = std::vector<uint8_t>;

// Full paths of the .png files in `folder`, sorted.
std::vector<std::string> PngFilesIn(const std::string& folder);
Bytes ReadFile(const std::string& path);

#ifdef SUITE_TEST_DATA
inline std::string PngSuiteFolder() { return std::string(SUITE_TEST_DATA) + "/imaging/pngsuite"; }
inline std::vector<std::string> PngSuiteFiles() { return PngFilesIn(PngSuiteFolder()); }
// Larger and damaged PNG files from the same source as the PngSuite copy.
inline std::string SamplesFolder() { return std::string(SUITE_TEST_DATA) + "/imaging/png_samples"; }
#endif

// libpng's decoding to 8-bit RGBA rows, top row first: samples reduced to their high byte,
// palettes, grey levels and transparency expanded, and the chunks after the image data read and
// checked too. False when libpng refuses the data. The rows go into `rgba`, or into the buffer that
// `buffer` gives for the byte count it is asked (the benchmark's, not cleared first).
bool ReadRgba8WithLibpng(const Bytes& png, Bytes& rgba, int& width, int& height);
bool ReadRgba8WithLibpng(const Bytes& png, const std::function<uint8_t*(size_t)>& buffer, int& width, int& height);

// An image as the holder keeps it: bottom-up rows of premultiplied B, G, R, A.
struct Pixels {
    bool ok = false;
    int width = 0;
    int height = 0;
    Bytes bgra;
};

// ReadRgba8WithLibpng premultiplied as c * a / 255 truncated and stored bottom-up.
Pixels DecodeWithLibpng(const Bytes& png);

struct ImageSpec {
    int width, height, colourType, bitDepth, interlace;
    Bytes samples;  // rows of packed samples, PNG byte order, no filter bytes
    Bytes palette;  // R, G, B triples
    Bytes transparency;
};
// libpng's encoding of `spec` (it picks the row filters itself).
Bytes EncodeWithLibpng(const ImageSpec& spec);

// A PNG file put together chunk by chunk, with correct CRCs unless a test breaks them.
class PngBuilder {
public:
    PngBuilder& Chunk(const char* type, const Bytes& data);
    PngBuilder& Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, uint8_t interlace = 0,
                       uint8_t compression = 0, uint8_t filter = 0);
    // One IDAT holding the zlib stream of `filtered` (rows with their filter bytes).
    PngBuilder& ImageData(const Bytes& filtered);
    PngBuilder& End() { return Chunk("IEND", {}); }
    Bytes bytes() const { return bytes_; }

private:
    Bytes bytes_ = {137, 80, 78, 71, 13, 10, 26, 10};
};

uint32_t BigEndian32(const uint8_t* p);
void PutBigEndian32(uint8_t* p, uint32_t v);
// Offset of the first chunk of `type` (its length field), or 0.
size_t FindChunk(const Bytes& png, const char* type);

}  // namespace pngtest
