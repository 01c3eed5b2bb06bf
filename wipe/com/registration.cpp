/*
 * Writes and removes the HKEY_CLASSES_ROOT entries of the type library, its interfaces and its
 * classes. RegisterServer runs WriteAll, which writes nothing more after its first failure, and
 * then takes a half-written set back through UnregisterServer. Both directions walk the same
 * tables and build key names with the same helpers, so a key added on one side needs its removal
 * on the other. Errors stay LSTATUS until the two public functions turn them into HRESULTs.
 */
#include "wipe/com/registration.h"

#include <objbase.h>
#include <olectl.h>

#include "Erasmith.h"
#include "runtime/core/handles.h"
#include "wipe/com/class_table.h"
#include "wipe/base/library_version.h"

namespace wipe {
namespace {

// The type-library marshaller (dual interfaces) and the plain dispatch marshaller (the
// dispatch-only event interface).
constexpr wchar_t kTypeLibMarshaller[] = L"{00020424-0000-0000-C000-000000000046}";
constexpr wchar_t kDispatchMarshaller[] = L"{00020420-0000-0000-C000-000000000046}";
// Used both as the key under the library's id and as the Version value of each interface. COM goes
// from the value to the key, so the two must stay equal.
constexpr wchar_t kLibraryVersion[] = L"1.0";

// Creates HKCR\<path> and sets one of its values (name empty: the default value).
LSTATUS SetText(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    rt::UniqueKey key;
    // Creates missing parent keys too and opens a key that already exists, so deep paths need no
    // preparation and registering again overwrites.
    LSTATUS s = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                  nullptr, key.put(), nullptr);
    if (s != ERROR_SUCCESS) return s;
    // The size is in bytes and includes the terminator: "1.0" is (3 + 1) * 2 = 8.
    return ::RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

LSTATUS RemoveTree(const std::wstring& path) {
    LSTATUS s = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
    if (s == ERROR_SUCCESS) s = ::RegDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str());
    // A missing key counts as success, so unregistering twice works, as does the second delete
    // when the key went with its tree.
    return s == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : s;
}

bool HasSubkeys(const std::wstring& path) {
    rt::UniqueKey key;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
    DWORD subkeys = 0;
    ::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    return subkeys != 0;
}

// "C:\Lib\a.dll" gives "C:\Lib"; a name without a backslash gives an empty text.
std::wstring FolderOf(const std::wstring& path) {
    size_t at = path.find_last_of(L'\\');
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at);
}

LSTATUS WriteAll(const std::wstring& modulePath) {
    const std::wstring libid = GuidText(LIBID_Erasmith);
    const std::wstring libKey = L"TypeLib\\" + libid + L"\\" + kLibraryVersion;
    LSTATUS s = ERROR_SUCCESS;
    // Once a write has failed the later ones are skipped, so `s` keeps the first error and the
    // calls below need no checks.
    auto set = [&](const std::wstring& path, const wchar_t* name, const std::wstring& value) {
        if (s == ERROR_SUCCESS) s = SetText(path, name, value);
    };
    set(libKey, nullptr, L"" HOLLOWMARK_TYPE_LIBRARY);
    set(libKey + L"\\0\\" + TypeLibPlatform(), nullptr, modulePath);
    set(libKey + L"\\FLAGS", nullptr, L"0");
    set(libKey + L"\\HELPDIR", nullptr, FolderOf(modulePath));
    for (size_t i = 0; i < kInterfaceCount; ++i) {
        const InterfaceEntry& itf = Interfaces()[i];
        const std::wstring key = L"Interface\\" + GuidText(*itf.iid);
        set(key, nullptr, itf.name);
        set(key + L"\\ProxyStubClsid32", nullptr, itf.dispatchOnly ? kDispatchMarshaller : kTypeLibMarshaller);
        set(key + L"\\TypeLib", nullptr, libid);
        set(key + L"\\TypeLib", L"Version", kLibraryVersion);
    }
    for (size_t i = 0; i < kClassCount; ++i) {
        const ClassEntry& c = Classes()[i];
        // The ProgID and the CLSID point at each other, so either can be looked up from the other.
        // "Apartment" tells COM to create the objects in a single-threaded apartment.
        const std::wstring progId = ProgIdOf(c.name);
        const std::wstring clsid = GuidText(*c.clsid);
        set(progId, nullptr, progId);
        set(progId + L"\\CLSID", nullptr, clsid);
        const std::wstring key = L"CLSID\\" + clsid;
        set(key, nullptr, progId);
        set(key + L"\\InprocServer32", nullptr, modulePath);
        set(key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
        set(key + L"\\ProgID", nullptr, progId);
        set(key + L"\\TypeLib", nullptr, libid);
    }
    return s;
}

}  // namespace

std::wstring GuidText(REFGUID guid) {
    // A GUID in braces is 38 characters, 39 with the terminator, so it fits.
    wchar_t buffer[40];
    return ::StringFromGUID2(guid, buffer, 40) ? std::wstring(buffer) : std::wstring();
}

std::wstring ProgIdOf(const wchar_t* className) { return L"" HOLLOWMARK_TYPE_LIBRARY L"." + std::wstring(className); }

const wchar_t* TypeLibPlatform() { return sizeof(void*) == 8 ? L"win64" : L"win32"; }

HRESULT RegisterServer(const std::wstring& modulePath) {
    if (modulePath.empty()) return SELFREG_E_CLASS;
    LSTATUS s = WriteAll(modulePath);
    if (s != ERROR_SUCCESS) {
        // The rollback's own result is dropped, so the caller learns why registering failed.
        UnregisterServer();
        return HRESULT_FROM_WIN32(s);
    }
    return S_OK;
}

HRESULT UnregisterServer() {
    LSTATUS first = ERROR_SUCCESS;
    // Unlike the writer, removal goes on after a failure to clear as much as it can, and reports
    // the first error.
    auto remove = [&](const std::wstring& path) {
        LSTATUS s = RemoveTree(path);
        if (first == ERROR_SUCCESS) first = s;
    };
    for (size_t i = 0; i < kClassCount; ++i) {
        remove(ProgIdOf(Classes()[i].name));
        remove(L"CLSID\\" + GuidText(*Classes()[i].clsid));
    }
    for (size_t i = 0; i < kInterfaceCount; ++i) remove(L"Interface\\" + GuidText(*Interfaces()[i].iid));
    const std::wstring libRoot = L"TypeLib\\" + GuidText(LIBID_Erasmith);
    remove(libRoot + L"\\" + kLibraryVersion);
    // Other versions of the library may be registered under the same id, so the root goes only
    // when nothing is left below it. The check has to follow the removal of this version, which
    // would otherwise count as a subkey.
    if (!HasSubkeys(libRoot)) remove(libRoot);
    return first == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(first);
}

}  // namespace wipe
