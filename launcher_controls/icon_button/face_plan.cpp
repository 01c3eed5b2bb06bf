/*
 * Turns the button's state flags into a list of faces, then paints that list in order, overlay
 * above base.
 */
#include "launcher_controls/icon_button/face_plan.h"

#include "launcher_controls/icon_button/marks.h"

namespace launcher_controls::icon_button {

FacePlan PlanFaces(const ButtonState& s) {
    if (!s.enabled) return FacePlan{IconFace::Disabled, std::nullopt, false};
    if (s.hover && !s.pressed) return FacePlan{IconFace::Normal, IconFace::Hover, false};
    if (s.focused && !s.pressed) return FacePlan{IconFace::Normal, IconFace::Focus, s.focusDottedRect};
    // The focus case above requires an unpressed button, so a pressed one holding the focus lands
    // here and keeps its dots.
    if (s.pressed) return FacePlan{IconFace::Normal, IconFace::Pressed, s.focused && s.focusDottedRect};
    return FacePlan{};
}

void PaintPlan(HDC dc, ThemeFacePainter paint, int w, int h, int r, const FacePlan& plan) {
    paint(dc, w, h, r, plan.base);
    if (plan.over) paint(dc, w, h, r, *plan.over);
    if (plan.dots) DrawFocusDots(dc, w, h);
}

}  // namespace launcher_controls::icon_button
