// Self-registration: the keys a COM caller needs to reach the library's classes by ProgID and to
// marshal its interfaces through the type library, written and removed under HKEY_CLASSES_ROOT.
#pragma once
#include <windows.h>
#include <string>

namespace wipe {

// Registers the classes, interfaces and type library of the library at `modulePath`.
HRESULT RegisterServer(const std::wstring& modulePath);
// Removes what RegisterServer wrote; keys that are already gone are fine.
HRESULT UnregisterServer();

// Key texts, for the tests that check the registry.
std::wstring GuidText(REFGUID guid);
std::wstring ProgIdOf(const wchar_t* className);
// "win64" or "win32": the platform subkey of this build's type library.
const wchar_t* TypeLibPlatform();

}  // namespace wipe
