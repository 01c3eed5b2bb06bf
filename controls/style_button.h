// StyleButton, the owner-drawn push, check and option button of the monitor's windows: fourteen
// looks by ButtonStyle, colour schemes, up to three pictures, caption effects, a drop-down symbol,
// its own tooltip window, an attached popup menu and a web-link opener.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include "controls/style_button_base.h"
#include "runtime/forms/control.h"
#include "runtime/forms/user_control_host.h"

namespace rt {
class Menu;
}

namespace controls {

class StyleButton : public StyleButtonBase {
public:
    StyleButton();
    ~StyleButton() override;

    // --- methods ---
    // Attaches `menu` (ignored unless it is a menu); it opens by `align` (0..7) on a press.
    void SetPopupMenu(rt::Control* menu, int32_t align = 0, uint32_t flags = 0, rt::Control* defaultMenu = nullptr);
    void UnsetPopupMenu();
    // Opens an http, https or mailto address with the shell; any other text is refused.
    void OpenWebsite(const std::wstring& address);
    void About();
    // The window subclass callback: the messages the button watches arrive here (after phase).
    void Subclass_WndProc(bool before, bool& handled, LRESULT& result, HWND hwnd, UINT message, WPARAM wParam,
                          LPARAM lParam);

    // --- properties (the ones both builds share are in StyleButtonBase) ---
    void SetBackColor(rt::OleColor colour);
    void SetColorScheme(int32_t scheme);
    void SetForeColor(rt::OleColor colour);
    void SetHandPointer(bool on);
    void SetMode(int32_t mode);
    void SetMouseIcon(std::shared_ptr<rt::Picture> icon);
    void SetPictureNormal(std::shared_ptr<rt::Picture> picture);
    void SetPictureHot(std::shared_ptr<rt::Picture> picture);
    void SetPictureDown(std::shared_ptr<rt::Picture> picture);
    void SetRightToLeft(bool on);

    const wchar_t* WindowClassName() const override { return L"StyleButton"; }
    HWND TooltipHwnd() const { return tooltip_.get(); }
    bool MenuShowing() const { return flags_.menuShowing; }

protected:
    void InitProperties() override;
    void Show() override;
    void Hide() override;
    void Terminate() override;
    void CreateTooltip() override;
    void ShowPopupMenu() override;

private:
    void SetPictureAfterNormal(std::shared_ptr<rt::Picture> ButtonSettings::*field, std::shared_ptr<rt::Picture> picture,
                               const wchar_t* name);

    rt::UniqueWindow tooltip_;  // owned by the button's window; ended at Terminate at the latest
    rt::Menu* menu_ = nullptr;
    rt::Menu* defaultMenu_ = nullptr;
    int32_t menuAlign_ = 0;
    uint32_t menuFlags_ = 0;
};

// The variant of this build: its stored settings, face painters and window regions.
const StyleButtonVariant& MonitorStyleButtonVariant();
// The window region of a style in this build.
RegionShape StyleButtonRegion(int32_t style, bool themed);

// The control-table kind: {kStyleButton, L"StyleButton1", {...}, L"", {...stored settings...}}.
inline const rt::ControlKind kStyleButton = rt::UserControlKind<StyleButton>(L"StyleButton");

}  // namespace controls
