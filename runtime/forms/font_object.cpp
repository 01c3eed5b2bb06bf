/*
 * Holds a font's attributes, reports their changes to registered handlers and makes the matching
 * GDI font when asked. A setter that changes a value goes through Changed, which gives up the
 * cached handle before it calls the handlers, so a handler that asks for Handle gets the new font.
 * A FontWatch refers to its font weakly, so either of the two may go first.
 */
#include "runtime/forms/font_object.h"

#include <algorithm>
#include "runtime/core/values.h"
#include "runtime/forms/twips.h"

namespace rt {

// The source is left with id 0 and no font, so its destructor ends no registration.
FontWatch::FontWatch(FontWatch&& o) noexcept : font_(std::move(o.font_)), id_(std::exchange(o.id_, 0)) {}

FontWatch& FontWatch::operator=(FontWatch&& o) noexcept {
    if (this != &o) {
        // The registration held until now ends first; overwritten, it would leave its handler with
        // the font and nothing to remove it by.
        reset();
        font_ = std::move(o.font_);
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

FontWatch::~FontWatch() { reset(); }

void FontWatch::reset() {
    if (auto f = font_.lock()) f->Unwatch(id_);
    font_.reset();
    id_ = 0;
}

std::shared_ptr<Font> Font::Create(std::wstring name, double size, bool bold, bool italic, bool underline,
                                   bool strikethrough) {
    std::shared_ptr<Font> f(new Font());
    f->name_ = std::move(name);
    f->size_ = size;
    f->bold_ = bold;
    f->italic_ = italic;
    f->underline_ = underline;
    f->strikethrough_ = strikethrough;
    return f;
}

std::shared_ptr<Font> Font::Clone() const {
    return Create(name_, size_, bold_, italic_, underline_, strikethrough_);
}

void Font::SetName(std::wstring name) {
    if (name == name_) return;
    name_ = std::move(name);
    Changed(L"Name");
}

void Font::SetSize(double points) {
    // Written as "not greater than 0" so that NaN is turned away along with zero and negative
    // sizes.
    if (points == size_ || !(points > 0.0)) return;
    size_ = points;
    Changed(L"Size");
}

void Font::SetStyleFlag(bool& flag, bool on, std::wstring_view attribute) {
    if (on == flag) return;
    flag = on;
    Changed(attribute);
}

void Font::SetBold(bool on) { SetStyleFlag(bold_, on, L"Bold"); }

void Font::SetItalic(bool on) { SetStyleFlag(italic_, on, L"Italic"); }

void Font::SetUnderline(bool on) { SetStyleFlag(underline_, on, L"Underline"); }

void Font::SetStrikethrough(bool on) { SetStyleFlag(strikethrough_, on, L"Strikethrough"); }

// Face names are compared without regard to case; watchers and the GDI handle play no part.
bool Font::SameAttributes(const Font& o) const {
    return _wcsicmp(name_.c_str(), o.name_.c_str()) == 0 && size_ == o.size_ && bold_ == o.bold_ &&
           italic_ == o.italic_ && underline_ == o.underline_ && strikethrough_ == o.strikethrough_;
}

FontWatch Font::Watch(ChangeHandler handler) {
    int id = nextWatchId_++;
    watchers_.emplace_back(id, std::move(handler));
    return FontWatch(weak_from_this(), id);
}

void Font::Unwatch(int id) {
    watchers_.erase(std::remove_if(watchers_.begin(), watchers_.end(), [id](auto& w) { return w.first == id; }),
                    watchers_.end());
}

void Font::Changed(std::wstring_view attribute) {
    // The old GDI font may still be selected into a watcher's DC: it goes only after the watchers
    // had their chance to select the new one.
    UniqueFont old = std::move(handle_);
    // A handler may add or remove watchers: notify a snapshot.
    auto snapshot = watchers_;
    for (auto& w : snapshot) {
        if (w.second) w.second(attribute);
    }
}

LOGFONTW Font::LogFont() const {
    LOGFONTW lf{};
    // A negative height asks for the character height without internal leading. There are 72
    // points to an inch: 8.25 points at 96 dots per inch are 11 pixels, so -11.
    lf.lfHeight = -CLngPinned(size_ * ScreenDpi(LOGPIXELSY) / 72.0);
    lf.lfWeight = bold_ ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic_;
    lf.lfUnderline = underline_;
    lf.lfStrikeOut = strikethrough_;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // Cuts a long name to 31 characters; the zeroed structure supplies the closing null.
    name_.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return lf;
}

HFONT Font::Handle() const {
    if (!handle_) {
        LOGFONTW lf = LogFont();
        handle_.reset(::CreateFontIndirectW(&lf));
    }
    return handle_.get();
}

}  // namespace rt
