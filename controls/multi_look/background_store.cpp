/*
 * Keeps one bitmap selected into a memory DC and remakes the pair only when the size changes; an
 * empty or failed request leaves the store released, its width and height 0.
 */
#include "controls/multi_look/background_store.h"

namespace controls::multilook {

void BackgroundStore::Ensure(HDC like, int w, int h) {
    if (bitmap_ && w == w_ && h == h_) return;
    Release();
    if (w <= 0 || h <= 0) return;
    rt::UniqueMemoryDC dc(::CreateCompatibleDC(like));
    rt::UniqueBitmap bitmap(::CreateCompatibleBitmap(like, w, h));
    if (!dc || !bitmap) return;
    bitmap_ = std::move(bitmap);
    dc_ = std::move(dc);
    selection_ = rt::ScopedSelect(dc_.get(), bitmap_.get());
    w_ = w;
    h_ = h;
}

void BackgroundStore::Release() {
    selection_.Restore();
    dc_.reset();
    bitmap_.reset();
    w_ = h_ = 0;
}

}  // namespace controls::multilook
