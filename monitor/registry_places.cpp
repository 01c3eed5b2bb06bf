/*
 * Maps a hive and path to the place really used, through a replaceable slot that starts with an
 * implementation returning both unchanged.
 */
#include "monitor/registry_places.h"

#include "monitor/registry_component.h"

namespace monitor {
namespace {

class SystemRegistryPlaces : public RegistryPlaces {
public:
    RegistryPlace Resolve(HKEY hive, const std::wstring& path) override { return {hive, path}; }
};

}  // namespace

RegistryPlace RedirectedRegistry::Resolve(HKEY hive, const std::wstring& path) {
    // The hive's name becomes a level of the path, so equal paths in different hives stay apart
    // below the one root.
    return {root_, JoinRegPath(prefix_, HiveToName(hive), path)};
}

RegistryPlace ResolvePlace(HKEY hive, const std::wstring& path) {
    return rt::SeamSlot<RegistryPlaces>()->Resolve(hive, path);
}

std::wstring ResolveKeyPath(HKEY hive, const std::wstring& path) {
    RegistryPlace place = ResolvePlace(hive, path);
    return JoinRegPath(HiveToName(place.hive), place.path, L"");
}

}  // namespace monitor

template <>
monitor::RegistryPlaces*& rt::SeamSlot<monitor::RegistryPlaces>() {
    return SlotStartingWith<monitor::RegistryPlaces, monitor::SystemRegistryPlaces>();
}
