// cIcoReader: the third reader of the chain. Chooses the icon or cursor entry that best fits the
// wanted size; PNG entries go to the PNG reader, bitmap entries through GDI with transparency from
// their alpha bytes or AND mask. Also turns an icon picture object into the image.
#pragma once
#ifdef _WIN32
#include "imaging/reader_chain.h"

#include <ocidl.h>
#include <cstdint>
#include <vector>

class cImage32;

class cIcoReader {
public:
    // A wanted width or height below 1 means 32.
    bool LoadStream(const std::vector<uint8_t>& inStream, int32_t desiredWidth, int32_t desiredHeight, cImage32& cHost,
                    int32_t streamOffset, int32_t streamLength);
    bool ConvertstdPicTo32bpp(IPicture* stdPic, cImage32& cHost);
};

namespace imaging {

// Taken: the data pass the icon directory test (made, or refused for a damaged or unsupported
// entry). `size` bytes at `data` are only read.
ReaderResult ReadIconStream(const uint8_t* data, size_t size, int32_t wantedWidth, int32_t wantedHeight,
                            cImage32& image);
// An icon or cursor picture drawn into the image, transparency from its AND mask.
Refusal ConvertIconPicture(IPicture* picture, cImage32& image);

}  // namespace imaging
#endif
