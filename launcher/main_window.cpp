/*
 * Builds the launcher's main window from a table of controls, wires their clicks and prepares what
 * they show while the form loads. A tab click writes that tab's page number into the hidden box
 * Text1, releases the other tabs and puts one page over the start page. The change of Text1 in
 * turn shows or hides the hot spot Image6, whose click reads the same number to choose the tool to
 * start. The load must end with the password check, which may hide the window and wait.
 */
#include "launcher/main_window.h"

#include "common/caption_pass.h"
#include "common/window_alpha.h"
#include "launcher/about_form.h"
#include "launcher/design_pictures.h"
#include "launcher/password_lock.h"
#include "launcher/settings_form.h"
#include "launcher/update_and_help.h"
#include "launcher_controls/icon_button.h"
#include "launcher/sounds_and_starts.h"
#include "launcher/status_page.h"
#include "launcher/tool_arguments.h"
#include "launcher/tool_catalogue.h"
#include "launcher_controls/launcher_style_button.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/program_end.h"
#include "runtime/core/start_timeline.h"

namespace launcher {
namespace {

std::shared_ptr<rt::Font> Font(const wchar_t* name, double size) { return rt::Font::Create(name, size); }

// The tag is the caption number that the caption pass in OnLoad goes by; the caption given here is
// the text until then. CheckBoxMode lets a button stay down, so TabClicked has to release the
// others itself.
rt::ControlSpec TabButton(const wchar_t* name, int top, int height, const wchar_t* tag, const wchar_t* caption,
                          const wchar_t* picture) {
    return {launcher_controls::kLauncherStyleButton, name, {120, top, 3000, height}, tag,
            {{L"ButtonStyle", 9}, {L"CheckBoxMode", true}, {L"Caption", caption}, {L"Font", Font(L"Tahoma", 9.75)},
             {L"Picture", DesignPicture(picture)}}};
}

// No caption is set here, as the caption passes supply it. The buttons are 1305 wide and stand
// 1320 apart, which leaves 15 twips between neighbours.
rt::ControlSpec TopButton(const wchar_t* name, int left, const wchar_t* tag) {
    return {launcher_controls::kIconButton, name, {left, 575, 1305, 615}, tag,
            {{L"Theme", 2}, {L"ForeColor", 0xFFFFFF}, {L"Font", Font(L"Tahoma", 8.25)}, {L"IconAlignment", 2}}};
}

// These start hidden, with tops from 8640 on, below the window's client height of 8145.
rt::ControlSpec CategoryButton(const wchar_t* name, int left, int top, const wchar_t* caption) {
    return {launcher_controls::kIconButton, name, {left, top, 4095, 1005}, L"",
            {{L"Caption", caption}, {L"Theme", 5}, {L"Font", Font(L"Arial", 9.75)}, {L"IconAlignment", 2},
             {L"TransparencyICO", 80}, {L"FocusDottedRect", false}, {L"Visible", false}}};
}

std::vector<rt::ControlSpec> ControlTable() {
    std::vector<rt::ControlSpec> t;
    // Lowest first: the start page, then the tab column, the top row, the pages above the start
    // page, and the hot spot.
    AddStatusPageControls(t);
    AddStartPageLinks(t);
    t.push_back({rt::kLabel, L"Label4", {120, 1200, 3000, 5535}, L"", {{L"Caption", L""}, {L"BackColor", 0xFBFBFB}}});
    // Each tab starts about where the one above ends, as 1930 + 790 = 2720, so changing a height
    // means moving the tabs below it.
    t.push_back(TabButton(L"StyleButton1", 1930, 790, L"1360", L"Clean up windows", L"TAB_CLEAN"));
    t.push_back(TabButton(L"StyleButton2", 2720, 790, L"1361", L"Increase performance", L"TAB_SPEED"));
    t.push_back(TabButton(L"StyleButton3", 3510, 795, L"1362", L"Tweaking Tools", L"TAB_TWEAK"));
    t.push_back(TabButton(L"StyleButton4", 4310, 795, L"1363", L"Privacy Tools", L"TAB_PRIVACY"));
    t.push_back(TabButton(L"StyleButton8", 5100, 795, L"1364", L"Hardware information", L"TAB_HARDWARE"));
    t.push_back(TopButton(L"IconButton1", 5040, L"1320"));
    t.push_back(TopButton(L"SettingsLCB", 6360, L"306"));
    t.push_back(TopButton(L"HelpLCB", 7680, L"29"));
    t.push_back(TopButton(L"AboutLCB", 9000, L"13"));
    for (auto [name, left, caption] : {std::tuple{L"StyleButton6", 9000, L"-"}, std::tuple{L"StyleButton7", 9600, L"X"}})
        t.push_back({launcher_controls::kLauncherStyleButton, name, {left, 0, 615, 255}, L"",
                     {{L"ButtonStyle", 7}, {L"Caption", caption}, {L"Font", Font(L"Tahoma", 8.25)}}});
    // Starts as "0", a number no tab has, so before the first tab click no tool is tied to the hot
    // spot.
    t.push_back({rt::kTextBox, L"Text1", {4440, 480, 855, 375}, L"", {{L"Text", L"0"}, {L"Visible", false}}});
    AddCataloguePages(t);
    t.push_back({rt::kImage, L"Image6", {4200, 7800, 4695, 855}, L"",
                 {{L"MousePointer", 99}, {L"MouseIcon", HandPointer()}, {L"Visible", false}}});
    t.push_back(CategoryButton(L"Image1", 960, 8640, L"Cleaning Tools"));
    t.push_back(CategoryButton(L"Image9", 5400, 8880, L"Tuning Tools"));
    t.push_back(CategoryButton(L"Image2", 1080, 8760, L"Tweaking Tools"));
    t.push_back(CategoryButton(L"Image3", 5280, 8760, L"Privacy Tools"));
    return t;
}

// The icon files of the eight icon buttons, in the order the load gives them.
const std::pair<const wchar_t*, const wchar_t*> kIconFiles[] = {
    {L"Image3", L"\\1.png"}, {L"Image2", L"\\reload_256x256.png"}, {L"Image1", L"\\Search Computer.png"},
    {L"Image9", L"\\Control Panel.png"}, {L"SettingsLCB", L"\\package_games_sports.png"}, {L"IconButton1", L"\\up.png"},
    {L"HelpLCB", L"\\xfce-man.png"}, {L"AboutLCB", L"\\emblem-info.png"},
};

}  // namespace

// The last tab shares page number 1 with the first: neither has a quick-launch tool. TabClicked
// tells tabs apart by address, so it must be given elements of this array, not copies.
const LauncherForm::Tab LauncherForm::kTabs[5] = {
    {L"StyleButton1", L"cleanb", L"1"}, {L"StyleButton2", L"spdd", L"2"}, {L"StyleButton3", L"Twk", L"3"},
    {L"StyleButton4", L"Picture1", L"4"}, {L"StyleButton8", L"Picture2", L"1"},
};

LauncherForm::LauncherForm()
    : Form(L"Launcher",
           {{L"Caption", L"Quillmoor Tidewell 6"}, {L"BorderStyle", 0}, {L"ClientWidth", 10500}, {L"ClientHeight", 8145},
            {L"StartUpPosition", 2}, {L"BackColor", 0x5FC07C}, {L"Picture", DesignPicture(L"BACKGROUND")},
            {L"Icon", WindowIcon()}, {L"Font", Font(L"Tahoma", 8.25)}},
           ControlTable()) {
    BindStatusRows(*this);
    BindCatalogue(*this);
    // The handler keeps a reference to the tab, which stays valid because kTabs is static and
    // outlives the form.
    for (const Tab& tab : kTabs) Handle(tab.button, L"Click", [this, &tab](rt::Control&, rt::EventArgs&) { TabClicked(tab); });
    Handle(L"Text1", L"Change", [this](rt::Control&, rt::EventArgs&) { PageNumberChanged(); });
    Handle(L"Image6", L"Click", [this](rt::Control&, rt::EventArgs&) { HotSpotClicked(); });
    Handle(L"StyleButton6", L"Click", [this](rt::Control&, rt::EventArgs&) { SetWindowState(1); });
    Handle(L"StyleButton7", L"Click", [](rt::Control&, rt::EventArgs&) { rt::End(); });
    Handle(L"IconButton1", L"Click", [](rt::Control&, rt::EventArgs&) { RunUpdate(); });
    Handle(L"HelpLCB", L"Click", [](rt::Control&, rt::EventArgs&) { OpenHelp(); });
    // The form lives on the stack for one showing: ShowModal holds here until it is done, and the
    // next click makes a new one.
    Handle(L"SettingsLCB", L"Click", [](rt::Control&, rt::EventArgs&) {
        SettingsForm settings;
        settings.ShowModal();
    });
    Handle(L"AboutLCB", L"Click", [](rt::Control&, rt::EventArgs&) {
        AboutForm about;
        about.ShowModal();
    });
}

void LauncherForm::OnLoad() {
    namespace timeline = rt::start_timeline;
    timeline::Mark("load: begins");
    FillStatusRows(*this);
    timeline::Mark("load: status rows");
    // From here on a step that fails is passed over.
    // The hidden tray menu form (two top-level windows) is nothing the window's first paint shows:
    // it is loaded and captioned right after, when the window next takes its turn.
    RunLater([] { common::ApplyTrayMenuCaptions(); });
    timeline::Mark("load: tray menu form left for later");
    common::ApplyLauncherCaptions();
    timeline::Mark("load: launcher captions");
    const std::wstring folder = InstallFolder();
    // The file names begin with a backslash, so the folder must come without one at its end. A
    // button that is not found is skipped.
    for (const auto& [button, file] : kIconFiles)
        if (rt::Control* c = FindControl(button)) c->SetProperty(L"IconSource", folder + file);
    timeline::Mark("load: icon sources");
    for (const auto& [button, file] : kIconFiles)
        if (rt::Control* c = FindControl(button)) c->SetProperty(L"Icon", true);
    timeline::Mark("load: icons on");
    // 243 of 255 is about 95 percent opaque, so what lies behind shows through slightly.
    common::SetWindowAlpha(Hwnd(), 243);
    timeline::Mark("load: window alpha");
    common::ApplyTagCaptions(*this);
    timeline::Mark("load: caption pass");
    // Last, since with a password stored this does not return until the prompt is done; a step
    // placed after it would wait that long too.
    psk(*this);
    timeline::Mark("load: password check");
}

// With BorderStyle 0 there is no title bar to drag by, so mouse moves over the form's own surface
// do it.
void LauncherForm::OnMouseMove(int16_t button, int16_t, float, float) { DragByLeftButton(button); }

void LauncherForm::OnUnload(int16_t&) { rt::End(); }

void LauncherForm::TabClicked(const Tab& tab) {
    PlayClickSound();
    // For StyleButton2 this writes "2" and PageNumberChanged shows the hot spot; for StyleButton4
    // it writes "4" and the hot spot goes.
    if (auto* number = Find<rt::TextBox>(L"Text1")) number->SetText(tab.pageNumber);
    for (const Tab& other : kTabs) {
        if (&other != &tab) {
            if (rt::Control* b = FindControl(other.button)) b->SetProperty(L"Value", false);
        } else if (std::wstring_view(tab.button) == L"StyleButton3") {
            // The tweaking tab stays pressed when it is clicked while pressed.
            if (rt::Control* b = FindControl(tab.button)) b->SetProperty(L"Value", true);
        }
    }
    for (const Tab& other : kTabs)
        if (&other != &tab)
            if (rt::Control* page = FindControl(other.page)) page->SetVisible(false);
    if (rt::Control* page = FindControl(tab.page)) {
        rt::TwipsRect at = page->Bounds();
        // Wherever the table placed the page, it is moved to the right of the tab column, which
        // ends at 120 + 3000 = 3120, and keeps its width and height.
        at.left = 3140;
        at.top = 1200;
        page->Move(at);
        page->SetVisible(true);
    }
}

void LauncherForm::PageNumberChanged() {
    auto* number = Find<rt::TextBox>(L"Text1");
    rt::Control* hotSpot = FindControl(L"Image6");
    if (!number || !hotSpot) return;
    const std::wstring text = number->Text();
    // A number outside 1 to 4, such as the initial "0", leaves the hot spot as it is.
    if (text == L"1" || text == L"4") hotSpot->SetVisible(false);
    else if (text == L"2" || text == L"3") hotSpot->SetVisible(true);
}

void LauncherForm::HotSpotClicked() {
    auto* number = Find<rt::TextBox>(L"Text1");
    if (!number) return;
    const std::wstring text = number->Text();
    if (text == L"2") StartTool(L"Brackwater.exe", ToolArgument(L"Brackwater.exe"));
    else if (text == L"3") StartTool(L"Nimbrel.exe", ToolArgument(L"Nimbrel.exe"));
}

}  // namespace launcher
