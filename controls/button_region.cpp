/*
 * Builds the outline region of a button shape and hands it to the window, skipping the call when
 * shape and size match the last ones applied.
 */
#include "controls/button_region.h"

#include "runtime/core/handles.h"
#include "runtime/core/start_timeline.h"

namespace controls {

HRGN MakeButtonRegion(RegionShape shape, int w, int h) {
    switch (shape) {
        // CreateRoundRectRgn leaves out its right and bottom edges, so the box is larger than the
        // face to reach its last column and row.
        case RegionShape::Round3: return ::CreateRoundRectRgn(0, 0, w + 1, h + 1, 3, 3);
        case RegionShape::Round4: return ::CreateRoundRectRgn(0, 0, w + 1, h + 1, 4, 4);
        case RegionShape::Round18: return ::CreateRoundRectRgn(0, 0, w + 2, h + 2, 18, 18);
        case RegionShape::Rectangle:
        case RegionShape::VisualStyle: break;
    }
    return ::CreateRectRgn(0, 0, w, h);
}

void WindowRegionKeeper::Apply(HWND hwnd, RegionShape shape, int w, int h, const std::function<HRGN()>& make) {
    if (applied_ && shape == shape_ && w == w_ && h == h_) return;
    rt::UniqueRegion region(make ? make() : nullptr);
    if (!region) region.reset(MakeButtonRegion(shape, w, h));
    // From here on the region belongs to the window.
    rt::start_timeline::Span span("window regions set");
    // Only a successful call passes ownership; after a failure `region` still frees the handle.
    if (region && ::SetWindowRgn(hwnd, region.get(), TRUE)) region.release();
    applied_ = true;
    shape_ = shape;
    w_ = w;
    h_ = h;
}

}  // namespace controls
