// cPngReader: PNG from a byte range or a file into a cImage32, through GDI+ when it is present and
// allowed, else through the own decoder; and PNG writing through GDI+.
#pragma once
#ifdef _WIN32
#include "imaging/reader_chain.h"

#include <cstdint>
#include <string>
#include <vector>

class cImage32;

class cPngReader {
public:
    // Both return true when the data are PNG (signature found), also when decoding then fails; the
    // image shows whether a picture was made. False: not PNG, or the file could not be opened.
    bool LoadStream(const std::vector<uint8_t>& Stream, cImage32& dibClass, int32_t streamOffset,
                    int32_t streamLength);
    bool LoadFile(const std::wstring& FileName, cImage32& dibClass);
    // PNG of `cHost` into the file, or into `outStream` when FileName is empty. Needs GDI+.
    bool SaveTo(const std::wstring& FileName, std::vector<uint8_t>& outStream, cImage32& cHost);
};

namespace imaging {

// The two loads with the reason a PNG made no image: taken exactly when cPngReader's loads return
// true. `size` bytes at `data` are read in place.
ReaderResult ReadPngStream(const uint8_t* data, size_t size, cImage32& image);
ReaderResult ReadPngFile(const std::wstring& fileName, cImage32& image);

}  // namespace imaging

#endif
