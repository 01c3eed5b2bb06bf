// IconButton: the launcher's owner-drawn push button with nine themes, rounded corners, an icon
// read from an image file and a caption with a text effect. Space shows the pressed face, Enter
// and a mouse click raise Click; a 50 ms poll of the pointer drives the hover face while the
// program runs. The poll sleeps while the pointer is away from the button and no hover face shows,
// and wakes when the pointer may have come over the button (rt::MouseWatch).
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include "launcher_controls/icon_button/icon_cache.h"
#include "runtime/core/mouse_watch.h"
#include "runtime/forms/user_control.h"
#include "runtime/forms/user_control_host.h"

namespace launcher_controls {

// The nineteen stored members; all zero, empty or False until the stored settings are read.
struct IconButtonSettings {
    int32_t captionAlignment = 0;
    int32_t iconAlignment = 0;
    std::wstring caption;
    std::wstring iconSource;
    rt::OleColor foreColor = 0;
    rt::OleColor captionDisableColor = 0;
    rt::OleColor captionEffectColor = 0;
    int32_t captionEffect = 0;
    int16_t captionOffsetX = 0;
    int16_t captionOffsetY = 0;
    int16_t shadowOffsetX = 0;
    int16_t shadowOffsetY = 0;
    int32_t theme = 0;
    bool focusDottedRect = false;
    bool enabled = false;
    std::shared_ptr<rt::Font> font;
    bool icon = false;
    uint8_t transparencyICO = 0;
    int32_t roundedValue = 0;
};

class IconButton : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents =
        L"Click DoubleClick KeyDown KeyPress KeyUp MouseDown MouseMove MouseUp MouseEnters MouseLeaves";

    IconButton();
    ~IconButton() override;

    const IconButtonSettings& Settings() const { return settings_; }

    // --- properties: each stores, reports the change under its own name, and redraws, even
    // for an unchanged value ---
    // Also puts both caption offsets back to 0.
    void SetCaptionAlignment(int32_t alignment);
    void SetIconAlignment(int32_t alignment);
    void SetCaption(std::wstring caption);
    void SetIconSource(std::wstring path);
    void SetForeColor(rt::OleColor colour);
    void SetCaptionDisableColor(rt::OleColor colour);
    void SetCaptionEffectColor(rt::OleColor colour);
    void SetCaptionEffect(int32_t effect);
    void SetCaptionOffsetX(int16_t offset);
    void SetCaptionOffsetY(int16_t offset);
    void SetShadowOffsetX(int16_t offset);
    void SetShadowOffsetY(int16_t offset);
    // While disabled, the caption takes the theme's disabled colour.
    void SetTheme(int32_t theme);
    void SetFocusDottedRect(bool on);
    // False also drops the pressed look, so it cannot return on enabling; True shows the focused
    // look again exactly when the button holds the focus.
    void SetEnabled(bool enabled);
    void SetFont(std::shared_ptr<rt::Font> font);
    // True needs an icon path of 8 or more characters; a shorter one is refused with a message
    // box and Icon becomes False.
    void SetIcon(bool on);
    // Outside 0 to 100: a message box, and 100 is stored.
    void SetTransparencyICO(int16_t percent);
    void SetRoundedValue(int32_t value);

    // --- methods ---
    // The four-corner gradient (see icon_button/gradients.h); false for a block under 1 x 1.
    bool DrawGradientFourColour(HDC objectHdc, int32_t left, int32_t top, int32_t width, int32_t height,
                                rt::OleColor topLeft, rt::OleColor topRight, rt::OleColor bottomLeft,
                                rt::OleColor bottomRight);
    // The container's about-box entry; this control shows nothing.
    void About() {}

    // --- state, for tests and the benchmark ---
    bool Pressed() const { return pressed_; }
    bool Hovered() const { return hover_; }
    bool Focused() const { return focused_; }
    uint64_t IconDecodes() const { return icons_.Decodes(); }
    // The poll's timer, which runs only while the poll is awake; nullptr once terminated.
    rt::Timer* HoverPoll() const { return poll_; }
    // The poll is on (a running program, not the designer), awake or asleep.
    bool HoverPollOn() const { return polling_; }
    // Paints the control now, as every change of its look does.
    void Redraw();

protected:
    void Initialize() override;
    void InitProperties() override;
    void ReadProperties(const rt::PropertyBag& bag) override;
    void WriteProperties(rt::PropertyBag& bag) override;
    void Paint() override;
    // Draws the icon a redraw left out while the button was hidden, and wakes the poll when the
    // button now lies under the pointer.
    void Show() override;
    void Resize() override;
    void Terminate() override;
    void GotFocus() override;
    void LostFocus() override;
    void Click() override;
    void DblClick() override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void KeyUp(int16_t& keyCode, int16_t shift) override;
    void KeyPress(int16_t& keyAscii) override;
    void MouseDown(int16_t button, int16_t shift, float x, float y) override;
    void MouseMove(int16_t button, int16_t shift, float x, float y) override;
    void MouseUp(int16_t button, int16_t shift, float x, float y) override;

private:
    static const rt::StoredProperties<IconButton>& Table();
    // Report and redraw: the tail of every assignment (neither while the stored settings load).
    void Changed(const wchar_t* name);
    // A plain member's assignment: store, report, redraw.
    template <typename T>
    void Store(T IconButtonSettings::*field, T value, const wchar_t* name) {
        settings_.*field = std::move(value);
        Changed(name);
    }
    void StartPollInRunMode();
    void PollTick();
    // Puts the poll awake or to sleep for the pointer at `at`.
    void Settle(POINT at);
    void Settle();
    // Wakes a sleeping poll when the pointer at `at` lies within the button's window.
    void WakeAt(POINT at);
    bool Near(POINT at) const;
    void ApplyRegion(int w, int h, int r);
    void DrawIcon(HDC dc, int w, int h);
    void DrawCaptionStep(HDC dc, int w, int h);

    IconButtonSettings settings_;
    bool pressed_ = false;
    bool hover_ = false;
    bool focused_ = false;
    bool loading_ = false;
    bool faceOwed_ = false;  // the last redraw left the face out: the button was hidden
    icon_button::IconCache icons_;
    rt::Timer* poll_ = nullptr;
    bool polling_ = false;
    std::unique_ptr<rt::MouseWatch> wake_;
    POINT cursor_{};
    // The region last handed to the window: width, height and corner size.
    struct RegionKey {
        int w = -1, h = -1, r = -1;
    } region_;
};

inline const rt::ControlKind kIconButton = rt::UserControlKind<IconButton>(L"IconButton");

}  // namespace launcher_controls
