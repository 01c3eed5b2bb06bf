/*
 * Holds up the start of the launcher while a password is stored, and offers a window to set or
 * remove it. psk reads the store and, unless the text is empty, hides and disables the main window
 * and shows the prompt. The prompt reads the store again when it loads; Check compares the entry
 * with that copy and on a match brings the main window back. The set-password window writes
 * through StorePassword, so its changes count at the next check.
 */
#include "launcher/password_lock.h"

#include "common/caption_pass.h"
#include "common/language.h"
#include "launcher/design_pictures.h"
#include "launcher_controls/launcher_style_button.h"
#include "runtime/core/message_box.h"
#include "runtime/core/settings_store.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/program_end.h"

namespace launcher {
namespace {

const wchar_t kSaveFailed[] = L"The password could not be saved.";
const wchar_t kRemoveFailed[] = L"The password could not be removed.";

// Typed characters show as the equals sign of the Webdings font.
rt::ControlSpec MaskedBox(const wchar_t* name, int top) {
    return {rt::kTextBox, name, {1800, top, 2535, 315}, L"",
            {{L"Text", L""}, {L"PasswordChar", L"="}, {L"Font", rt::Font::Create(L"Webdings", 9.75)}}};
}

rt::ControlSpec Button(const wchar_t* name, int left, int top, const wchar_t* tag) {
    return {launcher_controls::kLauncherStyleButton, name, {left, top, 1215, 375}, tag,
            {{L"ButtonStyle", 9}, {L"Caption", L""}, {L"Font", rt::Font::Create(L"Tahoma", 8.25)}}};
}

// Shared by both windows. The boxes and the rightmost button end at 4335 (1800 + 2535 and 3120 +
// 1215), so the width of 4575 leaves the same 240 margin as on the left.
rt::StoredSettings Design(const wchar_t* caption, int height) {
    return {{L"Caption", caption}, {L"BorderStyle", 3}, {L"ClientWidth", 4575}, {L"ClientHeight", height},
            {L"StartUpPosition", 2}, {L"BackColor", 0xFFFFFF}, {L"Font", rt::Font::Create(L"Tahoma", 8.25)}};
}

void Say(rt::Form& form, const std::wstring& text, UINT icon) { rt::ShowMessageBox(form.Hwnd(), text, L"", MB_OK | icon); }

}  // namespace

std::optional<std::wstring> StoredPassword() {
    rt::SettingValue stored = rt::ReadSetting(L"Quillmoor", L"Marrowfen2007", L"KlmatAlSar");
    // Unreadable must stay apart from empty: as an empty text it would mean no password, and psk
    // would let the start go on.
    if (stored.state == rt::SettingValue::State::Unreadable) return std::nullopt;
    return std::move(stored.text);
}

// The text is read back and must be equal, so a write that reported success but left another value
// counts as failed; nullopt equals no text.
bool StorePassword(const std::wstring& password) {
    return rt::SaveSetting(L"Quillmoor", L"Marrowfen2007", L"KlmatAlSar", password) && StoredPassword() == password;
}

// --- the prompt ---

PasswordPromptForm::PasswordPromptForm()
    : Form(L"Form4", Design(L"Enter Password", 2175),
           std::vector<rt::ControlSpec>{
               {rt::kImage, L"Image1", {240, 240, 960, 960}, L"", {{L"Picture", DesignPicture(L"LOCK")}}},
               {rt::kLabel, L"Label10", {1320, 240, 3015, 495}, L"1356", {{L"BackStyle", 0}}},
               {rt::kLabel, L"Label2", {1320, 900, 1455, 255}, L"1336", {{L"BackStyle", 0}}},
               MaskedBox(L"Text1", 1140),
               Button(L"StyleButton1", 1800, 1620, L"316"),
               Button(L"StyleButton2", 3120, 1620, L"108"),
           }) {
    Handle(L"StyleButton1", L"Click", [this](rt::Control&, rt::EventArgs&) { Check(); });
    Handle(L"StyleButton2", L"Click", [](rt::Control&, rt::EventArgs&) { rt::End(); });
}

void PasswordPromptForm::OnLoad() {
    // Check uses this copy, so a change in the store while the prompt is open has no effect on it.
    password_ = StoredPassword();
    // The caption table has to be filled before the two steps below read it.
    common::LoadStartupLanguage();
    common::ApplyTagCaptions(*this);
    SetCaption(common::LangText(1357));
}

void PasswordPromptForm::OnQueryUnload(int16_t&, int16_t unloadMode) {
    // The close box, the system menu or Windows closing the prompt: as Cancel, the program ends,
    // so the main window is never left usable without the password.
    if (unloadMode != 1) rt::End();
}

void PasswordPromptForm::Check() {
    const std::wstring entry = Find<rt::TextBox>(L"Text1")->Text();
    // Tested first, so an empty entry is never compared. With "abc" stored, "" gets message 1358,
    // "abd" gets 1359 and "abc" goes on to the main window.
    if (entry.empty()) {
        Say(*this, common::LangText(1358), MB_ICONEXCLAMATION);
    } else if (!password_ || entry != *password_) {
        Say(*this, common::LangText(1359), MB_ICONEXCLAMATION);
    } else {
        // Hidden, not unloaded, so OnQueryUnload, which can end the program, is not involved.
        Hide();
        if (rt::Form* main = rt::FindForm(L"Launcher")) {
            // Undoes both steps of psk, on the form found by the name its constructor gives it.
            main->SetEnabled(true);
            main->Show();
        }
    }
}

// --- the set-password window ---

SetPasswordForm::SetPasswordForm()
    : Form(L"Form3", Design(L"Password", 2895),
           std::vector<rt::ControlSpec>{
               {rt::kImage, L"Image1", {240, 240, 960, 960}, L"", {{L"Picture", DesignPicture(L"LOCK")}}},
               {rt::kLabel, L"Label1", {1320, 240, 3015, 615}, L"1345", {{L"BackStyle", 0}}},
               {rt::kLabel, L"Label2", {1320, 960, 1455, 255}, L"1336", {{L"BackStyle", 0}}},
               MaskedBox(L"Text1", 1200),
               {rt::kLabel, L"Label3", {1320, 1620, 1455, 255}, L"1352", {{L"BackStyle", 0}}},
               MaskedBox(L"Text2", 1860),
               Button(L"StyleButton2", 480, 2400, L"576"),
               Button(L"StyleButton3", 1800, 2400, L"156"),
               Button(L"StyleButton1", 3120, 2400, L"108"),
           }) {
    Handle(L"StyleButton2", L"Click", [this](rt::Control&, rt::EventArgs&) { Save(); });
    Handle(L"StyleButton3", L"Click", [this](rt::Control&, rt::EventArgs&) { Remove(); });
    Handle(L"StyleButton1", L"Click", [this](rt::Control&, rt::EventArgs&) { Unload(); });
}

void SetPasswordForm::OnLoad() {
    common::ApplyTagCaptions(*this);
    SetCaption(common::LangText(1336));
}

void SetPasswordForm::Save() {
    const std::wstring first = Find<rt::TextBox>(L"Text1")->Text(), second = Find<rt::TextBox>(L"Text2")->Text();
    // Both boxes must be filled and equal before anything is stored; the window stays open after
    // each outcome.
    if (first.empty() || second.empty()) Say(*this, common::LangText(1353), MB_ICONEXCLAMATION);
    else if (first != second) Say(*this, common::LangText(1354), MB_ICONEXCLAMATION);
    else if (StorePassword(first)) Say(*this, L"The passwords was saved", MB_ICONEXCLAMATION);
    else Say(*this, kSaveFailed, MB_ICONEXCLAMATION);
}

void SetPasswordForm::Remove() {
    // Removing means storing an empty text, which psk takes as no lock.
    if (StorePassword(L"")) Say(*this, common::LangText(1355), MB_ICONINFORMATION);
    else Say(*this, kRemoveFailed, MB_ICONEXCLAMATION);
}

// --- the check at start-up ---

PasswordWindowSet& PasswordWindows() {
    static PasswordWindowSet windows;
    return windows;
}

void psk(rt::Form& main) {
    const std::optional<std::wstring> stored = StoredPassword();
    // Leaves before PasswordWindows is called, so a start without a password does not build the
    // two forms here.
    if (stored && stored->empty()) return;
    main.Hide();
    main.SetEnabled(false);
    PasswordWindows().prompt.ShowModal();
}

}  // namespace launcher
