// The file access of the overwrite engines: one open file is one owned object, closed when it is
// dropped. Tests put a recording or failing layer in place of the real one.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wipe {

// One file opened for overwriting; closing it is destroying it.
class OverwriteTarget {
public:
    virtual ~OverwriteTarget() = default;
    // Writes all of `data` at `position` and flushes it to the disk. False when any byte was not
    // written.
    virtual bool Write(int64_t position, const std::vector<uint8_t>& data) = 0;
    // Reads `data.size()` bytes from `position`; bytes past the end of the file keep their values.
    virtual bool Read(int64_t position, std::vector<uint8_t>& data) = 0;
};

enum class PrepareResult {
    Ready,        // a plain file, its attributes now normal
    NotAFile,     // missing, a folder, or a link (never written through; the walkers remove links)
    Unavailable,  // a plain file that cannot be opened now (locked, no access)
};

class OverwriteFiles {
public:
    virtual ~OverwriteFiles() = default;
    // Clears the read-only, hidden, system and archive attributes of a plain file.
    virtual PrepareResult PrepareFile(const std::wstring& path) = 0;
    // The file's length in bytes; 0 when it cannot be measured.
    virtual int64_t FileSize(const std::wstring& path) = 0;
    // Opens an existing plain file for reading and writing, each write going through to the disk;
    // nothing when it cannot be opened or has become a link.
    virtual std::unique_ptr<OverwriteTarget> Open(const std::wstring& path) = 0;
};

// The real layer: wide-character calls, long paths, write-through.
OverwriteFiles& SystemOverwriteFiles();

// The layer of one file the caller holds open (read, write and attribute access, writes going
// through to the disk): every call acts on that handle, whatever path it is given; the handle
// stays the caller's.
std::unique_ptr<OverwriteFiles> HeldFileAccess(HANDLE file);

// The path as the wide-character file calls take it at any length: a full path of MAX_PATH or
// more characters gets the extended-length prefix ("\\?\C:\..." or "\\?\UNC\server\..."); shorter
// paths and paths that already carry a prefix come back unchanged.
std::wstring ExtendedLengthPath(std::wstring_view path);

}  // namespace wipe
