// The launcher's contact with the sound system and the shell: the path test, the launch and click
// sounds, starting a suite program from the installation folder and opening a web or mail address.
#pragma once
#include <string>

namespace launcher {

// The folder of the running launcher, without a trailing backslash.
std::wstring InstallFolder();

// True when a file or a folder exists at `path`.
bool FileExists(const std::wstring& path);

// Fixes the wave-file paths below the installation folder (below `folder` for tests). Until then
// both sounds are silent.
void InitSounds();
void InitSoundsFrom(const std::wstring& folder);
const std::wstring& LaunchSoundPath();
const std::wstring& ClickSoundPath();
// Play synchronously when the wave file exists; a missing file is silent and quick.
void PlayLaunchSound();
void PlayClickSound();

// The launch sound, then the shell starts `<installation folder>\<executable>` with `argument`
// (none when empty). Nothing is checked beforehand and the result is not looked at.
void StartTool(const std::wstring& executable, const std::wstring& argument);
// The same start without the sound (the tray menu's way).
void StartToolSilently(const std::wstring& executable, const std::wstring& argument);

// Opens a web address or a "mailto:" address with its default program.
void ShellOpen(const std::wstring& target);

}  // namespace launcher
