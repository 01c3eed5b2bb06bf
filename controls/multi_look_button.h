// MultiLookButton: a push or toggle button drawn in one of fourteen looks (ButtonType) with the
// colours of one of four colour schemes, a picture beside, above, below or behind its caption,
// raised, sunken or shadowed caption and picture, and MouseOver / MouseOut found by polling the
// pointer every 3 ms while a hover lasts.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include "controls/multi_look/background_store.h"
#include "controls/multi_look/canvas.h"
#include "controls/multi_look/palette.h"
#include "runtime/forms/user_control.h"
#include "runtime/forms/user_control_host.h"

namespace controls {

class MultiLookButton : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"Click KeyDown KeyPress KeyUp MouseDown MouseMove MouseOut MouseOver MouseUp";
    static constexpr const wchar_t* kVersion = L"2.0.6";

    MultiLookButton();
    ~MultiLookButton() override;

    // --- properties; each set also marks its stored key changed and repaints as it should ---
    rt::OleColor BackColor() const { return backColor_; }
    void SetBackColor(rt::OleColor colour);  // while designing, BackOver follows
    rt::OleColor BackOver() const { return backOver_; }
    void SetBackOver(rt::OleColor colour);
    rt::OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(rt::OleColor colour);  // while designing, ForeOver follows
    rt::OleColor ForeOver() const { return foreOver_; }
    void SetForeOver(rt::OleColor colour);
    rt::OleColor MaskColor() const { return maskColor_; }
    void SetMaskColor(rt::OleColor colour);
    int32_t ButtonType() const { return buttonType_; }
    void SetButtonType(int32_t look);
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    std::shared_ptr<rt::Font> Font() const;
    void SetFont(std::shared_ptr<rt::Font> font);
    bool FontBold() const;
    void SetFontBold(bool on);
    bool FontItalic() const;
    void SetFontItalic(bool on);
    bool FontUnderline() const;
    void SetFontUnderline(bool on);
    int16_t FontSize() const;
    void SetFontSize(int16_t points);
    std::wstring FontName() const;
    void SetFontName(std::wstring name);
    int32_t ColorScheme() const { return colorScheme_; }
    void SetColorScheme(int32_t scheme);
    bool ShowFocusRect() const { return showFocusRect_; }
    void SetShowFocusRect(bool show);
    int32_t MousePointer() const;
    // False (nothing changed) for a value outside the 16-bit range.
    bool SetMousePointer(int32_t pointer);
    std::shared_ptr<rt::Picture> MouseIcon() const;
    void SetMouseIcon(std::shared_ptr<rt::Picture> icon);
    bool HandPointer() const { return handPointer_; }
    // False when the hand cursor cannot be loaded: the value is kept, the pointer stays as it was.
    bool SetHandPointer(bool on);
    HWND hWnd() const { return Sited() ? GetSurface().Hwnd() : nullptr; }
    bool SoftBevel() const { return softBevel_; }
    void SetSoftBevel(bool on);
    const std::shared_ptr<rt::Picture>& PictureNormal() const { return pictureNormal_; }
    void SetPictureNormal(std::shared_ptr<rt::Picture> picture);
    const std::shared_ptr<rt::Picture>& PictureOver() const { return pictureOver_; }
    void SetPictureOver(std::shared_ptr<rt::Picture> picture);
    int32_t PicturePosition() const { return picturePosition_; }
    void SetPicturePosition(int32_t position);
    bool UseMaskColor() const { return useMaskColor_; }
    void SetUseMaskColor(bool on);
    bool UseGreyscale() const { return useGreyscale_; }
    void SetUseGreyscale(bool on);
    int32_t SpecialEffect() const { return specialEffect_; }
    void SetSpecialEffect(int32_t effect);
    bool CheckBoxBehaviour() const { return checkBoxBehaviour_; }
    void SetCheckBoxBehaviour(bool on);
    bool Value() const { return value_; }
    void SetValue(bool value);

    // --- methods ---
    // Stops painting until Refresh, so several properties can change with one paint.
    void DisableRefresh() { redrawEnabled_ = false; }
    void Refresh();

    // --- state, for the container's tests ---
    const multilook::Palette& CurrentPalette() const { return palette_; }
    const multilook::LookGeometry& Geometry() const { return geometry_; }
    bool Hovering() const { return hover_; }
    bool Focused() const { return focus_; }
    bool RedrawEnabled() const { return redrawEnabled_; }
    // Paints that passed the gate so far.
    uint64_t PaintCount() const { return paints_; }
    rt::Timer* OverTimer() const { return overTimer_; }
    const multilook::BackgroundStore& Background() const { return store_; }

    const wchar_t* WindowClassName() const override { return L"MultiLookButton"; }

protected:
    void Initialize() override;
    void InitProperties() override;
    void ReadProperties(const rt::PropertyBag& bag) override;
    void WriteProperties(rt::PropertyBag& bag) override;
    void Resize() override;
    void Show() override;
    void Hide() override { redrawEnabled_ = false; }
    void AmbientChanged(std::wstring_view name) override;
    void GotFocus() override;
    void LostFocus() override;
    void AccessKeyPress(int16_t& keyAscii) override;
    void MouseDown(int16_t button, int16_t shift, float x, float y) override;
    void MouseMove(int16_t button, int16_t shift, float x, float y) override;
    void MouseUp(int16_t button, int16_t shift, float x, float y) override;
    void Click() override;
    void DblClick() override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void KeyUp(int16_t& keyCode, int16_t shift) override;
    void KeyPress(int16_t& keyAscii) override;
    void Terminate() override;

private:
    static const rt::StoredProperties<MultiLookButton>& Table();
    void ExposeMembers();

    // Draws the face for `state` (multilook::PaintState) unless the gate says nothing changed.
    void PaintButton(uint8_t state, bool force);
    void Repaint() { PaintButton(lastState_, true); }
    void RepaintUp() { PaintButton(multilook::kUp, true); }
    multilook::PaletteInput PaletteInputWith(rt::OleColor backColor) const;
    void BuildPalette();
    void LayoutCaption();
    void MeasurePicture();
    void RefreshAccessKey();
    void ApplyRegion();
    // Look 14's caption in bold on the default button.
    void PaintBoldCaption(multilook::LookCanvas& canvas, uint8_t mode);
    // False when the control's window went away while the capture let messages run.
    bool CaptureBackground();
    bool IsMouseOver() const;
    void OverTimerTick();
    // The mouse press step, also run by a double click.
    void PressStep(int16_t button, int16_t shift, float x, float y);
    void ClickStep();

    // Stored settings.
    int32_t buttonType_ = 0;
    std::wstring caption_;
    bool enabled_ = false;
    int32_t colorScheme_ = 0;
    bool showFocusRect_ = false;
    rt::OleColor backColor_ = 0, backOver_ = 0, foreColor_ = 0, foreOver_ = 0, maskColor_ = 0;
    std::shared_ptr<rt::Picture> pictureNormal_, pictureOver_;
    bool useMaskColor_ = false;
    bool softBevel_ = false;
    int32_t picturePosition_ = 0;
    bool useGreyscale_ = false;
    int32_t specialEffect_ = 0;
    bool handPointer_ = false;
    bool checkBoxBehaviour_ = false;
    bool value_ = false;

    // Run-time state.
    multilook::Palette palette_;
    multilook::LookGeometry geometry_;
    multilook::BackgroundStore store_;
    int w_ = 0, h_ = 0;
    bool hover_ = false;
    bool focus_ = false;
    bool redrawEnabled_ = true;
    bool capturing_ = false;
    uint8_t lastState_ = multilook::kUp;
    std::wstring lastCaption_;
    uint8_t lastTextMode_ = multilook::kCaptionNormal;
    int16_t lastMouseButton_ = 0;
    uint8_t lastKey_ = 0;
    uint64_t paints_ = 0;
    rt::Timer* overTimer_ = nullptr;
};

// The control-table kind: {kMultiLookButton, L"MultiLookButton1", {...}, L"", {...stored settings...}}.
inline const rt::ControlKind kMultiLookButton = rt::UserControlKind<MultiLookButton>(L"MultiLookButton");

}  // namespace controls
