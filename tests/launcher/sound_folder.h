// The launcher's wave files in a scratch folder, set as its sound paths while the test runs, so
// that its sound requests reach the test's recording seam.
#pragma once
#include <windows.h>
#include <string>
#include <string_view>
#include "harness/harness.h"
#include "launcher/sounds_and_starts.h"

namespace launchertest {

class SoundFolder {
public:
    explicit SoundFolder(std::wstring_view name) : folder_(name) {
        ::CreateDirectoryW((folder_ / L"Sounds").c_str(), nullptr);
        folder_.WriteFile(L"Sounds\\Click.wav", "RIFF");
        folder_.WriteFile(L"Sounds\\FormLoad.wav", "RIFF");
        launcher::InitSoundsFrom(folder_.path());
    }
    // The sounds are silent again.
    ~SoundFolder() { launcher::InitSoundsFrom(L"X:\\no such folder"); }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    std::wstring Sounds() const { return folder_ / L"Sounds"; }
    std::wstring Click() const { return folder_ / L"Sounds\\Click.wav"; }
    std::wstring Launch() const { return folder_ / L"Sounds\\FormLoad.wav"; }

private:
    harness::ScratchFolder folder_;
};

}  // namespace launchertest
