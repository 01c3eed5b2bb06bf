/*
 * Finds the module this code sits in and keeps two atomic counts, objects and locks, that must
 * both be zero before unloading.
 */
#include "wipe/com/com_module.h"

#include <atomic>
#include <vector>

namespace wipe {
namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

}  // namespace

HMODULE ThisModule() {
    // Looked up by an address inside this module, without adding a reference that would keep it
    // loaded.
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

std::wstring ThisModulePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD n = ::GetModuleFileNameW(ThisModule(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        // A result equal to the buffer size means the path was cut off, so the buffer doubles:
        // 260, 520, 1040.
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

void ObjectCreated() { ++g_objects; }
void ObjectDestroyed() { --g_objects; }
void ServerLock(bool lock) {
    if (lock) ++g_locks;
    else --g_locks;
}
bool ServerCanUnload() { return g_objects.load() == 0 && g_locks.load() == 0; }

}  // namespace wipe
