/*
 * Keeps the button's settings and state, and turns property changes, mouse, keyboard and focus
 * input into paints. Setters store a field, refresh what is derived from it, such as the palette,
 * the caption layout or the access key, then repaint and report the stored key. PaintButton packs
 * the state into a LookCanvas for the look code, and draws nothing while redrawEnabled_ is off;
 * Show and Refresh turn that on, Terminate turns it off. MouseMove starts a hover and a polling
 * timer ends it, so Initialize has to create the timer before any mouse input arrives.
 */
#include "controls/multi_look_button.h"

#include <cmath>
#include "controls/access_key.h"
#include "controls/multi_look/caption_paint.h"
#include "controls/multi_look/faces.h"
#include "controls/multi_look/layout.h"
#include "runtime/forms/message_loop.h"
#include "runtime/core/keystrokes.h"
#include "runtime/core/text.h"
#include "runtime/forms/twips.h"

namespace controls {

using rt::PropertyValue;
using namespace multilook;

namespace {

// The timer runs from the start of a hover until a tick finds the pointer gone, not all the time.
constexpr uint32_t kOverTimerMilliseconds = 3;
constexpr rt::OleColor kDefaultMask = RGB(192, 192, 192);

// The hand pointer: the system's hand cursor, as a picture the control owns.
std::shared_ptr<rt::Picture> HandCursorPicture() {
    // LoadCursorW returns a shared system cursor that must not be destroyed. The copy made from it
    // can be owned and freed by the picture.
    const HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
    if (!hand) return nullptr;
    return rt::Picture::FromIcon(rt::UniqueIcon(static_cast<HICON>(::CopyImage(hand, IMAGE_CURSOR, 0, 0, 0))));
}

}  // namespace

// Only registers accessors that run later. They capture this, so the object has to stay at its
// address.
MultiLookButton::MultiLookButton() { ExposeMembers(); }

MultiLookButton::~MultiLookButton() = default;

// --- stored settings ---

namespace {

using Row = rt::StoredProperty<MultiLookButton>;

// A stored key that code does not reach by name (the members carry other names). No row has a
// written default, so every key is written on every save.
Row Stored(const wchar_t* key, Row::Value readDefault, Row::Value get, Row::Load load) {
    Row row;
    row.name = key;
    row.readDefault = std::move(readDefault);
    row.get = std::move(get);
    row.load = std::move(load);
    return row;
}

// A key that keeps one field as it is; `readDefault` is what a missing key reads as.
template <typename T>
Row StoredField(const wchar_t* key, Row::Value readDefault, T MultiLookButton::*field) {
    return Stored(key, std::move(readDefault), [field](const MultiLookButton& b) { return PropertyValue(b.*field); },
                  [field](MultiLookButton& b, const PropertyValue& v) { b.*field = rt::ValueAs<T>(v); });
}

Row::Value Always(PropertyValue value) { return rt::StoredProperties<MultiLookButton>::Constant(std::move(value)); }

// Looked up whenever the default is asked for, not when the table is built. The result is a plain
// RGB value, so a colour read this way no longer follows the system setting.
Row::Value SysColorNow(int index) {
    return [index](const MultiLookButton&) { return PropertyValue(static_cast<uint32_t>(::GetSysColor(index))); };
}

}  // namespace

// Read and written in this order; a missing picture is written as an empty one, never left out.
const rt::StoredProperties<MultiLookButton>& MultiLookButton::Table() {
    using B = MultiLookButton;
    const std::shared_ptr<rt::Picture> none;
    // Built once and shared by all buttons, which is why every row takes the button as an
    // argument. The order matters: the defaults of BCOLO and FCOLO are the button's current
    // BackColor and ForeColor, so BCOL and FCOL must be read before them.
    static const rt::StoredProperties<B> table({
        StoredField(L"BTYPE", Always(2), &B::buttonType_),
        StoredField(L"TX", Always(L""), &B::caption_),
        StoredField(L"ENAB", Always(true), &B::enabled_),
        Stored(L"FONT", [](const B& b) { return PropertyValue(b.GetSurface().GetFont()); },
               [](const B& b) { return PropertyValue(b.GetSurface().GetFont()); },
               [](B& b, const PropertyValue& v) { b.GetSurface().SetFont(v.AsFont()); }),
        StoredField(L"COLTYPE", Always(1), &B::colorScheme_),
        StoredField(L"FOCUSR", Always(true), &B::showFocusRect_),
        StoredField(L"BCOL", SysColorNow(COLOR_BTNFACE), &B::backColor_),
        StoredField(L"BCOLO", [](const B& b) { return PropertyValue(b.backColor_); }, &B::backOver_),
        StoredField(L"FCOL", SysColorNow(COLOR_BTNTEXT), &B::foreColor_),
        StoredField(L"FCOLO", [](const B& b) { return PropertyValue(b.foreColor_); }, &B::foreOver_),
        StoredField(L"MCOL", Always(kDefaultMask), &B::maskColor_),
        Stored(L"MPTR", Always(0), [](const B& b) { return PropertyValue(b.GetSurface().MousePointer()); },
               [](B& b, const PropertyValue& v) { b.GetSurface().SetMousePointer(rt::SettingOr<int16_t>(v, 0)); }),
        Stored(L"MICON", Always(none), [](const B& b) { return PropertyValue(b.GetSurface().MouseIcon()); },
               [](B& b, const PropertyValue& v) { b.GetSurface().SetMouseIcon(v.AsPicture()); }),
        StoredField(L"PICN", Always(none), &B::pictureNormal_),
        StoredField(L"PICH", Always(none), &B::pictureOver_),
        StoredField(L"UMCOL", Always(true), &B::useMaskColor_),
        StoredField(L"SOFT", Always(false), &B::softBevel_),
        StoredField(L"PICPOS", Always(0), &B::picturePosition_),
        StoredField(L"NGREY", Always(false), &B::useGreyscale_),
        StoredField(L"FX", Always(0), &B::specialEffect_),
        // Only the value: the hand pointer itself comes back through MPTR and MICON.
        StoredField(L"HAND", Always(false), &B::handPointer_),
        StoredField(L"CHECK", Always(false), &B::checkBoxBehaviour_),
        StoredField(L"VALUE", Always(false), &B::value_),
    });
    return table;
}

// The rows write most fields directly and bypass the setters, so what the setters would have
// derived is brought up to date here. The picture is measured before the layout, which receives
// its size in geometry_. The palette is built later, in Show.
void MultiLookButton::ReadProperties(const rt::PropertyBag& bag) {
    Table().Read(*this, bag);
    GetSurface().SetEnabled(enabled_);
    MeasurePicture();
    LayoutCaption();
    RefreshAccessKey();
}

void MultiLookButton::WriteProperties(rt::PropertyBag& bag) { Table().Write(*this, bag); }

// --- members by name ---

void MultiLookButton::ExposeMembers() {
    using B = MultiLookButton;
    // Reads come straight from the field, while writes go through the setter, so that a write by
    // name also repaints and reports the change.
    auto colour = [this](const wchar_t* name, rt::OleColor B::*field, void (B::*set)(rt::OleColor)) {
        ExposeProperty(name, [this, field] { return PropertyValue(this->*field); },
                       [this, set](const PropertyValue& v) { (this->*set)(v.AsColor()); });
    };
    auto flag = [this](const wchar_t* name, bool (B::*get)() const, void (B::*set)(bool)) {
        ExposeProperty(name, [this, get] { return PropertyValue((this->*get)()); },
                       [this, set](const PropertyValue& v) { (this->*set)(v.AsBool()); });
    };
    auto number = [this](const wchar_t* name, int32_t (B::*get)() const, void (B::*set)(int32_t)) {
        ExposeProperty(name, [this, get] { return PropertyValue((this->*get)()); },
                       [this, set](const PropertyValue& v) { (this->*set)(v.AsLong()); });
    };
    auto picture = [this](const wchar_t* name, const std::shared_ptr<rt::Picture>& (B::*get)() const,
                          void (B::*set)(std::shared_ptr<rt::Picture>)) {
        ExposeProperty(name, [this, get] { return PropertyValue((this->*get)()); },
                       [this, set](const PropertyValue& v) { (this->*set)(v.AsPicture()); });
    };
    colour(L"BackColor", &B::backColor_, &B::SetBackColor);
    colour(L"BackOver", &B::backOver_, &B::SetBackOver);
    colour(L"ForeColor", &B::foreColor_, &B::SetForeColor);
    colour(L"ForeOver", &B::foreOver_, &B::SetForeOver);
    colour(L"MaskColor", &B::maskColor_, &B::SetMaskColor);
    number(L"ButtonType", &B::ButtonType, &B::SetButtonType);
    ExposeProperty(L"Caption", [this] { return PropertyValue(caption_); },
                   [this](const PropertyValue& v) { SetCaption(v.AsString()); });
    flag(L"Enabled", &B::Enabled, &B::SetEnabled);
    ExposeProperty(L"Font", [this] { return PropertyValue(Font()); },
                   [this](const PropertyValue& v) { SetFont(v.AsFont()); });
    flag(L"FontBold", &B::FontBold, &B::SetFontBold);
    flag(L"FontItalic", &B::FontItalic, &B::SetFontItalic);
    flag(L"FontUnderline", &B::FontUnderline, &B::SetFontUnderline);
    ExposeProperty(L"FontSize", [this] { return PropertyValue(FontSize()); },
                   [this](const PropertyValue& v) { SetFontSize(v.AsInteger()); });
    ExposeProperty(L"FontName", [this] { return PropertyValue(FontName()); },
                   [this](const PropertyValue& v) { SetFontName(v.AsString()); });
    number(L"ColorScheme", &B::ColorScheme, &B::SetColorScheme);
    flag(L"ShowFocusRect", &B::ShowFocusRect, &B::SetShowFocusRect);
    // A value that is not a number, or one SetMousePointer refuses, makes the write fail instead
    // of being dropped silently.
    ExposePropertyChecked(L"MousePointer", [this] { return PropertyValue(MousePointer()); },
                          [this](const PropertyValue& v) {
                              const std::optional<int32_t> n = v.TryLong();
                              return n && SetMousePointer(*n);
                          });
    ExposeProperty(L"MouseIcon", [this] { return PropertyValue(MouseIcon()); },
                   [this](const PropertyValue& v) { SetMouseIcon(v.AsPicture()); });
    ExposePropertyChecked(L"HandPointer", [this] { return PropertyValue(handPointer_); },
                          [this](const PropertyValue& v) { return SetHandPointer(v.AsBool()); });
    // Read-only, as there is no setter. Window handles have 32 significant bits even in a 64-bit
    // process, so the narrowing loses nothing.
    ExposeProperty(L"hWnd", [this] { return PropertyValue(static_cast<int32_t>(reinterpret_cast<intptr_t>(hWnd()))); },
                   nullptr);
    flag(L"SoftBevel", &B::SoftBevel, &B::SetSoftBevel);
    picture(L"PictureNormal", &B::PictureNormal, &B::SetPictureNormal);
    picture(L"PictureOver", &B::PictureOver, &B::SetPictureOver);
    number(L"PicturePosition", &B::PicturePosition, &B::SetPicturePosition);
    flag(L"UseMaskColor", &B::UseMaskColor, &B::SetUseMaskColor);
    flag(L"UseGreyscale", &B::UseGreyscale, &B::SetUseGreyscale);
    number(L"SpecialEffect", &B::SpecialEffect, &B::SetSpecialEffect);
    flag(L"CheckBoxBehaviour", &B::CheckBoxBehaviour, &B::SetCheckBoxBehaviour);
    flag(L"Value", &B::Value, &B::SetValue);
    ExposeProperty(L"Version", [] { return PropertyValue(kVersion); }, nullptr);
}

// --- life cycle ---

void MultiLookButton::Initialize() {
    overTimer_ = &Site().CreateTimer(L"OverTimer");
    // Off until MouseMove starts a hover, so no tick can arrive before the handler is set.
    overTimer_->SetEnabled(false);
    overTimer_->SetInterval(kOverTimerMilliseconds);
    overTimer_->SetHandler([this] { OverTimerTick(); });
    w_ = GetSurface().PixelWidth();
    h_ = GetSurface().PixelHeight();
}

// Sets up a newly placed button that has no stored settings. The scheme is set and the palette
// built first, because the initial colours are copied out of the palette and so start as the
// system's button colours.
void MultiLookButton::InitProperties() {
    enabled_ = showFocusRect_ = useMaskColor_ = true;
    caption_ = Site().AmbientDisplayName();
    GetSurface().SetFont(Site().AmbientFont());
    buttonType_ = 2;
    colorScheme_ = kSystemColors;
    BuildPalette();
    backColor_ = backOver_ = palette_.face;
    maskColor_ = kDefaultMask;
    foreColor_ = foreOver_ = palette_.text;
    LayoutCaption();
}

void MultiLookButton::Resize() {
    // CaptureBackground shrinks the control to no height and back. Taking those sizes over would
    // lose the real height and start another capture.
    if (capturing_) return;
    RECT client{};
    ::GetClientRect(hWnd(), &client);
    w_ = client.right;
    h_ = client.bottom;
    // The focus rectangle, the caption layout and the region all depend on the size and the look,
    // so they follow the new w_ and h_ and come before the repaint.
    geometry_.focus = FocusRectFor(buttonType_, w_, h_);
    LayoutCaption();
    ApplyRegion();
    // The copy of the parent follows the control's size, so a larger control shows no black edge.
    if (buttonType_ == 11 && store_ && redrawEnabled_ && (store_.Width() != w_ || store_.Height() != h_) &&
        !CaptureBackground())
        return;
    // With no height there is nothing to paint, and PaintButton would refuse anyway.
    if (h_ != 0) RepaintUp();
}

void MultiLookButton::Show() {
    // Look 11 shows the parent's pixels, so they are fetched before painting is allowed. When the
    // capture fails the window is gone, and nothing more may be done with it.
    if (buttonType_ == 11 && !CaptureBackground()) return;
    redrawEnabled_ = true;
    BuildPalette();
    RepaintUp();
}

void MultiLookButton::AmbientChanged(std::wstring_view) {
    // Custom colours come from the button's own properties, so a change in the surroundings does
    // not affect them.
    if (colorScheme_ == kCustomColors) return;
    BuildPalette();
    Repaint();
}

void MultiLookButton::Terminate() {
    // Painting is turned off first, so that a late event during shutdown draws nothing.
    redrawEnabled_ = false;
    if (overTimer_) overTimer_->SetEnabled(false);
    store_.Release();
}

// --- painting ---

PaletteInput MultiLookButton::PaletteInputWith(rt::OleColor backColor) const {
    PaletteInput in;
    in.scheme = colorScheme_;
    in.backColor = backColor;
    in.foreColor = foreColor_;
    in.foreOver = foreOver_;
    in.maskColor = maskColor_;
    in.softBevel = softBevel_;
    in.look = buttonType_;
    // Only the parent scheme uses these two colours, so the parent's DC is not opened for the
    // others.
    if (colorScheme_ == kParentColors) ReadParentColors(hWnd(), in.parentBack, in.parentText);
    return in;
}

// The namespace has to be written out, because inside the class the plain name means this member.
void MultiLookButton::BuildPalette() { palette_ = multilook::BuildPalette(PaletteInputWith(backColor_)); }

// Paints the face for `state`, or skips the work if that face is already showing. The skip
// compares only the state and the caption, so a change of anything else, such as the hover or a
// colour, needs `force`. Even a forced paint is dropped when the button has no height, drawing is
// held back, or there is no site or DC.
void MultiLookButton::PaintButton(uint8_t state, bool force) {
    // A checked button stays down whatever is asked for. Releasing the mouse over it asks for kUp,
    // which becomes kDown here and is then usually skipped as unchanged.
    if (checkBoxBehaviour_ && value_) state = kDown;
    if ((!force && caption_ == lastCaption_ && state == lastState_) || h_ == 0 || !redrawEnabled_) return;
    if (!Sited() || !GetSurface().Dc()) return;
    // Recorded only after all the checks, so a paint that was dropped does not count as shown.
    lastState_ = state;
    lastCaption_ = caption_;
    ++paints_;
    rt::Surface& surface = GetSurface();
    surface.Cls();

    LookCanvas c;
    c.dc = surface.Dc();
    c.s.look = buttonType_;
    c.s.w = w_;
    c.s.h = h_;
    c.s.enabled = enabled_;
    c.s.hover = hover_;
    c.s.focus = focus_;
    c.s.isDefault = Site().AmbientDisplayAsDefault();
    c.s.showFocusRect = showFocusRect_;
    c.s.softBevel = softBevel_;
    c.s.colorScheme = colorScheme_;
    c.s.specialEffect = specialEffect_;
    c.s.picturePosition = picturePosition_;
    c.s.lastState = state;
    c.s.useMaskColor = useMaskColor_;
    c.s.useGreyscale = useGreyscale_;
    // While hovered, the custom scheme paints from BackOver for this paint only.
    const bool hoverSwap = hover_ && colorScheme_ == kCustomColors;
    c.palette = hoverSwap ? multilook::BuildPalette(PaletteInputWith(backOver_)) : palette_;
    c.geometry = geometry_;
    c.caption = rt::ToAnsi(caption_);
    c.pictureNormal = pictureNormal_.get();
    c.pictureOver = pictureOver_.get();
    c.background = store_.Dc();
    c.boldCaption = [this](LookCanvas& canvas, uint8_t mode) { PaintBoldCaption(canvas, mode); };
    // The text mode is carried from one paint to the next: a picture behind the caption has the
    // caption redrawn in the last mode used. The look code may change it, so it is read back after
    // the paint.
    c.lastTextMode = lastTextMode_;
    PaintLook(c, state);
    lastTextMode_ = c.lastTextMode;
    if (hoverSwap) BuildPalette();
    if (const HWND hwnd = hWnd()) ::InvalidateRect(hwnd, nullptr, FALSE);
}

void MultiLookButton::PaintBoldCaption(LookCanvas& canvas, uint8_t mode) {
    // The font changes only for this caption; the sets' own paints are held back meanwhile.
    redrawEnabled_ = false;
    const bool bold = FontBold();
    SetFontBold(true);
    // SetFontBold lays the caption out again in geometry_, but the canvas holds a copy. It is
    // renewed here for the bold text, and once more after the font is restored, so that later
    // drawing uses the normal layout.
    canvas.geometry = geometry_;
    PaintCaption(canvas, mode);
    // Put back whatever happened meanwhile (the button may have stopped being the default).
    SetFontBold(bold);
    canvas.geometry = geometry_;
    // This runs only inside a PaintButton that got past its check, so painting was on beforehand
    // and turning it on restores the old state.
    redrawEnabled_ = true;
}

void MultiLookButton::LayoutCaption() {
    // Text can be measured only with a DC, so before the button is sited the old layout stays.
    if (!Sited() || !GetSurface().Dc()) return;
    CaptionLayoutInput in;
    in.dc = GetSurface().Dc();
    in.caption = rt::ToAnsi(caption_);
    in.w = w_;
    in.h = h_;
    in.picturePosition = picturePosition_;
    in.hasPicture = pictureNormal_ || pictureOver_;
    multilook::LayoutCaption(in, geometry_);
}

// Only the normal picture is measured. Its size is also the box the hover picture is drawn in.
void MultiLookButton::MeasurePicture() {
    const SIZE size = multilook::MeasurePicture(pictureNormal_.get());
    geometry_.pw = size.cx;
    geometry_.ph = size.cy;
}

void MultiLookButton::RefreshAccessKey() { GetSurface().SetAccessKeys(AccessKeyOf(caption_)); }

void MultiLookButton::ApplyRegion() {
    const HWND hwnd = hWnd();
    if (!hwnd) return;
    // The shape depends on the look and the size. SetButtonType also ends in Resize, so a new look
    // gets its region the same way as a new size.
    rt::UniqueRegion region = BuildLookRegion(buttonType_, w_, h_);
    // The window owns the region once it has taken it.
    if (region && ::SetWindowRgn(hwnd, region.get(), TRUE)) region.release();
}

// Copies what the parent shows under the control into store_, for look 11. The control is shrunk
// to no height, waiting events are run so that the parent repaints the uncovered area, the pixels
// are copied and the height is put back. False means that the window is missing or went away
// meanwhile; callers then return without drawing. A copy that could not be made still returns
// true.
bool MultiLookButton::CaptureBackground() {
    const HWND hwnd = hWnd();
    if (!hwnd) return false;
    rt::Surface& surface = GetSurface();
    const int w = w_, h = h_;
    store_.Ensure(surface.Dc(), w, h);
    capturing_ = true;
    // With the control out of the way the parent paints what lies under it.
    surface.SetHeight(0);
    rt::DoEvents();
    // The events just run can include any program code, even code that closes the form. The handle
    // is also compared, since the control may have a different window by now.
    if (!::IsWindow(hwnd) || hWnd() != hwnd) {
        capturing_ = false;
        return false;
    }
    const HWND parent = ::GetParent(hwnd);
    // The control's top left corner in the parent's coordinates, which is where the copy starts.
    POINT origin{0, 0};
    ::MapWindowPoints(hwnd, parent, &origin, 1);
    {
        // The block releases the parent's DC before the control grows back.
        rt::WindowDC from(parent);
        if (from && store_) ::BitBlt(store_.Dc(), 0, 0, w, h, from.get(), origin.x, origin.y, SRCCOPY);
    }
    // The surface takes its height in twips: at 15 twips per pixel, 40 pixels are set as 600.
    // capturing_ is still on, so the resize this causes is ignored.
    surface.SetHeight(h * rt::TwipsPerPixelY());
    capturing_ = false;
    return true;
}

// --- members ---

void MultiLookButton::SetBackColor(rt::OleColor colour) {
    backColor_ = colour;
    // While the form is being designed the hover colour follows the normal one. At run time the
    // two are set separately.
    if (!Site().AmbientUserMode()) backOver_ = colour;
    BuildPalette();
    Repaint();
    PropertyChanged(L"BCOL");
}

void MultiLookButton::SetBackOver(rt::OleColor colour) {
    backOver_ = colour;
    BuildPalette();
    Repaint();
    PropertyChanged(L"BCOLO");
}

void MultiLookButton::SetForeColor(rt::OleColor colour) {
    foreColor_ = colour;
    if (!Site().AmbientUserMode()) foreOver_ = colour;
    BuildPalette();
    Repaint();
    PropertyChanged(L"FCOL");
}

void MultiLookButton::SetForeOver(rt::OleColor colour) {
    foreOver_ = colour;
    BuildPalette();
    Repaint();
    PropertyChanged(L"FCOLO");
}

void MultiLookButton::SetMaskColor(rt::OleColor colour) {
    maskColor_ = colour;
    BuildPalette();
    Repaint();
    PropertyChanged(L"MCOL");
}

void MultiLookButton::SetButtonType(int32_t look) {
    buttonType_ = look;
    // Choosing look 5 in the designer makes the font bold. It is set on the font directly, because
    // Resize below does the layout and the paint.
    if (look == 5 && !Site().AmbientUserMode()) {
        if (auto font = Font()) font->SetBold(true);
    } else if (look == 11 && redrawEnabled_) {
        // The parent's pixels must be there before Resize paints the new look. If the window went
        // away, the change is still reported but nothing is drawn. While drawing is off the
        // capture is left to Show.
        if (!CaptureBackground()) {
            PropertyChanged(L"BTYPE");
            return;
        }
    }
    Resize();
    PropertyChanged(L"BTYPE");
}

void MultiLookButton::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    // The access key comes from the caption text, so it has to be renewed along with it.
    RefreshAccessKey();
    LayoutCaption();
    RepaintUp();
    PropertyChanged(L"TX");
}

void MultiLookButton::SetEnabled(bool enabled) {
    enabled_ = enabled;
    RepaintUp();
    GetSurface().SetEnabled(enabled);
    PropertyChanged(L"ENAB");
}

// Null before the button is sited. The font getters then answer false, 0 or an empty name, and the
// font setters change nothing in a font.
std::shared_ptr<rt::Font> MultiLookButton::Font() const { return Sited() ? GetSurface().GetFont() : nullptr; }

void MultiLookButton::SetFont(std::shared_ptr<rt::Font> font) {
    // A null font is ignored, so the button keeps the one it has.
    if (!font) return;
    GetSurface().SetFont(std::move(font));
    LayoutCaption();
    RepaintUp();
    PropertyChanged(L"FONT");
}

bool MultiLookButton::FontBold() const { return Font() && Font()->Bold(); }
bool MultiLookButton::FontItalic() const { return Font() && Font()->Italic(); }
bool MultiLookButton::FontUnderline() const { return Font() && Font()->Underline(); }

int16_t MultiLookButton::FontSize() const {
    // Fractions are rounded to the nearest whole number: 8.25 reads as 8 and 9.75 as 10.
    return Font() ? static_cast<int16_t>(std::nearbyint(Font()->Size())) : int16_t(0);
}

std::wstring MultiLookButton::FontName() const { return Font() ? Font()->Name() : std::wstring(); }

// Reports no property change, and PaintBoldCaption relies on calling it twice within one paint.
// The layout is redone because bold text is wider.
void MultiLookButton::SetFontBold(bool on) {
    if (auto font = Font()) font->SetBold(on);
    LayoutCaption();
    RepaintUp();
}

void MultiLookButton::SetFontItalic(bool on) {
    if (auto font = Font()) font->SetItalic(on);
    LayoutCaption();
    RepaintUp();
}

void MultiLookButton::SetFontUnderline(bool on) {
    if (auto font = Font()) font->SetUnderline(on);
    LayoutCaption();
    RepaintUp();
}

void MultiLookButton::SetFontSize(int16_t points) {
    if (auto font = Font()) font->SetSize(points);
    LayoutCaption();
    RepaintUp();
}

void MultiLookButton::SetFontName(std::wstring name) {
    if (auto font = Font()) font->SetName(std::move(name));
    LayoutCaption();
    RepaintUp();
}

void MultiLookButton::SetColorScheme(int32_t scheme) {
    colorScheme_ = scheme;
    BuildPalette();
    RepaintUp();
    PropertyChanged(L"COLTYPE");
}

void MultiLookButton::SetShowFocusRect(bool show) {
    showFocusRect_ = show;
    Repaint();
    PropertyChanged(L"FOCUSR");
}

int32_t MultiLookButton::MousePointer() const { return GetSurface().MousePointer(); }

bool MultiLookButton::SetMousePointer(int32_t pointer) {
    // The surface holds the pointer as a 16-bit number. A value such as 40000 is refused before
    // anything changes, rather than wrapped to another pointer.
    if (pointer < INT16_MIN || pointer > INT16_MAX) return false;
    GetSurface().SetMousePointer(static_cast<int16_t>(pointer));
    PropertyChanged(L"MPTR");
    return true;
}

std::shared_ptr<rt::Picture> MultiLookButton::MouseIcon() const { return GetSurface().MouseIcon(); }

void MultiLookButton::SetMouseIcon(std::shared_ptr<rt::Picture> icon) {
    GetSurface().SetMouseIcon(std::move(icon));
    PropertyChanged(L"MICON");
}

bool MultiLookButton::SetHandPointer(bool on) {
    handPointer_ = on;
    rt::Surface& surface = GetSurface();
    if (on) {
        // Fetched before the surface is touched, so without a hand cursor the present pointer and
        // icon stay. Switching on replaces any mouse icon set earlier, and switching off goes back
        // to the arrow without an icon.
        std::shared_ptr<rt::Picture> hand = HandCursorPicture();
        if (!hand) return false;
        surface.SetMouseIcon(std::move(hand));
        surface.SetMousePointer(rt::kPointerCustom);
    } else {
        surface.SetMouseIcon(nullptr);
        surface.SetMousePointer(rt::kPointerArrow);
    }
    PropertyChanged(L"HAND");
    return true;
}

void MultiLookButton::SetSoftBevel(bool on) {
    softBevel_ = on;
    BuildPalette();
    Repaint();
    PropertyChanged(L"SOFT");
}

void MultiLookButton::SetPictureNormal(std::shared_ptr<rt::Picture> picture) {
    pictureNormal_ = std::move(picture);
    // The new size must be known before the caption is laid out around the picture.
    MeasurePicture();
    LayoutCaption();
    Repaint();
    PropertyChanged(L"PICN");
}

void MultiLookButton::SetPictureOver(std::shared_ptr<rt::Picture> picture) {
    pictureOver_ = std::move(picture);
    // The hover picture uses the normal picture's box, so there is nothing to measure.
    if (hover_) Repaint();
    PropertyChanged(L"PICH");
}

void MultiLookButton::SetPicturePosition(int32_t position) {
    picturePosition_ = position;
    PropertyChanged(L"PICPOS");
    LayoutCaption();
    Repaint();
}

void MultiLookButton::SetUseMaskColor(bool on) {
    useMaskColor_ = on;
    // The mask matters only when a picture is drawn, and without a normal picture none is.
    if (pictureNormal_) Repaint();
    PropertyChanged(L"UMCOL");
}

void MultiLookButton::SetUseGreyscale(bool on) {
    useGreyscale_ = on;
    if (pictureNormal_) Repaint();
    PropertyChanged(L"NGREY");
}

void MultiLookButton::SetSpecialEffect(int32_t effect) {
    specialEffect_ = effect;
    Repaint();
    PropertyChanged(L"FX");
}

void MultiLookButton::SetCheckBoxBehaviour(bool on) {
    checkBoxBehaviour_ = on;
    Repaint();
    PropertyChanged(L"CHECK");
}

void MultiLookButton::SetValue(bool value) {
    value_ = value;
    // The value shows only with check box behaviour, where PaintButton turns the requested up face
    // into the down face while the value is true.
    if (checkBoxBehaviour_) RepaintUp();
    PropertyChanged(L"VALUE");
}

void MultiLookButton::Refresh() {
    // The parent may have changed, so look 11 takes a new copy before repainting. Drawing is
    // switched on even if Show has not run.
    if (buttonType_ == 11 && !CaptureBackground()) return;
    BuildPalette();
    LayoutCaption();
    redrawEnabled_ = true;
    Repaint();
}

// --- input ---

void MultiLookButton::PressStep(int16_t button, int16_t shift, float x, float y) {
    // The button number the event gives back replaces the original one and decides both the paint
    // and whether a later click counts.
    button = RaiseMouseEvent(L"MouseDown", button, shift, x, y);
    lastMouseButton_ = button;
    if (button != rt::kRightButton) PaintButton(kDown, false);
}

void MultiLookButton::MouseDown(int16_t button, int16_t shift, float x, float y) { PressStep(button, shift, x, y); }

// Asks which window lies under the pointer, so the answer is also false when another window covers
// the button there.
bool MultiLookButton::IsMouseOver() const {
    POINT pointer{};
    if (!::GetCursorPos(&pointer)) return false;
    return ::WindowFromPoint(pointer) == hWnd();
}

void MultiLookButton::MouseMove(int16_t button, int16_t shift, float x, float y) {
    button = RaiseMouseEvent(L"MouseMove", button, shift, x, y);
    // The number combines one bit per mouse button, left being 1. Anything from 2 up involves
    // another button, so only no button and left alone go on.
    if (button >= 2) return;
    if (!IsMouseOver()) {
        // Dragged off the control while pressed.
        PaintButton(kUp, false);
    } else if (button == 0 && !hover_) {
        // Starts the hover. The timer is needed because no move message arrives once the pointer
        // has left. The paint is forced, since the up face may already be showing without its
        // hover colours.
        overTimer_->SetEnabled(true);
        hover_ = true;
        PaintButton(kUp, true);
        RaiseEvent(L"MouseOver");
    } else if (button == rt::kLeftButton) {
        // The pressed face is painted with the hover look, and the flag is cleared right after.
        // The next move without a button then starts a new hover and raises MouseOver again.
        hover_ = true;
        PaintButton(kDown, false);
        hover_ = false;
    }
}

void MultiLookButton::MouseUp(int16_t button, int16_t shift, float x, float y) {
    button = RaiseMouseEvent(L"MouseUp", button, shift, x, y);
    if (button != rt::kRightButton) PaintButton(kUp, false);
}

void MultiLookButton::ClickStep() {
    // Clicks count only after a press of the left button; AccessKeyPress sets that button itself
    // to get through here.
    if (lastMouseButton_ != rt::kLeftButton || !enabled_) return;
    // Toggled before the paint and the event, so the face and the program's Click code both see
    // the new value.
    if (checkBoxBehaviour_) value_ = !value_;
    PaintButton(kUp, true);
    // Shows the new face before the Click code runs, which may take long.
    GetSurface().Refresh();
    RaiseEvent(L"Click");
}

void MultiLookButton::Click() { ClickStep(); }

// Windows sends a double-click message in place of the second button press, so the press is made
// up for here, with position 0, 0. The mouse is captured so that the release still reaches the
// button when the pointer has moved off it.
void MultiLookButton::DblClick() {
    if (lastMouseButton_ != rt::kLeftButton) return;
    PressStep(rt::kLeftButton, 0, 0, 0);
    if (const HWND hwnd = hWnd()) ::SetCapture(hwnd);
}

void MultiLookButton::OverTimerTick() {
    // Does nothing while the pointer is still there. Once it has left, the timer stops first and
    // the paint is forced, because the face may be up already and differ only in its hover
    // colours.
    if (IsMouseOver()) return;
    overTimer_->SetEnabled(false);
    hover_ = false;
    PaintButton(kUp, true);
    RaiseEvent(L"MouseOut");
}

void MultiLookButton::KeyDown(int16_t& keyCode, int16_t shift) {
    rt::EventArgs args{keyCode, shift};
    RaiseEvent(L"KeyDown", args);
    // The event code may change the key, and the changed one is what drives the button and goes
    // back to the caller. A key set to 0 has no effect here.
    keyCode = args[0].AsInteger();
    lastKey_ = static_cast<uint8_t>(keyCode);
    switch (keyCode) {
        case VK_SPACE: PaintButton(kDown, false); break;
        // Left and up go to the previous control by Shift+Tab, right and down to the next by Tab.
        case VK_LEFT: case VK_UP: rt::SendKeystrokes(L"+{Tab}"); break;
        case VK_RIGHT: case VK_DOWN: rt::SendKeystrokes(L"{Tab}"); break;
        default: break;
    }
}

void MultiLookButton::KeyUp(int16_t& keyCode, int16_t shift) {
    rt::EventArgs args{keyCode, shift};
    RaiseEvent(L"KeyUp", args);
    keyCode = args[0].AsInteger();
    // Space clicks only if it was also the last key pressed on this button. Space down, another
    // key down, Space up gives no click, nor does a Space pressed while another control had the
    // focus, unless Space was the last key here too.
    if (lastKey_ != VK_SPACE || keyCode != VK_SPACE) return;
    if (checkBoxBehaviour_) value_ = !value_;
    // Need not be forced: Space had put the face down, so going up is a change. A check box just
    // switched on stays down, and the paint is skipped.
    PaintButton(kUp, false);
    GetSurface().Refresh();
    RaiseEvent(L"Click");
}

void MultiLookButton::KeyPress(int16_t& keyAscii) {
    rt::EventArgs args{keyAscii};
    RaiseEvent(L"KeyPress", args);
    // A character changed by the event code is handed back through the reference.
    keyAscii = args[0].AsInteger();
}

// The access key acts as a left click, so the button is recorded as left first; otherwise
// ClickStep would go by the last real mouse press.
void MultiLookButton::AccessKeyPress(int16_t&) {
    lastMouseButton_ = rt::kLeftButton;
    ClickStep();
}

void MultiLookButton::GotFocus() {
    focus_ = true;
    Repaint();
}

void MultiLookButton::LostFocus() {
    focus_ = false;
    Repaint();
}

}  // namespace controls
