// The runtime's picture object: a kind, a GDI handle it owns, and a size in HIMETRIC units
// (1/100 mm) as the original picture objects report it.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include "runtime/core/handles.h"

namespace rt {

class Picture {
public:
    // The picture type numbers of OLE pictures.
    enum class Kind { None = 0, Bitmap = 1, Metafile = 2, Icon = 3, EnhancedMetafile = 4 };

    // Takes ownership; nullptr when the handle is empty or not a usable bitmap/icon.
    static std::shared_ptr<Picture> FromBitmap(UniqueBitmap bitmap);
    static std::shared_ptr<Picture> FromIcon(UniqueIcon icon);
    // A 32-bit top-down bitmap of the given size filled with one colour (tests, placeholders).
    static std::shared_ptr<Picture> SolidBitmap(int width, int height, COLORREF color);
    // A picture with an alpha channel, from `width` x `height` top-down pixels (blue, green, red,
    // alpha; colour premultiplied by alpha). Its bitmap holds the colours unpremultiplied, as
    // controls that blend 32-bit pictures by their own alpha read them; Render blends by the alpha.
    // A picture whose pixels are all opaque is a plain bitmap. nullptr for an empty size.
    static std::shared_ptr<Picture> FromPremultipliedPixels(int width, int height, const uint32_t* pixels);

    // A bitmap picture of a known size whose pixels are made by `make` only when something first
    // needs them (its handle, its alpha or a drawing), so a picture nobody shows costs no decoding.
    // When `make` gives no bitmap of that size, the picture stays an empty one (no handle).
    static std::shared_ptr<Picture> Deferred(int width, int height, std::function<std::shared_ptr<Picture>()> make);
    // For a deferred picture whose pixels will be needed soon: starts making them on a thread of
    // their own, and the first use waits for them there. A picture already made, or one that is
    // not deferred, is left as it is; where no thread can start, the first use makes them as ever.
    void MakeAhead() const;

    Kind kind() const { return kind_; }
    HBITMAP Bitmap() const { return kind_ == Kind::Bitmap ? Made().bitmap_.get() : nullptr; }
    HICON Icon() const { return kind_ == Kind::Icon ? icon_.get() : nullptr; }
    // The handle as the original objects hand it out (bitmap or icon), for code that needs either.
    HANDLE Handle() const;

    int WidthPixels() const { return width_; }
    int HeightPixels() const { return height_; }
    // Size in HIMETRIC at the screen's resolution.
    long WidthHimetric() const;
    long HeightHimetric() const;

    // True for a picture drawn by its alpha channel.
    bool HasAlpha() const { return static_cast<bool>(Made().blend_); }
    // Draws the picture into dc at (x, y), stretched to w x h (icons through DrawIconEx, pictures
    // with alpha blended over what dc holds).
    void Render(HDC dc, int x, int y, int w, int h) const;

private:
    Picture() = default;
    // This picture with its deferred pixels made.
    const Picture& Made() const;
    Kind kind_ = Kind::None;
    mutable std::function<std::shared_ptr<Picture>()> make_;  // pending until first needed
    struct Ahead;
    mutable std::shared_ptr<Ahead> ahead_;  // the making under way on its own thread
    static DWORD WINAPI MakeOnThread(void* shared);  // takes a std::shared_ptr<Ahead>* made by new
    mutable UniqueBitmap bitmap_;
    mutable UniqueBitmap blend_;  // the premultiplied copy that Render blends, for pictures with alpha
    UniqueIcon icon_;
    int width_ = 0, height_ = 0;
};

}  // namespace rt
#endif
