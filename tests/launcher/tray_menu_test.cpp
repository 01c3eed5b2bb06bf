// The tray menu form: decoding an icon's mouse reports, opening the menu on a right-button release,
// restoring the main window, starting tools without a sound, and ending the program.
#include <gtest/gtest.h>
#include "controls/shell_open.h"
#include "sound_folder.h"
#include "launcher/sounds_and_starts.h"
#include "launcher/tray_menu_form.h"
#include "runtime/core/sound.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/popup_menu.h"
#include "runtime/forms/program_end.h"

namespace {

// Each value is fed to a pixel form and, times 15, to the twips form, so the decoder must undo the
// form's scale first. Reports 513 to 518 become codes 1 to 6, and the other values tried become 0.
TEST(TrayMessages, TheReportsXCarriesTheMouseMessageInTheFormsScale) {
    rt::Form pixels(L"PixelForm", {{L"ScaleMode", 3}}, std::vector<rt::ControlSpec>{});
    launcher::SysTrayForm twips;
    struct Case {
        float pixels;
        int16_t code;
    };
    // 516.5 rounds down to 516, code 4, while 517.5 rounds up to 518, code 6. The value -517 must
    // not pass as 517, nor may 1e12 wrap into the valid range.
    const Case cases[] = {
        {513, 1}, {514, 2}, {515, 3}, {516, 4}, {517, 5}, {518, 6},
        {512, 0}, {519, 0}, {0, 0}, {-517, 0},
        {516.5f, 4},   // halves to even
        {517.5f, 6},
        {1e12f, 0},    // beyond 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launcher::DecodeTrayMessage(pixels, c.pixels), c.code) << c.pixels;
        // 516.5 * 15 = 7747.5 is exact in a float, so the twips form meets the same half as the
        // pixel form.
        EXPECT_EQ(launcher::DecodeTrayMessage(twips, c.pixels * 15), c.code) << c.pixels << " in twips";
    }
}

class TrayMenuTest : public ::testing::Test {
protected:
    // Loading gives the form the window that Report sends its messages to; the tests never show
    // it.
    void SetUp() override { tray_.Load(); }
    // The icon's report of mouse message `message`, as the form's window receives it.
    void Report(int message) { formtest::MoveMouse(tray_.Hwnd(), message, 0); }
    // Raises the item's Click directly, so no menu has to be open.
    void Choose(const wchar_t* item) { tray_.FindControl(item)->Raise(L"Click"); }

    // Members are destroyed in reverse order: the forms go first, while the recorders are still
    // installed, and each scope goes before the recorder it refers to.
    launchertest::SoundFolder folder_{L"tray_menu"};
    rt::RecordingSounds sounds_;
    rt::ScopedSounds soundScope_{sounds_};
    controls::RecordingShellOpener shell_;
    controls::ScopedShellOpener shellScope_{shell_};
    rt::RecordingPopupMenus menus_;
    rt::ScopedPopupMenus menuScope_{menus_};
    rt::RecordingProgramEnd end_;
    rt::ScopedProgramEnd endScope_{end_};
    // This form is never handed to tray_, which has to find it by itself.
    rt::Form main_{L"Launcher", {{L"ClientWidth", 3000}, {L"ClientHeight", 2000}}, std::vector<rt::ControlSpec>{}};
    launcher::SysTrayForm tray_;
};

TEST_F(TrayMenuTest, OnlyARightButtonReleaseOpensTheMenuCentredWithBothButtons) {
    for (int message : {WM_RBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDBLCLK, 0x0200}) Report(message);
    EXPECT_TRUE(menus_.shown().empty());
    Report(WM_RBUTTONUP);
    ASSERT_EQ(menus_.shown().size(), 1u);
    // The mask keeps just the two flags under test, so further flags in the request do not matter.
    EXPECT_EQ(menus_.shown()[0].request.flags & (TPM_CENTERALIGN | TPM_RIGHTBUTTON),
              static_cast<UINT>(TPM_CENTERALIGN | TPM_RIGHTBUTTON));
    const auto& items = menus_.shown()[0].items;
    // Entries inside the submenus are not part of this list.
    ASSERT_EQ(items.size(), 8u) << "open, separator, four submenus, separator, exit";
}

TEST_F(TrayMenuTest, ALeftDoubleClickAndTheOpenItemBringTheMainWindowBack) {
    main_.Show();
    main_.SetWindowState(1);
    Report(WM_LBUTTONDBLCLK);
    EXPECT_EQ(main_.WindowState(), 0);
    EXPECT_TRUE(main_.IsVisible());
    main_.SetWindowState(1);
    Choose(L"OpenMarrowfeMC");
    EXPECT_EQ(main_.WindowState(), 0);
    // The window state is already 0 here, so this step tests making a hidden window visible, apart
    // from restoring it.
    main_.Hide();
    Choose(L"OpenMarrowfeMC");
    EXPECT_TRUE(main_.IsVisible());
}

TEST_F(TrayMenuTest, ToolItemsStartTheirToolsWithoutASoundAndExitEnds) {
    // Several tools have a file name unlike their item's, such as SystemNetTunerMC with
    // Nimbrel.exe, so the pairs are spelled out.
    const std::pair<const wchar_t*, const wchar_t*> items[] = {
        {L"Dunmere2007MC", L"Dunmere.exe"}, {L"Corvane2007MC", L"Corvane 2007.exe"}, {L"SorrelbyMC", L"Sorrelby.exe"},
        {L"StartUpManagerMC", L"Brackwater.exe"}, {L"ProcessManagerMC", L"Saltrim.exe"}, {L"PellfordMC", L"Pellford.exe"},
        {L"MemoryGlissade2007MC", L"Tobrin.exe"}, {L"SystemNetTunerMC", L"Nimbrel.exe"}, {L"HembrookMC", L"Hembrook.exe"},
        {L"ComputerInfoMC", L"Quorrel.exe"}, {L"Larkspindle2007MC", L"Larkspindle.exe"},
        {L"VedaVuzododMC", L"Quillmoor Ribbonet.exe"},
    };
    for (const auto& [item, tool] : items) {
        Choose(item);
        // Calling back() on an empty list is undefined, so a start that was not recorded has to
        // stop the test here.
        ASSERT_FALSE(shell_.opened().empty());
        EXPECT_EQ(shell_.opened().back().file, launcher::InstallFolder() + L"\\" + tool);
        EXPECT_EQ(shell_.opened().back().parameters, L"/Tidewell6");
    }
    // An equal count shows that no item started a second program.
    EXPECT_EQ(shell_.opened().size(), std::size(items));
    EXPECT_TRUE(sounds_.waves.empty());
    EXPECT_EQ(end_.calls, 0);
    Choose(L"ExitMC");
    EXPECT_EQ(end_.calls, 1);
}

}  // namespace
