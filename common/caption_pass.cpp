/*
 * Puts the current language's texts on form controls in two ways: fixed tables pair control names
 * with text ids for three named forms, and a tag pass takes the id from each control's own Tag.
 * Both fetch the text with LangText and set the Caption property.
 */
#include "common/caption_pass.h"

#ifdef _WIN32
#include <iterator>
#include "common/language.h"
#include "runtime/core/values.h"

namespace common {
namespace {

struct FixedCaption {
    const wchar_t* control;
    int id;
};

const FixedCaption kTrayMenuCaptions[] = {
    {L"OpenMarrowfeMC", 611},   {L"CleaningToolsMC", 612},  {L"Dunmere2007MC", 613},
    {L"Corvane2007MC", 614},    {L"SorrelbyMC", 615},       {L"TuningToolsMC", 616},
    {L"StartUpManagerMC", 617}, {L"ProcessManagerMC", 618}, {L"PellfordMC", 619},
    {L"MemoryGlissade2007MC", 620}, {L"TweakingToolsMC", 621}, {L"SystemNetTunerMC", 622},
    {L"HembrookMC", 623},       {L"ComputerInfoMC", 624},   {L"PrivacyToolsMC", 625},
    {L"Larkspindle2007MC", 626}, {L"VedaVuzododMC", 627},   {L"ExitMC", 628},
};

// The id comes from the table, not from the control's name: Image9 gets text 601 and Image2 gets
// 602.
const FixedCaption kLauncherCaptions[] = {
    {L"Image1", 600}, {L"Image9", 601}, {L"Image2", 602}, {L"Image3", 603},
    {L"HelpLCB", 604}, {L"AboutLCB", 605}, {L"SettingsLCB", 607},
};

const FixedCaption kLangFormCaptions[] = {{L"Label1", 998}, {L"Label2", 999}, {L"SaveLangCB", 997}};

template <size_t N>
void ApplyFixedCaptions(const wchar_t* formName, const FixedCaption (&captions)[N]) {
    // An unknown form is skipped silently, as is a table entry whose control the form lacks.
    rt::Form* form = rt::FindForm(formName);
    if (!form) return;
    // Loading comes before the lookups and can run the form's own code, so the state is checked
    // again afterwards.
    form->Load();
    if (!form->IsLoaded()) return;  // its load handler unloaded it again
    for (const auto& c : captions) {
        if (rt::Control* control = form->FindControl(c.control)) control->SetProperty(L"Caption", LangText(c.id));
    }
}

}  // namespace

void ApplyTagCaptions(rt::Form& form) {
    // A caption's Change handler may touch the form's controls: walk a copy of the order.
    const std::vector<rt::Control*> controls = form.Controls();
    for (rt::Control* control : controls) {
        const std::wstring& tag = control->Tag();
        if (tag.empty()) continue;
        rt::Checked<int32_t> id = rt::CLng(tag);
        // Tags may serve other purposes: one that is not a number, or whose number is no caption
        // id, leaves the caption alone.
        if (!id || !IsCaptionId(id.value())) continue;
        control->SetProperty(L"Caption", LangText(id.value()));
    }
}

void ApplyTrayMenuCaptions() { ApplyFixedCaptions(L"SysTrayForm", kTrayMenuCaptions); }
void ApplyLauncherCaptions() { ApplyFixedCaptions(L"Launcher", kLauncherCaptions); }
void ApplyLangFormCaptions() { ApplyFixedCaptions(L"LangForm", kLangFormCaptions); }

}  // namespace common
#endif
