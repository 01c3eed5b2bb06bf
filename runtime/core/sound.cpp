/*
 * Passes sound requests to the seam's current player, by default the system's own calls.
 */
#include "runtime/core/sound.h"

#include <mmsystem.h>
#include "runtime/core/system_library.h"

namespace rt {
namespace {

class SystemSounds : public Sounds {
public:
    void Beep() override { ::MessageBeep(MB_OK); }
    bool PlayWave(const std::wstring& name, DWORD flags) override {
        // Looked up by name when a wave is played; if the lookup gives null, the wave counts as
        // not played.
        const auto play = SystemFunction<decltype(&::PlaySoundW)>(L"winmm.dll", "PlaySoundW");
        return play && play(name.c_str(), nullptr, flags) != FALSE;
    }
};

}  // namespace

template <>
Sounds*& SeamSlot<Sounds>() {
    return SlotStartingWith<Sounds, SystemSounds>();
}

void Beep() { SeamSlot<Sounds>()->Beep(); }

bool PlayWave(const std::wstring& name, DWORD flags) {
    // Refused before the seam, so a replacement player never sees an empty name from here.
    if (name.empty()) return false;
    return SeamSlot<Sounds>()->PlayWave(name, flags);
}

}  // namespace rt
