// The library's classes and interfaces as the server hands them out and registers them.
#pragma once
#include <windows.h>

namespace wipe {

struct ClassEntry {
    const CLSID* clsid;
    const wchar_t* name;  // the ProgID is "Erasmith." + name
    HRESULT (*create)(REFIID riid, void** out);
};

struct InterfaceEntry {
    const IID* iid;
    const wchar_t* name;
    bool dispatchOnly;  // the event interface, marshalled as plain IDispatch
};

inline constexpr size_t kClassCount = 6;
inline constexpr size_t kInterfaceCount = 7;
const ClassEntry* Classes();
const InterfaceEntry* Interfaces();

// The class factory of a class of the table; CLASS_E_CLASSNOTAVAILABLE for any other CLSID.
HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** out);

}  // namespace wipe
