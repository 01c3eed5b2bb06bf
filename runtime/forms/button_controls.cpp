/*
 * Implements the controls built on the system's BUTTON window: check boxes, option buttons and
 * command buttons. Each value lives in the control object and the window only displays it, so a
 * value may be set before the window exists and is shown once CreateWindows has made it. A click
 * arrives as BN_CLICKED in OnCommand and goes to OnUserClick; for check boxes and option buttons
 * this ends in the same SetValue that code reaches through the Value property, which raises Click.
 */
#include "runtime/forms/intrinsic_controls.h"

namespace rt {

ButtonControl::ButtonControl(Form& form, const ControlSpec& spec) : WindowedControl(form, spec) {
    AddColorAndFontProperties();
    Properties().Add(L"Caption", [this] { return PropertyValue(caption_); },
                     [this](const PropertyValue& v) { SetCaption(v.AsString()); });
}

void ButtonControl::CreateWindows(HWND parent) { MakeWindow(parent, L"BUTTON", ButtonStyle() | WS_TABSTOP, 0, caption_, false); }

void ButtonControl::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    if (Hwnd()) ::SetWindowTextW(Hwnd(), caption_.c_str());
}

void ButtonControl::OnCommand(WORD code) {
    if (code == BN_CLICKED) OnUserClick();
}

void ButtonControl::ShowCheck(WPARAM state) {
    if (Hwnd()) ::SendMessageW(Hwnd(), BM_SETCHECK, state, 0);
}

CheckBox::CheckBox(Form& form, const ControlSpec& spec) : ButtonControl(form, spec) {
    Properties().AddChecked(L"Value", [this] { return PropertyValue(value_); }, [this](const PropertyValue& v) {
        int32_t n = v.AsLong();
        // The range is checked before the cast to 16 bits: 65537 would otherwise become 1 and pass
        // for a state.
        if (n < kUnchecked || n > kGrayed) return false;
        SetValue(static_cast<int16_t>(n));
        return true;
    });
}

void CheckBox::CreateWindows(HWND parent) {
    ButtonControl::CreateWindows(parent);
    ShowCheck(static_cast<WPARAM>(value_));
}

void CheckBox::SetValue(int16_t value) {
    // Setting the value it already has raises no Click, so a handler that writes the same value
    // back does not call itself again.
    if (value < kUnchecked || value > kGrayed || value == value_) return;
    value_ = static_cast<CheckState>(value);
    ShowCheck(static_cast<WPARAM>(value_));
    Raise(L"Click");
}

// The user moves between checked and unchecked only; from grayed a click leads to checked.
void CheckBox::OnUserClick() { SetValue(value_ == kChecked ? kUnchecked : kChecked); }

OptionButton::OptionButton(Form& form, const ControlSpec& spec) : ButtonControl(form, spec) {
    Properties().Add(L"Value", [this] { return PropertyValue(value_); }, [this](const PropertyValue& v) { SetValue(v.AsBool()); });
}

void OptionButton::CreateWindows(HWND parent) {
    ButtonControl::CreateWindows(parent);
    ShowCheck(value_ ? BST_CHECKED : BST_UNCHECKED);
}

// Sets the value without raising Click, which lets SetValue clear the other options silently.
void OptionButton::Store(bool value) {
    value_ = value;
    ShowCheck(value ? BST_CHECKED : BST_UNCHECKED);
}

void OptionButton::SetValue(bool value) {
    if (!value) {
        Store(false);
        return;
    }
    // One selected option per container.
    for (Control* c : ParentForm().Controls()) {
        auto* other = dynamic_cast<OptionButton*>(c);
        // Controls directly on the form have a null container and so form one group of their own.
        // The others are cleared before this one is set, so a Click handler sees a single selected
        // option.
        if (other && other != this && other->Container() == Container()) other->Store(false);
    }
    Store(true);
    Raise(L"Click");
}

void OptionButton::OnUserClick() {
    // A click on the option already selected changes nothing and raises no Click.
    if (!value_) SetValue(true);
}

CommandButton::CommandButton(Form& form, const ControlSpec& spec) : ButtonControl(form, spec) {
    // Holds no state: it reads as False, and writing True acts as a click.
    Properties().Add(L"Value", [] { return PropertyValue(false); }, [this](const PropertyValue& v) { SetValue(v.AsBool()); });
    Properties().Add(L"Default", [this] { return PropertyValue(ParentForm().DefaultControl() == this); },
                     [this](const PropertyValue& v) {
                         if (v.AsBool()) ParentForm().SetDefaultControl(this);
                         else if (ParentForm().DefaultControl() == this) ParentForm().SetDefaultControl(nullptr);
                     });
}

void CommandButton::SetValue(bool value) {
    if (value) Raise(L"Click");
}

}  // namespace rt
