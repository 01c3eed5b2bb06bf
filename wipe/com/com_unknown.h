// IUnknown of the library's COM classes in one place: a reference count that keeps the server
// loaded while the object lives, and QueryInterface answered from the list of interfaces an
// object offers. A class holds an ObjectReferences and forwards its three IUnknown members:
//   QueryInterface: return QueryFromList(riid, out, {{IID_IFoo, static_cast<IFoo*>(this)}});
//   AddRef:         return refs_.Add();
//   Release:        ULONG n = refs_.Drop(); if (n == 0) delete this; return n;
#pragma once
#include <windows.h>
#include <unknwn.h>
#include <initializer_list>

#include "wipe/com/com_module.h"

namespace wipe {

// One interface an object hands out, already cast from the object.
struct OfferedInterface {
    const IID& iid;
    IUnknown* pointer;
};

// The entry for `riid`, with a reference counted, or E_NOINTERFACE; IID_IUnknown is the first
// entry's pointer (the object's identity).
inline HRESULT QueryFromList(REFIID riid, void** out, std::initializer_list<OfferedInterface> entries) {
    if (!out) return E_POINTER;
    *out = nullptr;
    for (const OfferedInterface& entry : entries) {
        if (riid == entry.iid || (riid == IID_IUnknown && &entry == entries.begin())) {
            entry.pointer->AddRef();
            *out = entry.pointer;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

// The reference count of a live object, which counts in the server's live objects from
// construction to destruction. Starts at one reference (the creator's).
class ObjectReferences {
public:
    ObjectReferences() { ObjectCreated(); }
    ~ObjectReferences() { ObjectDestroyed(); }
    ObjectReferences(const ObjectReferences&) = delete;
    ObjectReferences& operator=(const ObjectReferences&) = delete;

    ULONG Add() { return static_cast<ULONG>(::InterlockedIncrement(&count_)); }
    // The count left; at 0 the owner deletes itself.
    ULONG Drop() { return static_cast<ULONG>(::InterlockedDecrement(&count_)); }

private:
    LONG count_ = 1;
};

}  // namespace wipe
