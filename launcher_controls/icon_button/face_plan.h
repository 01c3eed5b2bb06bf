// Which faces one redraw of the icon button paints, from its state flags. The states rank
// disabled, pressed, hover, focused, normal; overlays lie on a fresh normal face.
#pragma once
#include <optional>
#include "launcher_controls/icon_button/theme_faces.h"

namespace launcher_controls::icon_button {

struct ButtonState {
    bool enabled = true;
    bool pressed = false;
    bool hover = false;
    bool focused = false;
    bool focusDottedRect = true;
};

struct FacePlan {
    IconFace base = IconFace::Normal;
    std::optional<IconFace> over;  // hover, focus or pressed, painted over the base
    bool dots = false;             // the dotted focus mark after the faces
};

FacePlan PlanFaces(const ButtonState& s);

// All faces of the plan, then the dots, on a w x h DC.
void PaintPlan(HDC dc, ThemeFacePainter paint, int w, int h, int r, const FacePlan& plan);

}  // namespace launcher_controls::icon_button
