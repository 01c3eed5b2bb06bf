// The face painters of the launcher's build of the multistyle button, by that build's style
// numbers. Several are the common painters under another number; the others are its own looks.
// None draws caption or picture: the build draws those over every face afterwards.
#pragma once
#include <cstdint>
#include "controls/button_region.h"
#include "controls/faces/face_painter.h"

namespace launcher_controls {

using controls::FaceHooks;
using controls::FaceInput;

void PaintLauncherStyle2(const FaceInput& in, FaceHooks& hooks);
void PaintLauncherStyle5(const FaceInput& in, FaceHooks& hooks);   // dark face with a drop shadow
void PaintLauncherStyle8(const FaceInput& in, FaceHooks& hooks);   // yellow-framed light face
void PaintLegacyStyle9(const FaceInput& in, FaceHooks& hooks);     // the main window's tabs
void PaintLauncherStyle10(const FaceInput& in, FaceHooks& hooks);
void PaintLauncherStyle13(const FaceInput& in, FaceHooks& hooks);
void PaintLauncherStyle14(const FaceInput& in, FaceHooks& hooks);  // glossy, rounded 18 by 18
void PaintLauncherStyle15(const FaceInput& in, FaceHooks& hooks);  // flat horizontal gradient

// The painter of a launcher style number; null for numbers without a face.
controls::FacePainter LauncherPainterFor(int32_t style, bool themed);
controls::RegionShape LauncherRegionFor(int32_t style, bool themed);
// Whether a checked button of this style is drawn with the pressed face before its painter runs.
bool LauncherCheckedShowsDown(int32_t style);

// The first column at or after `from` and not beyond `last` that lies in `region` on row y, or -1.
// Reads the region's rectangles once per call instead of testing pixel by pixel.
int FirstColumnInRegion(HRGN region, int y, int from, int last);

}  // namespace launcher_controls
