// The two optional libraries of the image readers, found at run time: zlib from the program's own
// folder (never through the search path) and the system's GDI+. Tests choose another zlib folder or
// switch GDI+ off for a scope.
#pragma once
#ifdef _WIN32
#include "imaging/png_decoder.h"

#include <windows.h>
#include <string>

namespace imaging {

// True when `library` loads and exports `function`; the library is released again.
bool IsDllFunctionAvailable(const std::wstring& library, const char* function);

// zlib's crc32 and uncompress from "zlib.dll" in the chosen folder (by default the running
// program's folder); null when the library or both functions are missing. Bound once per folder.
const ZlibCalls* Zlib();

// True when GDI+ may be used and the system's "gdiplus.dll" exports GdiplusStartup.
bool GdiPlusAvailable();

// Full path of the system's GDI+ library.
std::wstring GdiPlusPath();

// For the lifetime of the scope: zlib is looked for in `zlibFolder` (an empty text: nowhere) and
// GDI+ is used only when `gdiplus` is true. Scopes nest.
class ScopedLibraryChoice {
public:
    ScopedLibraryChoice(std::wstring zlibFolder, bool gdiplus);
    ~ScopedLibraryChoice();
    ScopedLibraryChoice(const ScopedLibraryChoice&) = delete;
    ScopedLibraryChoice& operator=(const ScopedLibraryChoice&) = delete;

private:
    std::wstring previousFolder_;
    bool previousGdiplus_;
    bool previousChosen_;
};

}  // namespace imaging
#endif
