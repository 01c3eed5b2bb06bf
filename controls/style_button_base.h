// The multistyle button's machinery that both builds share: settings and state, the redraw with
// its window region, stored settings through a table, leave tracking and the watching of its own
// and its form's windows, and the input rules of push, check and option buttons.
//
// A build is a class derived from StyleButtonBase plus a StyleButtonVariant: the variant lists the
// build's stored settings and picks its face painters, window regions and colours by style; the
// derived class exposes the build's members, and overrides the virtual steps where its rules
// differ (caption layout, input handlers, watched messages, leave-tracking source).
#pragma once
#include <windows.h>
#include <cstdint>
#include <optional>
#include <vector>
#include "controls/button_region.h"
#include "controls/caption_layout.h"
#include "controls/faces/face_painter.h"
#include "controls/leave_tracking.h"
#include "controls/message_watch.h"
#include "controls/style_button_model.h"
#include "runtime/forms/user_control.h"

namespace controls {

class StyleButtonBase;

// One row of a build's stored-property table (setting_rows.h builds them).
using SettingRow = rt::StoredProperty<StyleButtonBase>;

struct StyleButtonVariant {
    // The build's stored properties in read order, with their write order; every row is also
    // the member of that name.
    rt::StoredProperties<StyleButtonBase> settings;
    FacePainter (*painterFor)(int32_t style, bool themed);
    RegionShape (*regionFor)(int32_t style, bool themed);
    // Whether a checked button of this style is drawn with the pressed face.
    bool (*checkedShowsDown)(int32_t style);
    // The colours a button takes when its style changes.
    void (*styleColors)(ButtonSettings& s);
};

class StyleButtonBase : public rt::UserControl, protected FaceHooks {
public:
    // The events of both builds (the launcher build declares KeyPress but never raises it).
    static constexpr const wchar_t* kEvents =
        L"Click DblClick KeyDown KeyPress KeyUp MouseDown MouseEnter MouseLeave MouseMove MouseUp";

    explicit StyleButtonBase(const StyleButtonVariant& variant) : variant_(variant) {
        ExposeStoredProperties(variant.settings);
    }
    ~StyleButtonBase() override;

    const ButtonSettings& Settings() const { return settings_; }
    // For stored-setting rows and builds; setting a field this way neither redraws nor marks it.
    ButtonSettings& MutableSettings() { return settings_; }
    const ButtonFlags& Flags() const { return flags_; }
    const CaptionLayout& LastLayout() const { return layout_; }
    HWND hWnd() const { return Sited() ? GetSurface().Hwnd() : nullptr; }

    // The whole face again: clear, face painter, picture and caption, then on screen.
    void RedrawButton();

    // --- members both builds have ---
    void SetCaption(std::wstring caption);
    void SetButtonStyle(int32_t style);
    void SetEnabled(bool enabled);
    // Push buttons store nothing and only drop their hover and pressed look.
    void SetValue(bool value);
    void SetCaptionAlign(int32_t align);
    void SetMaskColor(rt::OleColor colour);
    // PictureAlign and UseMaskColor redraw only while there is a picture.
    void SetPictureAlign(int32_t align);
    void SetUseMaskColor(bool on);
    void SetShowFocusRect(bool show);
    // Held in 16 bits: a value outside them is refused (false) and changes nothing.
    bool SetMousePointer(int32_t pointer);
    void SetFont(std::shared_ptr<rt::Font> font);
    // The font object's change notice: the surface takes the font again and the face is redrawn.
    void mFont_FontChanged(const std::wstring& propertyName);
    // Stores a setting, marks it changed as `name` and (unless told otherwise) redraws.
    template <typename T>
    void StoreSetting(T ButtonSettings::*field, T value, const wchar_t* name, bool redraw = true);

protected:
    // --- container notifications ---
    void Initialize() override;
    void ReadProperties(const rt::PropertyBag& bag) override;
    void WriteProperties(rt::PropertyBag& bag) override;
    void Resize() override;
    void Paint() override { RedrawButton(); }
    void AmbientChanged(std::wstring_view name) override;
    void Terminate() override;

    // --- input: push, check and option buttons ---
    void MouseDown(int16_t button, int16_t shift, float x, float y) override;
    void MouseMove(int16_t button, int16_t shift, float x, float y) override;
    void MouseUp(int16_t button, int16_t shift, float x, float y) override;
    void DblClick() override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void KeyUp(int16_t& keyCode, int16_t shift) override;
    void KeyPress(int16_t& keyAscii) override;
    void AccessKeyPress(int16_t& keyAscii) override;
    void GotFocus() override { flags_.focused = true; }
    void LostFocus() override;
    // Every watched message, before or after the window's procedure (the builds' public window
    // hook forwards here); the base reacts after the procedure ran.
    virtual void OnSubclassMessage(bool before, bool& handled, LRESULT& result, HWND hwnd, UINT message,
                                   WPARAM wParam, LPARAM lParam);
    // A message of a watched window after its procedure ran: leave, activation, colours.
    virtual void OnWatchedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // --- steps a build chooses ---
    // Subclasses the button's and the form's windows for the messages it needs (run mode only).
    virtual void WatchWindows();
    virtual LeaveTracker ChooseLeaveTracker() const;
    // The owner-window message that tells the form's activation.
    UINT OwnerActivationMessage();
    // Extras of the pointer and press steps; the base has no tooltip and no popup menu.
    virtual void CreateTooltip() {}
    virtual void ShowPopupMenu() {}
    // Drawn over every face after its painter (builds whose faces leave out the caption).
    virtual void AfterFace() {}

    // --- FaceHooks ---
    void Layout() override;
    void CreateRegion() override;
    void SetForeColor(COLORREF colour) override { settings_.foreColor = colour; }
    void SetSurfaceBackColor(COLORREF colour) override { GetSurface().SetBackColor(colour); }

    // --- helpers of the steps ---
    // Turns the face; redraws only when it changed (or always, with `redrawAlways`).
    void SetFace(Face face, bool redrawAlways = false);
    void HandPointerStep();
    // The start of every press: the hand pointer, and the press kept for a double click's repeat.
    void RecordPress(int16_t button, int16_t shift, float x, float y);
    // Whether a release at (x, y), in the surface's scale, is inside the button: only then it clicks.
    bool ReleasedInside(float x, float y) const;
    // Space takes the mouse, so that its release reaches this button wherever the pointer goes.
    void CaptureForSpace();
    // A click's change of the value: check buttons flip, option buttons clear their group and set.
    void ClickValueStep();
    // Clears every other button of this kind in the same container whose Value is True.
    void ClearOptionGroup();
    void RaiseKeyEvent(const wchar_t* name, int16_t keyCode, int16_t shift);
    bool Themed();
    bool RunMode() const { return Sited() && Site().AmbientUserMode(); }
    void LoadHandCursor();
    // The face as the painters see it.
    FaceInput MakeFaceInput(HDC dc) const;
    // Applies the region of the style now unless the window already has it at this size.
    void ApplyRegion();
    void WatchFontChanges();

    ButtonSettings settings_;
    ButtonFlags flags_;
    CaptionLayout layout_;
    HCURSOR handCursor_ = nullptr;
    HWND ownerHwnd_ = nullptr;
    LeaveTracker leaveTracker_;
    MessageWatcher watcher_{[this](bool before, bool& handled, LRESULT& result, HWND hwnd, UINT m, WPARAM w, LPARAM l) {
        const std::shared_ptr<const void> hold = KeepAlive();  // an event raised here may reload the form
        OnSubclassMessage(before, handled, result, hwnd, m, w, l);
    }};
    int w_ = 0;
    int h_ = 0;

private:
    const StyleButtonVariant& variant_;
    WindowRegionKeeper region_;
    rt::FontWatch fontWatch_;
    std::optional<bool> uxThemeAvailable_;
    std::optional<bool> themed_;
    bool resizing_ = false;
};

template <typename T>
void StyleButtonBase::StoreSetting(T ButtonSettings::*field, T value, const wchar_t* name, bool redraw) {
    settings_.*field = std::move(value);
    PropertyChanged(name);
    if (redraw) RedrawButton();
}

}  // namespace controls
