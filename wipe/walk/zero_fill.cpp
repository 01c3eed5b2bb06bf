#include "wipe/walk/zero_fill.h"

#include <algorithm>
#include <vector>

#include "wipe/base/message_pump.h"

namespace wipe {
namespace {

bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

class HeapZeroChunks : public ZeroChunks {
public:
    std::vector<char> Allocate(size_t bytes) override { return std::vector<char>(bytes); }
};

}  // namespace
}  // namespace wipe

namespace rt {
template <>
wipe::ZeroChunks*& SeamSlot<wipe::ZeroChunks>() {
    return SlotStartingWith<wipe::ZeroChunks, wipe::HeapZeroChunks>();
}
}  // namespace rt

namespace wipe {

ZeroFillResult WriteZeroFile(const OpenEntry& folder, const std::wstring& name, int64_t size) {
    ZeroFillResult r;
    // The buffer first: a fill that runs out of memory leaves no file it did not hand back.
    const std::vector<char> zeros = rt::SeamSlot<ZeroChunks>()->Allocate(kZeroFillChunk);
    std::optional<OpenEntry> made = CreateChild(folder, name, EntryKind::File, r.error);
    if (!made) {
        r.end = IsDiskFull(r.error) ? ZeroFillEnd::DiskFull : ZeroFillEnd::Failed;
        return r;
    }
    const OpenEntry& file = *made;
    DWORD chunk = kZeroFillChunk;
    r.end = ZeroFillEnd::Complete;
    while (r.written < size) {
        if (YieldAndCheckStop()) {
            r.end = ZeroFillEnd::Stopped;
            break;
        }
        const DWORD want = static_cast<DWORD>(std::min<int64_t>(chunk, size - r.written));
        DWORD done = 0;
        const bool ok = ::WriteFile(file.handle(), zeros.data(), want, &done, nullptr) != FALSE;
        const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
        r.written += done;
        if (ok && done > 0) continue;
        // A full disk may still take a smaller piece; a write of nothing at the least size ends it.
        if ((ok || IsDiskFull(error)) && chunk > kZeroFillLeastWrite) {
            chunk = std::max(chunk / 2, kZeroFillLeastWrite);
            continue;
        }
        r.error = ok ? ERROR_DISK_FULL : error;
        r.end = ok || IsDiskFull(error) ? ZeroFillEnd::DiskFull : ZeroFillEnd::Failed;
        break;
    }
    if (!::FlushFileBuffers(file.handle()) && r.end != ZeroFillEnd::Failed) {
        r.error = ::GetLastError();
        r.end = IsDiskFull(r.error) ? ZeroFillEnd::DiskFull : ZeroFillEnd::Failed;
    }
    r.file = std::move(made);
    return r;
}

}  // namespace wipe
