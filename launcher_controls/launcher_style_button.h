// The launcher's own build of StyleButton: the common button's model, input machinery, window
// watching and painters, with this build's members, stored keys, style numbers and colours, a
// check-box mode in place of the push/check/option modes, one picture with a hover picture, a
// one-line caption drawn over every face, and its own pointer and key rules.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include "controls/style_button_base.h"
#include "runtime/forms/user_control_host.h"

namespace launcher_controls {

class StyleButton : public controls::StyleButtonBase {
public:
    StyleButton();

    // --- methods ---
    void About();
    // The window hook: messages of the watched windows arrive here.
    void zSubclass_Proc(bool before, bool& handled, LRESULT& result, HWND hwnd, UINT message, WPARAM wParam,
                        LPARAM lParam);

    // --- properties (the ones both builds share are in StyleButtonBase) ---
    void SetBackColor(rt::OleColor colour);
    void SetCheckBoxMode(bool on);
    bool CheckBoxMode() const { return settings_.mode == controls::kCheckMode; }
    void SetForeColor(rt::OleColor colour);
    void SetHandPointer(bool on);
    void SetMouseIcon(std::shared_ptr<rt::Picture> icon);
    void SetPicture(std::shared_ptr<rt::Picture> picture);
    void SetPictureHover(std::shared_ptr<rt::Picture> picture);
    void SetPictureSize(int32_t size);

    const wchar_t* WindowClassName() const override { return L"LauncherStyleButton"; }

    // The rectangle round the caption kept from the last paint that placed it.
    const RECT& CaptionFocusRect() const { return captionFocusRect_; }
    bool LeaveTrackingInUser32() const { return leaveTracker_.source() == controls::LeaveTracker::Source::User32; }

protected:
    void InitProperties() override;
    void AmbientChanged(std::wstring_view name) override;

    void MouseDown(int16_t button, int16_t shift, float x, float y) override;
    void MouseMove(int16_t button, int16_t shift, float x, float y) override;
    void MouseUp(int16_t button, int16_t shift, float x, float y) override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void KeyUp(int16_t& keyCode, int16_t shift) override;
    // Declared as an event of this build but never raised.
    void KeyPress(int16_t&) override {}
    void GotFocus() override;
    void OnWatchedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void WatchWindows() override;
    controls::LeaveTracker ChooseLeaveTracker() const override;

    // Faces leave out the caption and picture; they are drawn over the finished face.
    void Layout() override {}
    void AfterFace() override;
    RECT FocusRect(const RECT& standard) override;

private:
    // Picture, PictureHover: a picture redraws, none runs the resize step.
    void RedrawOrResize(bool picture);

    RECT captionFocusRect_{};
};

// This build's colours per style: BackColor, ForeColor and ShowFocusRect.
void ApplyLauncherStyleColors(controls::ButtonSettings& s);

// The variant of this build: stored settings in its read and write orders, painters, regions.
const controls::StyleButtonVariant& LauncherStyleButtonVariant();

// The control-table kind. Forms know it as "StyleButton", as they know the other build; the
// two builds' windows are of distinct window classes.
inline const rt::ControlKind kLauncherStyleButton = rt::UserControlKind<StyleButton>(L"StyleButton");

}  // namespace launcher_controls
