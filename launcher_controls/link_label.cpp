#include "launcher_controls/link_label.h"

#include "controls/color_ops.h"
#include "runtime/core/handles.h"
#include "runtime/forms/twips.h"

namespace launcher_controls {

using rt::PropertyValue;

namespace {

constexpr uint32_t kPollMilliseconds = 5;
constexpr rt::OleColor kButtonText = 0x80000012;
constexpr rt::OleColor kButtonFace = 0x8000000F;

bool ValidPointer(int32_t p) { return (p >= 0 && p <= 15) || p == 99; }

}  // namespace

LinkLabel::LinkLabel() { ExposeMembers(); }

LinkLabel::~LinkLabel() = default;

// --- life cycle ---

void LinkLabel::Initialize() {
    timer_ = &Site().CreateTimer(L"Timer1");
    timer_->SetEnabled(false);
    timer_->SetInterval(kPollMilliseconds);
    timer_->SetHandler([this] { PollTick(); });
    UseFont(GetSurface().GetFont() ? GetSurface().GetFont()->Clone() : rt::Font::Create());
}

void LinkLabel::InitProperties() {
    text_.caption = Site().AmbientDisplayName();
    overUnderline_ = true;
    overBold_ = overItalicize_ = false;
    GetSurface().SetWidth(1215);
    GetSurface().SetHeight(495);
    Redraw();
}

void LinkLabel::ReadProperties(const rt::PropertyBag& bag) {
    auto read = [&](const wchar_t* key, const PropertyValue& def) { return bag.ReadProperty(key, def); };
    backColor_ = read(L"BackColor", kButtonFace).AsColor();
    const int32_t backStyle = read(L"BackStyle", 1).AsLong();
    backStyle_ = backStyle == 0 || backStyle == 1 ? backStyle : 1;
    text_.caption = read(L"Caption", Site().AmbientDisplayName()).AsString();
    overUnderline_ = read(L"OverUnderline", true).AsBool();
    std::shared_ptr<rt::Font> font = read(L"Font", Site().AmbientFont()).AsFont();
    designerFont_ = read(L"Font", Site().AmbientFont()).AsFont();
    if (!font) font = Site().AmbientFont();
    // The single attributes come after the font object and override it on the text only.
    font->SetBold(read(L"FontBold", false).AsBool());
    font->SetItalic(read(L"FontItalic", false).AsBool());
    font->SetName(read(L"FontName", L"MS Sans Serif").AsString());
    const double size = read(L"FontSize", 8.0).AsDouble();
    if (size > 0 && size <= 2048) font->SetSize(size);
    font->SetStrikethrough(read(L"FontStrikethru", false).AsBool());
    font->SetUnderline(read(L"FontUnderline", false).AsBool());
    UseFont(std::move(font));
    text_.foreColor = read(L"ForeColor", kButtonText).AsColor();
    const int32_t alignment = read(L"Alignment", 0).AsLong();
    text_.alignment = static_cast<int16_t>(alignment >= 0 && alignment <= 2 ? alignment : 0);
    enabled_ = read(L"Enabled", true).AsBool();
    GetSurface().SetEnabled(enabled_);
    text_.useMnemonic = read(L"UseMnemonic", true).AsBool();
    text_.wordWrap = read(L"WordWrap", false).AsBool();
    overBold_ = read(L"OverBold", false).AsBool();
    overItalicize_ = read(L"OverItalicize", false).AsBool();
    overColor_ = read(L"OverColor", kButtonText).AsColor();
    text_.autoSize = read(L"AutoSize", false).AsBool();
    autoSizeFlag_ = read(L"AutoSize", false).AsBool();
    const int32_t drop = read(L"OLEDropMode", 0).AsLong();
    text_.oleDropMode = static_cast<int16_t>(drop == 0 || drop == 1 ? drop : 0);
    // The container keeps a stored "ToolTipText" as its extender's; it is the text's tip here.
    SetToolTipText(read(L"ToolTipText", Site().ToolTipText()).AsString());
    // Through the public member, so it is marked changed while loading as well.
    SetMouseIcon(read(L"MouseIcon", PropertyValue()).AsPicture());
    const int32_t pointer = read(L"MousePointer", 0).AsLong();
    GetSurface().SetMousePointer(static_cast<int16_t>(ValidPointer(pointer) ? pointer : 0));
    FitText();
    Redraw();
}

void LinkLabel::WriteProperties(rt::PropertyBag& bag) {
    const rt::Font& font = *text_.font;
    bag.WriteProperty(L"BackColor", backColor_, kButtonFace);
    bag.WriteProperty(L"BackStyle", backStyle_, 1);
    bag.WriteProperty(L"Caption", text_.caption, Site().AmbientDisplayName());
    bag.WriteProperty(L"OverUnderline", overUnderline_, true);
    bag.WriteProperty(L"Font", text_.font, Site().AmbientFont());
    bag.WriteProperty(L"FontBold", font.Bold(), false);
    bag.WriteProperty(L"FontItalic", font.Italic(), false);
    bag.WriteProperty(L"FontName", font.Name(), L"");
    bag.WriteProperty(L"FontSize", static_cast<float>(font.Size()), 0);
    bag.WriteProperty(L"FontStrikethru", font.Strikethrough(), false);
    bag.WriteProperty(L"FontUnderline", font.Underline(), false);
    bag.WriteProperty(L"ForeColor", text_.foreColor, kButtonText);
    bag.WriteProperty(L"Alignment", text_.alignment, 0);
    bag.WriteProperty(L"Enabled", enabled_, true);
    bag.WriteProperty(L"UseMnemonic", text_.useMnemonic, true);
    bag.WriteProperty(L"WordWrap", text_.wordWrap, false);
    bag.WriteProperty(L"OverBold", overBold_, false);
    bag.WriteProperty(L"OverItalicize", overItalicize_, false);
    bag.WriteProperty(L"OverColor", overColor_, kButtonText);
    bag.WriteProperty(L"AutoSize", text_.autoSize, false);
    bag.WriteProperty(L"OLEDropMode", text_.oleDropMode, 0);
    bag.WriteProperty(L"ToolTipText", text_.toolTipText, L"");
    const std::shared_ptr<rt::Picture>& icon = GetSurface().MouseIcon();
    bag.WriteProperty(L"MouseIcon", icon ? PropertyValue(icon) : PropertyValue(), PropertyValue());
    bag.WriteProperty(L"MousePointer", GetSurface().MousePointer(), 0);
}

// --- size ---

void LinkLabel::FitText() {
    if (!text_.autoSize) return;
    rt::Surface& s = GetSurface();
    RECT r{0, 0, text_.wordWrap ? static_cast<int>(text_.width / rt::TwipsPerPixelX()) : 0, 0};
    UINT format = DT_CALCRECT | (text_.wordWrap ? DT_WORDBREAK : 0) | (text_.useMnemonic ? 0 : DT_NOPREFIX);
    ::DrawTextW(s.Dc(), text_.caption.c_str(), static_cast<int>(text_.caption.size()), &r, format);
    text_.width = r.right * rt::TwipsPerPixelX();
    text_.height = r.bottom * rt::TwipsPerPixelY();
}

void LinkLabel::SyncAutoSize() {
    resizeMark_ = true;
    if (!autoSizeFlag_ || syncing_) return;
    syncing_ = true;
    GetSurface().SetHeight(text_.height);
    GetSurface().SetWidth(text_.width);
    syncing_ = false;
}

void LinkLabel::Resize() {
    if (syncing_) return;
    if (resizeMark_) {
        SyncAutoSize();
    } else {
        text_.width = GetSurface().Width();
        text_.height = GetSurface().Height();
    }
    resizeMark_ = false;
    Redraw();
}

// --- drawing ---

void LinkLabel::UseFont(std::shared_ptr<rt::Font> font) {
    textFontWatch_.reset();
    text_.font = std::move(font);
    GetSurface().SetFont(text_.font);
    textFontWatch_ = text_.font->Watch([this](std::wstring_view) { Redraw(); });
}

void LinkLabel::Paint() {
    rt::Surface& s = GetSurface();
    HDC dc = s.Dc();
    if (!dc) return;
    if (backStyle_ == 0) {
        s.PaintContainerBackground();
    } else {
        s.SetBackColor(backColor_);
        s.Cls();
    }
    RECT r{0, 0, static_cast<int>(text_.width / rt::TwipsPerPixelX()),
           static_cast<int>(text_.height / rt::TwipsPerPixelY())};
    UINT format = text_.alignment == 1 ? DT_RIGHT : text_.alignment == 2 ? DT_CENTER : DT_LEFT;
    if (text_.wordWrap) format |= DT_WORDBREAK;
    if (!text_.useMnemonic) format |= DT_NOPREFIX;
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF previous = ::SetTextColor(dc, controls::TranslateColorRef(text_.foreColor));
    ::DrawTextW(dc, text_.caption.c_str(), static_cast<int>(text_.caption.size()), &r, format);
    ::SetTextColor(dc, previous);
    ::SetBkMode(dc, mode);
}

void LinkLabel::Redraw() {
    if (!Sited() || !GetSurface().Dc()) return;
    Paint();
    GetSurface().Refresh();
}

// --- members ---

void LinkLabel::SetBackColor(rt::OleColor colour) {
    backColor_ = colour;
    PropertyChanged(L"BackColor");
    Redraw();
}

bool LinkLabel::SetBackStyle(int32_t style) {
    if (style != 0 && style != 1) return false;
    backStyle_ = style;
    PropertyChanged(L"BackStyle");
    Redraw();
    return true;
}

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

void LinkLabel::SetOverUnderline(bool on) {
    overUnderline_ = on;
    PropertyChanged(L"OverUnderline");
}

void LinkLabel::SetFont(std::shared_ptr<rt::Font> font) {
    if (!font) return;
    // The text takes a copy: hover styles put on it leave the designer font as given.
    UseFont(font->Clone());
    designerFont_ = std::move(font);
    Refit(L"Font");
}

void LinkLabel::SetForeColor(rt::OleColor colour) {
    text_.foreColor = colour;
    overColor_ = colour;
    PropertyChanged(L"ForeColor");
    PropertyChanged(L"OverColor");
    Redraw();
}

bool LinkLabel::SetAlignment(int32_t alignment) {
    if (alignment < 0 || alignment > 2) return false;
    text_.alignment = static_cast<int16_t>(alignment);
    PropertyChanged(L"Alignment");
    Redraw();
    return true;
}

void LinkLabel::SetEnabled(bool enabled) {
    enabled_ = enabled;
    GetSurface().SetEnabled(enabled);
    PropertyChanged(L"Enabled");
    rt::EventArgs args{enabled};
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

void LinkLabel::SetAutoSize(bool on) {
    text_.autoSize = on;
    autoSizeFlag_ = on;
    Refit(L"AutoSize");
}

bool LinkLabel::SetOLEDropMode(int32_t mode) {
    if (mode != 0 && mode != 1) return false;
    text_.oleDropMode = static_cast<int16_t>(mode);
    PropertyChanged(L"OLEDropMode");
    return true;
}

void LinkLabel::SetToolTipText(std::wstring text) {
    text_.toolTipText = std::move(text);
    Site().SetToolTipText(text_.toolTipText);
    PropertyChanged(L"ToolTipText");
}

void LinkLabel::SetMouseIcon(std::shared_ptr<rt::Picture> icon) {
    GetSurface().SetMouseIcon(std::move(icon));
    PropertyChanged(L"MouseIcon");
}

bool LinkLabel::SetMousePointer(int32_t pointer) {
    if (!ValidPointer(pointer)) return false;
    GetSurface().SetMousePointer(static_cast<int16_t>(pointer));
    PropertyChanged(L"MousePointer");
    return true;
}

void LinkLabel::PopupMenu(rt::Menu& menu, uint32_t flags, double x, double y, rt::Menu* defaultMenu) {
    Site().PopupMenu(menu, flags, x, y, defaultMenu);
}

void LinkLabel::ExposeMembers() {
    auto plain = [this](const wchar_t* name, rt::PropertyTable::Getter get, rt::PropertyTable::Setter set) {
        ExposeProperty(name, std::move(get), std::move(set));
    };
    auto fontGet = [this](const wchar_t* name, PropertyValue (*get)(const rt::Font&)) {
        ExposeProperty(name, [this, get] { return get(*text_.font); }, nullptr);
    };
    plain(L"BackColor", [this] { return PropertyValue(backColor_); }, [this](const PropertyValue& v) { SetBackColor(v.AsColor()); });
    ExposePropertyChecked(L"BackStyle", [this] { return PropertyValue(backStyle_); },
                          [this](const PropertyValue& v) { return SetBackStyle(v.AsLong()); });
    plain(L"Caption", [this] { return PropertyValue(text_.caption); }, [this](const PropertyValue& v) { SetCaption(v.AsString()); });
    plain(L"OverUnderline", [this] { return PropertyValue(overUnderline_); },
          [this](const PropertyValue& v) { SetOverUnderline(v.AsBool()); });
    plain(L"Font", [this] { return PropertyValue(text_.font); }, [this](const PropertyValue& v) { SetFont(v.AsFont()); });
    fontGet(L"FontBold", [](const rt::Font& f) { return PropertyValue(f.Bold()); });
    fontGet(L"FontItalic", [](const rt::Font& f) { return PropertyValue(f.Italic()); });
    fontGet(L"FontName", [](const rt::Font& f) { return PropertyValue(f.Name()); });
    fontGet(L"FontSize", [](const rt::Font& f) { return PropertyValue(static_cast<float>(f.Size())); });
    fontGet(L"FontStrikethru", [](const rt::Font& f) { return PropertyValue(f.Strikethrough()); });
    fontGet(L"FontUnderline", [](const rt::Font& f) { return PropertyValue(f.Underline()); });
    plain(L"ForeColor", [this] { return PropertyValue(text_.foreColor); },
          [this](const PropertyValue& v) { SetForeColor(v.AsColor()); });
    ExposePropertyChecked(L"Alignment", [this] { return PropertyValue(text_.alignment); },
                          [this](const PropertyValue& v) { return SetAlignment(v.AsLong()); });
    plain(L"Enabled", [this] { return PropertyValue(enabled_); }, [this](const PropertyValue& v) { SetEnabled(v.AsBool()); });
    plain(L"UseMnemonic", [this] { return PropertyValue(text_.useMnemonic); },
          [this](const PropertyValue& v) { SetUseMnemonic(v.AsBool()); });
    plain(L"WordWrap", [this] { return PropertyValue(text_.wordWrap); }, [this](const PropertyValue& v) { SetWordWrap(v.AsBool()); });
    plain(L"OverBold", [this] { return PropertyValue(overBold_); }, [this](const PropertyValue& v) { SetOverBold(v.AsBool()); });
    plain(L"OverItalicize", [this] { return PropertyValue(overItalicize_); },
          [this](const PropertyValue& v) { SetOverItalicize(v.AsBool()); });
    plain(L"OverColor", [this] { return PropertyValue(overColor_); }, [this](const PropertyValue& v) { SetOverColor(v.AsColor()); });
    plain(L"AutoSize", [this] { return PropertyValue(text_.autoSize); }, [this](const PropertyValue& v) { SetAutoSize(v.AsBool()); });
    ExposePropertyChecked(L"OLEDropMode", [this] { return PropertyValue(text_.oleDropMode); },
                          [this](const PropertyValue& v) { return SetOLEDropMode(v.AsLong()); });
    plain(L"ToolTipText", [this] { return PropertyValue(text_.toolTipText); },
          [this](const PropertyValue& v) { SetToolTipText(v.AsString()); });
    plain(L"MouseIcon",
          [this] {
              const std::shared_ptr<rt::Picture>& icon = GetSurface().MouseIcon();
              return icon ? PropertyValue(icon) : PropertyValue();
          },
          [this](const PropertyValue& v) { SetMouseIcon(v.AsPicture()); });
    ExposePropertyChecked(L"MousePointer", [this] { return PropertyValue(GetSurface().MousePointer()); },
                          [this](const PropertyValue& v) { return SetMousePointer(v.AsLong()); });
}

// --- hover ---

bool LinkLabel::OverText(float x, float y) const {
    return x >= 0 && y >= 0 && x < text_.width && y < text_.height;
}

void LinkLabel::RaiseMouse(const wchar_t* name, int16_t button, int16_t shift, float x, float y) {
    if (!OverText(x, y)) return;
    rt::EventArgs args{button, shift, x, y};
    RaiseEvent(name, args);
}

void LinkLabel::MouseDown(int16_t button, int16_t shift, float x, float y) { RaiseMouse(L"MouseDown", button, shift, x, y); }

void LinkLabel::MouseUp(int16_t button, int16_t shift, float x, float y) { RaiseMouse(L"MouseUp", button, shift, x, y); }

void LinkLabel::MouseMove(int16_t button, int16_t shift, float x, float y) {
    RaiseMouse(L"MouseMove", button, shift, x, y);
    StoreScreenOrigin(x, y);
    timer_->SetEnabled(true);
}

void LinkLabel::StoreScreenOrigin(float x, float y) {
    POINT p{};
    ::GetCursorPos(&p);
    originX_ = static_cast<float>(p.x - x / rt::TwipsPerPixelX());
    originY_ = static_cast<float>(p.y - y / rt::TwipsPerPixelY());
}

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
    RestoreNormalStyle();
    RaiseEvent(L"MouseOut");
    timer_->SetEnabled(false);
}

void LinkLabel::ApplyHoverStyle() {
    rt::Font& font = *text_.font;
    if (overUnderline_ && !font.Underline()) font.SetUnderline(true);
    if (overBold_ && !font.Bold()) font.SetBold(true);
    if (overColor_ != text_.foreColor) {
        savedColor_ = text_.foreColor;
        text_.foreColor = overColor_;
        colourReplaced_ = true;
        Redraw();
    }
    if (overItalicize_ && !font.Italic()) font.SetItalic(true);
}

void LinkLabel::RestoreNormalStyle() {
    rt::Font& font = *text_.font;
    const rt::Font* designer = designerFont_.get();
    // Without a designer font every enabled hover style is switched off.
    if (overUnderline_ && !(designer && designer->Underline())) font.SetUnderline(false);
    if (overBold_ && !(designer && designer->Bold())) font.SetBold(false);
    if (colourReplaced_) {
        text_.foreColor = savedColor_;
        colourReplaced_ = false;
        Redraw();
    }
    if (overItalicize_ && !(designer && designer->Italic())) font.SetItalic(false);
}

}  // namespace launcher_controls
