/*
 * Asks Windows for its version and supplies that answer as the starting occupant of the version
 * seam. RunningWindowsVersion asks whichever facts the slot holds at the time of the call, so a
 * replacement takes effect at once.
 */
#include "runtime/core/windows_version.h"

namespace rt {
namespace {

class SystemVersionFacts : public VersionFacts {
public:
    std::optional<WindowsVersion> Version() override {
        // Systems before the extended structure refuse its size: ask again with the plain one.
        OSVERSIONINFOEXA info{};
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
        BOOL ok = ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info));
        if (!ok) {
            info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
            // The plain structure's fields lead the extended one, so the values are read from the
            // same place after either call.
            ok = ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info));
        }
        if (!ok) return std::nullopt;
        return WindowsVersion{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
    }
};

}  // namespace

template <>
VersionFacts*& SeamSlot<VersionFacts>() {
    return SlotStartingWith<VersionFacts, SystemVersionFacts>();
}

std::optional<WindowsVersion> RunningWindowsVersion() { return SeamSlot<VersionFacts>()->Version(); }

}  // namespace rt
