/*
 * Loads zlib and looks for GDI+ at run time, so that both can be absent without stopping the
 * program from starting. A single process-wide choice says which folder zlib comes from and
 * whether GDI+ may be used; ScopedLibraryChoice swaps it and puts it back. Zlib() and
 * GdiPlusAvailable() read that choice on each call, then answer from results kept in function
 * statics, so changing the choice unloads nothing already bound.
 */
#include "imaging/optional_libraries.h"

#include "runtime/core/app_info.h"
#include "runtime/core/handles.h"

#include <map>
#include <memory>

namespace imaging {
namespace {

// The current choice; until a scope sets one, zlib comes from the program's folder.
struct Choice {
    bool chosen = false;
    std::wstring zlibFolder;
    bool gdiplus = true;
};
Choice& CurrentChoice() {
    static Choice choice;
    return choice;
}

// `chosen` separates "no scope yet" from a scope that set an empty folder: the first falls back to
// the program's folder, the second makes Zlib() return null.
std::wstring ZlibFolder() {
    const Choice& c = CurrentChoice();
    return c.chosen ? c.zlibFolder : rt::ProgramFolder();
}

// zlib's own calling convention (cdecl); uLong is 32 bits on Windows.
using Crc32Fn = unsigned long (*)(unsigned long crc, const unsigned char* buf, unsigned int len);
using UncompressFn = int (*)(unsigned char* dest, unsigned long* destLen, const unsigned char* source,
                             unsigned long sourceLen);

class ZlibLibrary : public ZlibCalls {
public:
    explicit ZlibLibrary(const std::wstring& path)
        : module_(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
        if (!module_) return;
        crc32_ = reinterpret_cast<Crc32Fn>(reinterpret_cast<void*>(::GetProcAddress(module_.get(), "crc32")));
        uncompress_ =
            reinterpret_cast<UncompressFn>(reinterpret_cast<void*>(::GetProcAddress(module_.get(), "uncompress")));
    }
    // One export is enough, so callers must ask HasCrc32() or HasUncompress() before the matching
    // call, which goes through its pointer unchecked.
    bool Present() const { return crc32_ || uncompress_; }

    bool HasCrc32() const override { return crc32_ != nullptr; }
    uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size) const override {
        // Pieces below 4 GiB: the decoder never hands over more at once, but stay exact anyway.
        unsigned long c = crc;
        while (size > 0) {
            // At most 1 GiB a pass, since zlib takes a 32-bit length: 2.5 GiB goes as 1, 1 and 0.5
            // GiB, each pass continuing from the previous checksum.
            const unsigned int n = size > 0x40000000u ? 0x40000000u : unsigned(size);
            c = crc32_(c, data, n);
            data += n;
            size -= n;
        }
        return uint32_t(c);
    }
    bool HasUncompress() const override { return uncompress_ != nullptr; }
    bool Uncompress(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize, size_t* produced) const override {
        if (outSize > 0xffffffffu || inSize > 0xffffffffu) return false;
        // In and out: the capacity of `out` going in, the bytes written coming back.
        unsigned long size = static_cast<unsigned long>(outSize);
        const bool ok = uncompress_(out, &size, in, static_cast<unsigned long>(inSize)) == 0;
        *produced = ok ? size_t(size) : 0;
        return ok && size <= outSize;
    }

private:
    // Keeps the library loaded for as long as the two pointers into it are in use.
    rt::UniqueModule module_;
    Crc32Fn crc32_ = nullptr;
    UncompressFn uncompress_ = nullptr;
};

}  // namespace

bool IsDllFunctionAvailable(const std::wstring& library, const char* function) {
    rt::UniqueModule module(::LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    return module && ::GetProcAddress(module.get(), function) != nullptr;
}

const ZlibCalls* Zlib() {
    // Bound once per folder and kept for the rest of the process.
    static std::map<std::wstring, std::unique_ptr<ZlibLibrary>> bound;
    const std::wstring folder = ZlibFolder();
    if (folder.empty()) return nullptr;
    auto& entry = bound[folder];
    // A failed load leaves an entry too, so a folder without zlib is not tried again, even if the
    // file appears later.
    if (!entry) entry = std::make_unique<ZlibLibrary>(folder + L"\\zlib.dll");
    return entry->Present() ? entry.get() : nullptr;
}

std::wstring GdiPlusPath() {
    wchar_t system[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, not a length written.
    if (n == 0 || n >= MAX_PATH) return L"";
    return std::wstring(system, n) + L"\\gdiplus.dll";
}

bool GdiPlusAvailable() {
    // Tested ahead of the static, so a scope that switches GDI+ off neither triggers the probe nor
    // alters its kept result.
    if (!CurrentChoice().gdiplus) return false;
    static const bool present = IsDllFunctionAvailable(GdiPlusPath(), "GdiplusStartup");
    return present;
}

ScopedLibraryChoice::ScopedLibraryChoice(std::wstring zlibFolder, bool gdiplus) {
    Choice& c = CurrentChoice();
    previousFolder_ = c.zlibFolder;
    previousGdiplus_ = c.gdiplus;
    previousChosen_ = c.chosen;
    c.chosen = true;
    c.zlibFolder = std::move(zlibFolder);
    c.gdiplus = gdiplus;
}

// Restores what the constructor saved, so nested scopes must end in reverse order of their
// creation.
ScopedLibraryChoice::~ScopedLibraryChoice() {
    Choice& c = CurrentChoice();
    c.chosen = previousChosen_;
    c.zlibFolder = previousFolder_;
    c.gdiplus = previousGdiplus_;
}

}  // namespace imaging
