// Writes the zero bytes of a free-space fill for real. A file system hands space that was only
// reserved by moving a file's end back unwritten (or keeps it sparse), which overwrites nothing:
// every byte is written, in chunks of 1 MiB, and reaches the disk with one flush per file.
#pragma once
#include <windows.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/seam.h"
#include "wipe/base/open_entries.h"

namespace wipe {

inline constexpr DWORD kZeroFillChunk = 1u << 20;
// The smallest write tried once the disk is nearly full.
inline constexpr DWORD kZeroFillLeastWrite = 512;

enum class ZeroFillEnd {
    Complete,  // every byte asked for was written and flushed
    DiskFull,  // the disk took no more: what fitted was written and flushed, and stays
    Stopped,   // the caller asked to stop between two chunks: what was written stays
    Failed,    // the file could not be made, written or flushed; `error` says why
};

struct ZeroFillResult {
    ZeroFillEnd end = ZeroFillEnd::Failed;
    int64_t written = 0;
    DWORD error = 0;
    std::optional<OpenEntry> file;  // the file made, still held (nothing when none could be made)
};

// Where the fill's chunk of zeros comes from, behind a seam: tests make the allocation fail.
class ZeroChunks {
public:
    virtual ~ZeroChunks() = default;
    // `bytes` zero bytes; throws std::bad_alloc when the memory cannot be had.
    virtual std::vector<char> Allocate(size_t bytes) = 0;
};

// Makes the new file `name` in the open folder, through the folder's handle (never opening or
// replacing an entry that is already there), and writes `size` zero bytes into it, polling the stop
// flag between chunks; the file stays held (CreateChild) in the result. Near a full disk the chunks
// shrink down to kZeroFillLeastWrite, so the file takes whatever still fits. Lets the allocation's
// std::bad_alloc through before any file is made.
ZeroFillResult WriteZeroFile(const OpenEntry& folder, const std::wstring& name, int64_t size);

}  // namespace wipe

namespace rt {
template <>
wipe::ZeroChunks*& SeamSlot<wipe::ZeroChunks>();
}  // namespace rt

namespace wipe {
using ScopedZeroChunks = rt::ScopedSeam<ZeroChunks>;
}  // namespace wipe
