// The type library embedded in this module (resource 1), loaded once, and its type descriptions.
#pragma once
#include <windows.h>
#include <oaidl.h>

namespace wipe {

// The library's type description of an interface or class; E_FAIL style results when the
// module carries no type library.
HRESULT GetTypeInfoOf(REFGUID guid, ITypeInfo** info);
HRESULT GetLibrary(ITypeLib** library);
// Drops the loaded library (when the server is about to unload).
void ReleaseLibrary();

}  // namespace wipe
