/*
 * Keeps one form shown from construction to destruction and moves the real pointer over it:
 * hovering takes a point relative to the named control, resting uses one relative to the form.
 */
#include "harness/shown_form.h"

#include "runtime/forms/form_test_support.h"

namespace harness {

ShownForm::ShownForm(ShownFormDesign design)
    : form_(std::move(design.name), std::move(design.design), std::move(design.controls)), rest_(design.rest) {
    form_.Show();
    formtest::PumpMessages();
}

ShownForm::~ShownForm() { form_.Unload(); }

void ShownForm::Hover(const wchar_t* name, int x, int y) {
    const HWND h = Hwnd(name);
    formtest::PointerTo(h, x, y);
    POINT screen{x, y};
    ::ClientToScreen(h, &screen);
    // The control itself, or the form when the control is disabled (the system passes over it).
    EXPECT_EQ(::GetAncestor(::WindowFromPoint(screen), GA_ROOT), form_.Hwnd())
        << "another window lies over the control; only a test on a desktop of its own (LOCKS pointer) has the "
           "display to itself";
    // Still runs when the check above fails, since EXPECT_EQ records the failure and carries on.
    formtest::MoveMouse(h, x, y);
}

void ShownForm::Rest() {
    formtest::PointerTo(form_.Hwnd(), rest_.x, rest_.y);
    formtest::PumpMessages();
}

}  // namespace harness
