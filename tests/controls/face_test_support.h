// A 32-bit memory surface for face pixel tests and hooks that record what a face asked for.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "controls/faces/face_painter.h"
#include "runtime/core/dib_surface.h"

namespace facetest {

// Every test surface starts in this colour, so untouched pixels are recognisable.
constexpr COLORREF kCleared = RGB(1, 2, 3);

// A top-down surface of w x h pixels filled with `fill`; At() is CLR_INVALID outside.
class Surface {
public:
    Surface(int w, int h, COLORREF fill = kCleared) : dib_(rt::DibSurface::Create(w, h)) { Fill(fill); }
    HDC dc() const { return dib_.Dc(); }
    int w() const { return dib_.Width(); }
    int h() const { return dib_.Height(); }
    COLORREF At(int x, int y) const { return dib_.Color(x, y); }
    void Fill(COLORREF colour) { dib_.Fill(rt::PixelOf(colour)); }

private:
    rt::DibSurface dib_;
};

// Records the requests of a face. Layout marks its moment by painting `layoutMark` at (0, H / 2)
// when set, so a test sees whether borders were drawn after it.
class RecordingHooks : public controls::FaceHooks {
public:
    explicit RecordingHooks(HDC dc = nullptr, int h = 0) : dc_(dc), h_(h) {}
    void Layout() override;
    void CreateRegion() override { ++regions; }
    void SetForeColor(COLORREF c) override { foreColors.push_back(c); }
    void SetSurfaceBackColor(COLORREF c) override { backColors.push_back(c); }

    int layouts = 0;
    int regions = 0;
    std::vector<COLORREF> foreColors;
    std::vector<COLORREF> backColors;
    COLORREF layoutMark = CLR_INVALID;

private:
    HDC dc_;
    int h_;
};

std::string Rgb(COLORREF c);

// One expected pixel of a face.
struct Px {
    int x, y;
    COLORREF colour;
};

// A face to paint and what it must show; `layouts` and `regions` count the face's requests.
struct FaceCase {
    std::string name;
    controls::FaceInput in;
    std::vector<Px> pixels;
    int layouts = 1;
    int regions = 0;
};

controls::FaceInput With(controls::FaceInput in, const std::function<void(controls::FaceInput&)>& change);
void Disabled(controls::FaceInput& in);
void Checked(controls::FaceInput& in);
void Inside(controls::FaceInput& in);
// Focused, with the focus rectangle wanted and the owner window active.
void FullFocus(controls::FaceInput& in);

// Paints each case on a surface of its own and checks its pixels and region requests, and its
// layout requests unless `countLayouts` is false.
void RunCases(controls::FacePainter paint, const std::vector<FaceCase>& cases, bool countLayouts = true);

// Number of pixels on row y between x0 and x1 (exclusive) that are the inverse of `under`;
// `others` counts those that are neither `under` nor its inverse.
struct Dots { int inverted = 0; int others = 0; };
Dots FocusDotsOnRow(const Surface& s, int y, int x0, int x1, COLORREF under);

}  // namespace facetest
