// GDI+ as the PNG reader's first choice for loading, and as its PNG writer. Both return false at
// once when GDI+ is missing or switched off.
#pragma once
#ifdef _WIN32
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cImage32;

namespace imaging {

// Decodes `size` bytes at `data` (or, with a file name, the file) and draws the picture into
// `holder`. True when the holder received it; false leaves the holder empty.
bool LoadWithGdiPlus(const uint8_t* data, size_t size, const std::wstring& fileName, cImage32& holder);

// True for GDI+ pixel formats that carry alpha (straight or premultiplied), whatever their depth.
bool PixelFormatHasAlpha(int32_t format);

// Encodes the image as PNG into `fileName`, replacing an existing file only after success, or
// into `outStream` (exactly the encoded bytes) when the name is empty.
bool SaveWithGdiPlus(const std::wstring& fileName, std::vector<uint8_t>& outStream, const cImage32& image);

}  // namespace imaging
#endif
