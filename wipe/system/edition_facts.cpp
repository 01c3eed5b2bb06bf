/*
 * Supplies the edition facts from the running system through SystemEditionFacts and builds two
 * small answers on top of the interface. Functions that older systems lack are looked up by name,
 * and their absence becomes 0 or an empty optional. The seam slot at the end names
 * SystemEditionFacts as the implementation to start with.
 */
#include "wipe/system/edition_facts.h"

#include "wipe/system/kernel_function.h"

namespace wipe {
namespace {

class SystemEditionFacts : public EditionFacts {
public:
    bool VersionRecord(OSVERSIONINFOEXA& record) override {
        record = OSVERSIONINFOEXA{};
        // GetVersionExA tells the plain record from the extended one by this size, so it must be
        // set before the call.
        record.dwOSVersionInfoSize = sizeof record;
        return ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&record)) != FALSE;
    }
    bool PlainVersionRecord(OSVERSIONINFOA& record) override {
        record = OSVERSIONINFOA{};
        record.dwOSVersionInfoSize = sizeof record;
        return ::GetVersionExA(&record) != FALSE;
    }
    DWORD ProductInfo(DWORD major, DWORD minor) override {
        using Fn = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, DWORD*);
        // Being static, the lookup runs once and its result, null included, is kept for later
        // calls.
        static const Fn productInfo = KernelFunction<Fn>("GetProductInfo");
        DWORD type = 0;
        if (!productInfo || !productInfo(major, minor, 0, 0, &type)) return 0;
        return type;
    }
    int SystemMetric(int index) override { return ::GetSystemMetrics(index); }
    WORD Architecture() override {
        SYSTEM_INFO info{};
        ::GetSystemInfo(&info);
        return info.wProcessorArchitecture;
    }
    std::optional<WORD> NativeArchitecture() override {
        using Fn = void(WINAPI*)(SYSTEM_INFO*);
        static const Fn nativeInfo = KernelFunction<Fn>("GetNativeSystemInfo");
        if (!nativeInfo) return std::nullopt;
        SYSTEM_INFO info{};
        nativeInfo(&info);
        return info.wProcessorArchitecture;
    }
};

}  // namespace

WORD MachineArchitecture(EditionFacts& facts) {
    // Tests for presence, not for a non-zero value, because 0 is the valid architecture code of
    // x86.
    std::optional<WORD> native = facts.NativeArchitecture();
    return native ? *native : facts.Architecture();
}

bool IsWin2000OrNewer(EditionFacts& facts) {
    OSVERSIONINFOA record{};
    return facts.PlainVersionRecord(record) && record.dwPlatformId == VER_PLATFORM_WIN32_NT &&
           record.dwMajorVersion >= 5;
}

}  // namespace wipe

namespace rt {
template <>
wipe::EditionFacts*& SeamSlot<wipe::EditionFacts>() {
    return SlotStartingWith<wipe::EditionFacts, wipe::SystemEditionFacts>();
}
}  // namespace rt
