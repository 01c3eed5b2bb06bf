/*
 * Checks that wave and beep requests reach a recorder through the seam with their flags unchanged,
 * and that the slot gets its earlier value back when the scope ends. The last test installs no
 * recorder and asks the system player.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>
#include "runtime/core/sound.h"

namespace {

TEST(Sound, RequestsGoThroughTheSeamWithTheirFlags) {
    rt::Sounds* before = rt::SeamSlot<rt::Sounds>();
    rt::RecordingSounds sounds;
    {
        rt::ScopedSounds scope(sounds);
        EXPECT_TRUE(rt::PlayWave(L"C:\\suite\\Sounds\\Click.wav", SND_NOWAIT));
        // Sets the recorder's answer for the next call; a refused request is still recorded.
        sounds.played = false;
        EXPECT_FALSE(rt::PlayWave(L"FormLoad.wav", SND_NOWAIT | SND_ASYNC));
        EXPECT_FALSE(rt::PlayWave(L"", SND_NOWAIT));  // an empty name plays nothing
        rt::Beep();
        rt::Beep();
    }
    EXPECT_EQ(rt::SeamSlot<rt::Sounds>(), before);
    // Two entries for three calls: the empty name never got as far as the recorder.
    ASSERT_EQ(sounds.waves.size(), 2u);
    EXPECT_EQ(sounds.waves[0].name, L"C:\\suite\\Sounds\\Click.wav");
    EXPECT_EQ(sounds.waves[0].flags, static_cast<DWORD>(SND_NOWAIT));
    EXPECT_EQ(sounds.waves[1].flags, static_cast<DWORD>(SND_NOWAIT | SND_ASYNC));
    EXPECT_EQ(sounds.beeps, 2);
}

TEST(Sound, TheSystemPlayerRefusesAMissingFileWhenToldNotToFallBack) {
    EXPECT_FALSE(rt::PlayWave(L"C:\\scratch\\no such sound.wav", SND_FILENAME | SND_NODEFAULT | SND_NOWAIT));
}

}  // namespace
