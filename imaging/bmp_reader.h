// cBmpReader: the last reader of the chain. 32-bit uncompressed BMPs are read directly; any other
// BMP (as a copy that holds everything its header announces), JPEG and metafiles that
// ReadPictureHeader reads within the pixel cap and finds whole are loaded by the system and drawn
// into the image; a picture behind picture-stream prefixes goes through the readers again as if it
// came alone. Nothing else reaches the system. Also turns a bitmap picture object into the image.
#pragma once
#ifdef _WIN32
#include "imaging/reader_chain.h"

#include <ocidl.h>
#include <cstdint>
#include <vector>

class cImage32;

class cBmpReader {
public:
    bool LoadStream(const std::vector<uint8_t>& inStream, cImage32& cHost, int32_t streamOffset, int32_t streamLength);
    // `bitCount`: the source's bits per pixel when known, else 0 (taken from the picture's bitmap).
    bool ConvertstdPicTo32bpp(IPicture* stdPic, cImage32& cHost, int32_t bitCount);
};

namespace imaging {

// Taken: a BMP (made, or refused as damaged, too large or unreadable), a picture of another known
// format refused by its header (beyond the cap, no size to be read, or records, scans or frames
// refused), or one the system loader read or refused. A PNG or GIF goes to its own reader, and a
// picture behind prefixes through the readers (`iconCx` and `iconCy` choosing an icon's entry).
// Not taken: data whose size no reader reads, which the loader is never given. `size` bytes at
// `data` are only read.
ReaderResult ReadBmpStream(const uint8_t* data, size_t size, cImage32& image, int32_t iconCx = 0, int32_t iconCy = 0);
// A picture of any kind but icon drawn into the image; bitmaps of 32 bits keep their alpha.
Refusal ConvertBitmapPicture(IPicture* picture, cImage32& image, int32_t bitCount);

}  // namespace imaging
#endif
