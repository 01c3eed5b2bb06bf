// XPProgressBar: the owner-drawn progress bar of the monitor's temperature window. Keeps a position
// as a percentage, draws one of ten looks (progress_bar_looks.h) and optionally the percentage as
// text into an off-screen buffer that only grows, and copies it to the control in one step. A
// Value written while the range (Max - Min) is 0 or less stores 0 and draws the empty bar.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include "controls/progress_bar_looks.h"
#include "runtime/core/dib_surface.h"
#include "runtime/forms/font_object.h"
#include "runtime/forms/picture_object.h"
#include "runtime/forms/stored_properties.h"
#include "runtime/forms/user_control.h"
#include "runtime/forms/user_control_host.h"

namespace controls {

// The text the bar prints: "Searching.." for look 2, else the percentage and " %".
std::wstring ProgressText(int32_t look, int32_t percent);
// Prints the text centred, as the bar does after its look; `textRect` is kept between drawings.
void PaintProgressText(HDC dc, SIZE size, const ProgressLookSettings& settings, HFONT font, RECT& textRect);

class XPProgressBar : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"";
    XPProgressBar();
    // A display: Tab passes it by and a press leaves the focus where it is.
    bool CanGetFocus() const override { return false; }
    ~XPProgressBar() override;

    // --- methods ---
    // False when the look's drawing failed part way (look 7 with a hatch style beyond 16 bits):
    // neither the text nor the buffer's copy to the screen follow. Every set that redraws passes
    // the failure on to its caller (by name: the set is refused, the value stays stored).
    bool DrawProgressBar();
    void DrawLine(int32_t x, int32_t y, int32_t width, int32_t height, HDC dc, rt::OleColor color);
    void DrawGradient(rt::OleColor& endColor, rt::OleColor& startColor, int32_t x, int32_t y, int32_t x2, int32_t y2,
                      HDC dc, bool vertical = false);
    // Copies the buffer to `dc` at (xDst, yDst); a size of 0 or less means the buffer's.
    void pDraw(HDC dc, int32_t xSrc = 0, int32_t ySrc = 0, int32_t widthSrc = 0, int32_t heightSrc = 0,
               int32_t xDst = 0, int32_t yDst = 0);

    // --- properties ---
    void SetBrushStyle(int32_t style);
    rt::OleColor Color() const { return color_; }
    bool SetColor(rt::OleColor color);
    const std::shared_ptr<rt::Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<rt::Font> font) { font_ = std::move(font); }
    HWND Window() const { return window_; }
    void SetWindow(HWND window) { window_ = window; }
    // The drawing DC: the buffer's, or the control's own when no buffer could be made.
    HDC Hdc() const;
    // Makes or grows the buffer for the control's size; the argument is not used.
    void SetHdc(HDC ignored);
    const std::shared_ptr<rt::Picture>& Image() const { return image_; }
    bool SetImage(std::shared_ptr<rt::Picture> image);
    int32_t Min() const { return min_; }
    void SetMin(int32_t min);
    int32_t Max() const { return max_; }
    void SetMax(int32_t max);
    int32_t Orientation() const { return orientation_; }
    bool SetOrientation(int32_t orientation);
    int32_t Scrolling() const { return scrolling_; }
    bool SetScrolling(int32_t look);
    bool ShowText() const { return showText_; }
    bool SetShowText(bool show);
    int32_t Value() const;
    // False (nothing changed) when (Value - Min) x 100 leaves the 32-bit range, and when the
    // drawing fails.
    bool SetValue(int32_t value);

    int32_t Percent() const { return percent_; }
    int32_t BrushStyle() const { return brushStyle_; }
    // The buffer's size (it never shrinks).
    SIZE BufferSize() const { return SIZE{buffer_.Width(), buffer_.Height()}; }

protected:
    void Initialize() override;
    void ReadProperties(const rt::PropertyBag& bag) override;
    void WriteProperties(rt::PropertyBag& bag) override { Table().Write(*this, bag); }
    void Paint() override { DrawProgressBar(); }
    void Resize() override;
    void Terminate() override { buffer_.Reset(); }

private:
    static const rt::StoredProperties<XPProgressBar>& Table();
    HDC EnsureBuffer(int width, int height);
    ProgressLookSettings LookSettings() const;

    rt::OleColor color_ = 0;
    int32_t max_ = 100, min_ = 0;
    int32_t percent_ = 0;
    int32_t orientation_ = 0;
    int32_t scrolling_ = kLookSegmented;
    bool showText_ = false;
    int32_t brushStyle_ = 0;
    std::shared_ptr<rt::Picture> image_;
    std::shared_ptr<rt::Font> font_;
    HWND window_ = nullptr;
    rt::DibSurface buffer_;
    bool bufferMade_ = false;
    RECT textRect_{};
};

inline const rt::ControlKind kXPProgressBar = rt::UserControlKind<XPProgressBar>(L"XPProgressBar");

}  // namespace controls
