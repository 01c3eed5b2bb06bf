/*
 * Builds the About window from a table of control descriptions and fills in the product's details
 * when it loads. The constructor hands the table to the base form and then attaches click handlers
 * by control name. OnLoad finds the labels by the same names, so renaming a control means changing
 * the table and each lookup together.
 */
#include "launcher/about_form.h"

#include "common/caption_pass.h"
#include "launcher/design_pictures.h"
#include "launcher/product.h"
#include "launcher/sounds_and_starts.h"
#include "launcher_controls/icon_button.h"
#include "runtime/forms/intrinsic_controls.h"

namespace launcher {
namespace {

const wchar_t kNotice[] = L"Copyright (c) Quillmoor. All rights reserved.";

std::shared_ptr<rt::Font> Arial(double size) { return rt::Font::Create(L"Arial", size); }

std::vector<rt::ControlSpec> ControlTable() {
    // Shared by the two labels that act as links, so that they look alike and show the same
    // pointer.
    const rt::StoredSettings link = {{L"BackStyle", 0}, {L"ForeColor", 0xFF0000}, {L"MousePointer", 99},
                                     {L"MouseIcon", HandPointer()}};
    // Both lists are taken by value, so `link` stays unchanged for its second use; the additions
    // go after the shared settings.
    auto with = [](rt::StoredSettings base, rt::StoredSettings more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    return {
        {rt::kLabel, L"VersionL", {1320, 720, 1425, 255}, L"24", {{L"Caption", L"Version"}, {L"BackStyle", 0}, {L"ForeColor", 0}}},
        {rt::kLabel, L"BuildL", {2760, 720, 1935, 255}, L"1284", {{L"Caption", L"Build"}, {L"BackStyle", 0}, {L"ForeColor", 0x800000}}},
        {rt::kLabel, L"CoRightsL", {600, 1200, 4080, 270}, L"", {{L"BackStyle", 0}}},
        {rt::kLabel, L"WWWL", {240, 2160, 615, 255}, L"", {{L"Caption", L"WWW :"}, {L"BackStyle", 0}, {L"Font", Arial(8.25)}}},
        {rt::kLabel, L"SiteURLL", {960, 2160, 4335, 255}, L"", with(link, {{L"Caption", L""}})},
        {rt::kLabel, L"EmailL", {240, 2520, 615, 255}, L"", {{L"Caption", L"Email :"}, {L"BackStyle", 0}, {L"Font", Arial(8.25)}}},
        {rt::kLabel, L"SiteEmailL", {960, 2520, 4335, 255}, L"", with(link, {{L"Caption", L""}})},
        {rt::kLabel, L"Label2", {360, 3240, 5175, 885}, L"1331", {{L"BackColor", 0x80C0FF}}},
        {launcher_controls::kIconButton, L"IconButton1", {4800, 120, 615, 375}, L"",
         {{L"Caption", L"OK"}, {L"Theme", 5}, {L"Font", Arial(8.25)}}},
    };
}

}  // namespace

AboutForm::AboutForm()
    : Form(L"AboutForm",
           {{L"Caption", L"About"}, {L"BorderStyle", 0}, {L"ClientWidth", 5550}, {L"ClientHeight", 4305},
            {L"StartUpPosition", 2}, {L"ShowInTaskbar", false}, {L"BackColor", 0xFFFFFF},
            {L"Picture", DesignPicture(L"ABOUT_BACKGROUND")}, {L"Font", rt::Font::Create(L"Tahoma", 8.25)}},
           ControlTable()) {
    // Product() is asked at the time of the click, so nothing is captured and the handler does not
    // depend on the label's text.
    Handle(L"SiteURLL", L"Click", [](rt::Control&, rt::EventArgs&) { ShellOpen(Product().webPage); });
    // The mailto: prefix makes the shell start a mail program; the label itself shows the bare
    // address.
    Handle(L"SiteEmailL", L"Click", [](rt::Control&, rt::EventArgs&) { ShellOpen(L"mailto:" + Product().supportMail); });
    // Captures the form because closing it is a call on the form itself.
    Handle(L"IconButton1", L"Click", [this](rt::Control&, rt::EventArgs&) { Unload(); });
}

void AboutForm::OnLoad() {
    // Every step runs even when one before it failed.
    Find<rt::Label>(L"SiteURLL")->SetCaption(Product().webPage);
    Find<rt::Label>(L"SiteEmailL")->SetCaption(Product().supportMail);
    Find<rt::Label>(L"CoRightsL")->SetCaption(kNotice);
    // Runs before the version and build are added, because those steps extend whatever caption the
    // labels hold by then.
    common::ApplyTagCaptions(*this);
    auto* version = Find<rt::Label>(L"VersionL");
    // The caption is read back and extended, so "Version" with version 2.1 becomes "Version  2.1".
    // Running this twice on one form would append the number twice.
    version->SetCaption(version->Caption() + L"  " + Product().version);
    auto* build = Find<rt::Label>(L"BuildL");
    build->SetCaption(build->Caption() + L" " + Product().build);
}

}  // namespace launcher
