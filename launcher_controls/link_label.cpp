/*
 * Draws a windowless hyperlink-style caption, keeps its size in step with its text, and switches
 * it between normal and hover looks. One static table describes the stored properties and serves
 * loading, saving and access by name. Three things feed each other: text_ holds what Paint draws,
 * the surface holds the control's size and shares the text's font, and designerFont_ remembers the
 * styles to return to. MouseMove records where the control lies on screen and starts the timer,
 * whose ticks compare the cursor with that place. Initialize must run first, because it supplies
 * the timer and the font that the other methods use unchecked.
 */
#include "launcher_controls/link_label.h"

#include "controls/color_ops.h"
#include "controls/setting_rows.h"
#include "runtime/core/handles.h"
#include "runtime/forms/twips.h"

namespace launcher_controls {

using rt::PropertyValue;

namespace {

constexpr uint32_t kPollMilliseconds = 5;
constexpr rt::OleColor kButtonText = 0x80000012;
constexpr rt::OleColor kButtonFace = 0x8000000F;


}  // namespace

LinkLabel::LinkLabel() { ExposeStoredProperties(Table()); }

LinkLabel::~LinkLabel() = default;

// --- life cycle ---

void LinkLabel::Initialize() {
    // The timer is created stopped; MouseMove is what starts it, so an untouched link does no
    // polling.
    timer_ = &Site().CreateTimer(L"Timer1");
    timer_->SetEnabled(false);
    timer_->SetInterval(kPollMilliseconds);
    timer_->SetHandler([this] { PollTick(); });
    // The text gets a font of its own, because hover styles are set directly on that object. When
    // the surface has none, a new font is created, so text_.font is not left null for the methods
    // that dereference it.
    UseFont(GetSurface().GetFont() ? GetSurface().GetFont()->Clone() : rt::Font::Create());
}

void LinkLabel::InitProperties() {
    text_.caption = Site().AmbientDisplayName();
    overUnderline_ = true;
    overBold_ = overItalicize_ = false;
    // Sizes are in twips. At 15 twips per pixel, 1215 by 495 gives 81 by 33 pixels.
    GetSurface().SetWidth(1215);
    GetSurface().SetHeight(495);
    Redraw();
}

// The table's rows build loadingFont_ step by step, and only the finished font is installed.
// UseFont has to come before FitText, which measures with the surface's font. Moving loadingFont_
// out leaves it null, so the font attribute rows can load only while the table is being read.
void LinkLabel::ReadProperties(const rt::PropertyBag& bag) {
    Table().Read(*this, bag);
    UseFont(std::move(loadingFont_));
    FitText();
    Redraw();
}

void LinkLabel::WriteProperties(rt::PropertyBag& bag) { Table().Write(*this, bag); }

// Read and written in this order.
const rt::StoredProperties<LinkLabel>& LinkLabel::Table() {
    using P = rt::StoredProperties<LinkLabel>;
    using L = LinkLabel;
    using V = PropertyValue;
    // The table is shared by every link, so defaults that depend on the site are functions of the
    // link and not constants.
    auto ambientName = [](const L& l) { return V(l.Site().AmbientDisplayName()); };
    auto ambientFont = [](const L& l) { return V(l.Site().AmbientFont()); };
    // A single attribute of the text's font: read-only by name; loaded onto the font being read,
    // so it overrides the stored font object on the text only.
    auto fontAttribute = [](const wchar_t* name, V readDefault, V writtenDefault, V (*get)(const rt::Font&),
                            void (*load)(rt::Font&, const V&)) -> P::Row {
        // Saving reads the live text font while loading writes to loadingFont_. The Font row
        // creates that object, so it must stay ahead of these attribute rows in the table.
        return {name, P::Constant(std::move(readDefault)), P::Constant(std::move(writtenDefault)),
                [get](const L& l) { return get(*l.text_.font); }, [load](L& l, const V& v) { load(*l.loadingFont_, v); }};
    };
    // Built once, on first use. A row holds the name, the default for reading, the default for
    // writing, the getter, the loader and, where there is one, the setter used by name. Loaders
    // mostly assign fields directly, which avoids change marks, refits and redraws for each value;
    // ReadProperties does the fit and redraw once at the end.
    static const P table({
        {L"BackColor", P::Constant(kButtonFace), P::Constant(kButtonFace), [](const L& l) { return V(l.backColor_); },
         [](L& l, const V& v) { l.backColor_ = v.AsColor(); }, P::Through(&L::SetBackColor)},
        {L"BackStyle", P::Constant(1), P::Constant(1), [](const L& l) { return V(l.backStyle_); },
         [](L& l, const V& v) {
             // A stored value is coerced where the setter would refuse it: 0 loads as transparent,
             // and anything else, such as 7, loads as opaque.
             const int32_t style = v.AsLong();
             l.backStyle_ = style == rt::kBackTransparent ? rt::kBackTransparent : rt::kBackOpaque;
         },
         P::Through(&L::SetBackStyle)},
        {L"Caption", ambientName, ambientName, [](const L& l) { return V(l.text_.caption); },
         [](L& l, const V& v) { l.text_.caption = v.AsString(); }, P::Through(&L::SetCaption)},
        P::Field(L"OverUnderline", true, &L::overUnderline_, P::Through(&L::SetOverUnderline)),
        {L"Font", ambientFont, ambientFont, [](const L& l) { return V(l.text_.font); },
         [](L& l, const V& v) {
             // The text takes a copy: what is put on it leaves the designer font as stored.
             l.designerFont_ = v.AsFont();
             // A null font value leaves designerFont_ null, and the text starts from the ambient
             // font instead.
             l.loadingFont_ = l.designerFont_ ? l.designerFont_->Clone() : l.Site().AmbientFont();
         },
         P::Through(&L::SetFont)},
        fontAttribute(L"FontBold", false, false, [](const rt::Font& f) { return V(f.Bold()); },
                      [](rt::Font& f, const V& v) { f.SetBold(v.AsBool()); }),
        fontAttribute(L"FontItalic", false, false, [](const rt::Font& f) { return V(f.Italic()); },
                      [](rt::Font& f, const V& v) { f.SetItalic(v.AsBool()); }),
        fontAttribute(L"FontName", L"MS Sans Serif", L"", [](const rt::Font& f) { return V(f.Name()); },
                      [](rt::Font& f, const V& v) { f.SetName(v.AsString()); }),
        // A Double never equals the Long 0: the size is always written.
        fontAttribute(L"FontSize", 8.0, 0, [](const rt::Font& f) { return V(static_cast<float>(f.Size())); },
                      [](rt::Font& f, const V& v) {
                          // A size outside the range is ignored and the font keeps the size it
                          // has. A stored 0, for instance, changes nothing.
                          const double size = v.AsDouble();
                          if (size > 0 && size <= 2048) f.SetSize(size);
                      }),
        fontAttribute(L"FontStrikethru", false, false, [](const rt::Font& f) { return V(f.Strikethrough()); },
                      [](rt::Font& f, const V& v) { f.SetStrikethrough(v.AsBool()); }),
        fontAttribute(L"FontUnderline", false, false, [](const rt::Font& f) { return V(f.Underline()); },
                      [](rt::Font& f, const V& v) { f.SetUnderline(v.AsBool()); }),
        {L"ForeColor", P::Constant(kButtonText), P::Constant(kButtonText), [](const L& l) { return V(l.text_.foreColor); },
         [](L& l, const V& v) { l.text_.foreColor = v.AsColor(); }, P::Through(&L::SetForeColor)},
        {L"Alignment", P::Constant(0), P::Constant(0), [](const L& l) { return V(l.text_.alignment); },
         [](L& l, const V& v) {
             // The range test comes before the cast, so that text_.alignment holds only the enum's
             // known values; others fall back to left.
             const int32_t alignment = v.AsLong();
             l.text_.alignment = alignment >= rt::kAlignLeft && alignment <= rt::kAlignCenter
                                     ? static_cast<rt::TextAlign>(alignment)
                                     : rt::kAlignLeft;
         },
         P::Through(&L::SetAlignment)},
        {L"Enabled", P::Constant(true), P::Constant(true), [](const L& l) { return V(l.enabled_); },
         [](L& l, const V& v) {
             // Sets the field and the surface without going through SetEnabled, so loading does
             // not raise EnableChange.
             l.enabled_ = v.AsBool();
             l.GetSurface().SetEnabled(l.enabled_);
         },
         P::Through(&L::SetEnabled)},
        {L"UseMnemonic", P::Constant(true), P::Constant(true), [](const L& l) { return V(l.text_.useMnemonic); },
         [](L& l, const V& v) { l.text_.useMnemonic = v.AsBool(); }, P::Through(&L::SetUseMnemonic)},
        {L"WordWrap", P::Constant(false), P::Constant(false), [](const L& l) { return V(l.text_.wordWrap); },
         [](L& l, const V& v) { l.text_.wordWrap = v.AsBool(); }, P::Through(&L::SetWordWrap)},
        P::Field(L"OverBold", false, &L::overBold_, P::Through(&L::SetOverBold)),
        P::Field(L"OverItalicize", false, &L::overItalicize_, P::Through(&L::SetOverItalicize)),
        P::Field(L"OverColor", kButtonText, &L::overColor_, P::Through(&L::SetOverColor)),
        {L"AutoSize", P::Constant(false), P::Constant(false), [](const L& l) { return V(l.text_.autoSize); },
         [](L& l, const V& v) { l.text_.autoSize = l.autoSizeFlag_ = v.AsBool(); }, P::Through(&L::SetAutoSize)},
        {L"OLEDropMode", P::Constant(0), P::Constant(0), [](const L& l) { return V(l.text_.oleDropMode); },
         [](L& l, const V& v) {
             const int32_t drop = v.AsLong();
             l.text_.oleDropMode = drop == rt::kOleDropManual ? rt::kOleDropManual : rt::kOleDropNone;
         },
         P::Through(&L::SetOLEDropMode)},
        // The container keeps a stored "ToolTipText" as its extender's; it is the text's tip here.
        {L"ToolTipText", [](const L& l) { return V(l.Site().ToolTipText()); }, P::Constant(L""),
         [](const L& l) { return V(l.text_.toolTipText); },
         [](L& l, const V& v) { l.SetToolTipText(v.AsString()); }, P::Through(&L::SetToolTipText)},
        // Loaded through the public member, so it is marked changed while loading as well.
        {L"MouseIcon", nullptr, nullptr, [](const L& l) { return controls::PictureValue(l.GetSurface().MouseIcon()); },
         [](L& l, const V& v) { l.SetMouseIcon(v.AsPicture()); }, P::Through(&L::SetMouseIcon)},
        {L"MousePointer", P::Constant(0), P::Constant(0), [](const L& l) { return V(l.GetSurface().MousePointer()); },
         [](L& l, const V& v) {
             // The shape is tested before narrowing to 16 bits. Otherwise 65537 would be cut to 1
             // and pass for a different pointer.
             const int32_t pointer = v.AsLong();
             l.GetSurface().SetMousePointer(static_cast<int16_t>(rt::IsPointerShape(pointer) ? pointer : rt::kPointerDefault));
         },
         P::Through(&L::SetMousePointer)},
    });
    return table;
}

// --- size ---

void LinkLabel::FitText() {
    // Without auto-size the text keeps the extent that Resize copied from the control.
    if (!text_.autoSize) return;
    rt::Surface& s = GetSurface();
    // With word wrap the present width is the limit and the text grows downwards; the fitted width
    // then becomes the limit for the next fit. Without wrap the width starts at 0 and DT_CALCRECT
    // extends it to the longest line.
    RECT r{0, 0, text_.wordWrap ? static_cast<int>(text_.width / rt::TwipsPerPixelX()) : 0, 0};
    // The wrap and prefix flags must match those in Paint, or the measured size would not suit the
    // drawn text. With DT_NOPREFIX an ampersand is measured as a visible character.
    UINT format = DT_CALCRECT | (text_.wordWrap ? DT_WORDBREAK : 0) | (text_.useMnemonic ? 0 : DT_NOPREFIX);
    ::DrawTextW(s.Dc(), text_.caption.c_str(), static_cast<int>(text_.caption.size()), &r, format);
    // The rectangle starts at 0, so right and bottom are the extent itself. At 15 twips per pixel,
    // 40 pixels become 600 twips.
    text_.width = r.right * rt::TwipsPerPixelX();
    text_.height = r.bottom * rt::TwipsPerPixelY();
}

// Pushes the fitted text size out to the control. syncing_ covers both assignments: a Resize
// arriving between them returns at once, so it cannot copy a half-updated size back into text_.
void LinkLabel::SyncAutoSize() {
    resizeMark_ = true;
    if (!autoSizeFlag_ || syncing_) return;
    syncing_ = true;
    GetSurface().SetHeight(text_.height);
    GetSurface().SetWidth(text_.width);
    syncing_ = false;
}

// resizeMark_ decides which way the size flows. When it is clear, the text takes the control's new
// size; when SyncAutoSize has set it, the text's size stands and is pushed out again if auto-size
// is on.
void LinkLabel::Resize() {
    if (syncing_) return;
    if (resizeMark_) {
        SyncAutoSize();
    } else {
        text_.width = GetSurface().Width();
        text_.height = GetSurface().Height();
    }
    // Cleared after the branch, because SyncAutoSize sets the mark again on entry.
    resizeMark_ = false;
    Redraw();
}

// --- drawing ---

void LinkLabel::UseFont(std::shared_ptr<rt::Font> font) {
    textFontWatch_.reset();
    text_.font = std::move(font);
    GetSurface().SetFont(text_.font);
    // This watch repaints after a font change, which is why the hover methods set font styles
    // without calling Redraw themselves.
    textFontWatch_ = text_.font->Watch([this](std::wstring_view) { Redraw(); });
}

void LinkLabel::Paint() {
    rt::Surface& s = GetSurface();
    HDC dc = s.Dc();
    if (!dc) return;
    if (backStyle_ == rt::kBackTransparent) {
        s.PaintContainerBackground();
    } else {
        s.SetBackColor(backColor_);
        s.Cls();
    }
    // The caption is laid out in the text's own extent, converted from twips to pixels, and not in
    // the surface's size.
    RECT r{0, 0, static_cast<int>(text_.width / rt::TwipsPerPixelX()),
           static_cast<int>(text_.height / rt::TwipsPerPixelY())};
    UINT format = text_.alignment == rt::kAlignRight ? DT_RIGHT : text_.alignment == rt::kAlignCenter ? DT_CENTER : DT_LEFT;
    if (text_.wordWrap) format |= DT_WORDBREAK;
    if (!text_.useMnemonic) format |= DT_NOPREFIX;
    // Transparent mode keeps the character cells from covering the ground just painted. The old
    // mode and text colour are put back so the device context is left as it was found.
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF previous = ::SetTextColor(dc, controls::TranslateColorRef(text_.foreColor));
    ::DrawTextW(dc, text_.caption.c_str(), static_cast<int>(text_.caption.size()), &r, format);
    ::SetTextColor(dc, previous);
    ::SetBkMode(dc, mode);
}

void LinkLabel::Redraw() {
    // The container paints the text again at its next paint.
    if (Sited()) GetSurface().Refresh();
}

// --- members ---

void LinkLabel::SetBackColor(rt::OleColor colour) {
    backColor_ = colour;
    PropertyChanged(L"BackColor");
    Redraw();
}

// Refuses an unknown value before touching anything, so a false return means no change mark and no
// repaint.
bool LinkLabel::SetBackStyle(int32_t style) {
    if (style != rt::kBackTransparent && style != rt::kBackOpaque) return false;
    backStyle_ = static_cast<rt::Background>(style);
    PropertyChanged(L"BackStyle");
    Redraw();
    return true;
}

// The order matters: SyncAutoSize copies out the size that FitText has just computed. Run the
// other way round, the control would take the previous extent.
void LinkLabel::Refit(const wchar_t* changed) {
    FitText();
    SyncAutoSize();
    PropertyChanged(changed);
    Redraw();
}

void LinkLabel::SetCaption(std::wstring caption) {
    text_.caption = std::move(caption);
    PropertyChanged(L"Caption");
    FitText();
    SyncAutoSize();
    Redraw();
}

// No redraw is needed here or in the other Over setters: these values only reach the text when a
// poll tick applies them.
void LinkLabel::SetOverUnderline(bool on) {
    overUnderline_ = on;
    PropertyChanged(L"OverUnderline");
}

void LinkLabel::SetFont(std::shared_ptr<rt::Font> font) {
    if (!font) return;
    // The text takes a copy: hover styles put on it leave the designer font as given.
    UseFont(font->Clone());
    // Moved only after the clone above has been taken. This object is the reference
    // RestoreNormalStyle consults for the styles that must survive a hover.
    designerFont_ = std::move(font);
    Refit(L"Font");
}

// With both colours equal a hover changes no colour, so a caller wanting a distinct OverColor must
// set it after ForeColor. The table's ForeColor loader assigns only the text colour and leaves
// OverColor alone.
void LinkLabel::SetForeColor(rt::OleColor colour) {
    text_.foreColor = colour;
    overColor_ = colour;
    PropertyChanged(L"ForeColor");
    PropertyChanged(L"OverColor");
    Redraw();
}

bool LinkLabel::SetAlignment(int32_t alignment) {
    if (alignment < rt::kAlignLeft || alignment > rt::kAlignCenter) return false;
    text_.alignment = static_cast<rt::TextAlign>(alignment);
    PropertyChanged(L"Alignment");
    Redraw();
    return true;
}

void LinkLabel::SetEnabled(bool enabled) {
    enabled_ = enabled;
    GetSurface().SetEnabled(enabled);
    PropertyChanged(L"Enabled");
    rt::EventArgs args{enabled};
    // Raised last, so a handler finds the field and the surface already in the new state.
    RaiseEvent(L"EnableChange", args);
}

void LinkLabel::SetUseMnemonic(bool on) {
    text_.useMnemonic = on;
    Refit(L"UseMnemonic");
}

void LinkLabel::SetWordWrap(bool on) {
    text_.wordWrap = on;
    Refit(L"WordWrap");
}

void LinkLabel::SetOverBold(bool on) {
    overBold_ = on;
    PropertyChanged(L"OverBold");
}

void LinkLabel::SetOverItalicize(bool on) {
    overItalicize_ = on;
    PropertyChanged(L"OverItalicize");
}

void LinkLabel::SetOverColor(rt::OleColor colour) {
    overColor_ = colour;
    PropertyChanged(L"OverColor");
}

// The two flags gate different steps, text_.autoSize the measuring in FitText and autoSizeFlag_
// the resizing in SyncAutoSize. Both must be set before Refit runs.
void LinkLabel::SetAutoSize(bool on) {
    text_.autoSize = on;
    autoSizeFlag_ = on;
    Refit(L"AutoSize");
}

bool LinkLabel::SetOLEDropMode(int32_t mode) {
    if (mode != rt::kOleDropNone && mode != rt::kOleDropManual) return false;
    text_.oleDropMode = static_cast<rt::OleDropMode>(mode);
    PropertyChanged(L"OLEDropMode");
    return true;
}

void LinkLabel::SetToolTipText(std::wstring text) {
    text_.toolTipText = std::move(text);
    // Passes the stored copy, since the parameter has been moved from.
    Site().SetToolTipText(text_.toolTipText);
    PropertyChanged(L"ToolTipText");
}

void LinkLabel::SetMouseIcon(std::shared_ptr<rt::Picture> icon) {
    GetSurface().SetMouseIcon(std::move(icon));
    PropertyChanged(L"MouseIcon");
}

bool LinkLabel::SetMousePointer(int32_t pointer) {
    if (!rt::IsPointerShape(pointer)) return false;
    GetSurface().SetMousePointer(static_cast<int16_t>(pointer));
    PropertyChanged(L"MousePointer");
    return true;
}

void LinkLabel::PopupMenu(rt::Menu& menu, uint32_t flags, double x, double y, rt::Menu* defaultMenu) {
    Site().PopupMenu(menu, flags, x, y, defaultMenu);
}

// --- hover ---

bool LinkLabel::OverText(float x, float y) const {
    // The far edges are excluded: with a width of 1215, an x of 1214 hits and 1215 misses.
    return x >= 0 && y >= 0 && x < text_.width && y < text_.height;
}

void LinkLabel::RaiseMouse(const wchar_t* name, int16_t button, int16_t shift, float x, float y) {
    // HitTest accepts every point of the control, so this is where mouse events beside the text
    // are held back.
    if (OverText(x, y)) RaiseMouseEvent(name, button, shift, x, y);
}

void LinkLabel::MouseDown(int16_t button, int16_t shift, float x, float y) { RaiseMouse(L"MouseDown", button, shift, x, y); }

void LinkLabel::MouseUp(int16_t button, int16_t shift, float x, float y) { RaiseMouse(L"MouseUp", button, shift, x, y); }

void LinkLabel::MouseMove(int16_t button, int16_t shift, float x, float y) {
    RaiseMouse(L"MouseMove", button, shift, x, y);
    // The origin is stored before the timer starts, because the first tick already compares the
    // cursor with it. Both happen for any move over the control, even one beside the text.
    StoreScreenOrigin(x, y);
    timer_->SetEnabled(true);
}

// Works out the control's top-left corner in screen pixels, as there is no window to ask. With the
// cursor at 500 on screen and x at 300 twips, 15 per pixel, the offset is 20 pixels and originX_
// becomes 480.
void LinkLabel::StoreScreenOrigin(float x, float y) {
    POINT p{};
    ::GetCursorPos(&p);
    originX_ = static_cast<float>(p.x - x / rt::TwipsPerPixelX());
    originY_ = static_cast<float>(p.y - y / rt::TwipsPerPixelY());
}

// Tests the whole control, not just the text. An origin of 480 and a width of 81 pixels count 480
// to 561 as inside. It is more than a query: finding the cursor outside also stops the timer.
bool LinkLabel::IsCursorInside() {
    POINT p{};
    ::GetCursorPos(&p);
    const double width = GetSurface().Width() / rt::TwipsPerPixelX();
    const double height = GetSurface().Height() / rt::TwipsPerPixelY();
    // Both edges count as inside.
    const bool outside = originX_ > p.x || originX_ + width < p.x || originY_ > p.y || originY_ + height < p.y;
    if (outside) timer_->SetEnabled(false);
    return !outside;
}

void LinkLabel::PollTick() {
    if (IsCursorInside()) {
        ApplyHoverStyle();
        return;
    }
    // The normal look returns before MouseOut, so a handler sees the link's designer styles.
    RestoreNormalStyle();
    // Stopped before the event: its handler may unload the form, and the timer with it.
    timer_->SetEnabled(false);
    // Must stay the last statement: once the handler has run, the link may no longer exist.
    RaiseEvent(L"MouseOut");
}

// Runs on every tick of a hover, so each style is tested first and set only if missing. Without
// the tests the text would be repainted at each tick.
void LinkLabel::ApplyHoverStyle() {
    rt::Font& font = *text_.font;
    if (overUnderline_ && !font.Underline()) font.SetUnderline(true);
    if (overBold_ && !font.Bold()) font.SetBold(true);
    // The swap makes the two colours equal, so the next tick skips this block and savedColor_
    // keeps the normal colour. With 0x80000012 as text colour and 0xFF as OverColor, the first
    // tick saves 0x80000012 and the second does nothing.
    if (overColor_ != text_.foreColor) {
        savedColor_ = text_.foreColor;
        text_.foreColor = overColor_;
        colourReplaced_ = true;
        Redraw();
    }
    if (overItalicize_ && !font.Italic()) font.SetItalic(true);
}

// A style is removed only if hovering could have added it and the designer font lacks it. With
// OverBold on and a bold designer font, the text stays bold.
void LinkLabel::RestoreNormalStyle() {
    rt::Font& font = *text_.font;
    const rt::Font* designer = designerFont_.get();
    // Without a designer font every enabled hover style is switched off.
    if (overUnderline_ && !(designer && designer->Underline())) font.SetUnderline(false);
    if (overBold_ && !(designer && designer->Bold())) font.SetBold(false);
    // The flag guards savedColor_, which holds nothing useful if this hover swapped no colour.
    if (colourReplaced_) {
        text_.foreColor = savedColor_;
        colourReplaced_ = false;
        Redraw();
    }
    if (overItalicize_ && !(designer && designer->Italic())) font.SetItalic(false);
}

}  // namespace launcher_controls
