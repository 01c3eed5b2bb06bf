#include "runtime/forms/user_control.h"

#include <algorithm>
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
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

double Surface::ScaleX(double value, ScaleUnit from, ScaleUnit to) {
    return value * TwipsPerUnit(from, true) / TwipsPerUnit(to, true);
}

double Surface::ScaleY(double value, ScaleUnit from, ScaleUnit to) {
    return value * TwipsPerUnit(from, false) / TwipsPerUnit(to, false);
}

double Surface::ScaleWidth() const { return ScaleX(buffer_.Width(), ScaleUnit::Pixels, scaleMode_); }
double Surface::ScaleHeight() const { return ScaleY(buffer_.Height(), ScaleUnit::Pixels, scaleMode_); }

int Surface::ToPixelX(double x) const { return CLngPinned(ScaleX(x, scaleMode_, ScaleUnit::Pixels)); }
int Surface::ToPixelY(double y) const { return CLngPinned(ScaleY(y, scaleMode_, ScaleUnit::Pixels)); }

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
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (buffer_ && width == buffer_.Width() && height == buffer_.Height()) return;
    DibSurface next = DibSurface::Create(width, height);
    if (!next) return;
    // The new surface starts in BackColor; what was drawn before stays in the part both share.
    RECT all{0, 0, width, height};
    UniqueBrush back(::CreateSolidBrush(TranslateOleColor(backColor_)));
    ::FillRect(next.Dc(), &all, back.get());
    if (buffer_)
        ::BitBlt(next.Dc(), 0, 0, std::min(width, buffer_.Width()), std::min(height, buffer_.Height()), buffer_.Dc(),
                 0, 0, SRCCOPY);
    Reset();
    buffer_ = std::move(next);
    ::SetBkMode(buffer_.Dc(), TRANSPARENT);
    ::SetTextColor(buffer_.Dc(), TranslateOleColor(foreColor_));
    fontSelection_ = ScopedSelect(buffer_.Dc(), font_ ? font_->Handle() : nullptr);
}

void Surface::Reset() {
    fontSelection_.Restore();
    buffer_.Reset();
}

void Surface::Cls() {
    if (!buffer_) return;
    RECT all{0, 0, buffer_.Width(), buffer_.Height()};
    UniqueBrush back(::CreateSolidBrush(TranslateOleColor(backColor_)));
    ::FillRect(buffer_.Dc(), &all, back.get());
}

void Surface::Refresh() {
    if (!hwnd_) return;
    refreshing_ = true;
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    ::UpdateWindow(hwnd_);
    refreshing_ = false;
}

void Surface::PaintContainerBackground() {
    if (!buffer_ || !hwnd_) return;
    HWND parent = ::GetParent(hwnd_);
    if (!parent) return;
    groundFromContainer_ = true;
    RECT self;
    ::GetWindowRect(hwnd_, &self);
    POINT origin{0, 0};
    ::MapWindowPoints(hwnd_, parent, &origin, 1);
    // The container paints in its own coordinates: shift the buffer so its area lands at (0, 0).
    POINT old{};
    ::SetViewportOrgEx(buffer_.Dc(), -origin.x, -origin.y, &old);
    ::SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer_.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    ::SetViewportOrgEx(buffer_.Dc(), old.x, old.y, nullptr);
    // Siblings further down the z-order, painted from the lowest up. Each paints at its own origin
    // on a scratch surface holding the ground gathered so far, and the part this control covers goes
    // back: the system's controls clip their painting to their client rectangle taken as device
    // points, so a shifted origin would cut their text away.
    std::vector<HWND> below;
    for (HWND h = ::GetWindow(hwnd_, GW_HWNDNEXT); h; h = ::GetWindow(h, GW_HWNDNEXT)) below.push_back(h);
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        RECT r, overlap;
        if (!::IsWindowVisible(*it) || !::GetWindowRect(*it, &r) || !::IntersectRect(&overlap, &r, &self)) continue;
        DibSurface scratch = DibSurface::Create(r.right - r.left, r.bottom - r.top);
        if (!scratch) continue;
        const int w = overlap.right - overlap.left, h = overlap.bottom - overlap.top;
        const POINT inScratch{overlap.left - r.left, overlap.top - r.top}, inBuffer{overlap.left - self.left, overlap.top - self.top};
        ::BitBlt(scratch.Dc(), inScratch.x, inScratch.y, w, h, buffer_.Dc(), inBuffer.x, inBuffer.y, SRCCOPY);
        ::SendMessageW(*it, WM_PRINT, reinterpret_cast<WPARAM>(scratch.Dc()), PRF_CLIENT | PRF_NONCLIENT);
        ::BitBlt(buffer_.Dc(), inBuffer.x, inBuffer.y, w, h, scratch.Dc(), inScratch.x, inScratch.y, SRCCOPY);
    }
}

void Surface::SetForeColor(OleColor color) {
    foreColor_ = color;
    if (buffer_) ::SetTextColor(buffer_.Dc(), TranslateOleColor(color));
}

void Surface::SetFont(std::shared_ptr<Font> font) {
    if (!font) return;
    font_ = std::move(font);
    if (buffer_) fontSelection_.Select(font_->Handle());
    // A change of the object makes a new GDI font: select it before the old one is deleted.
    fontWatch_ = font_->Watch([this](std::wstring_view) {
        if (buffer_ && font_) fontSelection_.Select(font_->Handle());
    });
}

void Surface::SetFontName(std::wstring name) {
    if (font_) font_->SetName(std::move(name));
}

bool Surface::Enabled() const { return hwnd_ ? ::IsWindowEnabled(hwnd_) != FALSE : enabled_; }

void Surface::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (hwnd_) ::EnableWindow(hwnd_, enabled);
}

double Surface::TextWidth(std::wstring_view text) const {
    if (!buffer_) return 0;
    int widest = 0;
    for (auto line : Lines(text)) {
        SIZE sz{};
        ::GetTextExtentPoint32W(buffer_.Dc(), line.data(), static_cast<int>(line.size()), &sz);
        widest = std::max(widest, static_cast<int>(sz.cx));
    }
    return ScaleX(widest, ScaleUnit::Pixels, scaleMode_);
}

double Surface::TextHeight(std::wstring_view text) const {
    if (!buffer_) return 0;
    TEXTMETRICW tm{};
    ::GetTextMetricsW(buffer_.Dc(), &tm);
    double px = static_cast<double>(tm.tmHeight) * static_cast<double>(Lines(text).size());
    return ScaleY(px, ScaleUnit::Pixels, scaleMode_);
}

void Surface::Line(double x1, double y1, double x2, double y2, OleColor color) {
    if (!buffer_) return;
    UniquePen pen(::CreatePen(PS_SOLID, 1, TranslateOleColor(color == kForeColor ? foreColor_ : color)));
    ScopedSelect sel(buffer_.Dc(), pen.get());
    ::MoveToEx(buffer_.Dc(), ToPixelX(x1), ToPixelY(y1), nullptr);
    ::LineTo(buffer_.Dc(), ToPixelX(x2), ToPixelY(y2));
}

void Surface::Box(double x1, double y1, double x2, double y2, OleColor color, bool filled) {
    if (!buffer_) return;
    COLORREF c = TranslateOleColor(color == kForeColor ? foreColor_ : color);
    // Both corners belong to the box.
    RECT r{std::min(ToPixelX(x1), ToPixelX(x2)), std::min(ToPixelY(y1), ToPixelY(y2)),
           std::max(ToPixelX(x1), ToPixelX(x2)) + 1, std::max(ToPixelY(y1), ToPixelY(y2)) + 1};
    UniqueBrush brush(::CreateSolidBrush(c));
    if (filled) ::FillRect(buffer_.Dc(), &r, brush.get());
    else ::FrameRect(buffer_.Dc(), &r, brush.get());
}

void Surface::PSet(double x, double y, OleColor color) {
    if (!buffer_) return;
    ::SetPixelV(buffer_.Dc(), ToPixelX(x), ToPixelY(y), TranslateOleColor(color == kForeColor ? foreColor_ : color));
}

COLORREF Surface::Point(double x, double y) const { return Pixel(ToPixelX(x), ToPixelY(y)); }

COLORREF Surface::Pixel(int x, int y) const { return buffer_.Color(x, y); }

}  // namespace rt
