/*
 * Implements controls that draw themselves, some with a window (picture box, frame) and some
 * without (image, shape). A windowed control gets its messages in OnOwnMessage, which hands
 * painting and mouse input to layer_; the layer calls back into PaintContent for the control's own
 * content. A windowless control draws in PaintOn, in coordinates that start at its own top left
 * corner, and gets its mouse messages from its container through OnMouse. Picture boxes and frames
 * can also hold child windows, whose notifications are routed to the children's controls before
 * anything else is tried.
 */
#include <algorithm>
#include "runtime/forms/accessible_texts.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/window_class.h"

namespace rt {
namespace {

const wchar_t kPaintedClass[] = L"RtPainted";

// Container windows pass their children's notifications on to the children's controls.
bool RouteChildNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            // lParam is the child's window; commands from menus and accelerators have zero there
            // and are not routed.
            return lParam && Form::RouteToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result);
        case WM_CTLCOLORSTATIC: case WM_CTLCOLOREDIT: case WM_CTLCOLORBTN: case WM_CTLCOLORLISTBOX:
            return Form::RouteToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result);
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            // For an owner-drawn menu hwndItem is a menu handle and not a window, so it cannot be
            // routed to a child.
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

PaintedControl::PaintedControl(Form& form, const ControlSpec& spec)
    : WindowedControl(form, spec),
      layer_(std::make_unique<LightweightLayer>(form, this,
                                                [this](HDC dc, const RECT& client) { PaintContent(dc, client); })) {}

// The windows go while layer_ still exists, because DestroyWindows uses it; the base destructor
// runs only after layer_ is gone.
PaintedControl::~PaintedControl() { DestroyWindows(); }

HWND PaintedControl::MakePaintedWindow(HWND parent, DWORD style, bool mouseEvents) {
    // The static makes registration happen once, with the first painted window. Without CS_DBLCLKS
    // the second press of a double click would arrive as a plain press and DblClick would not be
    // raised.
    static const bool registered = RegisterRuntimeClass(kPaintedClass, &::DefWindowProcW, CS_DBLCLKS);
    (void)registered;
    HWND h = MakeWindow(parent, kPaintedClass, style, 0, L"", mouseEvents);
    layer_->Attach(h);
    return h;
}

void PaintedControl::DestroyWindows() {
    // The layer lets go of the window before it is destroyed, so it is not left with a dead
    // handle.
    layer_->Attach(nullptr);
    WindowedControl::DestroyWindows();
}

void PaintedControl::SetVisible(bool visible) {
    // A control can be without a window until it is first shown; the form is asked for it before
    // the base class acts on the visibility.
    if (visible && !Hwnd()) ParentForm().MakeWaitingWindows(*this);
    WindowedControl::SetVisible(visible);
}

void PaintedControl::SetPicture(std::shared_ptr<Picture> picture) {
    picture_ = std::move(picture);
    Repaint();
}

bool PaintedControl::OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_ERASEBKGND:
            // A nonzero answer says the background is done. PaintContent fills the whole client
            // area itself, so erasing first would only add flicker.
            result = 1;
            return true;
        case WM_PRINTCLIENT: {
            RECT client;
            ::GetClientRect(Hwnd(), &client);
            // The sender supplies the DC in wParam, so there is no paint scope here and the whole
            // client area is drawn.
            layer_->Paint(reinterpret_cast<HDC>(wParam), client);
            result = 0;
            return true;
        }
        case WM_PAINT: {
            // Its own content and its lightweight controls, in one paint.
            PaintScope ps(Hwnd());
            layer_->Paint(ps.dc(), ps.rect());
            result = 0;
            return true;
        }
        case WM_GETOBJECT:
            if (AnswerAccessibleObject(Hwnd(), wParam, lParam, result)) return true;
            break;
        case WM_SETCURSOR:
            if (layer_->SetCursor(wParam, lParam)) {
                // TRUE tells Windows the cursor is set; otherwise default handling could replace
                // it.
                result = TRUE;
                return true;
            }
            break;
        default:
            // The layer is asked before the base class, so a message it takes for a lightweight
            // control does not go on to the base handling of this window.
            if (layer_->RouteMouse(message, wParam, lParam)) {
                result = 0;
                return true;
            }
            break;
    }
    return WindowedControl::OnOwnMessage(message, wParam, lParam, result);
}

// --- controls without a window ---

struct GraphicalControl::MouseState {
    // sink must stay declared before tracker, which keeps a reference to it: members are built in
    // declaration order and destroyed in reverse.
    explicit MouseState(Control& c) : sink(c), tracker(sink) {}
    ControlMouseSink sink;
    MouseTracker tracker;
};

GraphicalControl::GraphicalControl(Form& form, const ControlSpec& spec) : Control(form, spec) {}

// Defined here, where MouseState is complete, because destroying mouse_ has to delete one.
GraphicalControl::~GraphicalControl() = default;

// There is no window to destroy, only the state of a press; the next mouse message builds a new
// one.
void GraphicalControl::DestroyWindows() { mouse_.reset(); }

void GraphicalControl::AddPointerProperties() {
    auto& p = Properties();
    p.AddChecked(
        L"MousePointer", [this] { return PropertyValue(mousePointer_); },
        [this](const PropertyValue& v) {
            // A value beyond 16 bits is refused rather than cut to its low bits.
            if (!FitsSetting<int16_t>(v)) return false;
            SetMousePointer(v.AsInteger());
            return true;
        });
    p.Add(
        L"MouseIcon", [this] { return PropertyValue(mouseIcon_); },
        [this](const PropertyValue& v) { SetMouseIcon(v.AsPicture()); });
}

void GraphicalControl::OnMouse(HWND container, UINT message, WPARAM wParam, POINT at) {
    // Made with the first mouse message, so a control the mouse never reaches carries no tracker.
    if (!mouse_) mouse_ = std::make_unique<MouseState>(*this);
    const RECT bounds = PixelBounds();
    // The point is relative to the control, so its rectangle is moved to the origin: bounds from
    // (40, 20) to (140, 50) become (0, 0) to (100, 30).
    const RECT area{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    mouse_->tracker.Handle(container, area, message, wParam, at);
}

void GraphicalControl::OnCaptureLost() {
    // A press under way ends here without a Click. Without mouse_ no press was ever tracked.
    if (mouse_) mouse_->tracker.Reset();
}

// --- image ---

Image::Image(Form& form, const ControlSpec& spec) : GraphicalControl(form, spec) {
    auto& p = Properties();
    p.Add(L"Picture", [this] { return PropertyValue(picture_); }, [this](const PropertyValue& v) { SetPicture(v.AsPicture()); });
    p.Add(L"Stretch", [this] { return PropertyValue(stretch_); }, [this](const PropertyValue& v) { SetStretch(v.AsBool()); });
    p.Add(
        L"BorderStyle", [this] { return PropertyValue(borderStyle_); },
        [this](const PropertyValue& v) { SetBorderStyle(v); });
    AddPointerProperties();
}

void Image::SetPicture(std::shared_ptr<Picture> picture) {
    picture_ = std::move(picture);
    Repaint();
}

void Image::SetBorderStyle(const PropertyValue& style) {
    borderStyle_ = ValueAs<BorderStyle>(style);
    Repaint();
}

void Image::SetStretch(bool on) {
    stretch_ = on;
    Repaint();
}

void Image::PaintOn(HDC dc) {
    const RECT r = PixelBounds();
    // Only the size of the bounds is used, since the DC's origin is the control's corner.
    RECT inside{0, 0, r.right - r.left, r.bottom - r.top};
    // The border takes one pixel from each side: a control of 100 x 60 leaves 98 x 58 for the
    // picture, starting at (1, 1).
    if (borderStyle_ == kBorderFixedSingle) {
        // The thin border a window of its own had, with the picture inside it.
        ::FrameRect(dc, &inside, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&inside, -1, -1);
    }
    if (!picture_) return;
    // Stretch scales the picture to the inner rectangle without keeping its proportions; otherwise
    // it is drawn at its own pixel size from the inner corner.
    if (stretch_) picture_->Render(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top);
    else picture_->Render(dc, inside.left, inside.top, picture_->WidthPixels(), picture_->HeightPixels());
}

// --- picture box ---

PictureBox::PictureBox(Form& form, const ControlSpec& spec) : PaintedControl(form, spec) {
    AddColorAndFontProperties();
    auto& p = Properties();
    p.Add(L"Picture", [this] { return PropertyValue(picture_); }, [this](const PropertyValue& v) { SetPicture(v.AsPicture()); });
    // The value is only stored here; CreateWindows turns it into an edge style of the window.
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
    // The fill has to cover everything, as WM_ERASEBKGND leaves the old pixels in place.
    FillColor(dc, client, BackColor());
    if (picture_) picture_->Render(dc, 0, 0, picture_->WidthPixels(), picture_->HeightPixels());
}

bool PictureBox::OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Notifications from child windows go to their own controls first; what no child takes is
    // handled as a message of the box itself.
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
    // The order matters: background, edge, a patch of background that breaks the edge where the
    // caption goes, then the text.
    FillColor(dc, client, BackColor());
    // Selected before measuring, because both the line height and the caption's width depend on
    // the font.
    ScopedSelect font(dc, GetFont()->Handle());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    if (borderStyle_ != kBorderNone) {
        RECT edge = client;
        // The top edge runs through the middle of the caption line: a text height of 16 puts it at
        // y = 8.
        edge.top = tm.tmHeight / 2;
        ::DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    }
    // Without a caption the edge stays unbroken.
    if (caption_.empty()) return;
    RECT text{8, 0, client.right - 8, tm.tmHeight};
    // DT_CALCRECT overwrites the rectangle it is given, so a copy is measured and text keeps the
    // full width for drawing.
    RECT measured = text;
    ::DrawTextW(dc, caption_.c_str(), -1, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // Two pixels on each side keep the edge off the letters: a caption 50 wide, measured from 8 to
    // 58, clears 6 to 60.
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

Shape::Shape(Form& form, const ControlSpec& spec) : GraphicalControl(form, spec) {
    // Each setting is stored, then the outline is painted again.
    auto setting = [this](const wchar_t* name, auto* field) {
        // field points at a member of this shape and is captured by value, so both accessors are
        // valid only as long as the shape lives. Its type selects the conversion in ValueAs.
        auto get = [field] { return PropertyValue(*field); };
        auto set = [this, field](const PropertyValue& v) {
            *field = ValueAs<std::remove_pointer_t<decltype(field)>>(v);
            Repaint();
        };
        Properties().Add(name, get, set);
    };
    setting(L"Shape", &shape_);
    setting(L"BorderWidth", &borderWidth_);
    setting(L"BorderStyle", &borderStyle_);
    setting(L"FillStyle", &fillStyle_);
    setting(L"BackStyle", &backStyle_);
    setting(L"BorderColor", &borderColor_);
    setting(L"FillColor", &fillColor_);
    setting(L"BackColor", &backColor_);
}

namespace {

// The outline of shape kind `kind` inside w x h, shrunk by `inset` on every side.
UniqueRegion ShapeRegion(ShapeKind kind, int w, int h, int inset) {
    int x = 0, y = 0;
    if (kind == kShapeSquare || kind == kShapeCircle || kind == kShapeRoundedSquare) {  // centred, side = the shorter edge
        // In 100 x 60 the side is 60 and the shape starts at x = 20, y = 0.
        int side = std::min(w, h);
        x = (w - side) / 2;
        y = (h - side) / 2;
        w = h = side;
    }
    int l = x + inset, t = y + inset, r = x + w - inset, b = y + h - inset;
    // An inset that uses up the shape gives an empty region and not a null one, so subtracting it
    // leaves the whole outline as border. With 10 x 10 and an inset of 5, l and r are both 5.
    if (r <= l || b <= t) return UniqueRegion(::CreateRectRgn(0, 0, 0, 0));
    // GDI's elliptic and rounded regions end a pixel short at the right and bottom, so one is
    // added to match the plain rectangle.
    if (kind == kShapeOval || kind == kShapeCircle) return UniqueRegion(::CreateEllipticRgn(l, t, r + 1, b + 1));
    if (kind == kShapeRoundedRectangle || kind == kShapeRoundedSquare) {
        // Taken from the size before the inset, so the outer and inner outlines of a border have
        // the same rounding: a shorter side of 60 gives 15.
        int round = std::min(w, h) / 4;
        return UniqueRegion(::CreateRoundRectRgn(l, t, r + 1, b + 1, round, round));
    }
    return UniqueRegion(::CreateRectRgn(l, t, r, b));
}

}  // namespace

// Gives the region in which PaintOn puts down colour: the whole outline when there is a background
// or solid fill, nothing when the border is transparent too, and otherwise just the border band.
// The conditions mirror those in PaintOn, so both have to change together.
UniqueRegion Shape::CoveredPart() const {
    const RECT r = PixelBounds();
    const int w = r.right - r.left, h = r.bottom - r.top;
    UniqueRegion part = ShapeRegion(shape_, w, h, 0);
    if (backStyle_ == kBackOpaque || fillStyle_ == kFillSolid) return part;
    if (borderStyle_ == kLineTransparent) return UniqueRegion(::CreateRectRgn(0, 0, 0, 0));
    // A border width of 0 still counts as one pixel, as it does when painting.
    UniqueRegion inner = ShapeRegion(shape_, w, h, std::max<int>(borderWidth_, 1));
    ::CombineRgn(part.get(), part.get(), inner.get(), RGN_DIFF);
    return part;
}

void Shape::PaintOn(HDC dc) {
    // Everything is drawn within the outline (regions are in the DC's logical units).
    const RECT r = PixelBounds();
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (backStyle_ == kBackOpaque || fillStyle_ == kFillSolid) {
        UniqueRegion outline = ShapeRegion(shape_, w, h, 0);
        if (backStyle_ == kBackOpaque) {
            UniqueBrush back(::CreateSolidBrush(TranslateOleColor(backColor_)));
            ::FillRgn(dc, outline.get(), back.get());
        }
        // Painted over the same region after the background, so with both set the fill colour is
        // the one that shows.
        if (fillStyle_ == kFillSolid) {
            UniqueBrush fill(::CreateSolidBrush(TranslateOleColor(fillColor_)));
            ::FillRgn(dc, outline.get(), fill.get());
        }
    }
    if (borderStyle_ == kLineTransparent) return;
    // The border is the band between the outline and the outline shrunk by the border width.
    UniqueRegion band = ShapeRegion(shape_, w, h, 0);
    // In 100 x 60 with a width of 3 the inner rectangle runs from (3, 3) to (97, 57), and the
    // difference is a band three pixels wide.
    UniqueRegion inner = ShapeRegion(shape_, w, h, std::max<int>(borderWidth_, 1));
    ::CombineRgn(band.get(), band.get(), inner.get(), RGN_DIFF);
    UniqueBrush b(::CreateSolidBrush(TranslateOleColor(borderColor_)));
    ::FillRgn(dc, band.get(), b.get());
}

}  // namespace rt
