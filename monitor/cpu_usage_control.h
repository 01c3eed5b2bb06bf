// CpuUsageControl: the processor-load control of the memory window. Twice a second it samples the
// processor load (processor-times seam) and draws it twice on one surface: a bar of 13 segments
// with the percentage under it, and a graph of the last 100 samples.
#pragma once
#include <windows.h>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include "monitor/processor_times.h"
#include "runtime/forms/font_object.h"
#include "runtime/forms/picture_object.h"
#include "runtime/forms/stored_properties.h"
#include "runtime/forms/user_control.h"
#include "runtime/forms/user_control_host.h"

namespace monitor {

inline constexpr int kCpuHistory = 100;
inline constexpr int kCpuSegments = 13;
using CpuHistory = std::array<int32_t, kCpuHistory>;

// Where the two parts lie on the control's surface (pixels).
struct CpuUsageLayout {
    RECT bar;    // the segment bar with the percentage under it
    RECT graph;  // the history graph
};
CpuUsageLayout DesignCpuUsageLayout();

struct CpuUsageColors {
    COLORREF bar = RGB(128, 128, 128);
    COLORREF back = RGB(0, 0, 0);
    COLORREF fore = RGB(0, 255, 0);  // lit segments, the percentage and the curve
    bool enabled = true;
};

// Segment k (0 the top one) lights for a non-zero value of at least 100 - 10 k.
bool SegmentLit(int k, int32_t value);
// The bar, the percentage text and the graph of `history` (oldest first).
void PaintCpuUsage(HDC dc, const CpuUsageLayout& layout, const CpuUsageColors& colors, int32_t value,
                   const CpuHistory& history, HFONT font, const std::wstring& percentText);

class CpuUsageControl : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"Change Click DblClick MouseDown MouseMove MouseUp Started Stopped";
    CpuUsageControl() { ExposeStoredProperties(Table()); }

    // --- methods ---
    void AboutBox();
    // Raises the priorities, primes the sampling, raises Started, starts the 500 ms sampling and
    // samples once at once.
    void StartMonitor();
    void StopMonitor();

    // --- properties ---
    std::wstring SystemName() const;
    int16_t PercentUsed() const { return static_cast<int16_t>(lastSample_); }
    bool Actived() const;
    // The sample before the latest, as text.
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);
    rt::OleColor BackColor() const { return backColor_; }
    void SetBackColor(rt::OleColor color);
    rt::OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(rt::OleColor color);
    rt::OleColor BarColor() const { return barColor_; }
    void SetBarColor(rt::OleColor color);
    const std::shared_ptr<rt::Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<rt::Font> font);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int16_t MousePointer() const { return mousePointer_; }
    // Held in 16 bits: a value outside them is refused (false) and changes nothing.
    bool SetMousePointer(int32_t pointer);
    const std::shared_ptr<rt::Picture>& MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(std::shared_ptr<rt::Picture> icon);

    // --- state, for tests ---
    // Where the bar and the graph lie on the surface now.
    const CpuUsageLayout& Layout() const { return layout_; }
    const CpuHistory& History() const { return history_; }
    const std::wstring& PercentText() const { return percentText_; }
    bool SamplingFailed() const { return failed_; }
    rt::Timer* RefreshTimer() const { return refresh_; }

protected:
    void Initialize() override;
    void InitProperties() override;
    void ReadProperties(const rt::PropertyBag& bag) override;
    void WriteProperties(rt::PropertyBag& bag) override { Table().Write(*this, bag); }
    void Resize() override;
    void Paint() override { Redraw(); }
    void Click() override { RaiseEvent(L"Click"); }
    void DblClick() override { RaiseEvent(L"DblClick"); }
    void MouseDown(int16_t button, int16_t shift, float x, float y) override { RaiseMouseEvent(L"MouseDown", button, shift, x, y); }
    void MouseMove(int16_t button, int16_t shift, float x, float y) override { RaiseMouseEvent(L"MouseMove", button, shift, x, y); }
    void MouseUp(int16_t button, int16_t shift, float x, float y) override { RaiseMouseEvent(L"MouseUp", button, shift, x, y); }

private:
    static const rt::StoredProperties<CpuUsageControl>& Table();
    bool NtFamily() const;
    void Tick();
    std::optional<int32_t> TakeSample();
    // Redraw's choice: paint always, or only when something drawn differs from the last paint.
    enum class Repaint { Always, WhenChanged };
    void Draw(int32_t value, Repaint repaint = Repaint::Always);
    void Redraw(Repaint repaint = Repaint::Always);
    CpuUsageColors Colors() const;

    rt::Timer* refresh_ = nullptr;
    CpuUsageLayout layout_ = DesignCpuUsageLayout();
    int32_t lastSample_ = 0;
    bool failed_ = false;
    ProcessorCounters previous_;
    CpuHistory history_{};
    std::wstring percentText_ = L"0%";
    std::wstring caption_ = L"50";
    rt::OleColor barColor_ = 0x808080;
    rt::OleColor backColor_ = 0;
    rt::OleColor foreColor_ = 0xFF00;
    std::shared_ptr<rt::Font> font_;
    bool enabled_ = true;
    int16_t mousePointer_ = 0;
    std::shared_ptr<rt::Picture> mouseIcon_;
    bool resizing_ = false;
    // Everything the last paint drew from, and the surface it drew on.
    struct Painted {
        CpuUsageColors colors;
        CpuHistory history{};
        std::wstring percentText;
        HFONT font = nullptr;
        HDC dc = nullptr;
        int width = 0, height = 0;
        bool operator==(const Painted& o) const;
    };
    std::optional<Painted> painted_;
};

inline const rt::ControlKind kCpuUsageControl = rt::UserControlKind<CpuUsageControl>(L"CpuUsageControl");

}  // namespace monitor
