// The header of an uncompressed device-independent bitmap, as CreateDIBSection, GetDIBits and
// StretchDIBits take it.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>

namespace rt {

// A negative height makes the bitmap top-down (row 0 first in memory); a positive one, bottom-up.
inline BITMAPINFO DibInfo(int32_t width, int32_t height, WORD bitCount = 32) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace rt
#endif
