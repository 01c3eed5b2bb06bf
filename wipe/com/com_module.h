// The in-process server's module state: its own module handle and path, and the counts of live
// objects and class-factory locks that decide whether the DLL may unload.
#pragma once
#include <windows.h>
#include <string>

namespace wipe {

// The module that holds this code (the DLL, or a test program that links the library in).
HMODULE ThisModule();
std::wstring ThisModulePath();

void ObjectCreated();
void ObjectDestroyed();
void ServerLock(bool lock);
// True when no object is alive and no class factory is locked.
bool ServerCanUnload();

}  // namespace wipe
