/*
 * Gives a control its drawing surface, kept in pixels and addressed in the control's own scale
 * units. A windowed control draws into a memory bitmap that Rebuild sizes; a windowless one keeps
 * no bitmap and draws on the DC that BeginPaintOn hands over. Drawing and text measuring ask Dc()
 * for their target and give up, or answer 0, when there is none. Font, text colour and background
 * mode live in the DC, so they are applied again when a bitmap, a paint DC or the font is
 * replaced.
 */
#include "runtime/forms/user_control.h"

#include <algorithm>
#include "runtime/forms/lightweight_layer.h"
#include "runtime/forms/twips.h"
#include "runtime/forms/user_control_host.h"
#include "runtime/core/values.h"

namespace rt {
namespace {

// Twips in one unit of each scale, horizontally or vertically.
double TwipsPerUnit(ScaleUnit unit, bool horizontal) {
    switch (unit) {
        case ScaleUnit::Twips: return 1.0;
        case ScaleUnit::Points: return 20.0;
        case ScaleUnit::Pixels: return horizontal ? TwipsPerPixelX() : TwipsPerPixelY();
        // The cast keeps the division in floating point: 1440 twips over 2540 himetric units per
        // inch is about 0.567, which whole numbers would cut to 0.
        case ScaleUnit::Himetric: return static_cast<double>(kTwipsPerInch) / kHimetricPerInch;
    }
    return 1.0;
}

// Lines of a text, as TextWidth and TextHeight measure them (CR, LF or CR LF end a line).
std::vector<std::wstring_view> Lines(std::wstring_view text) {
    std::vector<std::wstring_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            lines.push_back(text.substr(start, i - start));
            // Skips the LF of a CR LF pair, so that the pair ends one line and leaves no empty
            // line behind it.
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            start = i + 1;
        }
    }
    // What follows the last line end counts as a line even when it is empty: an empty text is one
    // line, and "a" with a line end after it is two.
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

// Converts by way of twips and does not round: 3 points are 60 twips, which at 15 twips per pixel
// make 4 pixels.
double Surface::ScaleX(double value, ScaleUnit from, ScaleUnit to) {
    return value * TwipsPerUnit(from, true) / TwipsPerUnit(to, true);
}

double Surface::ScaleY(double value, ScaleUnit from, ScaleUnit to) {
    return value * TwipsPerUnit(from, false) / TwipsPerUnit(to, false);
}

double Surface::ScaleWidth() const { return ScaleX(width_, ScaleUnit::Pixels, scaleMode_); }
double Surface::ScaleHeight() const { return ScaleY(height_, ScaleUnit::Pixels, scaleMode_); }

HDC Surface::Dc() const {
    if (!windowless_) return buffer_.Dc();
    // Until a paint hands over a DC, a windowless control gets the scratch one: measuring works
    // there, but what is drawn never reaches the screen.
    return paintDc_ ? paintDc_ : MeasuringDc();
}

HDC Surface::MeasuringDc() const {
    if (!scratch_) {
        // One pixel is enough, since text sizes depend on the selected font and not on the bitmap.
        scratch_ = DibSurface::Create(1, 1);
        if (!scratch_) return nullptr;
        ::SetBkMode(scratch_.Dc(), TRANSPARENT);
        scratchFont_ = ScopedSelect(scratch_.Dc(), font_ ? font_->Handle() : nullptr);
    }
    return scratch_.Dc();
}

void Surface::BeginPaintOn(HDC dc) {
    // The container saves and restores the DC around the control's paint.
    paintDc_ = dc;
    if (font_) ::SelectObject(dc, font_->Handle());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, TranslateOleColor(foreColor_));
}

int Surface::ToPixelX(double x) const { return CLngPinned(ScaleX(x, scaleMode_, ScaleUnit::Pixels)); }
int Surface::ToPixelY(double y) const { return CLngPinned(ScaleY(y, scaleMode_, ScaleUnit::Pixels)); }

// The host's size in twips, whatever the scale mode; ScaleWidth and ScaleHeight give the surface's
// own pixels in that mode.
double Surface::Width() const { return host_ ? host_->Bounds().width : 0.0; }
double Surface::Height() const { return host_ ? host_->Bounds().height : 0.0; }

void Surface::SetWidth(double twips) {
    if (!host_) return;
    TwipsRect b = host_->Bounds();
    b.width = CLngPinned(twips);
    host_->Move(b);
}

void Surface::SetHeight(double twips) {
    if (!host_) return;
    TwipsRect b = host_->Bounds();
    b.height = CLngPinned(twips);
    host_->Move(b);
}

void Surface::Rebuild(int width, int height) {
    // A bitmap needs at least one pixel each way, so a control shrunk to nothing still has a
    // surface.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A windowless control paints on its container: it keeps only its size.
    if (windowless_) {
        width_ = width;
        height_ = height;
        return;
    }
    if (buffer_ && width == buffer_.Width() && height == buffer_.Height()) return;
    DibSurface next = DibSurface::Create(width, height);
    // On failure the old bitmap, its size and its selections all stay in use.
    if (!next) return;
    // The new surface starts in BackColor; what was drawn before stays in the part both share.
    RECT all{0, 0, width, height};
    UniqueBrush back(::CreateSolidBrush(TranslateOleColor(backColor_)));
    ::FillRect(next.Dc(), &all, back.get());
    if (buffer_)
        ::BitBlt(next.Dc(), 0, 0, std::min(width, buffer_.Width()), std::min(height, buffer_.Height()), buffer_.Dc(),
                 0, 0, SRCCOPY);
    // Comes after the copy, which still reads the old bitmap. It also clears painted_, so a
    // surface of a new size counts as not yet painted.
    Reset();
    buffer_ = std::move(next);
    width_ = width;
    height_ = height;
    ::SetBkMode(buffer_.Dc(), TRANSPARENT);
    ::SetTextColor(buffer_.Dc(), TranslateOleColor(foreColor_));
    fontSelection_ = ScopedSelect(buffer_.Dc(), font_ ? font_->Handle() : nullptr);
}

void Surface::Reset() {
    // Each selection is undone while its DC still exists; the DC goes right after it.
    fontSelection_.Restore();
    buffer_.Reset();
    scratchFont_.Restore();
    scratch_.Reset();
    paintDc_ = nullptr;
    painted_ = redrawWaiting_ = false;
}

void Surface::Cls() {
    // Dc() is not used here: without a paint DC it would answer the scratch one, and clearing that
    // is pointless.
    HDC dc = windowless_ ? paintDc_ : buffer_.Dc();
    if (!dc) return;
    RECT all{0, 0, width_, height_};
    UniqueBrush back(::CreateSolidBrush(TranslateOleColor(backColor_)));
    ::FillRect(dc, &all, back.get());
}

void Surface::Refresh() {
    if (windowless_) {
        if (host_) LightweightLayer::Invalidate(*host_);
        return;
    }
    if (!hwnd_) return;
    if (painting_) {
        // The paint under way puts the whole buffer on screen once Paint is done: no paint of its own.
        refreshedInPaint_ = true;
        return;
    }
    // UpdateWindow runs the paint before it returns, so the flag is set during exactly that paint.
    refreshing_ = true;
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    ::UpdateWindow(hwnd_);
    refreshing_ = false;
}

void Surface::PaintContainerBackground() {
    if (windowless_ || !buffer_ || !hwnd_ || !host_) return;
    groundFromContainer_ = true;
    LightweightLayer::PaintGround(*host_, buffer_.Dc());
}

// The colour is kept even when there is no DC yet, because Rebuild and BeginPaintOn set it on the
// next one.
void Surface::SetForeColor(OleColor color) {
    foreColor_ = color;
    if (HDC dc = windowless_ ? paintDc_ : buffer_.Dc()) ::SetTextColor(dc, TranslateOleColor(color));
}

void Surface::SetFont(std::shared_ptr<Font> font) {
    if (!font) return;
    font_ = std::move(font);
    // A change of the object makes a new GDI font: select it before the old one is deleted.
    auto select = [this] {
        if (!font_) return;
        if (buffer_) fontSelection_.Select(font_->Handle());
        if (scratch_) scratchFont_.Select(font_->Handle());
        if (paintDc_) ::SelectObject(paintDc_, font_->Handle());
    };
    select();
    // Assigning the new watch ends the one on the former font, so changes of that font no longer
    // reach this surface.
    fontWatch_ = font_->Watch([select](std::wstring_view) { select(); });
}

void Surface::SetFontName(std::wstring name) {
    if (font_) font_->SetName(std::move(name));
}

// With a window, the window's own state is the answer; the field counts only without one.
bool Surface::Enabled() const { return hwnd_ ? ::IsWindowEnabled(hwnd_) != FALSE : enabled_; }

void Surface::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (hwnd_) ::EnableWindow(hwnd_, enabled);
    // Without a window the container's Enabled is the same state.
    else if (windowless_ && host_) host_->SetEnabled(enabled);
}

double Surface::TextWidth(std::wstring_view text) const {
    HDC dc = Dc();
    if (!dc) return 0;
    int widest = 0;
    for (auto line : Lines(text)) {
        SIZE sz{};
        ::GetTextExtentPoint32W(dc, line.data(), static_cast<int>(line.size()), &sz);
        // Lines are measured one by one, as the call does not break them: widths of 40 and 65
        // pixels give 65, or 975 twips at 15 per pixel.
        widest = std::max(widest, static_cast<int>(sz.cx));
    }
    return ScaleX(widest, ScaleUnit::Pixels, scaleMode_);
}

double Surface::TextHeight(std::wstring_view text) const {
    HDC dc = Dc();
    if (!dc) return 0;
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    // Empty lines count too: three lines of a 13 pixel font give 39 pixels.
    double px = static_cast<double>(tm.tmHeight) * static_cast<double>(Lines(text).size());
    return ScaleY(px, ScaleUnit::Pixels, scaleMode_);
}

void Surface::Line(double x1, double y1, double x2, double y2, OleColor color) {
    HDC dc = Dc();
    if (!dc) return;
    UniquePen pen(::CreatePen(PS_SOLID, 1, TranslateOleColor(color == kForeColor ? foreColor_ : color)));
    // Declared after the pen and so undone before it: the pen is out of the DC when it is deleted.
    ScopedSelect sel(dc, pen.get());
    ::MoveToEx(dc, ToPixelX(x1), ToPixelY(y1), nullptr);
    ::LineTo(dc, ToPixelX(x2), ToPixelY(y2));
}

// The corners may come in either order: x from 10 to 4 gives left 4 and right 11, because GDI
// leaves out the right and bottom edges.
void Surface::Box(double x1, double y1, double x2, double y2, OleColor color, bool filled) {
    HDC dc = Dc();
    if (!dc) return;
    COLORREF c = TranslateOleColor(color == kForeColor ? foreColor_ : color);
    // Both corners belong to the box.
    RECT r{std::min(ToPixelX(x1), ToPixelX(x2)), std::min(ToPixelY(y1), ToPixelY(y2)),
           std::max(ToPixelX(x1), ToPixelX(x2)) + 1, std::max(ToPixelY(y1), ToPixelY(y2)) + 1};
    UniqueBrush brush(::CreateSolidBrush(c));
    if (filled) ::FillRect(dc, &r, brush.get());
    else ::FrameRect(dc, &r, brush.get());
}

void Surface::PSet(double x, double y, OleColor color) {
    HDC dc = Dc();
    if (!dc) return;
    ::SetPixelV(dc, ToPixelX(x), ToPixelY(y), TranslateOleColor(color == kForeColor ? foreColor_ : color));
}

COLORREF Surface::Point(double x, double y) const { return Pixel(ToPixelX(x), ToPixelY(y)); }

// True tells the caller to leave its redraw for later; the request is noted, and Form::Load has
// the waiting redraws drawn at its end. Once the surface has painted, redraws no longer wait.
bool Surface::RedrawsWait() {
    if (!hwnd_ || painted_ || !host_ || !host_->Control::ParentForm().IsLoading()) return false;
    redrawWaiting_ = true;
    return true;
}

COLORREF Surface::Pixel(int x, int y) const { return buffer_.Color(x, y); }

}  // namespace rt
