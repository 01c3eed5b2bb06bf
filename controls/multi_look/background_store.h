// Look 11's background store: a memory DC holding a bitmap of the control's size, into which the
// parent window's pixels under the control are copied.
#pragma once
#include <windows.h>
#include "runtime/core/handles.h"

namespace controls::multilook {

class BackgroundStore {
public:
    explicit operator bool() const { return static_cast<bool>(bitmap_); }
    HDC Dc() const { return dc_.get(); }
    int Width() const { return w_; }
    int Height() const { return h_; }
    // Makes the store w by h, compatible with `like`, unless it already has that size; a remade
    // store is empty.
    void Ensure(HDC like, int w, int h);
    // The DC's own bitmap goes back before the store's bitmap and DC are deleted.
    void Release();

private:
    // Declared so that the selection ends first, then the DC, then the bitmap.
    rt::UniqueBitmap bitmap_;
    rt::UniqueMemoryDC dc_;
    rt::ScopedSelect selection_;
    int w_ = 0, h_ = 0;
};

}  // namespace controls::multilook
