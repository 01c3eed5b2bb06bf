// tryy: the monitor's hidden tray form. It owns the notification-area icon: every 500 ms it reads
// the processor counters, draws a 32 x 32 icon with one bar (one processor: its load) or two (free
// memory and the processor control's load) and updates the icon and its tooltip; its menu frees
// memory, starts the launcher and three tools, turns the display off, switches the per-user start
// entry and ends the program.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "monitor/published_figures.h"
#include "runtime/core/dib_surface.h"
#include "runtime/core/handles.h"
#include "runtime/forms/form.h"
#include "runtime/forms/intrinsic_controls.h"

namespace monitor {

class Monitor;

// The tooltip: processor load, free memory and the two temperatures.
std::wstring TrayTip(const PublishedFigures& figures, const std::wstring& freeRamText);
// Rows of a bar left blank for a percentage: round(32 - percent / 3.125) within 0..32.
int32_t BlankRows(double percent);
// An average as the form shows it ("###.#0" and " %": 12.5 -> "12.50 %", 0 -> ".00 %").
std::wstring AverageText(double average);

class TrayForm : public rt::Form {
public:
    explicit TrayForm(Monitor& monitor);
    ~TrayForm() override;

    // The check mark of "Load on startup".
    void SetStartEntryChecked(bool checked);
    bool StartEntryChecked() const;
    // Takes the icon out of the notification area (every way the program ends).
    void RemoveIcon();
    // The bar colour by index: recolours the full-bar picture into the icon template.
    void ApplyTrayColour(int32_t index);
    void ShowAverages();

    // --- state, for tests ---
    int32_t Processors() const { return processors_; }
    bool FailedStart() const { return failedStart_; }
    bool IconShowing() const { return iconAdded_; }
    const rt::DibSurface& IconPicture() const { return picture_; }

protected:
    void OnLoad() override;
    void OnQueryUnload(int16_t& cancel, int16_t unloadMode) override;
    void OnUnload(int16_t& cancel) override;
    void OnResize() override;
    void OnMouseMove(int16_t button, int16_t shift, float x, float y) override;

private:
    static LRESULT CALLBACK Subclass(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    rt::Label& Text(const wchar_t* name) const;
    rt::TimerControl& Timer(const wchar_t* name) const;
    void FailStart(const wchar_t* message, UINT icon);
    void AddIcon();
    void Tick();
    // Hands the drawn icon and the tip to the shell unless it holds exactly these already.
    void HandIcon(const std::wstring& tip);
    void Reset();
    void ToggleStartEntry();

    Monitor& monitor_;
    int32_t processors_ = 1;
    uintptr_t counters_[2] = {0, 0};
    bool failedStart_ = false;
    bool iconAdded_ = false;
    rt::UniqueIcon formIcon_;
    rt::DibSurface singleColor_, singleBlank_, dualColor_, dualBlank_;
    rt::DibSurface template_;  // PicTmp(0): the full coloured bars
    rt::DibSurface picture_;   // PicTmp(1): the icon being drawn
    // What the shell was last given: the drawn pixels and the tip (empty pixels: nothing yet, or
    // the shell has to be given the icon again).
    std::vector<uint32_t> handedPixels_;
    std::wstring handedTip_;
    double ticks_ = 0;
    double sums_[2] = {0, 0};
    double resetTime_ = 0;
};

}  // namespace monitor
