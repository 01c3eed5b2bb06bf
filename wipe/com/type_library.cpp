/*
 * Loads this module's type library on first need and hands out counted references to it. One mutex
 * guards the cached pointer; after ReleaseLibrary the next request loads it again.
 */
#include "wipe/com/type_library.h"

#include <mutex>
#include <utility>

#include "runtime/core/com_ptr.h"
#include "wipe/com/com_module.h"

namespace wipe {
namespace {

struct Cache {
    std::mutex lock;
    ITypeLib* library = nullptr;  // kept until the server may unload
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

HRESULT GetLibrary(ITypeLib** library) {
    if (!library) return E_POINTER;
    *library = nullptr;
    Cache& c = TheCache();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!c.library) {
        std::wstring path = ThisModulePath();
        // REGKIND_NONE loads without writing to the registry. A failure is returned and not
        // remembered.
        HRESULT hr = ::LoadTypeLibEx(path.c_str(), REGKIND_NONE, &c.library);
        if (FAILED(hr)) return hr;
    }
    // The caller gets its own reference, so ReleaseLibrary cannot pull the library from under it.
    c.library->AddRef();
    *library = c.library;
    return S_OK;
}

void ReleaseLibrary() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.library) std::exchange(c.library, nullptr)->Release();
}

HRESULT GetTypeInfoOf(REFGUID guid, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    rt::ComPtr<ITypeLib> library;
    HRESULT hr = GetLibrary(library.put());
    if (FAILED(hr)) return hr;
    return library->GetTypeInfoOfGuid(guid, info);
}

}  // namespace wipe
