#include "runtime/core/instance.h"

#include <windows.h>
#include "runtime/core/app_info.h"

namespace rt {

std::wstring InstanceMutexName(std::wstring_view programName) {
    std::wstring name(programName.substr(0, 200));
    if (!name.empty()) ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    for (wchar_t& c : name) {
        if (c == L'\\') c = L'_';  // only the namespace prefix may hold a backslash
    }
    return L"Local\\Tidewell6Suite.Instance." + name;
}

InstanceMarker::InstanceMarker(const std::wstring& mutexName) {
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, mutexName.c_str());
    DWORD error = ::GetLastError();
    mutex_.reset(mutex);
    // A name taken by another kind of object fails here: that is not this program, so it may run.
    previous_ = mutex && error == ERROR_ALREADY_EXISTS;
}

bool PreviousInstance() {
    static const InstanceMarker marker(InstanceMutexName(ProgramName()));
    return marker.previousInstance();
}

}  // namespace rt
