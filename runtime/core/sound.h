// Sounds go through one seam: the real system calls by default, a recording fake in tests (sounds
// cannot be heard or checked here, and playing blocks).
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <string>
#include <vector>
#include "runtime/core/seam.h"

namespace rt {

class Sounds {
public:
    virtual ~Sounds() = default;
    // The system's default sound.
    virtual void Beep() = 0;
    // PlaySoundW with the name, no module, and `flags`; true when it played. Wide, so a path with
    // characters outside the ANSI code page reaches the file.
    virtual bool PlayWave(const std::wstring& name, DWORD flags) = 0;
};

// Through the current seam. An empty name plays nothing and gives false.
void Beep();
bool PlayWave(const std::wstring& name, DWORD flags);

// Records every request; PlayWave answers `played`.
class RecordingSounds : public Sounds {
public:
    struct Wave {
        std::wstring name;
        DWORD flags = 0;
    };
    void Beep() override { ++beeps; }
    bool PlayWave(const std::wstring& name, DWORD flags) override {
        waves.push_back({name, flags});
        return played;
    }
    int beeps = 0;
    std::vector<Wave> waves;
    bool played = true;
};

template <>
Sounds*& SeamSlot<Sounds>();
// Puts a sound player in place of the current one for the lifetime of the scope.
using ScopedSounds = ScopedSeam<Sounds>;

}  // namespace rt
#endif
