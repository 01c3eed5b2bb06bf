// The runtime's picture object: a kind, a GDI handle it owns, and a size in HIMETRIC units
// (1/100 mm) as the original picture objects report it.
#pragma once
#ifdef _WIN32
#include <windows.h>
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

    Kind kind() const { return kind_; }
    HBITMAP Bitmap() const { return kind_ == Kind::Bitmap ? bitmap_.get() : nullptr; }
    HICON Icon() const { return kind_ == Kind::Icon ? icon_.get() : nullptr; }
    // The handle as the original objects hand it out (bitmap or icon), for code that needs either.
    HANDLE Handle() const;

    int WidthPixels() const { return width_; }
    int HeightPixels() const { return height_; }
    // Size in HIMETRIC at the screen's resolution.
    long WidthHimetric() const;
    long HeightHimetric() const;

    // Draws the picture into dc at (x, y), stretched to w x h (icons through DrawIconEx).
    void Render(HDC dc, int x, int y, int w, int h) const;

private:
    Picture() = default;
    Kind kind_ = Kind::None;
    UniqueBitmap bitmap_;
    UniqueIcon icon_;
    int width_ = 0, height_ = 0;
};

}  // namespace rt
#endif
