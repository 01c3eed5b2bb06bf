// The launcher's launch and click sounds: no play request without its wave file or the Sounds
// folder, and the system's player gets the wave path whole where the installation folder's name
// has characters outside the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>
#include <cstring>
#include <string>
#include <vector>
#include "controls/shell_open.h"
#include "import_hook.h"
#include "launcher/sounds_and_starts.h"
#include "runtime/core/sound.h"
#include "runtime/core/text.h"
#include "sound_folder.h"

namespace {

TEST(LauncherSounds, AMissingWaveFileOrSoundsFolderMakesNoPlayRequestAndTheToolStillStarts) {
    rt::RecordingSounds sounds;
    rt::ScopedSounds soundScope(sounds);
    controls::RecordingShellOpener shell;
    controls::ScopedShellOpener shellScope(shell);
    launchertest::SoundFolder folder(L"missing_sounds");
    ASSERT_TRUE(::DeleteFileW(folder.Launch().c_str()));
    launcher::StartTool(L"Dunmere.exe", L"/Tidewell6");
    launcher::PlayClickSound();
    ASSERT_EQ(sounds.waves.size(), 1u) << "only the click sound's file is there";
    EXPECT_EQ(sounds.waves[0].name, folder.Click());

    ASSERT_TRUE(::DeleteFileW(folder.Click().c_str()));
    ASSERT_TRUE(::RemoveDirectoryW(folder.Sounds().c_str()));
    launcher::PlayClickSound();
    launcher::PlayLaunchSound();
    launcher::StartTool(L"Dunmere.exe", L"/Tidewell6");
    EXPECT_EQ(sounds.waves.size(), 1u) << "no Sounds folder: no request";
    ASSERT_EQ(shell.opened().size(), 2u);
    EXPECT_EQ(shell.opened()[1].file, launcher::InstallFolder() + L"\\Dunmere.exe");
}

// What reaches the system's player through either of its entries, which the program looks up
// when it plays.
struct PlayCall {
    std::wstring name;
    DWORD flags = 0;
    bool wide = false;
};
std::vector<PlayCall> g_playCalls;

BOOL WINAPI RecordPlaySoundA(LPCSTR name, HMODULE, DWORD flags) {
    g_playCalls.push_back({rt::FromAnsi(name ? name : ""), flags, false});
    return TRUE;
}
BOOL WINAPI RecordPlaySoundW(LPCWSTR name, HMODULE, DWORD flags) {
    g_playCalls.push_back({name ? name : L"", flags, true});
    return TRUE;
}

using GetProcAddressCall = FARPROC(WINAPI*)(HMODULE, LPCSTR);
const GetProcAddressCall g_realGetProcAddress =
    reinterpret_cast<GetProcAddressCall>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetProcAddress"));

// Hands out the recorders for the player's two entries, and the real functions for the rest.
FARPROC WINAPI RecordingGetProcAddress(HMODULE module, LPCSTR name) {
    const bool byName = reinterpret_cast<ULONG_PTR>(name) > 0xFFFF;
    if (byName && std::strcmp(name, "PlaySoundW") == 0) return reinterpret_cast<FARPROC>(&RecordPlaySoundW);
    if (byName && std::strcmp(name, "PlaySoundA") == 0) return reinterpret_cast<FARPROC>(&RecordPlaySoundA);
    return g_realGetProcAddress(module, name);
}

TEST(LauncherSounds, TheSystemsPlayerGetsTheWholePathUnderAFolderNameOutsideTheCodePage) {
    // Cyrillic and Chinese letters: no single-byte code page holds both.
    launchertest::SoundFolder folder(L"sounds \u0416\u4e2d");
    g_playCalls.clear();
    {
        launchertest::ImportHook lookUp("kernel32.dll", "GetProcAddress",
                                        reinterpret_cast<const void*>(&RecordingGetProcAddress));
        ASSERT_TRUE(lookUp.installed());
        launcher::PlayClickSound();
        launcher::PlayLaunchSound();
    }
    ASSERT_EQ(g_playCalls.size(), 2u);
    const std::wstring expected[] = {folder.Click(), folder.Launch()};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(g_playCalls[i].wide) << "the path went through the ANSI call as "
                                         << rt::ToUtf8(g_playCalls[i].name);
        EXPECT_EQ(g_playCalls[i].name, expected[i]);
        EXPECT_EQ(g_playCalls[i].flags, static_cast<DWORD>(SND_NOWAIT));
    }
}

}  // namespace
