/*
 * Ties each class's CLSID and name to the function that creates its objects. GetClassObject looks
 * a CLSID up in kClasses and asks the factory at the same index for the requested interface; that
 * factory's CreateInstance then calls the row's create function. Classes and Interfaces give other
 * code read access to the two tables.
 */
#include "wipe/com/class_table.h"

#include <objbase.h>

#include "Erasmith.h"
#include "wipe/com/class_objects.h"
#include "wipe/com/com_module.h"

namespace wipe {
namespace {

// Row order matters: g_factories[i] is built from kClasses[i], and GetClassObject relies on that
// match. A row too few would still compile and leave null pointers, which the CLSID comparison
// would dereference.
const ClassEntry kClasses[kClassCount] = {
    {&CLSID_cOperSystem, L"cOperSystem", CreateOperSystemObject},
    {&CLSID_cWipe, L"cWipe", CreateWipeObject},
    {&CLSID_cBigFiles, L"cBigFiles", CreateBigFilesObject},
    {&CLSID_cDiskInfo, L"cDiskInfo", CreateDiskInfoObject},
    {&CLSID_cFileDate, L"cFileDate", CreateFileDateObject},
    {&CLSID_cPrng, L"cPrng", CreatePrngObject},
};

const InterfaceEntry kInterfaces[kInterfaceCount] = {
    {&IID__cOperSystem, L"_cOperSystem", false},
    {&IID__cWipe, L"_cWipe", false},
    {&IID__cBigFiles, L"_cBigFiles", false},
    {&IID__cDiskInfo, L"_cDiskInfo", false},
    {&IID__cFileDate, L"_cFileDate", false},
    {&IID__cPrng, L"_cPrng", false},
    {&DIID___cWipe, L"__cWipe", true},
};

// One factory per class, living as long as the module; its locks count towards unloading.
class ClassFactory : public IClassFactory {
public:
    explicit ClassFactory(const ClassEntry& entry) : entry_(entry) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // The factories are static objects that are never deleted, so no count is kept: the fixed
    // results only tell callers that references remain. That is also why QueryInterface hands out
    // its pointer without calling AddRef.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return entry_.create(riid, out);
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        ServerLock(lock != FALSE);
        return S_OK;
    }

private:
    const ClassEntry& entry_;
};

ClassFactory g_factories[kClassCount] = {
    ClassFactory(kClasses[0]), ClassFactory(kClasses[1]), ClassFactory(kClasses[2]),
    ClassFactory(kClasses[3]), ClassFactory(kClasses[4]), ClassFactory(kClasses[5]),
};

}  // namespace

const ClassEntry* Classes() { return kClasses; }
const InterfaceEntry* Interfaces() { return kInterfaces; }

HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    for (size_t i = 0; i < kClassCount; ++i) {
        if (*kClasses[i].clsid == clsid) return g_factories[i].QueryInterface(riid, out);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace wipe
