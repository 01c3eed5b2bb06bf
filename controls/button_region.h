// The window region of a button: its outline per style, handed to the window only when the size or
// the outline changes.
#pragma once
#include <windows.h>
#include <functional>

namespace controls {

enum class RegionShape { Rectangle, Round3, Round4, Round18, VisualStyle };

// The region of a w by h button of that shape; the caller owns it. VisualStyle has no fixed
// outline and gives a rectangle here.
HRGN MakeButtonRegion(RegionShape shape, int w, int h);

class WindowRegionKeeper {
public:
    // Gives `hwnd` the region of `shape` unless it already has that one at this size. `make`, when
    // given, builds the region instead (the visual style's outline); when it fails the rectangle is used.
    void Apply(HWND hwnd, RegionShape shape, int w, int h, const std::function<HRGN()>& make = {});
    // The next Apply sets the region again (the visual style changed).
    void Forget() { applied_ = false; }
    bool applied() const { return applied_; }

private:
    bool applied_ = false;
    RegionShape shape_ = RegionShape::Rectangle;
    int w_ = 0;
    int h_ = 0;
};

}  // namespace controls
