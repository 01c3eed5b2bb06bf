// The rims and frame of the style-2 face, which other looks built on it draw as well.
#pragma once
#include "controls/faces/face_painter.h"

namespace controls {

// The orange rim of the face under the pointer.
void HoverRim(const FaceInput& in);
// The blue (or, for scheme 1, green) rim of the focused face.
void FocusRim(const FaceInput& in);
// The dark outer frame with its lighter corner pixels; nothing for an unknown scheme.
void OuterFrame(const FaceInput& in);

// What an enabled face ends with: the focus rim (resting face), the dotted focus rectangle, the frame.
void FocusLooksAndFrame(const FaceInput& in, FaceHooks& hooks);

}  // namespace controls
