// The fourteen looks of the multi-look button: each look's up, down and disabled face, and the
// whole paint of a face with its fill and picture.
#pragma once
#include <cstdint>
#include "controls/multi_look/canvas.h"

namespace controls::multilook {

enum class FaceKind { Up, Down, Disabled };

using FaceFunction = void (*)(LookCanvas& c);
struct LookFaces {
    FaceFunction up = nullptr;
    FaceFunction down = nullptr;
    FaceFunction disabled = nullptr;
};

// The faces of a look; all null for a number outside 1 to 14 (no face, no caption).
LookFaces FacesOf(int32_t look);

// The face of the canvas's look, without the fill underneath and the picture.
void PaintFace(LookCanvas& c, FaceKind kind);

// What PaintButton draws after clearing: the face fill, the face of the state (the disabled one
// while not enabled) and the picture of that face.
void PaintLook(LookCanvas& c, uint8_t state);

// Rows 1 to H as lines of `base` shaded by -(k / H * i), rounded (blue in proportion when asked);
// from the bottom up when `upward`.
void PaintGradient(const LookCanvas& c, float k, COLORREF base, bool blueProportional, bool upward);

// --- the looks, by file ---
LookFaces EdgedLookFaces(int32_t look);  // 1, 2, 6, 7, 8, 12
LookFaces Look3Faces();
LookFaces Look4Faces();
LookFaces Look5Faces();
LookFaces PlainLookFaces(int32_t look);  // 9, 10, 11, 13
LookFaces Look14Faces();

}  // namespace controls::multilook
