// The lines, rims and frame of the style-2 face, which other looks built on it draw as well.
#pragma once
#include "controls/faces/face_painter.h"

namespace controls {

// The shading lines of the resting face (schemes other than 2): bottom rows and both sides.
void RestingLines(const FaceInput& in);
// The sunken lines of the pressed face; `bottomShift` lightens (or darkens) the bottom row.
void PressedLines(const FaceInput& in, double bottomShift);
// The orange rim of the face under the pointer.
void HoverRim(const FaceInput& in);
// The blue (or, for scheme 1, green) rim of the focused face.
void FocusRim(const FaceInput& in);
// The dark outer frame with its lighter corner pixels; nothing for an unknown scheme.
void OuterFrame(const FaceInput& in);

// What an enabled face ends with: the focus rim (resting face), the dotted focus rectangle, the frame.
void FocusLooksAndFrame(const FaceInput& in, FaceHooks& hooks);

}  // namespace controls
