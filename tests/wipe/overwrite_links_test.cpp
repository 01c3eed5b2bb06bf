// Links are never written through: a symbolic link to a file, made as the host file system makes
// it, is refused by the engine and its destination keeps every byte.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Erasmith.h"
#include "engine_fakes.h"
#include "harness/harness.h"
#include "wipe/overwrite_file_io.h"

namespace {

// The host path of a Windows path, through the emulator's own export; empty when there is none.
std::string HostPath(const std::wstring& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return {};
    char* name = convert(path.c_str());
    if (!name) return {};
    std::string out = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return out;
}

// Runs a host program through the emulator's spawn export and waits for it; false when that is
// not possible here or the program failed.
bool RunHost(std::vector<std::string> words) {
    using Spawn = LONG(WINAPI*)(char* const* argv, int wait);
    auto spawn = reinterpret_cast<Spawn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
    if (!spawn) return false;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return spawn(argv.data(), 1) == 0;
}

// A destination with a second hard link of its own, and a link deep below a path longer than the
// ordinary limit (where some systems cannot name the file an open handle leads to).
TEST(OverwriteLinks, ALinkToAFileIsRefusedAndItsDestinationKept) {
    harness::ScratchFolder outside(L"link-destination");
    harness::ScratchFolder target(L"link-target");
    std::wstring kept = outside.WriteFile(L"kept.bin", enginetest::Filled(5000, 'K'));
    std::wstring deep = target.path();
    for (wchar_t c : {L'd', L'e', L'f', L'g'}) {
        deep += L"\\" + std::wstring(70, c);
        ASSERT_TRUE(::CreateDirectoryW(wipe::ExtendedLengthPath(deep).c_str(), nullptr));
    }
    const std::vector<std::wstring> links = {target / L"link.bin", deep + L"\\link.bin"};
    std::string hostKept = HostPath(kept);
    for (const std::wstring& link : links) {
        ASSERT_TRUE(harness::IsBelowScratch(link));
        std::string hostLink = HostPath(link);
        if (hostKept.empty() || hostLink.empty() || !RunHost({"/bin/ln", "-s", hostKept, hostLink}))
            GTEST_SKIP() << "no host symbolic links here";
    }
    ASSERT_TRUE(RunHost({"/bin/ln", hostKept, HostPath(outside / L"second.bin")}));
    for (const std::wstring& link : links) {
        for (int32_t method : {WIPE_ZEROES, WIPE_ENCRYPT, WIPE_CUSTOM}) {
            enginetest::EngineRig rig;
            rig.settings.WipeMethod = method;
            rig.settings.WipePatterns = {L"0", L""};
            EXPECT_FALSE(rig.Overwrite(link)) << method << " " << link.size();
            EXPECT_TRUE(rig.files.writes.empty());
        }
    }
    EXPECT_EQ(harness::ReadFileBytes(kept), enginetest::Filled(5000, 'K'));
    // The links go the host's way: Windows calls here would delete their destination.
    for (const std::wstring& link : links) EXPECT_TRUE(RunHost({"/bin/rm", HostPath(link)}));
    EXPECT_EQ(harness::ReadFileBytes(kept), enginetest::Filled(5000, 'K'));
}

}  // namespace
