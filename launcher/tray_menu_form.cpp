/*
 * Builds a form whose hidden root menu pops up for a notification-area icon, and acts on the
 * icon's mouse reports. The constructor hands the menu table to the base form and then binds click
 * handlers by item name, so the names in both tables must agree. Reports arrive as mouse moves
 * whose x is really a message number; decoding it leads either to restoring the main window or to
 * showing the menu.
 */
#include "launcher/tray_menu_form.h"

#include "launcher/sounds_and_starts.h"
#include "launcher/tool_arguments.h"
#include "runtime/core/values.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/program_end.h"
#include "runtime/forms/twips.h"

namespace launcher {
namespace {

struct ToolItem {
    const wchar_t* item;
    const wchar_t* executable;
};

// Each item name must also stand in MenuTable, since the constructor binds its click by that name.
// Submenu heads and separators have no row here because they start nothing.
const ToolItem kToolItems[] = {
    {L"Dunmere2007MC", L"Dunmere.exe"}, {L"Corvane2007MC", L"Corvane 2007.exe"}, {L"SorrelbyMC", L"Sorrelby.exe"},
    {L"StartUpManagerMC", L"Brackwater.exe"}, {L"ProcessManagerMC", L"Saltrim.exe"}, {L"PellfordMC", L"Pellford.exe"},
    {L"MemoryGlissade2007MC", L"Tobrin.exe"}, {L"SystemNetTunerMC", L"Nimbrel.exe"}, {L"HembrookMC", L"Hembrook.exe"},
    {L"ComputerInfoMC", L"Quorrel.exe"}, {L"Larkspindle2007MC", L"Larkspindle.exe"},
    {L"VedaVuzododMC", L"Quillmoor Ribbonet.exe"},
};

// The last field names the parent item, and each parent is listed before its children. A caption
// of "-" makes a separator. The root is invisible because it serves only as the popup's content.
std::vector<rt::ControlSpec> MenuTable() {
    auto item = [](const wchar_t* name, const wchar_t* caption, const wchar_t* parent) {
        return rt::ControlSpec{rt::kMenu, name, {0, 0, 0, 0}, L"", {{L"Caption", caption}}, parent};
    };
    return {
        rt::ControlSpec{rt::kMenu, L"MenuMC", {0, 0, 0, 0}, L"", {{L"Caption", L"Menu"}, {L"Visible", false}}},
        item(L"OpenMarrowfeMC", L"Open", L"MenuMC"),
        item(L"SPL01", L"-", L"MenuMC"),
        item(L"CleaningToolsMC", L"Cleaning Tools", L"MenuMC"),
        item(L"Dunmere2007MC", L"Disk Cleaner", L"CleaningToolsMC"),
        item(L"Corvane2007MC", L"Registry Cleaner", L"CleaningToolsMC"),
        item(L"SorrelbyMC", L"Sorrelby", L"CleaningToolsMC"),
        item(L"TuningToolsMC", L"Tuning Tools", L"MenuMC"),
        item(L"StartUpManagerMC", L"Start-up Manager", L"TuningToolsMC"),
        item(L"ProcessManagerMC", L"Process Manager", L"TuningToolsMC"),
        item(L"PellfordMC", L"Uninstall Manager", L"TuningToolsMC"),
        item(L"MemoryGlissade2007MC", L"Memory Optimizer", L"TuningToolsMC"),
        item(L"TweakingToolsMC", L"Tweaking Tools", L"MenuMC"),
        item(L"SystemNetTunerMC", L"System and Network Tuner", L"TweakingToolsMC"),
        item(L"HembrookMC", L"Hembrook", L"TweakingToolsMC"),
        item(L"ComputerInfoMC", L"Computer Information", L"TweakingToolsMC"),
        item(L"PrivacyToolsMC", L"Privacy Tools", L"MenuMC"),
        item(L"Larkspindle2007MC", L"Larkspindle", L"PrivacyToolsMC"),
        item(L"VedaVuzododMC", L"Ribbonet", L"PrivacyToolsMC"),
        item(L"SPL02", L"-", L"MenuMC"),
        item(L"ExitMC", L"Exit", L"MenuMC"),
    };
}

// Does nothing when no form named Launcher is found. State 0 is the normal window state, so a
// minimised window comes back at its usual size.
void RestoreMainWindow() {
    if (rt::Form* main = rt::FindForm(L"Launcher")) {
        main->SetWindowState(0);
        main->Show();
    }
}

}  // namespace

int16_t DecodeTrayMessage(const rt::Form& form, float x) {
    // In a twips form x was scaled up on its way here, so it is divided back: at 15 twips per
    // pixel, 7725 gives 515, which is WM_LBUTTONDBLCLK.
    const double pixels = form.ScaleMode() == rt::ScaleUnit::Pixels ? x : x / rt::TwipsPerPixelX();
    const rt::Checked<int32_t> message = rt::CLng(pixels);
    // A number that does not fit 32 bits counts as no known message.
    if (!message) return 0;
    switch (message.value()) {
        case WM_LBUTTONDOWN: return 1;
        case WM_LBUTTONUP: return 2;
        case WM_LBUTTONDBLCLK: return 3;
        case WM_RBUTTONDOWN: return 4;
        case WM_RBUTTONUP: return 5;
        case WM_RBUTTONDBLCLK: return 6;
        default: return 0;
    }
}

SysTrayForm::SysTrayForm()
    : Form(L"SysTrayForm", {{L"Caption", L"SysTrayForm"}, {L"ShowInTaskbar", false}, {L"BorderStyle", 1}}, MenuTable()) {
    Handle(L"OpenMarrowfeMC", L"Click", [](rt::Control&, rt::EventArgs&) { RestoreMainWindow(); });
    // The executable's name is captured, but its argument is worked out at each click, not when
    // the form is built.
    for (const ToolItem& t : kToolItems)
        Handle(t.item, L"Click", [exe = t.executable](rt::Control&, rt::EventArgs&) { StartToolSilently(exe, ToolArgument(exe)); });
    Handle(L"ExitMC", L"Click", [](rt::Control&, rt::EventArgs&) { rt::End(); });
}

void SysTrayForm::OnMouseMove(int16_t, int16_t, float x, float) {
    if (DecodeTrayMessage(*this, x) == 3) RestoreMainWindow();
    // The menu opens on the right button's release, centred on the pointer, and TPM_RIGHTBUTTON
    // lets either button choose an item.
    if (DecodeTrayMessage(*this, x) == 5)
        if (auto* menu = Find<rt::Menu>(L"MenuMC")) PopupMenu(*menu, TPM_CENTERALIGN | TPM_RIGHTBUTTON);
}

}  // namespace launcher
