// What a button face painter is given and what it may ask of its button. Painters are plain
// functions of (DC, size, state, colours): a test can call one on a memory DC.
#pragma once
#include <windows.h>
#include <cstdint>

namespace controls {

enum class Face : int { Normal = 0, Hot = 1, Down = 2 };

// ColorScheme: the palettes of the schemed looks; 3 takes the button's own BackColor. Other
// numbers are kept and drawn as the painters say for an unknown scheme.
enum ColorScheme : int32_t { kScheme0 = 0, kScheme1 = 1, kScheme2 = 2, kUserScheme = 3 };

struct FaceInput {
    HDC dc = nullptr;
    HWND hwnd = nullptr;  // the button's window (visual-style data is opened for it)
    int w = 0;
    int h = 0;
    int style = 0;
    Face face = Face::Normal;
    COLORREF back = 0;  // the button's base colour, translated ("B")
    COLORREF containerBack = 0;  // the container's background colour, translated
    ColorScheme colorScheme = kScheme0;
    bool enabled = true;
    bool checked = false;  // the button keeps a state and it is on
    bool focused = false;
    bool showAsDefault = false;
    bool ownerActive = false;
    bool showFocusRect = false;
    bool pointerInside = false;
    bool mouseHeld = false;
    bool runMode = true;

    bool FocusedLook() const { return focused || showAsDefault; }
    RECT ButtonRect() const { return RECT{0, 0, w, h}; }
};

// What a face asks of the button while it is drawn.
class FaceHooks {
public:
    // Picture and caption over the face drawn so far.
    virtual void Layout() = 0;
    // The window region of the style (the button applies it only when it changed).
    virtual void CreateRegion() = 0;
    // Faces that choose their caption colour store it in the button's foreground colour.
    virtual void SetForeColor(COLORREF colour) = 0;
    // The colour the next clear of the surface uses.
    virtual void SetSurfaceBackColor(COLORREF colour) = 0;
    // Where a face draws its focus rectangle; a build may move it.
    virtual RECT FocusRect(const RECT& standard) { return standard; }

protected:
    ~FaceHooks() = default;
};

using FacePainter = void (*)(const FaceInput& in, FaceHooks& hooks);

// The painters, by the style numbers they serve.
void PaintStyle0(const FaceInput& in, FaceHooks& hooks);  // 0, 1, 11, 12: classic edges
void PaintStyle2(const FaceInput& in, FaceHooks& hooks);  // 2, and 13 without visual styles
void PaintStyle3(const FaceInput& in, FaceHooks& hooks);
void PaintStyle4(const FaceInput& in, FaceHooks& hooks);
void PaintStyle5(const FaceInput& in, FaceHooks& hooks);
void PaintStyle6(const FaceInput& in, FaceHooks& hooks);
void PaintStyle7(const FaceInput& in, FaceHooks& hooks);
void PaintStyle8(const FaceInput& in, FaceHooks& hooks);
void PaintStyle9(const FaceInput& in, FaceHooks& hooks);
void PaintStyle10(const FaceInput& in, FaceHooks& hooks);
void PaintStyle13(const FaceInput& in, FaceHooks& hooks);  // through the system's visual styles

// Visual-style state of the push-button part for this face (1 normal, 2 hot, 3 pressed, 4 disabled,
// 5 defaulted).
int ThemedPushButtonState(const FaceInput& in);
// The visual style's outline of the push button, taken one pixel outside the face (two below);
// null without visual-style data. The caller owns the region.
HRGN ThemedPushButtonRegion(const FaceInput& in);

// The painter of a style number; style 13 takes the visual-style face only when `themed`.
// Null for numbers without a face.
FacePainter StandardPainterFor(int style, bool themed);

}  // namespace controls
