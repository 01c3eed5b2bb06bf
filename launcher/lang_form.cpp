/*
 * Shows the language files of the install folder and lets the user try one before saving it.
 * OnLoad points the list at the folder; a click runs Lang, which fills the shared caption table,
 * and then the caption passes that read it. Save writes the choice to two places, the machine-wide
 * value first, and closes the dialog only when that write succeeded.
 */
#include "launcher/lang_form.h"

#include "common/caption_pass.h"
#include "common/language.h"
#include "launcher/sounds_and_starts.h"
#include "runtime/core/message_box.h"
#include "runtime/core/settings_store.h"
#include "runtime/core/win32_error.h"
#include "runtime/forms/intrinsic_controls.h"

namespace launcher {
namespace {

// The refusals name their cause: missing rights, or what else the registry reported.
const wchar_t kSaveFailed[] = L"The language could not be saved for the next start. ";
const wchar_t kNeedsAdministrator[] =
    L"Saving it needs the right to change the computer's settings (an administrator account).";

// Picks the ending by the error code: ERROR_ACCESS_DENIED (5) gives the administrator text, any
// other code, such as 2, what Win32ErrorText returns for it.
std::wstring SaveFailure(long code) {
    return kSaveFailed + (code == ERROR_ACCESS_DENIED ? std::wstring(kNeedsAdministrator) : rt::Win32ErrorText(code));
}

std::vector<rt::ControlSpec> ControlTable() {
    return {
        {rt::kLabel, L"Label1", {120, 120, 3855, 255}, L"", {{L"Caption", L"Please select your language."}}},
        {rt::kLabel, L"Label2", {120, 420, 3855, 435}, L"", {{L"Caption", L""}}},
        {rt::kFileList, L"File1", {120, 900, 3855, 1815}, L"", {{L"Pattern", L"*.lng"}}},
        {rt::kCommandButton, L"SaveLangCB", {2640, 2850, 1335, 375}, L"", {{L"Caption", L"Save"}}},
    };
}

}  // namespace

LangForm::LangForm(std::wstring installFolder, std::wstring productKeyPath)
    : Form(L"LangForm",
           {{L"Caption", L"Please Select Your language."}, {L"BorderStyle", 3}, {L"ClientWidth", 4095},
            {L"ClientHeight", 3345}, {L"StartUpPosition", 2}, {L"ShowInTaskbar", false},
            {L"Font", rt::Font::Create(L"Tahoma", 8.25)}},
           ControlTable()),
      installFolder_(std::move(installFolder)),
      productKeyPath_(std::move(productKeyPath)) {
    Handle(L"File1", L"Click", [this](rt::Control&, rt::EventArgs&) { FileClicked(); });
    Handle(L"SaveLangCB", L"Click", [this](rt::Control&, rt::EventArgs&) { Save(); });
}

void LangForm::OnLoad() {
    common::ApplyLangFormCaptions();
    // An empty folder from the constructor means that InstallFolder is asked at each use.
    const std::wstring folder = installFolder_.empty() ? InstallFolder() : installFolder_;
    Find<rt::FileListBox>(L"File1")->SetPath(folder + L"\\lang");
}

void LangForm::Lang() {
    const std::wstring folder = installFolder_.empty() ? InstallFolder() : installFolder_;
    // The list gives a file name without its folder. "Lang" here and "lang" in OnLoad name the
    // same folder, as Windows ignores case in paths.
    common::LoadLanguage(folder + L"\\Lang\\" + Find<rt::FileListBox>(L"File1")->FileName());
}

void LangForm::FileClicked() {
    // The table must be loaded first: both passes take their texts from it.
    Lang();
    common::ApplyTrayMenuCaptions();
    common::ApplyLangFormCaptions();
}

void LangForm::Save() {
    const std::wstring file = Find<rt::FileListBox>(L"File1")->FileName();
    // The choice counts only when the machine-wide value took it: otherwise say so and stay open.
    if (const long result = common::SaveLanguageChoice(productKeyPath_, file); result != ERROR_SUCCESS) {
        rt::ShowMessageBox(Hwnd(), SaveFailure(result), L"", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Reached only after the machine-wide write, so a refused save leaves this per-user value as
    // it was.
    rt::SaveSetting(L"Quillmoor", L"Marrowfen2007", L"Lang", file);
    Lang();
    rt::ShowMessageBox(Hwnd(), L"You must restarting the application", L"", MB_OK | MB_ICONINFORMATION);
    Unload();
}

}  // namespace launcher
