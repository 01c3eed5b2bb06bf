// What a process holds of the system: its GDI and USER objects and its committed private memory.
// Where the system keeps no object counts (Wine's GetGuiResources answers 0), every handle value
// of the tables' index range is asked what it is: a handle without its generation bits still names
// its table entry there.
#pragma once
#include <windows.h>

#include <cstdint>

namespace bench {

struct Resources {
    DWORD gdi = 0, user = 0;
    bool probed = false;  // the system keeps no counts (Wine): the handle tables were walked
    SIZE_T privateBytes = 0;
};

// Committed private memory, region by region (the counters of the memory information may be
// missing on Wine).
inline SIZE_T PrivateCommitted() {
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION m;
    for (const char* at = nullptr; ::VirtualQuery(at, &m, sizeof m) == sizeof m;
         at = static_cast<const char*>(m.BaseAddress) + m.RegionSize) {
        if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) total += m.RegionSize;
        if (static_cast<const char*>(m.BaseAddress) + m.RegionSize < at) break;
    }
    return total;
}

inline void ProbeObjects(Resources& r) {
    r.probed = true;
    const DWORD self = ::GetCurrentProcessId();
    for (uintptr_t i = 1; i < 0x10000; ++i) {
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(i)) != 0) ++r.gdi;
        HWND w = reinterpret_cast<HWND>(i);
        DWORD owner = 0;
        if (::IsWindow(w) && ::GetWindowThreadProcessId(w, &owner) && owner == self) ++r.user;
        else if (::IsMenu(reinterpret_cast<HMENU>(i))) ++r.user;
        else {
            ICONINFO info{};
            if (::GetIconInfo(reinterpret_cast<HICON>(i), &info)) {
                ++r.user;
                if (info.hbmColor) ::DeleteObject(info.hbmColor);
                if (info.hbmMask) ::DeleteObject(info.hbmMask);
            }
        }
    }
}

inline Resources TakeResources() {
    Resources r;
    r.gdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    r.user = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    if (r.gdi == 0) ProbeObjects(r);
    r.privateBytes = PrivateCommitted();
    return r;
}

}  // namespace bench
