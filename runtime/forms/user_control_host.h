// The container of user controls on a form: a child window per instance that turns window
// messages into the control's notifications (with the original event order and implicit mouse
// capture), keeps its stored-settings bag, ambient and extender values, constituent timers and
// its drawing surface, and answers late-bound property access by name.
//
// A user control kind for control tables:
//   inline const rt::ControlKind kStyleButton = rt::UserControlKind<StyleButton>(L"StyleButton");
//
// In tests: build a form with the control in its table, Load/Show it, then
//   auto* host = form.Find<rt::UserControlHost>(L"StyleButton1");
//   auto& button = host->Object<StyleButton>();
//   host->GetSurface().Pixel(3, 4);           // exact back-buffer pixel
//   host->FindTimer(L"tmrCheck")->Fire();     // one tick, no waiting
//   host->ChangedProperties();                // the properties marked changed
//   host->SaveProperties();                   // WriteProperties into a fresh bag
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/forms/control.h"
#include "runtime/forms/form.h"
#include "runtime/forms/lightweight_layer.h"
#include "runtime/forms/user_control.h"

namespace rt {

// A windowless control (UserControl::Windowless) gets no window: the host is then a lightweight
// control of its container (lightweight_layer.h), which paints it and hands it the mouse.
class UserControlHost : public Control, private UserControlSite, private Lightweight {
public:
    UserControlHost(Form& form, const ControlSpec& spec, std::unique_ptr<UserControl> control);
    ~UserControlHost() override;

    UserControl& Object() const { return *control_; }
    template <typename T>
    T& Object() const { return dynamic_cast<T&>(*control_); }

    HWND Hwnd() const override { return window_.get(); }
    Surface& GetSurface() override { return surface_; }
    const PropertyBag& StoredBag() const { return bag_; }

    // The stored settings the control writes now (WriteProperties into a fresh bag).
    PropertyBag SaveProperties();
    // The stored properties marked changed since load (or the last clear), each once, in the
    // order of their first notice: a notice is a mark, so a control written to for as long as the
    // program runs keeps no more than one entry per property.
    const std::vector<std::wstring>& ChangedProperties() const { return changed_; }
    void ClearChangedProperties() { changed_.clear(); }
    // A constituent timer by the name the control gave it; nullptr when there is none.
    Timer* FindTimer(std::wstring_view name) const;
    // Runs Paint now when the back buffer has no content yet (a hidden window gets no WM_PAINT);
    // nothing for a windowless control, which keeps no buffer.
    void EnsurePainted();
    // Runs Paint now when the control left a redraw to the end of its form's load (Surface::RedrawsWait).
    void DrawWaitingRedraw();
    // Routes an access key (Alt+key, or Enter/Esc for a default or cancel button) to the control.
    void SendAccessKey(int16_t keyAscii);

    // --- Control ---
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void Move(const TwipsRect& bounds) override;
    void CreateWindows(HWND parent) override;
    void DestroyWindows() override;
    void ApplyStoredSettings(const ControlSpec& spec) override;
    void OnAmbientChanged(std::wstring_view name) override;
    void OnFormShown(bool shown) override;
    Lightweight* AsLightweight() const override;
    // Its notifications run when its window is made: a windowed control is made with its form.
    bool NeedsWindowAtLoad() const override { return !windowless_; }

private:
    // --- UserControlSite ---
    bool AmbientUserMode() const override;
    std::wstring AmbientDisplayName() const override;
    std::shared_ptr<Font> AmbientFont() const override;
    bool AmbientDisplayAsDefault() const override;
    OleColor AmbientBackColor() const override;
    OleColor AmbientForeColor() const override;
    Control& Extender() override { return *this; }
    std::wstring ExtenderName() const override { return Name(); }
    std::wstring ToolTipText() const override { return toolTip_; }
    void SetToolTipText(std::wstring text) override;
    Control* Container() const override { return Control::Container(); }
    Form& ParentForm() override { return Control::ParentForm(); }
    HWND ParentFormHwnd() const override;
    std::vector<Control*> ParentControls() const override;
    void PropertyChanged(std::wstring_view name) override;
    void RaiseEvent(std::wstring_view name, EventArgs& args) override;
    Timer& CreateTimer(std::wstring_view name) override;
    void PopupMenu(Menu& menu, uint32_t flags, double x, double y, Menu* defaultItem) override;

    // --- Lightweight (a windowless control) ---
    void PaintOn(HDC dc) override;
    bool TakesMouseAt(POINT at) const override;
    // Its ground is what lies beneath it.
    Beneath WhatLiesBeneath() const override { return Beneath::Shown; }
    void OnMouse(HWND container, UINT message, WPARAM wParam, POINT at) override;
    void OnCaptureLost() override;
    bool ApplyCursor() const override;
    void OnContainerWindow() override { UpdateToolTip(); }

    // The control's notifications from its container, with or without a window of its own.
    void StartControl();
    // Its window, or its container's for a windowless control.
    HWND InputWindow() const;
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Resized();
    // Paint, from the window's WM_PAINT: the paint then puts the buffer on screen.
    void PaintBeforeShowing();
    void UpdateShown();
    void UpdateToolTip();
    const PropertyTable* ObjectProperties() const override;
    struct MouseState;

    std::unique_ptr<UserControl> control_;
    const bool windowless_;
    bool placed_ = false;  // a windowless control is in its container (it has no window to tell)
    UniqueWindow window_;
    Surface surface_;
    PropertyBag bag_;
    bool newInstance_ = false;
    std::vector<std::wstring> changed_;
    struct NamedTimer {
        std::wstring name;
        std::unique_ptr<Timer> timer;
    };
    std::vector<NamedTimer> timers_;
    std::wstring toolTip_;
    UniqueWindow toolTipWindow_;
    bool toolRegistered_ = false;  // its tool is in toolTipWindow_
    bool needsPaint_ = true;
    bool shownNotified_ = false;
    bool terminated_ = false;
    bool initialized_ = false;
    bool makeDefault_ = false;
    std::unique_ptr<MouseState> mouse_;
};

template <typename T>
std::unique_ptr<Control> CreateHostedControl(Form& form, const ControlSpec& spec) {
    return std::make_unique<UserControlHost>(form, spec, std::make_unique<T>());
}

// The control-table kind of user control T, known to forms as `typeName`. T declares the events
// it raises, so handlers bound by name are checked when a form loads:
//   static constexpr const wchar_t* kEvents = L"Click MouseDown MouseMove MouseUp";
template <typename T>
constexpr ControlKind UserControlKind(const wchar_t* typeName) {
    return ControlKind{typeName, &CreateHostedControl<T>, T::kEvents};
}

}  // namespace rt
#endif
