// The four exports of the in-process server.
#include <windows.h>
#include <objbase.h>

#include "wipe/com/class_table.h"
#include "wipe/com/com_module.h"
#include "wipe/com/member_table.h"
#include "wipe/com/registration.h"
#include "wipe/com/type_library.h"

extern "C" {

STDAPI DllCanUnloadNow() {
    if (!wipe::ServerCanUnload()) return S_FALSE;
    // Both caches are dropped only when the answer will be S_OK. If the host goes on using the
    // server after all, MembersOf finds its map empty and reads the tables again.
    wipe::ForgetMemberTables();
    wipe::ReleaseLibrary();
    return S_OK;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) { return wipe::GetClassObject(clsid, riid, out); }

STDAPI DllRegisterServer() { return wipe::RegisterServer(wipe::ThisModulePath()); }

STDAPI DllUnregisterServer() { return wipe::UnregisterServer(); }

}
