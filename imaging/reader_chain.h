// The image's reader chain: the format readers in their fixed order (PNG, GIF, ICO/CUR, BMP), each
// offered the source in turn until one takes it, with the reason a load made no image.
#pragma once
#ifdef _WIN32
#include "imaging/refusal.h"

#include <cstdint>
#include <string>
#include <vector>

class cImage32;

namespace imaging {

// A reader's answer. `taken`: the data are of its format and the chain ends here, whether or not
// an image was made; otherwise the next reader tries. `refusal` says why no image was made.
struct ReaderResult {
    bool taken;
    Refusal refusal;
};

// A source range of a byte array, with the icon size a load asks for (0: the reader's default).
struct ReaderBytes {
    const std::vector<uint8_t>& bytes;
    int32_t start;
    int32_t length;
    int32_t iconCx;
    int32_t iconCy;
};

// A picture's bytes as a reader is offered them, with the icon size the load asks for.
struct PictureBytes {
    const uint8_t* data;
    size_t size;
    int32_t iconCx;
    int32_t iconCy;
};

struct ImageReader {
    const char* name;
    // A cheap test of the first bytes of the source range; null: every source is offered.
    bool (*Sniff)(const uint8_t* data, size_t size);
    // Reads a file by itself, without loading it whole; null: the chain reads the file into bytes.
    ReaderResult (*LoadFile)(const std::wstring& fileName, cImage32& image);
    ReaderResult (*LoadBytes)(const PictureBytes& picture, cImage32& image);
};

// True when `length` bytes from `offset` lie inside `bytes` (the readers' own entry points check
// their ranges with it).
bool SourceInRange(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length);

// The readers in chain order.
const std::vector<ImageReader>& ImageReaders();

// Offers the bytes to the readers in chain order, from the `firstReader`-th on, until one takes
// them; not taken when none does.
ReaderResult OfferToReaders(const PictureBytes& picture, cImage32& image, size_t firstReader = 0);

// Reads a whole file into bytes; false when it cannot be read.
using WholeFileReader = bool (*)(const std::wstring& fileName, std::vector<uint8_t>& bytes);

// Runs the chain over a file (when `fileName` is not empty) or over `source`. The readers that read
// a file by themselves come first; the others are offered the file as bytes, which `readFile` reads
// whole into `fileBytes` (the caller can then keep them).
// The image is destroyed first; Refusal::None exactly when it holds a picture afterwards.
Refusal LoadThroughReaders(const std::wstring& fileName, const ReaderBytes& source, cImage32& image,
                           WholeFileReader readFile, std::vector<uint8_t>& fileBytes);

}  // namespace imaging
#endif
