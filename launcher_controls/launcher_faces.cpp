#include "launcher_controls/launcher_faces.h"

#include "controls/color_ops.h"
#include "controls/face_primitives.h"

namespace launcher_controls {

namespace {

using controls::RegionShape;

// Styles 0, 1, 11 and 12 draw a disabled button like its face state.
void PaintLauncherStyle0(const FaceInput& in, FaceHooks& hooks) {
    FaceInput enabled = in;
    enabled.enabled = true;
    controls::PaintStyle0(enabled, hooks);
}

// Style 3 is the common style-6 face; its clear takes the container's colour from the next paint on.
void PaintLauncherStyle3(const FaceInput& in, FaceHooks& hooks) {
    hooks.SetSurfaceBackColor(in.containerBack);
    controls::PaintStyle6(in, hooks);
}

}  // namespace

controls::FacePainter LauncherPainterFor(int32_t style, bool) {
    switch (style) {
        case 0: case 1: case 11: case 12: return &PaintLauncherStyle0;
        case 2: return &PaintLauncherStyle2;
        case 3: return &PaintLauncherStyle3;
        case 4: return &controls::PaintStyle3;
        case 5: return &PaintLauncherStyle5;
        case 6: return &controls::PaintStyle9;  // its focus mark goes round the caption (the button's hook)
        case 7: return &controls::PaintStyle8;
        case 8: return &PaintLauncherStyle8;
        case 9: return &PaintLegacyStyle9;
        case 10: return &PaintLauncherStyle10;
        case 13: return &PaintLauncherStyle13;
        case 14: return &PaintLauncherStyle14;
        case 15: return &PaintLauncherStyle15;
        default: return nullptr;
    }
}

RegionShape LauncherRegionFor(int32_t style, bool) {
    switch (style) {
        case 2: case 4: case 6: case 8: return RegionShape::Round3;
        case 3: case 10: return RegionShape::Round4;
        case 14: return RegionShape::Round18;
        default: return RegionShape::Rectangle;
    }
}

bool LauncherCheckedShowsDown(int32_t style) { return style != 0 && style != 3 && style != 9; }

}  // namespace launcher_controls
