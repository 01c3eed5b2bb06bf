/*
 * Wraps the system edit control, keeping each property in a field so that it can be set before the
 * window exists and applied when CreateWindows runs. While there is a window, its text is the
 * truth and `text_` holds the last text accounted for. Comparing the two decides whether Change is
 * raised, and `settingText_` silences the control's own notices while code sets the text.
 */
#include "runtime/forms/intrinsic_controls.h"

namespace rt {

TextBox::TextBox(Form& form, const ControlSpec& spec) : WindowedControl(form, spec) {
    SetBackColor(SystemColor(COLOR_WINDOW));
    SetForeColor(SystemColor(COLOR_WINDOWTEXT));
    AddColorAndFontProperties();
    auto& p = Properties();
    p.Add(L"Text", [this] { return PropertyValue(Text()); }, [this](const PropertyValue& v) { SetText(v.AsString()); });
    p.Add(L"PasswordChar", [this] { return PropertyValue(passwordChar_); }, [this](const PropertyValue& v) {
        // Only the first character is kept; empty text turns masking off.
        passwordChar_ = v.AsString().substr(0, 1);
        if (Hwnd()) {
            ::SendMessageW(Hwnd(), EM_SETPASSWORDCHAR, passwordChar_.empty() ? 0 : passwordChar_[0], 0);
            ::InvalidateRect(Hwnd(), nullptr, TRUE);
        }
    });
    p.Add(L"Locked", [this] { return PropertyValue(locked_); }, [this](const PropertyValue& v) {
        locked_ = v.AsBool();
        if (Hwnd()) ::SendMessageW(Hwnd(), EM_SETREADONLY, locked_, 0);
    });
    p.Add(L"MaxLength", [this] { return PropertyValue(maxLength_); }, [this](const PropertyValue& v) {
        // A negative length counts as 0, which the edit control takes as its largest limit rather
        // than as no text.
        maxLength_ = v.AsLong() < 0 ? 0 : v.AsLong();
        if (Hwnd()) ::SendMessageW(Hwnd(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    });
    // This and the next two properties are only stored here: CreateWindows reads them, so a later
    // change leaves an existing window as it is.
    p.Add(L"MultiLine", [this] { return PropertyValue(multiLine_); }, [this](const PropertyValue& v) { multiLine_ = v.AsBool(); });
    p.Add(L"Alignment", [this] { return PropertyValue(alignment_); }, [this](const PropertyValue& v) { alignment_ = ValueAs<TextAlign>(v); });
    p.Add(L"BorderStyle", [this] { return PropertyValue(borderStyle_); }, [this](const PropertyValue& v) { borderStyle_ = ValueAs<BorderStyle>(v); });
}

void TextBox::CreateWindows(HWND parent) {
    DWORD style = WS_TABSTOP | (alignment_ == kAlignRight ? ES_RIGHT : alignment_ == kAlignCenter ? ES_CENTER : ES_LEFT);
    style |= multiLine_ ? (ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN) : ES_AUTOHSCROLL;
    if (!passwordChar_.empty()) style |= ES_PASSWORD;
    if (locked_) style |= ES_READONLY;
    // An EN_CHANGE sent while the window is being made is no edit by the user, so OnCommand must
    // skip it.
    settingText_ = true;
    HWND h = MakeWindow(parent, L"EDIT", style, borderStyle_ == kBorderFixedSingle ? WS_EX_CLIENTEDGE : 0, text_, false);
    settingText_ = false;
    if (!h) return;
    // ES_PASSWORD alone would mask with the system's default character.
    if (!passwordChar_.empty()) ::SendMessageW(h, EM_SETPASSWORDCHAR, passwordChar_[0], 0);
    if (maxLength_ > 0) ::SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

std::wstring TextBox::Text() const {
    return Hwnd() ? WindowText() : text_;
}

void TextBox::SetText(std::wstring text) {
    // Taken before `text_` is overwritten, because without a window Text() returns that very
    // field. Setting the same text again raises nothing.
    std::wstring old = Text();
    text_ = std::move(text);
    if (Hwnd()) {
        // The edit control reports its own change; this set raises Change once, itself.
        settingText_ = true;
        ::SetWindowTextW(Hwnd(), text_.c_str());
        settingText_ = false;
        text_ = Text();  // a limit may have cut it
    }
    if (text_ != old) Raise(L"Change");
}

void TextBox::OnCommand(WORD code) {
    if (code != EN_CHANGE || settingText_) return;
    std::wstring now = Text();
    // A notice that leaves the text as last recorded raises no Change.
    if (now == text_) return;
    text_ = std::move(now);
    Raise(L"Change");
}

}  // namespace rt
