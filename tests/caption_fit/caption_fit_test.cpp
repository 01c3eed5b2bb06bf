// Every text a label of either program takes from the caption table fits that label, in every
// language file we ship: measured at the label's width, in the face the system draws the label's
// font with (where a font is missing, as MS Sans Serif is under the test session, the face that
// stands in for it), the text's lines must lie within the label. A text that does not fit is cut
// off or hidden under the control below it.
#include <gtest/gtest.h>
#include <windows.h>
#include <optional>
#include <string>
#include <vector>
#include "common/language.h"
#include "harness/harness.h"
#include "launcher/about_form.h"
#include "launcher/lang_form.h"
#include "launcher/main_window.h"
#include "launcher/password_lock.h"
#include "launcher/settings_form.h"
#include "launcher/status_page.h"
#include "launcher/tray_menu_form.h"
#include "launcher_controls/link_label.h"
#include "monitor/monitor_app.h"
#include "monitor/monitor_fixture.h"
#include "monitor/temperature_form.h"
#include "monitor/tray_form.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"
#include "runtime/core/values.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/program_end.h"
#include "runtime/forms/twips.h"
#include "runtime/forms/user_control_host.h"

namespace {

// Captions that code, not the Tag, gives a label: the fixed-id routines and the texts a window
// switches between (status lines, the no-reading text, the status rows' descriptions).
struct CodeCaption {
    const wchar_t* form;
    const wchar_t* label;
    int id;
};

std::vector<CodeCaption> CodeCaptions() {
    std::vector<CodeCaption> set = {
        {L"LangForm", L"Label1", 998}, {L"LangForm", L"Label2", 999},
        {L"MainForm", L"Label12", 742}, {L"MainForm", L"Label13", 743},
        {L"frmMain", L"Label1", 1750},  {L"frmMain", L"Label2", 1752}, {L"frmMain", L"Label2", 1753},
        {L"frmMain", L"Label2", 1754},  {L"tryy", L"Label1", 1751},
    };
    for (const launcher::StatusRow& row : launcher::StatusRows()) {
        set.push_back({L"Launcher", row.valueLabel, launcher::kMissingDateText});
        set.push_back({L"Launcher", row.descriptionLabel, row.upToDateText});
        set.push_back({L"Launcher", row.descriptionLabel, row.overdueText});
    }
    return set;
}

// Where and how a label draws its text: its font, the pixels it has, and the DrawText layout.
struct TextBox {
    HFONT font = nullptr;
    SIZE room{};
    UINT format = 0;
};

// A label (a static window, which wraps at word breaks) or a link label (which wraps when told to).
std::optional<TextBox> TextBoxOf(const rt::Control& control) {
    if (auto* label = dynamic_cast<const rt::Label*>(&control)) {
        RECT r = control.PixelBounds();
        r = {0, 0, r.right - r.left, r.bottom - r.top};
        if (control.Hwnd()) ::GetClientRect(control.Hwnd(), &r);
        const bool mnemonic = control.GetProperty(L"UseMnemonic")->AsBool();
        return TextBox{label->GetFont()->Handle(), {r.right, r.bottom},
                       UINT(DT_WORDBREAK | DT_EXPANDTABS | (mnemonic ? 0 : DT_NOPREFIX))};
    }
    if (control.TypeName() == L"LinkLabel") {
        const auto& text = static_cast<const rt::UserControlHost&>(control).Object<launcher_controls::LinkLabel>().Text();
        return TextBox{text.font->Handle(),
                       {static_cast<int>(text.width / rt::TwipsPerPixelX()), static_cast<int>(text.height / rt::TwipsPerPixelY())},
                       UINT((text.wordWrap ? DT_WORDBREAK : 0) | (text.useMnemonic ? 0 : DT_NOPREFIX))};
    }
    return std::nullopt;
}

// "" when `text` fits `box`; otherwise what it needs, in which face.
std::string Misfit(const TextBox& box, const std::wstring& text) {
    rt::WindowDC dc(nullptr);
    rt::ScopedSelect font(dc.get(), box.font);
    RECT need{0, 0, box.room.cx, 0};
    ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &need, box.format | DT_CALCRECT);
    if (need.right <= box.room.cx && need.bottom <= box.room.cy) return {};
    wchar_t face[LF_FACESIZE] = L"";
    ::GetTextFaceW(dc.get(), LF_FACESIZE, face);
    return "needs " + std::to_string(need.right) + " x " + std::to_string(need.bottom) + " px in " + rt::ToUtf8(face) +
           ", has " + std::to_string(box.room.cx) + " x " + std::to_string(box.room.cy);
}

// The shipped language files, by path.
std::vector<std::wstring> LanguageFiles() {
    std::vector<std::wstring> files;
    const std::wstring folder = harness::SuiteFolder() + L"\\Lang\\";
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"*.lng").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do files.push_back(folder + found.cFileName);
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return files;
}

// Every caption of every label of `forms` (loaded), measured in each language file; the failures.
std::vector<std::string> MisfitsIn(const std::vector<rt::Form*>& forms) {
    const std::vector<CodeCaption> byCode = CodeCaptions();
    std::vector<std::string> misfits;
    const std::vector<std::wstring> files = LanguageFiles();
    if (files.empty()) misfits.push_back("no language file in " + rt::ToUtf8(harness::SuiteFolder()) + "\\Lang");
    for (const std::wstring& file : files) {
        // One file serves both programs: the monitor's table holds every id of either.
        common::ResetCaptionTable(common::kMonitorCaptionBound);
        if (common::LoadLanguage(file) != 0) misfits.push_back(rt::ToUtf8(file) + " does not load cleanly");
        for (rt::Form* form : forms) {
            for (rt::Control* control : form->Controls()) {
                const std::optional<TextBox> box = TextBoxOf(*control);
                if (!box) continue;
                std::vector<int> ids;
                if (rt::Checked<int32_t> tag = rt::CLng(control->Tag()); tag && common::IsCaptionId(tag.value()))
                    ids.push_back(tag.value());
                for (const CodeCaption& c : byCode)
                    if (form->Name() == c.form && control->Name() == c.label) ids.push_back(c.id);
                for (int id : ids) {
                    const std::wstring text = common::LangText(id);
                    if (text.empty()) continue;
                    if (std::string why = Misfit(*box, text); !why.empty())
                        misfits.push_back(rt::ToUtf8(form->Name()) + "." + rt::ToUtf8(control->Name()) + " caption " +
                                          std::to_string(id) + " \"" + rt::ToUtf8(text) + "\" of " +
                                          rt::ToUtf8(file.substr(file.find_last_of(L'\\') + 1)) + ": " + why);
                }
            }
        }
    }
    return misfits;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
}

TEST(CaptionFit, EveryLauncherLabelHoldsItsCaptions) {
    rt::RecordingProgramEnd end;
    rt::ScopedProgramEnd endScope(end);
    launcher::LauncherForm main;
    launcher::AboutForm about;
    launcher::LangForm language;
    launcher::SettingsForm settings;
    launcher::SetPasswordForm setPassword;
    launcher::PasswordPromptForm prompt;
    launcher::SysTrayForm tray;
    const std::vector<rt::Form*> forms = {&main, &about, &language, &settings, &setPassword, &prompt, &tray};
    for (rt::Form* form : forms) form->Load();
    const std::vector<std::string> misfits = MisfitsIn(forms);
    EXPECT_TRUE(misfits.empty()) << Joined(misfits);
    for (rt::Form* form : forms) form->Unload();
}

class MonitorCaptionFit : public monitortest::MonitorFixture {};

TEST_F(MonitorCaptionFit, EveryMonitorLabelHoldsItsCaptions) {
    const std::vector<rt::Form*> forms = {&app->Memory(), &app->Temperature(), &app->Tray()};
    for (rt::Form* form : forms) form->Load();
    const std::vector<std::string> misfits = MisfitsIn(forms);
    EXPECT_TRUE(misfits.empty()) << Joined(misfits);
}

}  // namespace
