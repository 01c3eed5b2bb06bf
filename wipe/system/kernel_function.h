// Calls that older systems lack are bound by name at first use, so the library still loads there.
#pragma once
#include <windows.h>

namespace wipe {

// The kernel32 export `name` as a function pointer; null when the system lacks it.
template <typename Fn>
Fn KernelFunction(const char* name) {
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(kernel, name))) : nullptr;
}

}  // namespace wipe
