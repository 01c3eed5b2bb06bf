// The runtime's font object: name, size in points, bold, italic, underline, strike-through; it
// reports every change of these to its watchers and makes its GDI font on demand.
// Controls never share a font object with their form: they take clones.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/core/handles.h"

namespace rt {

class Font;

// Keeps one change handler registered while it lives; moving it moves the registration.
class FontWatch {
public:
    FontWatch() = default;
    FontWatch(FontWatch&& o) noexcept;
    FontWatch& operator=(FontWatch&& o) noexcept;
    FontWatch(const FontWatch&) = delete;
    FontWatch& operator=(const FontWatch&) = delete;
    ~FontWatch();
    void reset();
    bool Active() const { return id_ != 0 && !font_.expired(); }

private:
    friend class Font;
    FontWatch(std::weak_ptr<Font> font, int id) : font_(std::move(font)), id_(id) {}
    std::weak_ptr<Font> font_;
    int id_ = 0;
};

class Font : public std::enable_shared_from_this<Font> {
public:
    // Called with the name of the attribute that changed: "Name", "Size", "Bold", "Italic",
    // "Underline", "Strikethrough".
    using ChangeHandler = std::function<void(std::wstring_view attribute)>;

    static std::shared_ptr<Font> Create(std::wstring name = L"MS Sans Serif", double size = 8.25,
                                        bool bold = false, bool italic = false, bool underline = false,
                                        bool strikethrough = false);
    // A new object with the same attributes and no watchers.
    std::shared_ptr<Font> Clone() const;

    const std::wstring& Name() const { return name_; }
    double Size() const { return size_; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    bool Underline() const { return underline_; }
    bool Strikethrough() const { return strikethrough_; }

    // Each setter that changes the attribute notifies the watchers; setting the same value does not.
    void SetName(std::wstring name);
    void SetSize(double points);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetStrikethrough(bool on);

    bool SameAttributes(const Font& other) const;

    // Registers a handler until the returned watch ends (or the font goes away).
    [[nodiscard]] FontWatch Watch(ChangeHandler handler);

    // The GDI font for the screen's resolution (height = size in points at the screen's dots per
    // inch); owned by this object and made again after a change. Valid until the next change.
    HFONT Handle() const;
    // The logical font that Handle() is made from.
    LOGFONTW LogFont() const;

private:
    Font() = default;
    void Changed(std::wstring_view attribute);
    // Sets one of the on/off attributes; a change is announced, an equal value is not.
    void SetStyleFlag(bool& flag, bool on, std::wstring_view attribute);
    friend class FontWatch;
    void Unwatch(int id);

    std::wstring name_;
    double size_ = 8.25;
    bool bold_ = false, italic_ = false, underline_ = false, strikethrough_ = false;
    std::vector<std::pair<int, ChangeHandler>> watchers_;
    int nextWatchId_ = 1;
    mutable UniqueFont handle_;
};

}  // namespace rt
#endif
