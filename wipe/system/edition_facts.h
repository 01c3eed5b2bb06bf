// What the system says about its own version and edition, behind a seam: the version record, the
// product type, the edition metrics and the processor architecture. Tests put recorded facts in
// place of the real calls.
#pragma once
#include <windows.h>
#include <optional>

#include "runtime/core/seam.h"

namespace wipe {

class EditionFacts {
public:
    virtual ~EditionFacts() = default;
    // GetVersionExA with the extended record (its size field set); false when refused.
    virtual bool VersionRecord(OSVERSIONINFOEXA& record) = 0;
    // GetVersionExA with the plain record.
    virtual bool PlainVersionRecord(OSVERSIONINFOA& record) = 0;
    // GetProductInfo(major, minor, 0, 0): the product type, 0 when the call fails or the system
    // lacks it.
    virtual DWORD ProductInfo(DWORD major, DWORD minor) = 0;
    virtual int SystemMetric(int index) = 0;
    // The processor architecture that GetSystemInfo reports (the process's own view).
    virtual WORD Architecture() = 0;
    // The one GetNativeSystemInfo reports; nothing on a system that lacks the call.
    virtual std::optional<WORD> NativeArchitecture() = 0;
};

// The machine's processor architecture: the native one where the system can tell it (a 32-bit
// process on 64-bit Windows sees x86 through GetSystemInfo), else the process's own.
WORD MachineArchitecture(EditionFacts& facts);

// True on the NT family from Windows 2000 on (plain version record).
bool IsWin2000OrNewer(EditionFacts& facts);

}  // namespace wipe

namespace rt {
template <>
wipe::EditionFacts*& SeamSlot<wipe::EditionFacts>();
}  // namespace rt

namespace wipe {
inline EditionFacts& CurrentEditionFacts() { return *rt::SeamSlot<EditionFacts>(); }
using ScopedEditionFacts = rt::ScopedSeam<EditionFacts>;
}  // namespace wipe
