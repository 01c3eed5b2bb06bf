/*
 * Builds the settings window from a control table and connects its clicks in the constructor. The
 * registry object lives from load to unload, and both reading the start-up state and applying it
 * go through that object. Ticking the box changes nothing in the registry; the value is written or
 * deleted when IconButton2 is clicked, and the box is then set again from what the registry holds.
 */
#include "launcher/settings_form.h"

#include "common/caption_pass.h"
#include "common/language.h"
#include "launcher/lang_form.h"
#include "launcher/password_lock.h"
#include "launcher/sounds_and_starts.h"
#include "launcher_controls/icon_button.h"
#include "runtime/core/message_box.h"
#include "runtime/forms/intrinsic_controls.h"

namespace launcher {
namespace {

const wchar_t kApplyFailed[] = L"The start-up setting of Gaugeline could not be changed.";

rt::ControlSpec Button(const wchar_t* name, int top, const wchar_t* tag) {
    return {launcher_controls::kIconButton, name, {4200, top, 1695, 495}, tag,
            {{L"Theme", 5}, {L"Font", rt::Font::Create(L"Tahoma", 8.25)}}};
}

// Check1 has an empty caption and is just 255 wide, so Label4, starting at 540 beside it, carries
// its text. That is why the label needs a click handler of its own.
std::vector<rt::ControlSpec> ControlTable() {
    return {
        {rt::kLabel, L"Label1", {240, 240, 3735, 615}, L"1332"},
        Button(L"IconButton1", 240, L"1336"),
        {rt::kLabel, L"Label2", {240, 1080, 3735, 615}, L"1333"},
        Button(L"IconButton3", 1080, L"90"),
        {rt::kLabel, L"Label3", {240, 1920, 3735, 255}, L"1335"},
        {rt::kCheckBox, L"Check1", {240, 2280, 255, 255}, L"", {{L"Caption", L""}}},
        {rt::kLabel, L"Label4", {540, 2280, 3435, 435}, L"1334"},
        Button(L"IconButton2", 2040, L"1335"),
    };
}

}  // namespace

SettingsForm::SettingsForm(std::wstring runKeyPath)
    : Form(L"Form1",
           {{L"Caption", L"Settings"}, {L"BorderStyle", 3}, {L"ClientWidth", 6135}, {L"ClientHeight", 2955},
            {L"StartUpPosition", 2}, {L"ShowInTaskbar", false}, {L"Font", rt::Font::Create(L"Tahoma", 8.25)}},
           ControlTable()),
      runKeyPath_(std::move(runKeyPath)) {
    Handle(L"Label4", L"Click", [this](rt::Control&, rt::EventArgs&) {
        auto* box = Find<rt::CheckBox>(L"Check1");
        // The third state, 2, matches neither test and stays as it is.
        if (box->Value() == 1) box->SetValue(0);
        else if (box->Value() == 0) box->SetValue(1);
    });
    Handle(L"IconButton2", L"Click", [this](rt::Control&, rt::EventArgs&) { Apply(); });
    Handle(L"IconButton1", L"Click", [](rt::Control&, rt::EventArgs&) { PasswordWindows().setter.ShowModal(); });
    Handle(L"IconButton3", L"Click", [](rt::Control&, rt::EventArgs&) {
        LangForm dialog;
        dialog.ShowModal();
    });
}

// InstallFolder returns no trailing backslash, so the separator is added here: D:\Suite gives
// "D:\Suite\Gaugeline.exe", quotes included.
std::wstring SettingsForm::StartCommand() { return L"\"" + InstallFolder() + L"\\Gaugeline.exe\""; }

// The registry object has to exist before ShowStartState, which uses it without a null test.
void SettingsForm::OnLoad() {
    registry_ = std::make_unique<common::AdvancedRegistryCM>();
    ShowStartState();
    common::ApplyTagCaptions(*this);
    SetCaption(common::LangText(1337));
}

void SettingsForm::OnUnload(int16_t&) { registry_.reset(); }

// Looks at whether the value exists and does not compare its text with StartCommand, so an entry
// holding another path ticks the box too.
void SettingsForm::ShowStartState() {
    Find<rt::CheckBox>(L"Check1")->SetValue(registry_->KeyValueExist(runKeyPath_, kRunValue).AsBool() ? 1 : 0);
}

void SettingsForm::Apply() {
    const int16_t wanted = Find<rt::CheckBox>(L"Check1")->Value();
    // The undecided state asks for neither, so nothing is written and no message appears.
    if (wanted == 2) return;
    if (wanted == 1) registry_->SetStringValue(runKeyPath_, kRunValue, StartCommand());
    else registry_->DeleteKeyValue(runKeyPath_, kRunValue);
    // Success is the state asked for, read back: present when on, absent when off.
    const bool present = registry_->KeyValueExist(runKeyPath_, kRunValue).AsBool();
    ShowStartState();
    // Switching off a value that was already absent counts as success: wanted is 0 and present is
    // false, so both sides are false. Wanted 1 with present false gives the failure message.
    if (present == (wanted == 1))
        rt::ShowMessageBox(Hwnd(), common::LangText(wanted == 1 ? 1339 : 1340), L"Start Up", MB_OK | MB_ICONINFORMATION);
    else
        rt::ShowMessageBox(Hwnd(), kApplyFailed, L"Start Up", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace launcher
