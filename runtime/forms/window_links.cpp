/*
 * Maps window handles to their control and form in one process-wide table, with lookups under a
 * shared lock and changes under an exclusive one.
 */
#include "runtime/forms/window_links.h"

#include <unordered_map>

namespace rt {
namespace {

struct Owners {
    Control* control = nullptr;
    Form* form = nullptr;
};

SRWLOCK linksLock = SRWLOCK_INIT;

// Never destroyed: windows can still get messages while the process ends.
std::unordered_map<HWND, Owners>& Links() {
    static auto* links = new std::unordered_map<HWND, Owners>;
    return *links;
}

Owners Read(HWND hwnd) {
    if (!hwnd) return {};
    ::AcquireSRWLockShared(&linksLock);
    auto it = Links().find(hwnd);
    // The entry is copied out under the lock, so no reference into the table outlives it; an
    // unknown handle gives two null pointers.
    const Owners owners = it == Links().end() ? Owners{} : it->second;
    ::ReleaseSRWLockShared(&linksLock);
    return owners;
}

template <typename Change>
void Write(HWND hwnd, Change change) {
    if (!hwnd) return;
    ::AcquireSRWLockExclusive(&linksLock);
    change(Links());
    ::ReleaseSRWLockExclusive(&linksLock);
}

}  // namespace

void LinkWindow(HWND hwnd, Control* control) {
    // Only one field is set, so a form link already on the same handle stays.
    Write(hwnd, [&](auto& links) { links[hwnd].control = control; });
}

void LinkWindow(HWND hwnd, Form* form) {
    Write(hwnd, [&](auto& links) { links[hwnd].form = form; });
}

void UnlinkWindow(HWND hwnd) {
    Write(hwnd, [&](auto& links) { links.erase(hwnd); });
}

Control* LinkedControl(HWND hwnd) { return Read(hwnd).control; }

Form* LinkedForm(HWND hwnd) { return Read(hwnd).form; }

}  // namespace rt
