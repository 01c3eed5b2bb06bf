// Links are never written through: a symbolic link to a file, made as the host file system makes
// it, is refused by the engine and its destination keeps every byte.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Erasmith.h"
#include "engine_fakes.h"
#include "harness/harness.h"
#include "wipe/engine/overwrite_file_io.h"
#include "harness/host_commands.h"

namespace {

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
    std::string hostKept = harness::HostPath(kept);
    for (const std::wstring& link : links) {
        ASSERT_TRUE(harness::IsBelowScratch(link));
        std::string hostLink = harness::HostPath(link);
        if (hostKept.empty() || hostLink.empty() || !harness::RunHost({"/bin/ln", "-s", hostKept, hostLink}))
            GTEST_SKIP() << "no host symbolic links here";
    }
    ASSERT_TRUE(harness::RunHost({"/bin/ln", hostKept, harness::HostPath(outside / L"second.bin")}));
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
    for (const std::wstring& link : links) EXPECT_TRUE(harness::RunHost({"/bin/rm", harness::HostPath(link)}));
    EXPECT_EQ(harness::ReadFileBytes(kept), enginetest::Filled(5000, 'K'));
}

}  // namespace
