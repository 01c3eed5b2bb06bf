/*
 * Reads a file into memory in one call, refusing one larger than the caller's limit; when it
 * returns false the vector is empty.
 */
#include "runtime/core/file_bytes.h"

#include <windows.h>
#include <algorithm>
#include <new>
#include "runtime/core/handles.h"

namespace rt {

bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes, uint64_t limit) {
    bytes.clear();
    // Sharing only reads makes the open fail while another handle has write access.
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || uint64_t(size.QuadPart) > limit ||
        uint64_t(size.QuadPart) > SIZE_MAX)
        return false;
    try {
        bytes.resize(size_t(size.QuadPart));
    } catch (const std::bad_alloc&) {
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // ReadFile takes at most a DWORD at a time.
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, MAXDWORD));
        DWORD got = 0;
        if (!::ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr)) {
            bytes.clear();
            return false;
        }
        if (got == 0) break;  // the file shrank while it was read
        done += got;
    }
    // Cuts off the zero bytes left over when the file turned out shorter than its size said.
    bytes.resize(done);
    return true;
}

}  // namespace rt
