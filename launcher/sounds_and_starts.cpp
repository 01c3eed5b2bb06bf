/*
 * Keeps the two wave-file paths in one shared object and passes program starts and addresses on to
 * the shell helpers. InitSounds has to run before a sound can be heard; until then the paths are
 * empty, FileExists answers false and Play does nothing.
 */
#include "launcher/sounds_and_starts.h"

#include <windows.h>
#include <mmsystem.h>
#include "controls/shell_open.h"
#include "runtime/core/app_info.h"
#include "runtime/core/sound.h"

namespace launcher {
namespace {

struct SoundPaths {
    std::wstring launch;
    std::wstring click;
};

SoundPaths& Paths() {
    static SoundPaths paths;
    return paths;
}

void Play(const std::wstring& path) {
    // SND_NOWAIT alone: synchronous, and a busy device gives up at once.
    if (FileExists(path)) rt::PlayWave(path, SND_NOWAIT);
}

}  // namespace

std::wstring InstallFolder() { return rt::ProgramFolder(); }

bool FileExists(const std::wstring& path) {
    return !path.empty() && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void InitSounds() { InitSoundsFrom(InstallFolder()); }

// The folder must come without a trailing backslash: D:\Suite gives D:\Suite\Sounds\FormLoad.wav.
// The files are not looked for here but at each play.
void InitSoundsFrom(const std::wstring& folder) {
    Paths().launch = folder + L"\\Sounds\\FormLoad.wav";
    Paths().click = folder + L"\\Sounds\\Click.wav";
}

const std::wstring& LaunchSoundPath() { return Paths().launch; }
const std::wstring& ClickSoundPath() { return Paths().click; }

void PlayLaunchSound() { Play(Paths().launch); }
void PlayClickSound() { Play(Paths().click); }

// The sound is played synchronously, so the program starts after it has ended.
void StartTool(const std::wstring& executable, const std::wstring& argument) {
    PlayLaunchSound();
    StartToolSilently(executable, argument);
}

void StartToolSilently(const std::wstring& executable, const std::wstring& argument) {
    controls::OpenInProgramFolder(executable, argument);
}

void ShellOpen(const std::wstring& target) {
    controls::ShellOpenRequest request;
    request.file = target;
    request.show = SW_SHOWNORMAL;
    controls::ShellOpen(request);
}

}  // namespace launcher
