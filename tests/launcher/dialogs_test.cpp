// The launcher's own windows behind its top buttons: the about box, the update and help actions,
// the language dialog and the settings window.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>
#include <sddl.h>
#include "common/language.h"
#include "controls/shell_open.h"
#include "harness/harness.h"
#include "sound_folder.h"
#include "launcher/about_form.h"
#include "launcher/lang_form.h"
#include "launcher/product.h"
#include "launcher/settings_form.h"
#include "launcher/sounds_and_starts.h"
#include "launcher/tray_menu_form.h"
#include "launcher/update_and_help.h"
#include "runtime/core/command_line.h"
#include "runtime/core/message_box.h"
#include "runtime/core/settings_store.h"
#include "runtime/core/sound.h"
#include "runtime/core/text.h"
#include "runtime/core/win32_error.h"
#include "runtime/forms/intrinsic_controls.h"

namespace {

// The form must have a control of that name, since the result is used without a check.
std::wstring CaptionOf(rt::Form& form, const wchar_t* control) {
    return form.FindControl(control)->GetProperty(L"Caption")->AsString();
}

// Each opening uses a new form, so a caption that grew or went missing the second time would fail
// here. Raising Click by name runs the handlers without a mouse.
TEST(AboutBox, ShowsVersionAndBuildAfterTheirCaptionsCentredAtItsSize) {
    launcher::SetProductStrings();
    common::SetLangText(24, L"Version");
    common::SetLangText(1284, L"Build");
    controls::RecordingShellOpener shell;
    controls::ScopedShellOpener scope(shell);
    for (int opening = 0; opening < 2; ++opening) {
        launcher::AboutForm about;
        about.Show();
        RECT client, window;
        ::GetClientRect(about.Hwnd(), &client);
        ::GetWindowRect(about.Hwnd(), &window);
        EXPECT_EQ(client.right, 370);
        EXPECT_EQ(client.bottom, 287);
        // The halves are integer divisions, hence the tolerance of 1: on a screen 1920 wide, a
        // window 375 wide starting at 772 ends at 1147, which gives 959 against 960.
        EXPECT_NEAR((window.left + window.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
        EXPECT_NEAR((window.top + window.bottom) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1);
        EXPECT_EQ(CaptionOf(about, L"VersionL"), L"Version  6.1") << "opening " << opening;
        EXPECT_EQ(CaptionOf(about, L"BuildL"), L"Build 200309");
        EXPECT_EQ(CaptionOf(about, L"SiteURLL"), launcher::kProductWebPage);
        about.FindControl(L"SiteURLL")->Raise(L"Click");
        about.FindControl(L"SiteEmailL")->Raise(L"Click");
        about.FindControl(L"IconButton1")->Raise(L"Click");
        EXPECT_FALSE(about.IsLoaded()) << "OK closes the box";
    }
    // Two openings with one web page and one mail each make four; the OK button opens nothing.
    // Entries 0 and 1 come from the first opening.
    ASSERT_EQ(shell.opened().size(), 4u);
    EXPECT_EQ(shell.opened()[0].file, launcher::kProductWebPage);
    EXPECT_EQ(shell.opened()[1].file, std::wstring(L"mailto:") + launcher::kSupportMail);
    // Without its caption entries the labels show the blanks and the numbers alone.
    common::SetLangText(24, L"");
    common::SetLangText(1284, L"");
    launcher::AboutForm about;
    // Load alone fills the captions, without showing the window. The entries must be emptied
    // before it, as the form takes its texts from the table.
    about.Load();
    EXPECT_EQ(CaptionOf(about, L"VersionL"), L"  6.1");
    EXPECT_EQ(CaptionOf(about, L"BuildL"), L" 200309");
}

TEST(UpdateMark, StaysFrom610OnAndOtherwiseBecomes603) {
    // The mark is read as a leading number: blanks are skipped even between digits ("6 10" is
    // 610), letters after it are dropped, and text without a number is low. 609.9 is not rounded
    // up, and numbers too large for a double go by their sign.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"", false}, {L"603", false}, {L"609.9", false}, {L"abc", false}, {L"-1e400", false},
        {L"610", true}, {L"0610", true}, {L"  612", true}, {L"6 10", true}, {L"700abc", true}, {L"1e400", true},
    };
    for (const auto& [mark, keeps] : cases) EXPECT_EQ(launcher::KeepsVersionMark(mark), keeps) << rt::ToUtf8(mark);
}

// The update action on the real settings store, and the help command.
class TopButtonActions : public ::testing::Test {
protected:
    // RunUpdate writes to the real settings store, so the whole section goes after each test.
    void TearDown() override { rt::DeleteSetting(L"Quillmoor", L"Tdwell"); }
    launchertest::SoundFolder folder_{L"top_buttons"};
    rt::RecordingSounds sounds_;
    // Members are destroyed in reverse order, so each scope must stay declared after the recorder
    // it refers to: it then ends while that recorder still exists.
    rt::ScopedSounds soundScope_{sounds_};
    controls::RecordingShellOpener shell_;
    controls::ScopedShellOpener shellScope_{shell_};
};

TEST_F(TopButtonActions, UpdateWritesTheMarkWhereItIsLowThenStartsTheUpdaterAfterTheSound) {
    struct Case {
        const wchar_t* stored;  // nullptr: missing
        const wchar_t* after;
    };
    // A low or missing mark becomes 603; a kept one must stay exactly as stored, with the leading
    // zero of "0610" and the blanks of "  612", not rewritten as a number.
    const Case cases[] = {{nullptr, L"603"}, {L"", L"603"}, {L"609.9", L"603"}, {L"abc", L"603"}, {L"-1e400", L"603"},
                          {L"610", L"610"}, {L"0610", L"0610"}, {L"  612", L"  612"}, {L"1e400", L"1e400"}};
    for (const Case& c : cases) {
        // Without this, the mark left by the case before would still be there and a nullptr case
        // would not test a missing value.
        rt::DeleteSetting(L"Quillmoor", L"Tdwell");
        if (c.stored) {
            ASSERT_TRUE(rt::SaveSetting(L"Quillmoor", L"Tdwell", L"updatever", c.stored));
        }
        // The recorder gathers the starts of all cases, so each case compares with the count
        // before its own run.
        const size_t starts = shell_.opened().size();
        launcher::RunUpdate();
        EXPECT_EQ(rt::GetSetting(L"Quillmoor", L"Tdwell", L"updatever", L"(missing)"), c.after)
            << rt::ToUtf8(c.stored ? c.stored : L"(missing)");
        ASSERT_EQ(shell_.opened().size(), starts + 1);
        EXPECT_EQ(shell_.opened().back().file, launcher::InstallFolder() + L"\\Gorsley.exe");
        EXPECT_TRUE(shell_.opened().back().parameters.empty());
    }
    // One sound for each run: the recorder is not cleared between cases, so the total equals the
    // number of cases.
    ASSERT_EQ(sounds_.waves.size(), std::size(cases));
    EXPECT_EQ(sounds_.waves[0].name, folder_.Launch());
}

TEST_F(TopButtonActions, HelpOpensTheProductPageThroughRundllMaximised) {
    rt::RecordingCommandRunner runner;
    rt::ScopedCommandRunner scope(runner);
    launcher::OpenHelp();
    ASSERT_EQ(runner.commands.size(), 1u);
    EXPECT_EQ(runner.commands[0].commandLine,
              std::wstring(L"rundll32.exe url.dll,FileProtocolHandler ") + launcher::kProductWebPage);
    EXPECT_EQ(runner.commands[0].show, SW_SHOWMAXIMIZED);
    // Help goes through the command runner alone; a page opened through the shell as well would
    // show up twice to the user.
    EXPECT_TRUE(shell_.opened().empty());
}

// The language dialog over a Lang folder of its own and a throw-away product key.
class LanguageDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ::CreateDirectoryW((install_ / L"Lang").c_str(), nullptr);
        // Each line of a language file is a four-digit entry number followed directly by its text;
        // entry 0000 carries the header.
        const std::string header = "0000" + rt::ToAnsi(common::kLanguageHeader) + "\r\n";
        install_.WriteFile(L"Lang\\Alpha.lng", header + "0998Alpha one\r\n0999Alpha two\r\n0997Alpha save\r\n0611Alpha open\r\n");
        // Beta leaves out 0999 and 0997, which lets a test see what becomes of captions the new
        // file has no text for.
        install_.WriteFile(L"Lang\\Beta.lng", header + "0998Beta one\r\n0611Beta open\r\n");
        // The dialog must list the .lng files only: with this file present, the list still has to
        // count two.
        install_.WriteFile(L"Lang\\notes.txt", "not a language");
        // A choice left from an earlier run would make the checks after Save pass or fail for the
        // wrong reason.
        rt::DeleteSetting(L"Quillmoor", L"Marrowfen2007", L"Lang");
    }
    void TearDown() override { rt::DeleteSetting(L"Quillmoor", L"Marrowfen2007", L"Lang"); }
    rt::FileListBox& Files(rt::Form& f) { return *f.Find<rt::FileListBox>(L"File1"); }
    // Selects by setting the list index, which the tests rely on to run the same handler as a
    // click. The name must match exactly, case included; a name not in the list changes nothing,
    // so the checks that follow fail.
    void Pick(rt::Form& f, const wchar_t* name) {
        for (int32_t i = 0; i < Files(f).ListCount(); ++i)
            if (Files(f).List(i) == name) Files(f).SetListIndex(i);
    }

    harness::ScratchFolder install_{L"lang_dialog"};
    harness::TestRegistryKey product_{L"lang-dialog"};
    rt::RecordingMessageBoxes boxes_;
    rt::ScopedMessageBoxes boxScope_{boxes_};
    // The dialog is never handed this form: it has to find the loaded tray menu by itself to give
    // it new captions.
    launcher::SysTrayForm tray_;
};

TEST_F(LanguageDialog, AClickLoadsTheFileAndRecaptionsTheDialogAndTheTrayMenu) {
    launcher::LangForm dialog(install_.path(), product_.keyPath());
    dialog.Load();
    EXPECT_EQ(dialog.Caption(), L"Please Select Your language.");
    ASSERT_EQ(Files(dialog).ListCount(), 2);
    Pick(dialog, L"Alpha.lng");
    EXPECT_EQ(CaptionOf(dialog, L"Label1"), L"Alpha one");
    EXPECT_EQ(CaptionOf(dialog, L"SaveLangCB"), L"Alpha save");
    EXPECT_EQ(CaptionOf(tray_, L"OpenMarrowfeMC"), L"Alpha open");
    Pick(dialog, L"Beta.lng");
    EXPECT_EQ(CaptionOf(dialog, L"Label1"), L"Beta one");
    EXPECT_EQ(CaptionOf(dialog, L"Label2"), L"Alpha two") << "an entry Beta lacks keeps Alpha's text";
    EXPECT_EQ(CaptionOf(tray_, L"OpenMarrowfeMC"), L"Beta open");
    // Choosing a language only previews it; messages belong to Save.
    EXPECT_TRUE(boxes_.shown().empty());
}

// The choice goes to two places: the Language value of the product key, and the Lang setting of
// the current user.
TEST_F(LanguageDialog, SaveWritesBothChoicesAsksForARestartAndCloses) {
    launcher::LangForm dialog(install_.path(), product_.keyPath());
    dialog.Load();
    Pick(dialog, L"Beta.lng");
    dialog.FindControl(L"SaveLangCB")->Raise(L"Click");
    wchar_t stored[64] = L"";
    // RegGetValueW takes and returns this size in bytes, not characters.
    DWORD size = sizeof(stored);
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, product_.subKey().c_str(), L"Language", RRF_RT_REG_SZ, nullptr, stored, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(stored, L"Beta.lng");
    EXPECT_EQ(rt::GetSetting(L"Quillmoor", L"Marrowfen2007", L"Lang"), L"Beta.lng");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, L"You must restarting the application");
    EXPECT_EQ(boxes_.shown()[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_FALSE(dialog.IsLoaded());
}

TEST_F(LanguageDialog, SaveOnAFreshInstallationMakesTheProductKey) {
    // No installer makes the product key: the first Save must.
    const std::wstring fresh = product_.subKey() + L"\\SOFTWARE\\Quillmoor\\Tidewell 6";
    // The dialog wants the path with its root name in front, while RegGetValueW below takes the
    // root as a handle and only the rest as text.
    launcher::LangForm dialog(install_.path(), L"HKEY_CURRENT_USER\\" + fresh);
    dialog.Load();
    Pick(dialog, L"Alpha.lng");
    dialog.FindControl(L"SaveLangCB")->Raise(L"Click");
    wchar_t stored[64] = L"";
    DWORD size = sizeof(stored);
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, fresh.c_str(), L"Language", RRF_RT_REG_SZ, nullptr, stored, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(stored, L"Alpha.lng");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, L"You must restarting the application");
    EXPECT_FALSE(dialog.IsLoaded());
}

// A key whose rights let everyone read it and nobody write to it, as the product key is for a user
// without administrator rights; its rights are given back when the scope ends, so it can go.
class ReadOnlyKey {
public:
    // The P keeps out inherited entries, so the single entry, read access for everyone, is the
    // whole list and any write is refused.
    explicit ReadOnlyKey(const std::wstring& subKey) : subKey_(subKey) { SetRights(L"D:P(A;;KR;;;WD)"); }
    ~ReadOnlyKey() { SetRights(L"D:P(A;;KA;;;WD)"); }
    ReadOnlyKey(const ReadOnlyKey&) = delete;
    ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;

private:
    // A void helper because the ASSERT macros return from the function they stand in, which a
    // constructor or destructor does not allow. Opening with WRITE_DAC still works on the
    // read-only key, since the owner of a key may change its access list whatever that list says;
    // the destructor depends on this.
    void SetRights(const wchar_t* sddl) {
        PSECURITY_DESCRIPTOR sd = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr));
        HKEY key = nullptr;
        ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, subKey_.c_str(), 0, WRITE_DAC, &key), ERROR_SUCCESS);
        EXPECT_EQ(::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd), ERROR_SUCCESS);
        ::RegCloseKey(key);
        ::LocalFree(sd);
    }
    std::wstring subKey_;
};

TEST_F(LanguageDialog, AChoiceTheMachineValueDidNotTakeIsReportedByItsCauseAndTheDialogStays) {
    // Refused rights name the administrator account; any other failure says what went wrong
    // instead (here a lasting key cannot be made below a volatile one).
    const std::wstring volatileKey = product_.subKey() + L"\\volatile";
    HKEY made = nullptr;
    // This key must be made before the parent becomes read-only, because creating a subkey needs
    // write access to the parent.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, volatileKey.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                                nullptr, &made, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(made);
    // Only the parent's own list changes; the volatile key below keeps its rights, so the second
    // case gets past the access check and fails on volatility instead.
    ReadOnlyKey readOnly(product_.subKey());
    struct Case {
        std::wstring keyPath;
        bool rightsRefused;
    };
    const Case cases[] = {{product_.keyPath(), true}, {product_.keyPath() + L"\\volatile\\Tidewell 6", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::ToUtf8(c.keyPath));
        // Both cases share the recorder, so it is emptied for the count of one box to hold in
        // each.
        boxes_.clear();
        launcher::LangForm dialog(install_.path(), c.keyPath);
        dialog.Load();
        Pick(dialog, L"Alpha.lng");
        dialog.FindControl(L"SaveLangCB")->Raise(L"Click");
        ASSERT_EQ(boxes_.shown().size(), 1u);
        const std::wstring& text = boxes_.shown()[0].text;
        EXPECT_EQ(boxes_.shown()[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_NE(text.find(L"could not be saved"), std::wstring::npos) << rt::ToUtf8(text);
        // Compares two truths, so the administrator must be named in the first case and must not
        // be named in the second.
        EXPECT_EQ(text.find(L"administrator") != std::wstring::npos, c.rightsRefused) << rt::ToUtf8(text);
        if (!c.rightsRefused) {
            EXPECT_NE(text.find(rt::Win32ErrorText(ERROR_CHILD_MUST_BE_VOLATILE)), std::wstring::npos);
        }
        EXPECT_TRUE(dialog.IsLoaded());
        // When the machine value fails, the user's setting must stay unwritten too, or the two
        // places would disagree about the language.
        EXPECT_EQ(rt::GetSetting(L"Quillmoor", L"Marrowfen2007", L"Lang", L"(none)"), L"(none)");
        // A failed Save leaves the dialog loaded, so the test closes it itself before the next
        // case.
        dialog.Unload();
    }
}

// The settings window over a throw-away Run key.
class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Made-up texts for the two confirmations, 1339 after writing and 1340 after removing,
        // keep the test independent of any language file.
        for (int id : {1339, 1340}) common::SetLangText(id, L"text " + std::to_wstring(id));
    }
    // The box has three values: 0 clear, 1 ticked, 2 greyed.
    int16_t Box(rt::Form& f) { return f.Find<rt::CheckBox>(L"Check1")->Value(); }
    void Apply(rt::Form& f) { f.FindControl(L"IconButton2")->Raise(L"Click"); }
    // Any failure to read the value as a string counts as absent, not only a missing value.
    std::wstring RunValue() {
        wchar_t text[512] = L"";
        DWORD size = sizeof(text);
        if (::RegGetValueW(HKEY_CURRENT_USER, run_.subKey().c_str(), L"Gaugeline", RRF_RT_REG_SZ, nullptr, text, &size))
            return L"(absent)";
        return text;
    }
    harness::TestRegistryKey run_{L"settings-run"};
    rt::RecordingMessageBoxes boxes_;
    rt::ScopedMessageBoxes boxScope_{boxes_};
};

TEST_F(SettingsWindow, ApplyWritesOrRemovesTheQuotedMonitorPathAndConfirms) {
    {
        // The first window lives in a block of its own, so the second one can know the state only
        // from the registry.
        launcher::SettingsForm settings(run_.keyPath());
        settings.Load();
        EXPECT_EQ(Box(settings), 0);
        settings.FindControl(L"Label4")->Raise(L"Click");
        EXPECT_EQ(RunValue(), L"(absent)") << "ticking alone writes nothing";
        Apply(settings);
        // Applying twice without a change writes the same value again and confirms again, which is
        // why text 1339 is expected twice below.
        Apply(settings);
        EXPECT_EQ(RunValue(), L"\"" + launcher::InstallFolder() + L"\\Gaugeline.exe\"");
    }
    launcher::SettingsForm settings(run_.keyPath());
    settings.Load();
    EXPECT_EQ(Box(settings), 1) << "a present value checks the box";
    settings.FindControl(L"Label4")->Raise(L"Click");
    settings.FindControl(L"Label4")->Raise(L"Click");
    EXPECT_EQ(Box(settings), 1) << "two clicks on the text leave the box as it was";
    // The box goes 1, 0, 1, 0 over the three clicks, so this Apply removes the value.
    settings.FindControl(L"Label4")->Raise(L"Click");
    Apply(settings);
    EXPECT_EQ(RunValue(), L"(absent)");
    settings.Find<rt::CheckBox>(L"Check1")->SetValue(2);
    Apply(settings);
    ASSERT_EQ(boxes_.shown().size(), 3u) << "a greyed box does nothing";
    const wchar_t* texts[] = {L"text 1339", L"text 1339", L"text 1340"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes_.shown()[i].text, texts[i]);
        EXPECT_EQ(boxes_.shown()[i].title, L"Start Up");
        EXPECT_EQ(boxes_.shown()[i].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    }
}

TEST_F(SettingsWindow, AWriteThatFailsIsReportedAndTheBoxShowsTheRealState) {
    // This key is never created, and the window must not create it either: the write fails and a
    // warning takes the place of the confirmation.
    launcher::SettingsForm settings(run_.keyPath() + L"\\missing");
    settings.Load();
    settings.Find<rt::CheckBox>(L"Check1")->SetValue(1);
    Apply(settings);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.shown()[0].text, L"text 1339");
    EXPECT_EQ(boxes_.shown()[0].title, L"Start Up");
    EXPECT_EQ(boxes_.shown()[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    // The tick set above is taken back, because the box follows what is stored and nothing was.
    EXPECT_EQ(Box(settings), 0);
}

}  // namespace
