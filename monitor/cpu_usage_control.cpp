/*
 * Samples the processor load on a timer and paints it as a segment bar and a moving graph.
 * StartMonitor takes a first reading to compare with, turns the timer on and calls Tick; Tick
 * takes a sample, turns it into the percentage text and hands it to Draw, which pushes it onto the
 * history before Redraw paints. Setters that change the look go through the same Draw.
 * PaintCpuUsage gets what it draws as arguments, so Redraw can compare a snapshot with the last
 * paint and skip one that would change nothing.
 */
#include "monitor/cpu_usage_control.h"

#include <shellapi.h>
#include <algorithm>
#include "runtime/core/handles.h"
#include "runtime/core/values.h"
#include "runtime/core/windows_version.h"
#include "runtime/forms/ole_color.h"
#include "runtime/forms/twips.h"

namespace monitor {
namespace {

constexpr uint32_t kSampleMilliseconds = 500;
// The high bit marks a system colour, with its index in the low byte: 0x11 is COLOR_GRAYTEXT, 0x0F
// is COLOR_BTNFACE.
constexpr rt::OleColor kGrayText = 0x80000011;
constexpr rt::OleColor kButtonFace = 0x8000000F;

// The two parts' design sizes in twips: the bar 990 x 1095, the graph 3615 x 975 from x 1080.
constexpr int32_t kBarWidth = 990, kBarHeight = 1095, kGraphLeft = 1080, kGraphWidth = 3615, kGraphHeight = 975;

// Shapes take the DC's own brush and pen, recoloured: a paint makes no GDI object.
void Fill(HDC dc, const RECT& r, COLORREF c) {
    ::SetDCBrushColor(dc, c);
    ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

// A line with both end points, in the colour of the DC pen (selected by the caller).
void Line(HDC dc, POINT a, POINT b, COLORREF c) {
    ::MoveToEx(dc, a.x, a.y, nullptr);
    ::LineTo(dc, b.x, b.y);
    ::SetPixelV(dc, b.x, b.y, c);
}

// The graph's drawing units: x 0..100 across, y 5..105 from top to bottom.
POINT GraphPoint(const RECT& g, double x, double y) {
    // One less than the size, so x = 100 and y = 105 fall on the last pixel inside the rectangle,
    // whose right and bottom edges are exclusive. In a graph 241 pixels wide w is 240, and x = 50
    // lands 120 pixels from the left.
    const int32_t w = g.right - g.left - 1, h = g.bottom - g.top - 1;
    return POINT{g.left + rt::CLngPinned(x * w / 100.0), g.top + rt::CLngPinned((y - 5) * h / 100.0)};
}

}  // namespace

CpuUsageLayout DesignCpuUsageLayout() {
    const int barW = rt::TwipsToPixelsX(kBarWidth), barH = rt::TwipsToPixelsY(kBarHeight);
    const int graphL = rt::TwipsToPixelsX(kGraphLeft);
    return CpuUsageLayout{RECT{0, 0, barW, barH},
                          RECT{graphL, 0, graphL + rt::TwipsToPixelsX(kGraphWidth), rt::TwipsToPixelsY(kGraphHeight)}};
}

// A value of 35 lights segments 7 to 12, because segment 7 needs 30 and segment 6 needs 40. From
// segment 10 down the limit is 0 or less, so without the test for zero the three lowest would be
// lit at no load.
bool SegmentLit(int k, int32_t value) { return value != 0 && value >= 100 - 10 * k; }

void PaintCpuUsage(HDC dc, const CpuUsageLayout& layout, const CpuUsageColors& colors, int32_t value,
                   const CpuHistory& history, HFONT font, const std::wstring& percentText) {
    const COLORREF gray = ::GetSysColor(COLOR_GRAYTEXT), face = ::GetSysColor(COLOR_BTNFACE);
    const RECT& bar = layout.bar;
    Fill(dc, bar, colors.back);
    for (int k = 0; k < kCpuSegments; ++k) {
        const COLORREF c = !colors.enabled ? gray : SegmentLit(k, value) ? colors.fore : colors.bar;
        // Fixed pixels: two rows lit and one left dark, so segment 0 takes rows 5 and 6 and
        // segment 12 rows 41 and 42.
        Fill(dc, RECT{bar.left + 5, bar.top + 3 * k + 5, bar.left + 56, bar.top + 3 * k + 7}, c);
    }
    {
        rt::ScopedSelect selectFont(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, colors.fore);
        // DrawTextW takes a writable rectangle, so it gets a copy and the layout stays as it is.
        RECT text = bar;
        ::DrawTextW(dc, percentText.c_str(), static_cast<int>(percentText.size()), &text,
                    DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    }

    const RECT& g = layout.graph;
    Fill(dc, g, colors.back);
    // Undone by RestoreDC at the end: the clip and the stock pen must not stay on a DC that later
    // paints use again.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, g.left, g.top, g.right, g.bottom);
    ::SelectObject(dc, ::GetStockObject(DC_PEN));
    const COLORREF grid = colors.enabled ? colors.bar : gray;
    ::SetDCPenColor(dc, grid);
    // The horizontal lines stand at y = 14, 28 and so on to 140, but the scale ends at 105, so the
    // clip drops those from k = 8 (112) on and seven remain. The vertical ones start above the top
    // edge and end at y = 100, a little short of the bottom.
    for (int k = 1; k <= 10; ++k) {
        Line(dc, GraphPoint(g, 0, 14 * k), GraphPoint(g, 100, 14 * k), grid);
        Line(dc, GraphPoint(g, 10 * k, 0), GraphPoint(g, 10 * k, 100), grid);
    }
    const COLORREF curve = colors.enabled ? colors.fore : face;
    ::SetDCPenColor(dc, curve);
    // 100 samples make 99 pieces. A load of 0 gives y = 105, the bottom, and 100 gives y = 5, the
    // top; the newest sample sits at x = 99.
    for (int i = 0; i + 1 < kCpuHistory; ++i)
        Line(dc, GraphPoint(g, i, 105 - history[i]), GraphPoint(g, i + 1, 105 - history[i + 1]), curve);
    ::RestoreDC(dc, saved);
}

// Read and written in this order.
const rt::StoredProperties<CpuUsageControl>& CpuUsageControl::Table() {
    using P = rt::StoredProperties<CpuUsageControl>;
    using C = CpuUsageControl;
    using V = rt::PropertyValue;
    auto ambientFont = [](const C& c) { return V(c.Site().AmbientFont()); };
    // Built on the first call and shared by all instances, so the entries get the control as an
    // argument and capture none. The lambdas that take a value store it straight in the field,
    // past the setter, without an announcement or a repaint.
    static const P table({
        {L"BarColor", P::Constant(0x808080), P::Constant(0x808080), [](const C& c) { return V(c.barColor_); },
         [](C& c, const V& v) { c.barColor_ = v.AsColor(); }, P::Through(&C::SetBarColor)},
        {L"BackColor", P::Constant(0), P::Constant(0), [](const C& c) { return V(c.backColor_); },
         [](C& c, const V& v) { c.backColor_ = v.AsColor(); }, P::Through(&C::SetBackColor)},
        {L"Enabled", P::Constant(true), P::Constant(true), [](const C& c) { return V(c.enabled_); },
         [](C& c, const V& v) { c.enabled_ = v.AsBool(); }, P::Through(&C::SetEnabled)},
        P::FontField(L"Font", ambientFont, ambientFont, &C::font_, &C::SetFont),
        {L"ForeColor", P::Constant(0xFF00), P::Constant(0xFF00), [](const C& c) { return V(c.foreColor_); },
         [](C& c, const V& v) { c.foreColor_ = v.AsColor(); }, P::Through(&C::SetForeColor)},
        {L"MouseIcon", P::Constant(V()), P::Constant(V()),
         [](const C& c) { return c.mouseIcon_ ? V(c.mouseIcon_) : V(); },
         [](C& c, const V& v) { c.mouseIcon_ = v.AsPicture(); }, P::Through(&C::SetMouseIcon)},
        {L"MousePointer", P::Constant(int16_t{0}), P::Constant(int16_t{0}),
         [](const C& c) { return V(c.mousePointer_); },
         [](C& c, const V& v) { c.mousePointer_ = rt::SettingOr<int16_t>(v, 0); },
         P::Through(&C::SetMousePointer)},
        P::Field(L"Caption", L"50", &C::caption_, P::Through(&C::SetCaption)),
        // Reached by name only.
        {L"SystemName", nullptr, nullptr, [](const C& c) { return V(c.SystemName()); }, nullptr, nullptr},
        {L"PercentUsed", nullptr, nullptr, [](const C& c) { return V(c.PercentUsed()); }, nullptr, nullptr},
        {L"Actived", nullptr, nullptr, [](const C& c) { return V(c.Actived()); }, nullptr, nullptr},
    });
    return table;
}

// --- life cycle ---

void CpuUsageControl::Initialize() {
    GetSurface().SetScaleMode(rt::ScaleUnit::Pixels);
    refresh_ = &Site().CreateTimer(L"tmrRefresh");
    refresh_->SetEnabled(false);
    refresh_->SetInterval(kSampleMilliseconds);
    refresh_->SetHandler([this] { Tick(); });
}

void CpuUsageControl::InitProperties() {
    font_ = Site().AmbientFont();
    Redraw();
}

void CpuUsageControl::ReadProperties(const rt::PropertyBag& bag) {
    Table().Read(*this, bag);
    // Loading fills the fields only, so the surface is told here, before one repaint for all the
    // properties.
    GetSurface().SetEnabled(enabled_);
    GetSurface().SetMousePointer(mousePointer_);
    GetSurface().SetMouseIcon(mouseIcon_);
    Redraw();
}

void CpuUsageControl::Resize() {
    // Setting the width or height below may raise Resize again; the flag makes such a nested call
    // return at once.
    if (resizing_) return;
    resizing_ = true;
    // The control is as wide as its two parts and as high as the bar, and so is the graph: no
    // strip under it is left unpainted.
    rt::Surface& s = GetSurface();
    s.SetWidth(kBarWidth + kGraphWidth);
    s.SetHeight(kBarHeight);
    layout_.graph.bottom = layout_.graph.top + (layout_.bar.bottom - layout_.bar.top);
    resizing_ = false;
    Redraw();
}

// --- sampling ---

bool CpuUsageControl::NtFamily() const {
    std::optional<rt::WindowsVersion> version = rt::RunningWindowsVersion();
    // A version that can't be read counts as NT, which selects the counter path.
    return !version || version->platformId == VER_PLATFORM_WIN32_NT;
}

std::wstring CpuUsageControl::SystemName() const { return NtFamily() ? L"Windows NT" : L"Windows 9x"; }

bool CpuUsageControl::Actived() const { return refresh_ && refresh_->Enabled(); }

void CpuUsageControl::StartMonitor() {
    ProcessorTimes& times = CurrentProcessorTimes();
    times.RaisePriorities();
    if (NtFamily()) {
        // Without counters previous_ stays as it was, and the Tick below tries again; if that
        // fails too, it records the failure.
        if (std::optional<ProcessorCounters> counters = times.Counters()) previous_ = *counters;
    } else {
        times.StartStatistics();
    }
    failed_ = false;
    RaiseEvent(L"Started");
    // Enabled before the first Tick, because a Tick that fails turns the timer off; the other way
    // round it would be left running.
    if (refresh_) refresh_->SetEnabled(true);
    Tick();
}

void CpuUsageControl::StopMonitor() {
    if (refresh_) refresh_->SetEnabled(false);
    if (!NtFamily()) CurrentProcessorTimes().StopStatistics();
    // Clears the graph and the text, but lastSample_ stays, so PercentUsed still gives the last
    // load after a stop.
    history_.fill(0);
    percentText_ = L"0%";
    Draw(0);
    RaiseEvent(L"Stopped");
}

std::optional<int32_t> CpuUsageControl::TakeSample() {
    ProcessorTimes& times = CurrentProcessorTimes();
    // Here the statistic is the load itself and a missing one reads as 0, so this branch never
    // reports a failure.
    if (!NtFamily()) return static_cast<int32_t>(times.ReadStatistic().value_or(0));
    std::optional<ProcessorCounters> counters = times.Counters();
    if (!counters) return std::nullopt;
    const int32_t load = LoadBetween(previous_, *counters);
    // Moved on only after the load is worked out; earlier, the new counters would be compared with
    // themselves.
    previous_ = *counters;
    return load;
}

void CpuUsageControl::Tick() {
    // Taken before the new sample: after samples of 12 and then 30 the caption is 12 and the text
    // 30%.
    caption_ = std::to_wstring(lastSample_);
    std::optional<int32_t> sample = TakeSample();
    if (!sample) {
        // Stopped until started again; the failure reads as -1, never as an idle processor.
        failed_ = true;
        lastSample_ = -1;
        if (refresh_) refresh_->SetEnabled(false);
        percentText_ = L"0%";
        // Nothing goes into the history on a failure, so the curve stays where it was, and Change
        // is not raised.
        Redraw();
        return;
    }
    lastSample_ = *sample;
    // The old value is read back from the text, "37%" giving 37. After a stop or a failure the
    // text is "0%", so a first sample of 0 raises no Change.
    const int32_t old = static_cast<int32_t>(rt::Val(percentText_.substr(0, percentText_.find(L'%'))).value());
    percentText_ = std::to_wstring(lastSample_) + L"%";
    Draw(lastSample_, Repaint::WhenChanged);
    if (old != lastSample_) RaiseEvent(L"Change");
}

// --- properties ---

void CpuUsageControl::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    PropertyChanged(L"Caption");
}

void CpuUsageControl::SetBackColor(rt::OleColor color) {
    backColor_ = color;
    PropertyChanged(L"BackColor");
    // Draw also shifts its value into the history, so the graph moves one step and the bar shows
    // no lit segment until the next sample.
    Draw(0);
}

void CpuUsageControl::SetForeColor(rt::OleColor color) {
    foreColor_ = color;
    PropertyChanged(L"ForeColor");
    Draw(0);
}

void CpuUsageControl::SetBarColor(rt::OleColor color) {
    barColor_ = color;
    PropertyChanged(L"BarColor");
    Draw(0);
}

void CpuUsageControl::SetFont(std::shared_ptr<rt::Font> font) {
    font_ = std::move(font);
    PropertyChanged(L"Font");
    Draw(0);
}

void CpuUsageControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling stops the sampling, but enabling does not resume it: that takes StartMonitor.
    if (!enabled && Actived()) refresh_->SetEnabled(false);
    if (Sited()) GetSurface().SetEnabled(enabled);
    PropertyChanged(L"Enabled");
    Draw(0);
}

bool CpuUsageControl::SetMousePointer(int32_t pointer) {
    // Checked before the cast, which would turn 40000 into -25536.
    if (pointer < INT16_MIN || pointer > INT16_MAX) return false;
    mousePointer_ = static_cast<int16_t>(pointer);
    if (Sited()) GetSurface().SetMousePointer(mousePointer_);
    PropertyChanged(L"MousePointer");
    return true;
}

void CpuUsageControl::SetMouseIcon(std::shared_ptr<rt::Picture> icon) {
    mouseIcon_ = std::move(icon);
    if (Sited()) GetSurface().SetMouseIcon(mouseIcon_);
    PropertyChanged(L"MouseIcon");
}

void CpuUsageControl::AboutBox() {
    if (!Sited()) return;
    HWND owner = Site().ParentFormHwnd();
    HICON icon = reinterpret_cast<HICON>(::SendMessageW(owner, WM_GETICON, ICON_BIG, 0));
    ::ShellAboutW(GetSurface().Hwnd(), L"Gaugeline#Processor load", L"Processor load of the Tidewell 6 monitor", icon);
}

// --- drawing ---

CpuUsageColors CpuUsageControl::Colors() const {
    CpuUsageColors c;
    c.enabled = enabled_;
    c.bar = rt::TranslateOleColor(barColor_);
    // The bar colour needs no such choice, since PaintCpuUsage swaps it for gray itself when
    // disabled.
    c.back = rt::TranslateOleColor(enabled_ ? backColor_ : kButtonFace);
    c.fore = rt::TranslateOleColor(enabled_ ? foreColor_ : kGrayText);
    return c;
}

// Whatever else comes to be drawn must be compared here, or a WhenChanged paint would be skipped
// wrongly. The layout is left out because Resize, which changes it, repaints always.
bool CpuUsageControl::Painted::operator==(const Painted& o) const {
    return colors.bar == o.colors.bar && colors.back == o.colors.back && colors.fore == o.colors.fore &&
           colors.enabled == o.colors.enabled && history == o.history && percentText == o.percentText &&
           font == o.font && dc == o.dc && width == o.width && height == o.height;
}

void CpuUsageControl::Draw(int32_t value, Repaint repaint) {
    // The rotation brings the oldest sample to the end, where the new one overwrites it: 1, 2, 3
    // becomes 2, 3, 1 and then 2, 3, value.
    std::rotate(history_.begin(), history_.begin() + 1, history_.end());
    history_.back() = value;
    Redraw(repaint);
}

void CpuUsageControl::Redraw(Repaint repaint) {
    if (!Sited()) return;
    rt::Surface& s = GetSurface();
    if (!s.Dc()) return;
    Painted now{Colors(), history_, percentText_, font_ ? font_->Handle() : nullptr, s.Dc(), s.PixelWidth(), s.PixelHeight()};
    // A sample that moves nothing drawn (a steady load through the whole graph): the surface
    // already shows it.
    if (repaint == Repaint::WhenChanged && painted_ && *painted_ == now) return;
    PaintCpuUsage(s.Dc(), layout_, Colors(), history_.back(), history_, now.font, percentText_);
    // Kept after forced paints too, so the next WhenChanged compares with what the surface really
    // shows.
    painted_ = std::move(now);
    s.Refresh();
}

}  // namespace monitor
