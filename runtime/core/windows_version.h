// The running system's version facts through one seam: the system's own answer by default, a
// fixed one in tests (the system a test runs on cannot be switched for one test).
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <optional>
#include "runtime/core/seam.h"

namespace rt {

struct WindowsVersion {
    DWORD platformId = VER_PLATFORM_WIN32_NT;  // VER_PLATFORM_WIN32_WINDOWS for the 9x family
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
};

class VersionFacts {
public:
    virtual ~VersionFacts() = default;
    // Nothing when the system does not say.
    virtual std::optional<WindowsVersion> Version() = 0;
};

// Through the current seam.
std::optional<WindowsVersion> RunningWindowsVersion();

// Answers as it is told.
class FixedVersionFacts : public VersionFacts {
public:
    explicit FixedVersionFacts(std::optional<WindowsVersion> version) : version_(version) {}
    std::optional<WindowsVersion> Version() override { return version_; }

private:
    std::optional<WindowsVersion> version_;
};

template <>
VersionFacts*& SeamSlot<VersionFacts>();
// Puts other version facts in place of the current ones for the lifetime of the scope.
using ScopedVersionFacts = ScopedSeam<VersionFacts>;

}  // namespace rt
#endif
