// Where the monitor's registry values live. Every registry access of the monitor resolves its hive
// and path here, so tests can move the machine-wide and per-user places below a test key.
#pragma once
#include <windows.h>
#include <string>
#include "runtime/core/seam.h"

namespace monitor {

struct RegistryPlace {
    HKEY hive = nullptr;
    std::wstring path;
};

class RegistryPlaces {
public:
    virtual ~RegistryPlaces() = default;
    virtual RegistryPlace Resolve(HKEY hive, const std::wstring& path) = 0;
};

// The place a hive and path stand for now (themselves, unless a test moved them).
RegistryPlace ResolvePlace(HKEY hive, const std::wstring& path);
// The same as a key path text ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), for the registry access class.
std::wstring ResolveKeyPath(HKEY hive, const std::wstring& path);

// Puts every hive below `root`\`prefix`\<hive name>, e.g. HKLM\SOFTWARE\x becomes
// HKCU\Software\SuiteTests\t-1\HKEY_LOCAL_MACHINE\SOFTWARE\x.
class RedirectedRegistry : public RegistryPlaces {
public:
    RedirectedRegistry(HKEY root, std::wstring prefix) : root_(root), prefix_(std::move(prefix)) {}
    RegistryPlace Resolve(HKEY hive, const std::wstring& path) override;

private:
    HKEY root_;
    std::wstring prefix_;
};

}  // namespace monitor

template <>
monitor::RegistryPlaces*& rt::SeamSlot<monitor::RegistryPlaces>();

namespace monitor {
using ScopedRegistryPlaces = rt::ScopedSeam<RegistryPlaces>;
}  // namespace monitor
