#include <algorithm>
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/window_class.h"

namespace rt {
namespace {

const wchar_t kPaintedClass[] = L"RtPainted";

// Container windows pass their children's notifications on to the children's controls.
bool RouteChildNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            return lParam && Form::RouteToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result);
        case WM_CTLCOLORSTATIC: case WM_CTLCOLOREDIT: case WM_CTLCOLORBTN: case WM_CTLCOLORLISTBOX:
            return Form::RouteToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result);
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            return dis->CtlType != ODT_MENU && Form::RouteToChild(dis->hwndItem, message, wParam, lParam, result);
        }
        default:
            return false;
    }
}

void FillColor(HDC dc, const RECT& r, OleColor color) {
    UniqueBrush b(::CreateSolidBrush(TranslateOleColor(color)));
    ::FillRect(dc, &r, b.get());
}

}  // namespace

// --- painted windows ---

HWND PaintedControl::MakePaintedWindow(HWND parent, DWORD style, bool mouseEvents) {
    static const bool registered = RegisterRuntimeClass(kPaintedClass, &::DefWindowProcW, CS_DBLCLKS);
    (void)registered;
    return MakeWindow(parent, kPaintedClass, style, 0, L"", mouseEvents);
}

void PaintedControl::SetPicture(std::shared_ptr<Picture> picture) {
    picture_ = std::move(picture);
    Repaint();
}

bool PaintedControl::OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PRINTCLIENT: {
            RECT client;
            ::GetClientRect(Hwnd(), &client);
            PaintContent(reinterpret_cast<HDC>(wParam), client);
            result = 0;
            return true;
        }
        case WM_PAINT: {
            PaintScope ps(Hwnd());
            RECT client;
            ::GetClientRect(Hwnd(), &client);
            PaintContent(ps.dc(), client);
            result = 0;
            return true;
        }
        default:
            return WindowedControl::OnOwnMessage(message, wParam, lParam, result);
    }
}

// --- image ---

Image::Image(Form& form, const ControlSpec& spec) : PaintedControl(form, spec) {
    auto& p = Properties();
    p.Add(L"Picture", [this] { return PropertyValue(picture_); }, [this](const PropertyValue& v) { SetPicture(v.AsPicture()); });
    p.Add(L"Stretch", [this] { return PropertyValue(stretch_); }, [this](const PropertyValue& v) { SetStretch(v.AsBool()); });
    p.Add(L"BorderStyle", [this] { return PropertyValue(borderStyle_); }, [this](const PropertyValue& v) { borderStyle_ = ValueAs<BorderStyle>(v); });
    p.Add(L"MousePointer", [this] { return PropertyValue(MousePointer()); }, [this](const PropertyValue& v) { SetMousePointer(v.AsInteger()); });
    p.Add(L"MouseIcon", [this] { return PropertyValue(MouseIcon()); }, [this](const PropertyValue& v) { SetMouseIcon(v.AsPicture()); });
}

void Image::CreateWindows(HWND parent) { MakePaintedWindow(parent, borderStyle_ == kBorderFixedSingle ? WS_BORDER : 0, true); }

void Image::SetStretch(bool on) {
    stretch_ = on;
    Repaint();
}

void Image::PaintContent(HDC dc, const RECT& client) {
    if (!picture_) return;
    if (stretch_) picture_->Render(dc, 0, 0, client.right, client.bottom);
    else picture_->Render(dc, 0, 0, picture_->WidthPixels(), picture_->HeightPixels());
}

// --- picture box ---

PictureBox::PictureBox(Form& form, const ControlSpec& spec) : PaintedControl(form, spec) {
    AddColorAndFontProperties();
    auto& p = Properties();
    p.Add(L"Picture", [this] { return PropertyValue(picture_); }, [this](const PropertyValue& v) { SetPicture(v.AsPicture()); });
    p.Add(L"BorderStyle", [this] { return PropertyValue(borderStyle_); }, [this](const PropertyValue& v) { borderStyle_ = ValueAs<BorderStyle>(v); });
}

void PictureBox::CreateWindows(HWND parent) {
    HWND h = MakePaintedWindow(parent, 0, true);
    if (h && borderStyle_ == kBorderFixedSingle) {
        ::SetWindowLongPtrW(h, GWL_EXSTYLE, ::GetWindowLongPtrW(h, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

void PictureBox::PaintContent(HDC dc, const RECT& client) {
    FillColor(dc, client, BackColor());
    if (picture_) picture_->Render(dc, 0, 0, picture_->WidthPixels(), picture_->HeightPixels());
}

bool PictureBox::OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (RouteChildNotification(message, wParam, lParam, result)) return true;
    return PaintedControl::OnOwnMessage(message, wParam, lParam, result);
}

// --- frame ---

Frame::Frame(Form& form, const ControlSpec& spec) : PaintedControl(form, spec) {
    AddColorAndFontProperties();
    auto& p = Properties();
    p.Add(L"Caption", [this] { return PropertyValue(caption_); }, [this](const PropertyValue& v) { SetCaption(v.AsString()); });
    p.Add(L"BorderStyle", [this] { return PropertyValue(borderStyle_); }, [this](const PropertyValue& v) { borderStyle_ = ValueAs<BorderStyle>(v); Repaint(); });
}

void Frame::CreateWindows(HWND parent) { MakePaintedWindow(parent, 0, true); }

void Frame::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    Repaint();
}

void Frame::PaintContent(HDC dc, const RECT& client) {
    FillColor(dc, client, BackColor());
    ScopedSelect font(dc, GetFont()->Handle());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    if (borderStyle_ != kBorderNone) {
        RECT edge = client;
        edge.top = tm.tmHeight / 2;
        ::DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    }
    if (caption_.empty()) return;
    RECT text{8, 0, client.right - 8, tm.tmHeight};
    RECT measured = text;
    ::DrawTextW(dc, caption_.c_str(), -1, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    measured.left -= 2;
    measured.right += 2;
    FillColor(dc, measured, BackColor());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, TranslateOleColor(ForeColor()));
    ::DrawTextW(dc, caption_.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE);
}

bool Frame::OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (RouteChildNotification(message, wParam, lParam, result)) return true;
    return PaintedControl::OnOwnMessage(message, wParam, lParam, result);
}

// --- shape ---

Shape::Shape(Form& form, const ControlSpec& spec) : PaintedControl(form, spec) {
    SetBackColor(SystemColor(COLOR_WINDOW));
    auto& p = Properties();
    auto number = [this, &p](const wchar_t* name, auto* field) {
        p.Add(name, [field] { return PropertyValue(*field); }, [this, field](const PropertyValue& v) {
            *field = ValueAs<std::remove_pointer_t<decltype(field)>>(v);
            UpdateRegion();
            Repaint();
        });
    };
    number(L"Shape", &shape_);
    number(L"BorderWidth", &borderWidth_);
    number(L"BorderStyle", &borderStyle_);
    number(L"FillStyle", &fillStyle_);
    number(L"BackStyle", &backStyle_);
    p.Add(L"BorderColor", [this] { return PropertyValue(borderColor_); }, [this](const PropertyValue& v) { borderColor_ = v.AsColor(); Repaint(); });
    p.Add(L"FillColor", [this] { return PropertyValue(fillColor_); }, [this](const PropertyValue& v) { fillColor_ = v.AsColor(); Repaint(); });
    p.Add(L"BackColor", [this] { return PropertyValue(BackColor()); }, [this](const PropertyValue& v) { SetBackColor(v.AsColor()); });
}

void Shape::CreateWindows(HWND parent) {
    if (MakePaintedWindow(parent, 0, false)) UpdateRegion();
}

bool Shape::OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_NCHITTEST) {
        result = HTTRANSPARENT;
        return true;
    }
    return PaintedControl::OnOwnMessage(message, wParam, lParam, result);
}

void Shape::Move(const TwipsRect& bounds) {
    PaintedControl::Move(bounds);
    UpdateRegion();
}

namespace {

// The outline of shape kind `kind` inside w x h, shrunk by `inset` on every side.
UniqueRegion ShapeRegion(ShapeKind kind, int w, int h, int inset) {
    int x = 0, y = 0;
    if (kind == kShapeSquare || kind == kShapeCircle || kind == kShapeRoundedSquare) {  // centred, side = the shorter edge
        int side = std::min(w, h);
        x = (w - side) / 2;
        y = (h - side) / 2;
        w = h = side;
    }
    int l = x + inset, t = y + inset, r = x + w - inset, b = y + h - inset;
    if (r <= l || b <= t) return UniqueRegion(::CreateRectRgn(0, 0, 0, 0));
    if (kind == kShapeOval || kind == kShapeCircle) return UniqueRegion(::CreateEllipticRgn(l, t, r + 1, b + 1));
    if (kind == kShapeRoundedRectangle || kind == kShapeRoundedSquare) {
        int round = std::min(w, h) / 4;
        return UniqueRegion(::CreateRoundRectRgn(l, t, r + 1, b + 1, round, round));
    }
    return UniqueRegion(::CreateRectRgn(l, t, r, b));
}

}  // namespace

void Shape::UpdateRegion() {
    if (!Hwnd()) return;
    RECT c;
    ::GetClientRect(Hwnd(), &c);
    UniqueRegion outer = ShapeRegion(shape_, c.right, c.bottom, 0);
    // With nothing drawn inside, only the outline is part of the window, so what lies behind shows.
    if (fillStyle_ == kFillTransparent && backStyle_ == kBackTransparent) {
        UniqueRegion inner = ShapeRegion(shape_, c.right, c.bottom, borderStyle_ == kLineTransparent ? 0 : std::max<int>(borderWidth_, 1));
        ::CombineRgn(outer.get(), outer.get(), inner.get(), RGN_DIFF);
    }
    // The window owns the region from here on.
    ::SetWindowRgn(Hwnd(), outer.release(), TRUE);
}

void Shape::PaintContent(HDC dc, const RECT& client) {
    if (backStyle_ == kBackOpaque) FillColor(dc, client, BackColor());
    if (fillStyle_ == kFillSolid) {
        UniqueRegion fill = ShapeRegion(shape_, client.right, client.bottom, 0);
        UniqueBrush b(::CreateSolidBrush(TranslateOleColor(fillColor_)));
        ::FillRgn(dc, fill.get(), b.get());
    }
    if (borderStyle_ == kLineTransparent) return;
    // The border is the band between the outline and the outline shrunk by the border width.
    UniqueRegion band = ShapeRegion(shape_, client.right, client.bottom, 0);
    UniqueRegion inner = ShapeRegion(shape_, client.right, client.bottom, std::max<int>(borderWidth_, 1));
    ::CombineRgn(band.get(), band.get(), inner.get(), RGN_DIFF);
    UniqueBrush b(::CreateSolidBrush(TranslateOleColor(borderColor_)));
    ::FillRgn(dc, band.get(), b.get());
}

}  // namespace rt
