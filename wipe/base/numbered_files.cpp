/*
 * Keeps open files in numbered slots, one set per thread, behind a single process-wide table.
 * OpenForOutput puts a new handle in the lowest free slot of the calling thread, and the close
 * functions take it out again. A number means something only on the thread that opened it.
 */
#include "wipe/base/numbered_files.h"

#include <windows.h>
#include <map>
#include <mutex>
#include <string>

#include "runtime/core/handles.h"
#include "wipe/base/library_errors.h"

namespace wipe {
namespace {

constexpr int kMaxFileNumber = 255;

using Slots = std::map<int, rt::UniqueFile>;

// The lock guards the outer map and the slots inside it.
struct Table {
    std::mutex lock;
    std::map<DWORD, Slots> byThread;
};

Table& Files() {
    static Table table;
    return table;
}

// Relies on the map's ascending keys: with 1, 2 and 4 in use, the third entry is not 3, so 3 is
// free.
int LowestFree(const Slots& slots) {
    int n = 1;
    for (const auto& entry : slots) {
        if (entry.first != n) break;
        ++n;
    }
    return n;
}

}  // namespace

int FreeFile() {
    Table& t = Files();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.byThread.find(::GetCurrentThreadId());
    return it == t.byThread.end() ? 1 : LowestFree(it->second);
}

int OpenForOutput(std::wstring_view path, std::wstring_view routine) {
    std::wstring p(path);
    // Share mode 0 keeps others from opening the file while its slot holds it.
    rt::UniqueFile file(::CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        DWORD error = ::GetLastError();
        RaiseRuntime(error == ERROR_PATH_NOT_FOUND   ? RuntimeError::PathNotFound
                     : error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? RuntimeError::PermissionDenied
                                                                                        : RuntimeError::PathFileAccessError,
                     routine);
    }
    Table& t = Files();
    std::lock_guard<std::mutex> guard(t.lock);
    Slots& slots = t.byThread[::GetCurrentThreadId()];
    int n = LowestFree(slots);
    if (n > kMaxFileNumber) RaiseRuntime(RuntimeError::TooManyFiles, routine);
    slots.emplace(n, std::move(file));
    return n;
}

bool IsFileNumberOpen(int number) {
    Table& t = Files();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.byThread.find(::GetCurrentThreadId());
    return it != t.byThread.end() && it->second.count(number) != 0;
}

void CloseFileNumber(int number) {
    // Declared before the guard and so destroyed after it: the file is closed once the lock is
    // released.
    rt::UniqueFile closing;
    Table& t = Files();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.byThread.find(::GetCurrentThreadId());
    if (it == t.byThread.end()) return;
    auto slot = it->second.find(number);
    if (slot == it->second.end()) return;
    closing = std::move(slot->second);
    it->second.erase(slot);
    // Keeps the table from collecting empty sets of threads that have ended.
    if (it->second.empty()) t.byThread.erase(it);
}

void CloseAllFiles() {
    for (int n = FreeFile(); n >= 2; n = FreeFile()) CloseFileNumber(n - 1);
}

}  // namespace wipe
