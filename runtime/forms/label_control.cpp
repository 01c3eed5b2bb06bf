#include "runtime/forms/intrinsic_controls.h"

namespace rt {

Label::Label(Form& form, const ControlSpec& spec) : WindowedControl(form, spec) {
    AddColorAndFontProperties();
    auto& p = Properties();
    p.Add(L"Caption", [this] { return PropertyValue(caption_); }, [this](const PropertyValue& v) { SetCaption(v.AsString()); });
    p.AddChecked(L"Alignment", [this] { return PropertyValue(alignment_); }, [this](const PropertyValue& v) {
        int32_t a = v.AsLong();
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
    p.Add(L"WordWrap", [this] { return PropertyValue(wordWrap_); }, [this](const PropertyValue& v) { wordWrap_ = v.AsBool(); FitToText(); });
    p.Add(L"UseMnemonic", [this] { return PropertyValue(useMnemonic_); }, [this](const PropertyValue& v) {
        useMnemonic_ = v.AsBool();
        if (Hwnd()) ::SetWindowLongPtrW(Hwnd(), GWL_STYLE, (::GetWindowLongPtrW(Hwnd(), GWL_STYLE) & ~0xFFFF) | Style());
        Repaint();
    });
    p.Add(L"BorderStyle", [this] { return PropertyValue(borderStyle_); }, [this](const PropertyValue& v) { borderStyle_ = ValueAs<BorderStyle>(v); });
}

DWORD Label::Style() const {
    DWORD s = SS_NOTIFY;
    s |= alignment_ == kAlignRight ? SS_RIGHT : alignment_ == kAlignCenter ? SS_CENTER : SS_LEFT;
    if (!useMnemonic_) s |= SS_NOPREFIX;
    return s;
}

void Label::CreateWindows(HWND parent) {
    MakeWindow(parent, L"STATIC", Style() | (borderStyle_ == kBorderFixedSingle ? WS_BORDER : 0), 0, caption_, true);
    FitToText();
}

void Label::SetCaption(std::wstring caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    if (Hwnd()) ::SetWindowTextW(Hwnd(), caption_.c_str());
    FitToText();
    Repaint();
    Raise(L"Change");
}

void Label::SetAlignment(int16_t alignment) {
    alignment_ = static_cast<TextAlign>(alignment);
    if (Hwnd()) ::SetWindowLongPtrW(Hwnd(), GWL_STYLE, (::GetWindowLongPtrW(Hwnd(), GWL_STYLE) & ~0xFFFF) | Style());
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

void Label::FitToText() {
    // Without a window yet (a page not shown), the screen measures the text the same way.
    if (!autoSize_) return;
    RECT r = PixelBounds();
    RECT calc{0, 0, wordWrap_ ? r.right - r.left : 0, 0};
    {
        WindowDC dc(Hwnd());
        ScopedSelect font(dc.get(), GetFont()->Handle());
        UINT flags = DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE) | (useMnemonic_ ? 0 : DT_NOPREFIX);
        ::DrawTextW(dc.get(), caption_.c_str(), static_cast<int>(caption_.size()), &calc, flags);
    }
    TwipsRect b = Bounds();
    b.width = static_cast<int32_t>(PixelsToTwipsX(calc.right));
    b.height = static_cast<int32_t>(PixelsToTwipsY(calc.bottom));
    Move(b);
}

}  // namespace rt
