#include "runtime/core/window_subclass.h"

#include <unordered_map>
#include <vector>

namespace rt {
namespace {

struct Link {
    SubclassProcedure procedure;
    UINT_PTR id;
    DWORD_PTR data;
    // The link that hears the message after this one. A removed link keeps it, so a call that
    // is under way in it still finds the rest of the chain.
    Link* next = nullptr;
    bool removed = false;
};

struct Chain {
    WNDPROC original = nullptr;
    Link* first = nullptr;
    // The link whose call is under way, innermost; null before the first link.
    Link* running = nullptr;
    // Calls of the chain under way: links are freed, and the chain itself, only when none is.
    int depth = 0;
    std::vector<Link*> retired;
    bool destroyed = false;
};

SRWLOCK tableLock = SRWLOCK_INIT;

// Never destroyed: windows can still get messages while the process ends.
std::unordered_map<HWND, Chain*>& Table() {
    static auto* table = new std::unordered_map<HWND, Chain*>;
    return *table;
}

Chain* Find(HWND hwnd) {
    ::AcquireSRWLockShared(&tableLock);
    auto it = Table().find(hwnd);
    Chain* chain = it == Table().end() ? nullptr : it->second;
    ::ReleaseSRWLockShared(&tableLock);
    return chain;
}

void Store(HWND hwnd, Chain* chain) {
    ::AcquireSRWLockExclusive(&tableLock);
    if (chain) Table()[hwnd] = chain;
    else Table().erase(hwnd);
    ::ReleaseSRWLockExclusive(&tableLock);
}

LRESULT CALLBACK ChainProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// With no call under way: frees removed links, and the chain once its window is gone or it has
// no link left and can give the window its own procedure back (it cannot while a later
// procedure hangs in front of it: then the empty chain stays and passes every message on).
void Settle(HWND hwnd, Chain* chain) {
    if (chain->depth > 0) return;
    for (Link* link : chain->retired) delete link;
    chain->retired.clear();
    if (!chain->destroyed) {
        if (chain->first) return;
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != &ChainProcedure) return;
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
    }
    Store(hwnd, nullptr);
    delete chain;
}

void Retire(Chain* chain, Link* link) {
    link->removed = true;
    chain->retired.push_back(link);
}

LRESULT CALLBACK ChainProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Chain* chain = Find(hwnd);
    if (!chain) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    ++chain->depth;
    Link* outer = chain->running;
    chain->running = nullptr;
    const LRESULT result = NextSubclass(hwnd, message, wParam, lParam);
    chain->running = outer;
    if (message == WM_NCDESTROY) {
        // The window is gone: every link goes with it.
        for (Link* link = chain->first; link; link = link->next) Retire(chain, link);
        chain->first = nullptr;
        chain->destroyed = true;
    }
    --chain->depth;
    Settle(hwnd, chain);
    return result;
}

Link* Live(Chain* chain, SubclassProcedure procedure, UINT_PTR id) {
    for (Link* link = chain->first; link; link = link->next)
        if (link->procedure == procedure && link->id == id) return link;
    return nullptr;
}

}  // namespace

bool AddSubclass(HWND hwnd, SubclassProcedure procedure, UINT_PTR id, DWORD_PTR data) {
    DWORD process = 0;
    if (!hwnd || !procedure || !::GetWindowThreadProcessId(hwnd, &process) || process != ::GetCurrentProcessId())
        return false;
    Chain* chain = Find(hwnd);
    if (!chain) {
        chain = new Chain;
        Store(hwnd, chain);
        ::SetLastError(0);
        const LONG_PTR original =
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChainProcedure));
        if (!original && ::GetLastError() != 0) {
            Store(hwnd, nullptr);
            delete chain;
            return false;
        }
        chain->original = reinterpret_cast<WNDPROC>(original);
    }
    if (Link* link = Live(chain, procedure, id)) {
        link->data = data;
        return true;
    }
    chain->first = new Link{procedure, id, data, chain->first};
    return true;
}

bool RemoveSubclass(HWND hwnd, SubclassProcedure procedure, UINT_PTR id) {
    Chain* chain = Find(hwnd);
    if (!chain) return false;
    for (Link** at = &chain->first; *at; at = &(*at)->next) {
        Link* link = *at;
        if (link->procedure != procedure || link->id != id) continue;
        *at = link->next;
        Retire(chain, link);
        Settle(hwnd, chain);
        return true;
    }
    return false;
}

LRESULT NextSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Chain* chain = Find(hwnd);
    if (!chain) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    Link* next = chain->running ? chain->running->next : chain->first;
    while (next && next->removed) next = next->next;
    if (!next) return ::CallWindowProcW(chain->original, hwnd, message, wParam, lParam);
    Link* caller = chain->running;
    chain->running = next;
    const LRESULT result = next->procedure(hwnd, message, wParam, lParam, next->id, next->data);
    chain->running = caller;
    return result;
}

}  // namespace rt
