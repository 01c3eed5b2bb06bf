/*
 * Implements a text label that has no window of its own and is drawn by its container through
 * PaintOn. The constructor publishes its settings as named properties whose setters store a field,
 * then repaint, refit the size to the text, or both. Caption and mnemonic changes also rebuild the
 * text offered to accessibility readers. The font is resolved on first use by GetFont, which
 * painting and measuring share, and a watch on it brings later font changes back to FontChanged.
 */
#include "runtime/forms/intrinsic_controls.h"

namespace rt {
namespace {

// The text as a reader hears it: "&&" is an ampersand, a single "&" only marks the access key.
std::wstring WithoutAccessMarks(const std::wstring& caption) {
    std::wstring text;
    text.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        // Skipping the mark and then appending whatever follows handles both cases: "&Save &&
        // E&xit" gives "Save & Exit". An ampersand at the very end has nothing to mark and is
        // dropped.
        if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
        else if (caption[i] == L'&') continue;
        text += caption[i];
    }
    return text;
}

}  // namespace

Label::Label(Form& form, const ControlSpec& spec) : GraphicalControl(form, spec) {
    auto& p = Properties();
    AddColorAndFontProperties(p, *this);
    AddPointerProperties();
    p.Add(L"Caption", [this] { return PropertyValue(caption_); }, [this](const PropertyValue& v) { SetCaption(v.AsString()); });
    p.AddChecked(L"Alignment", [this] { return PropertyValue(alignment_); }, [this](const PropertyValue& v) {
        int32_t a = v.AsLong();
        // Tested at 32 bits before the cast to 16, since 65536 would narrow to 0 and pass for a
        // valid value. Returning false refuses the value and leaves the field as it was.
        if (a < kAlignLeft || a > kAlignCenter) return false;
        SetAlignment(static_cast<int16_t>(a));
        return true;
    });
    p.AddChecked(L"BackStyle", [this] { return PropertyValue(backStyle_); }, [this](const PropertyValue& v) {
        int32_t s = v.AsLong();
        if (s != kBackTransparent && s != kBackOpaque) return false;
        SetBackStyle(static_cast<int16_t>(s));
        return true;
    });
    p.Add(L"AutoSize", [this] { return PropertyValue(autoSize_); }, [this](const PropertyValue& v) { SetAutoSize(v.AsBool()); });
    // The flag only affects how FitToText measures; PaintOn wraps at words whatever it holds.
    p.Add(L"WordWrap", [this] { return PropertyValue(wordWrap_); }, [this](const PropertyValue& v) { wordWrap_ = v.AsBool(); FitToText(); });
    p.Add(L"UseMnemonic", [this] { return PropertyValue(useMnemonic_); }, [this](const PropertyValue& v) {
        useMnemonic_ = v.AsBool();
        TextChanged();
    });
    p.Add(L"BorderStyle", [this] { return PropertyValue(borderStyle_); }, [this](const PropertyValue& v) {
        borderStyle_ = ValueAs<BorderStyle>(v);
        Repaint();
    });
}

void Label::SetCaption(std::wstring caption) {
    // Assigning the same text raises no Change event and costs no repaint.
    if (caption == caption_) return;
    caption_ = std::move(caption);
    // The accessible text and the size are brought up to date before Change is raised, so a
    // handler sees them matching the new caption.
    TextChanged();
    FitToText();
    Raise(L"Change");
}

void Label::TextChanged() {
    // Derived from both caption_ and useMnemonic_, so it must be rebuilt whenever either changes.
    accessibleText_ = useMnemonic_ ? WithoutAccessMarks(caption_) : caption_;
    Repaint();
}

void Label::SetAlignment(int16_t alignment) {
    alignment_ = static_cast<TextAlign>(alignment);
    Repaint();
}

void Label::SetBackStyle(int16_t style) {
    backStyle_ = static_cast<Background>(style);
    Repaint();
}

void Label::SetAutoSize(bool on) {
    autoSize_ = on;
    FitToText();
}

void Label::SetBackColor(OleColor color) {
    backColor_ = color;
    Repaint();
}

void Label::SetForeColor(OleColor color) {
    foreColor_ = color;
    Repaint();
}

void Label::SetEnabled(bool enabled) {
    // The base state changes first, because PaintOn picks the text colour from Enabled().
    GraphicalControl::SetEnabled(enabled);
    Repaint();
}

const std::shared_ptr<Font>& Label::GetFont() const {
    // A clone, so changing the label's font leaves the form's alone. ownFont_ stays false here,
    // and the label goes on following the form.
    if (!font_) font_ = ParentForm().GetFont()->Clone();
    if (!fontWatch_.Active()) {
        Label* self = const_cast<Label*>(this);  // made on first use, as the font is
        fontWatch_ = font_->Watch([self](std::wstring_view) { self->FontChanged(); });
    }
    return font_;
}

void Label::SetFont(std::shared_ptr<Font> font) {
    // A null font is ignored and the current one kept.
    if (!font) return;
    font_ = std::move(font);
    ownFont_ = true;
    // The old watch belongs to the replaced font; once it is dropped, the next GetFont call
    // watches the new one.
    fontWatch_.reset();
    FontChanged();
}

void Label::OnAmbientChanged(std::wstring_view name) {
    // Without a font of its own the label follows the form's.
    if (NamesEqual(name, L"Font") && !ownFont_) {
        // With font_ empty, the next GetFont call clones the form's current font.
        font_.reset();
        fontWatch_.reset();
        FontChanged();
    }
}

void Label::FontChanged() {
    FitToText();
    Repaint();
}

void Label::PaintOn(HDC dc) {
    const RECT r = PixelBounds();
    // Drawing starts at (0, 0) because the caller has already moved the origin to the label's
    // corner.
    RECT inside{0, 0, r.right - r.left, r.bottom - r.top};
    if (borderStyle_ == kBorderFixedSingle) {
        // The thin border a window of its own had, with the text inside it.
        ::FrameRect(dc, &inside, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&inside, -1, -1);
    }
    // A transparent label fills nothing, leaving what the container painted behind the text.
    if (backStyle_ == kBackOpaque) {
        UniqueBrush back(::CreateSolidBrush(TranslateOleColor(backColor_)));
        ::FillRect(dc, &inside, back.get());
    }
    // As the system's static text control draws it: wrapped at words, tabs expanded, and grey
    // while disabled.
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, Enabled() ? TranslateOleColor(foreColor_) : ::GetSysColor(COLOR_GRAYTEXT));
    ScopedSelect font(dc, GetFont()->Handle());
    UINT format = DT_EXPANDTABS | DT_WORDBREAK;
    format |= alignment_ == kAlignRight ? DT_RIGHT : alignment_ == kAlignCenter ? DT_CENTER : DT_LEFT;
    // Without this flag DrawTextW would take "&" as a prefix and underline the next character.
    if (!useMnemonic_) format |= DT_NOPREFIX;
    ::DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &inside, format);
}

void Label::FitToText() {
    // The screen measures the text as the container's paint draws it.
    if (!autoSize_) return;
    RECT r = PixelBounds();
    // When wrapping, the present width is the limit and the height follows from the lines;
    // otherwise the width starts at 0 and grows to fit a single line.
    RECT calc{0, 0, wordWrap_ ? r.right - r.left : 0, 0};
    {
        WindowDC dc(nullptr);
        // Declared after the DC, so the font is deselected before the DC is released, and both are
        // gone before Move runs.
        ScopedSelect font(dc.get(), GetFont()->Handle());
        UINT flags = DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE) | (useMnemonic_ ? 0 : DT_NOPREFIX);
        ::DrawTextW(dc.get(), caption_.c_str(), static_cast<int>(caption_.size()), &calc, flags);
    }
    // Starting from the current bounds keeps the label's position; only its size is replaced,
    // converted from pixels to twips.
    TwipsRect b = Bounds();
    b.width = static_cast<int32_t>(PixelsToTwipsX(calc.right));
    b.height = static_cast<int32_t>(PixelsToTwipsY(calc.bottom));
    Move(b);
}

}  // namespace rt
