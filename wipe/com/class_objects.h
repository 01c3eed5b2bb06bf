// Creators of the six classes' COM objects, one per class (each in its own *_object.cpp).
#pragma once
#include <windows.h>

namespace wipe {

HRESULT CreateOperSystemObject(REFIID riid, void** out);
HRESULT CreateWipeObject(REFIID riid, void** out);
HRESULT CreateBigFilesObject(REFIID riid, void** out);
HRESULT CreateDiskInfoObject(REFIID riid, void** out);
HRESULT CreateFileDateObject(REFIID riid, void** out);
HRESULT CreatePrngObject(REFIID riid, void** out);

}  // namespace wipe
