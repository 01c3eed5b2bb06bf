/*
 * Keeps an icon in the notification area that shows load as bars and figures as a tooltip. Loading
 * opens the counters, makes the pictures, adds the icon and starts the timer, in that order, and
 * gives up by unloading if the counters fail. A tick copies the full-bar template, blanks its top
 * rows by the measured values and hands the result to the shell when pixels or tip have changed.
 * The icon's mouse events come back as mouse moves on the hidden form and open the memory window
 * or the menu. Unloading this form takes the other loaded windows with it.
 */
#include "monitor/tray_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "common/language.h"
#include "common/start_argument.h"
#include "common/window_alpha.h"
#include "controls/shell_open.h"
#include "monitor/main_form.h"
#include "monitor/monitor_app.h"
#include "monitor/performance_counters.h"
#include "monitor/registry_component.h"
#include "monitor/start_entry.h"
#include "monitor/tray_graphics.h"
#include "monitor/tray_icons.h"
#include "runtime/core/dates.h"
#include "runtime/forms/message_loop.h"
#include "runtime/core/message_box.h"
#include "runtime/core/values.h"
#include "runtime/core/window_subclass.h"

namespace monitor {
namespace {

using rt::ControlSpec;

constexpr UINT_PTR kSubclassId = 1;
// With this as the callback message the shell's notifications arrive as ordinary mouse moves. The
// mouse event sits where the x coordinate would be, and OnMouseMove reads it from there.
constexpr UINT kIconCallback = WM_MOUSEMOVE;
// The same colour as the "2" that OnLoad gives as the registry default.
constexpr int32_t kDefaultColourIndex = 2;

// The pixel scale matters beyond layout: OnMouseMove needs x unscaled to recognise the message
// number in it.
const rt::StoredSettings kDesign = {
    {L"Caption", L"Gaugeline tray"}, {L"BorderStyle", rt::kBorderFixedSingle}, {L"ShowInTaskbar", false},
    {L"ClientWidth", 3600}, {L"ClientHeight", 1500}, {L"ScaleMode", int16_t(rt::ScaleUnit::Pixels)},
};

// Both timers start disabled: Reset starts Timer1, and the motioff item starts Timer2. mnuFile is
// invisible because it is used as a popup. Label3 also carries the free memory text from a tick to
// the tooltip.
const ControlSpec kControls[] = {
    // kind              name        left  top   width height  Tag  stored settings / container
    {rt::kLabel,         L"Label1",  {120, 120, 3300, 255},   L"", {{L"Caption", L"CPU 0             CPU 1"}}},
    {rt::kLabel,         L"cpu0avg", {120, 420, 1200, 255},   L"", {{L"Caption", L".00 %"}}},
    {rt::kLabel,         L"cpu1avg", {1800, 420, 1200, 255},  L"", {{L"Caption", L".00 %"}}},
    {rt::kLabel,         L"Label2",  {120, 720, 1200, 255},   L"", {{L"Caption", L"00:00:00"}}},
    {rt::kLabel,         L"Label3",  {1800, 720, 1200, 255},  L"", {{L"Caption", L"100"}}},
    {rt::kCommandButton, L"BtnReSet", {120, 1020, 1200, 375}, L"", {{L"Caption", L"Reset"}}},
    {rt::kTimer,         L"Timer1",  {0, 0, 0, 0},            L"", {{L"Interval", 500}, {L"Enabled", false}}},
    {rt::kTimer,         L"Timer2",  {0, 0, 0, 0},            L"", {{L"Interval", 1000}, {L"Enabled", false}}},
    {rt::kMenu,          L"mnuFile", {},                      L"", {{L"Caption", L"File"}, {L"Visible", false}}},
    {rt::kMenu,          L"opt",     {},                      L"", {{L"Caption", L"Optimize Ram (Memory)"}}, L"mnuFile"},
    {rt::kMenu,          L"mnuBar",  {},                      L"", {{L"Caption", L"-"}}, L"mnuFile", 0},
    {rt::kMenu,          L"osopt",   {},                      L"", {{L"Caption", L"Open Tidewell 6"}}, L"mnuFile"},
    {rt::kMenu,          L"mnuBar",  {},                      L"", {{L"Caption", L"-"}}, L"mnuFile", 1},
    {rt::kMenu,          L"motioff", {},                      L"", {{L"Caption", L"Monitor Turn Off"}}, L"mnuFile"},
    {rt::kMenu,          L"mnuBar",  {},                      L"", {{L"Caption", L"-"}}, L"mnuFile", 2},
    {rt::kMenu,          L"ldkop",   {},                      L"", {{L"Caption", L"Lock DeskTop !"}}, L"mnuFile"},
    {rt::kMenu,          L"mnuBar",  {},                      L"", {{L"Caption", L"-"}}, L"mnuFile", 3},
    {rt::kMenu,          L"tod",     {},                      L"", {{L"Caption", L"Tools"}}, L"mnuFile"},
    {rt::kMenu,          L"pm",      {},                      L"", {{L"Caption", L"Process Manager"}}, L"tod"},
    {rt::kMenu,          L"stu",     {},                      L"", {{L"Caption", L"Start Up Manager"}}, L"tod"},
    {rt::kMenu,          L"ws",      {},                      L"", {{L"Caption", L"Windows Services"}}, L"tod"},
    {rt::kMenu,          L"mnuBar",  {},                      L"", {{L"Caption", L"-"}}, L"mnuFile", 4},
    {rt::kMenu,          L"strt",    {},                      L"", {{L"Caption", L"Load on startup"}}, L"mnuFile"},
    {rt::kMenu,          L"mnuExit", {},                      L"", {{L"Caption", L"Exit"}}, L"mnuFile"},
};

// Explorer broadcasts this message when it makes a new taskbar. Its number is assigned at run
// time, so it is looked up by name, once.
UINT TaskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

// Copies the top `rows` rows of a `width`-wide block of `from` at (fromX, 0) onto `to` at (toX, 0).
void CopyTopRows(const rt::DibSurface& from, int fromX, rt::DibSurface& to, int toX, int width, int rows) {
    // GDI may still hold drawing in its batch; the flush completes it before the pixels are read
    // directly.
    if (!from || !to) return;
    ::GdiFlush();
    // A negative count copies nothing and a large one stops at the shorter surface. Columns are
    // clipped pixel by pixel below.
    rows = std::clamp(rows, 0, std::min(from.Height(), to.Height()));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            if (from.Contains(fromX + x, y) && to.Contains(toX + x, y)) to.Row(y)[toX + x] = from.Row(y)[fromX + x];
}

// Makes `to` a copy of `from`, keeping `to`'s bitmap when the size and row order match.
void CopyInto(const rt::DibSurface& from, rt::DibSurface& to) {
    // Row order is compared too, because the pixels are copied as one block and a mismatch would
    // turn the picture upside down.
    if (!to || to.Width() != from.Width() || to.Height() != from.Height() || to.Rows() != from.Rows())
        to = rt::DibSurface::Create(from.Width(), from.Height(), from.Rows());
    // Tested again since Create may have given nothing; `to` then stays empty.
    if (to && from) {
        ::GdiFlush();
        std::copy_n(from.Bits(), static_cast<size_t>(from.Width()) * from.Height(), to.Bits());
    }
}

rt::DibSurface CopyOf(const rt::DibSurface& from) {
    rt::DibSurface copy;
    CopyInto(from, copy);
    return copy;
}

}  // namespace

// With three-digit figures the text is 71 characters long, within the 127 a shell tooltip can
// hold.
std::wstring TrayTip(const PublishedFigures& f, const std::wstring& freeRamText) {
    const std::wstring gap = L"\r\n\r\n";
    return L"CPU Usage " + std::to_wstring(f.cpuUsagePercent) + L" %" + gap + L"Free Ram " + freeRamText + L" %" + gap +
           L"CPU Temp " + std::to_wstring(f.cpuTemperature) + L" \u00B0C" + gap + L"HDD Temp " +
           std::to_wstring(f.hddTemperature) + L" \u00B0C";
}

// One row stands for 3.125 percent, so 50 percent takes 16 rows off the blank part and 100 percent
// takes 32. Blanking goes from the top, which leaves the coloured bar standing at the bottom. The
// clamp covers values below 0 or above 100.
int32_t BlankRows(double percent) {
    return std::clamp(rt::CLngPinned(kTrayIconSize - percent / 3.125), 0, kTrayIconSize);
}

// 12.5 gives "12.50 %" and 0.5 gives ".50 %", matching the ".00 %" the labels start with.
std::wstring AverageText(double average) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", average);
    std::wstring s = text;
    // The format "###.#0" writes no digit before the point for a value below 1.
    if (s.rfind(L"0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind(L"-0.", 0) == 0) s.erase(1, 1);
    return s + L" %";
}

TrayForm::TrayForm(Monitor& monitor) : Form(L"tryy", kDesign, kControls), monitor_(monitor) {
    Handle(L"Timer1", L"Timer", [this](rt::Control&, rt::EventArgs&) { Tick(); });
    // Works once per request: the menu item enables it, the display goes off one interval later,
    // and the timer disables itself so that the display is not turned off again every second.
    Handle(L"Timer2", L"Timer", [this](rt::Control& timer, rt::EventArgs&) {
        CurrentDisplayPower().TurnOff(Hwnd());
        timer.SetEnabled(false);
    });
    Handle(L"BtnReSet", L"Click", [this](rt::Control&, rt::EventArgs&) { Reset(); });
    // Shows the memory window first, then runs its button's handler as if it had been clicked.
    Handle(L"opt", L"Click", [this](rt::Control&, rt::EventArgs&) {
        MainForm& memory = monitor_.Memory();
        memory.ShowNormal();
        memory.XPButton1_Click();
    });
    Handle(L"motioff", L"Click", [this](rt::Control&, rt::EventArgs&) { Timer(L"Timer2").SetEnabled(true); });
    // The menu items that start a program of the monitor's folder.
    const struct {
        const wchar_t* item;
        const wchar_t* program;
        const wchar_t* argument;
    } starts[] = {
        {L"osopt", L"Tidewell6.exe", L""},
        {L"ldkop", L"Abbotly.exe", common::kSuiteToolArgument},
        {L"pm", L"Saltrim.exe", common::kSuiteToolArgument},
        {L"stu", L"Gildrey.exe", common::kSuiteToolArgument},
        {L"ws", L"Rookhaven.exe", common::kServicesToolArgument},
    };
    // Program and argument are copied into the handler, because the table is gone once the
    // constructor returns.
    for (const auto& start : starts)
        Handle(start.item, L"Click", [program = start.program, argument = start.argument](rt::Control&, rt::EventArgs&) {
            controls::OpenInProgramFolder(program, argument);
        });
    Handle(L"strt", L"Click", [this](rt::Control&, rt::EventArgs&) { ToggleStartEntry(); });
    // An unload from code is not the system menu's close, so OnQueryUnload lets it through.
    Handle(L"mnuExit", L"Click", [this](rt::Control&, rt::EventArgs&) { Unload(); });
}

// The subclass holds a raw pointer to this form, so it must go while the form still exists.
// RemoveIcon does nothing if the unload has already removed the icon.
TrayForm::~TrayForm() {
    RemoveIcon();
    if (Hwnd()) rt::RemoveSubclass(Hwnd(), &TrayForm::Subclass, kSubclassId);
}

rt::Label& TrayForm::Text(const wchar_t* name) const { return *Find<rt::Label>(name); }
rt::TimerControl& TrayForm::Timer(const wchar_t* name) const { return *Find<rt::TimerControl>(name); }

void TrayForm::SetStartEntryChecked(bool checked) {
    if (rt::Menu* strt = Find<rt::Menu>(L"strt")) strt->SetChecked(checked);
}

bool TrayForm::StartEntryChecked() const {
    const rt::Menu* strt = Find<rt::Menu>(L"strt");
    return strt && strt->Checked();
}

// --- load and unload ---

void TrayForm::OnLoad() {
    const std::pair<const wchar_t*, int> captions[] = {{L"opt", 1329}, {L"osopt", 1328}, {L"motioff", 1327},
                                                       {L"ldkop", 1326}, {L"tod", 1325},  {L"strt", 1324},
                                                       {L"mnuExit", 1323}};
    for (auto& [name, id] : captions) Find<rt::Menu>(name)->SetCaption(common::LangText(id));
    // The memory window is asked for its check box only when it is loaded; otherwise the item
    // starts unchecked.
    SetStartEntryChecked(monitor_.Memory().IsLoaded() && monitor_.Memory().StartEntryCheck() != rt::kUnchecked);
    rt::AddSubclass(Hwnd(), &TrayForm::Subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));

    PerformanceCounters& pdh = CurrentPerformanceCounters();
    if (!pdh.OpenQuery()) {
        // FailStart unloads the form, so the load must stop right after it.
        FailStart(L"Windows performance service disabled or broken!", MB_ICONERROR);
        return;
    }
    // The icon has room for two bars: eight processors count as two, and a reported 0 counts as
    // one. Later code therefore has just these two cases to handle.
    processors_ = static_cast<int32_t>(std::clamp<uint32_t>(pdh.Processors(), 1, 2));
    for (int32_t i = 0; i < processors_; ++i) counters_[i] = pdh.AddCounter(ProcessorCounterPath(pdh, i));
    if (counters_[processors_ - 1] == 0) {
        FailStart(L"CPU usage query failed!", MB_ICONINFORMATION);
        return;
    }
    if (processors_ == 1) {
        FindControl(L"cpu1avg")->SetVisible(false);
        Text(L"Label1").SetCaption(common::LangText(1751));
        // Bounds are in twips, so the 60 pixels are converted before they are stored.
        rt::TwipsRect b = FindControl(L"cpu0avg")->Bounds();
        b.left = static_cast<int32_t>(rt::PixelsToTwipsX(60));
        FindControl(L"cpu0avg")->Move(b);
    }

    // ApplyTrayColour paints one of these and copies it to template_, so the pictures must exist
    // before the colour is applied.
    singleColor_ = MakeBarPicture(BarPicture::SingleColor);
    singleBlank_ = MakeBarPicture(BarPicture::SingleBlank);
    dualColor_ = MakeBarPicture(BarPicture::DualColor);
    dualBlank_ = MakeBarPicture(BarPicture::DualBlank);
    // A colour that is no number falls back to the default, so the icon is always made.
    const rt::Variant stored = GetRegValue(L"Tamberlin", L"Ebbwatch", L"Color", L"2", HKEY_LOCAL_MACHINE, L"SOFTWARE");
    ApplyTrayColour(rt::CInt(stored.AsString()).value_or(kDefaultColourIndex));

    Show();
    rt::DoEvents();
    // Made from the coloured template, and kept as a member because AddIcon uses it again for a
    // new taskbar.
    formIcon_ = IconFromBitmap(template_.Bitmap(), kTrayTransparent);
    AddIcon();
    // Minimising leads to OnResize, which hides the window and leaves the icon.
    SetWindowState(rt::kWindowMinimized);
    // Draws the first icon without waiting for the timer. Reset then sets the count back to 0, so
    // this sample stays out of the averages.
    Tick();
    Reset();
}

void TrayForm::FailStart(const wchar_t* message, UINT icon) {
    rt::ShowMessageBox(Hwnd(), message, L"", icon | MB_SETFOREGROUND);
    // Set before Unload, because OnQueryUnload looks at it to skip the shutdown of things that
    // never started.
    failedStart_ = true;
    Unload();
}

void TrayForm::OnQueryUnload(int16_t& cancel, int16_t unloadMode) {
    // Mode 0 is the close command of the window's own menu. Other modes are real unloads and go on
    // to the shutdown below.
    if (unloadMode == 0) {
        // Closed from its system menu: it only goes back to the tray.
        cancel = 1;
        SetWindowState(rt::kWindowMinimized);
        return;
    }
    if (failedStart_) return;
    // Stopped before the query closes, since a tick reads the counters.
    Timer(L"Timer1").SetEnabled(false);
    CurrentPerformanceCounters().CloseQuery();
    RemoveIcon();
}

void TrayForm::OnUnload(int16_t&) {
    // Every other loaded window goes, last loaded first; the memory window's unload ends the program.
    std::vector<rt::Form*> loaded = rt::LoadedForms();
    // Unloading one window may unload others in the list, so each is tested again when its turn
    // comes.
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if (*it != this && (*it)->IsLoaded()) (*it)->Unload();
}

// The single place that hides the window when it is minimised, whether by the user, the load or a
// cancelled close.
void TrayForm::OnResize() {
    if (WindowState() == rt::kWindowMinimized) Hide();
}

LRESULT CALLBACK TrayForm::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    // `self` is the form pointer OnLoad registered. iconAdded_ keeps a new taskbar from getting an
    // icon that was never added or has been removed, and the message is passed on in either case.
    auto* tray = reinterpret_cast<TrayForm*>(self);
    // A new taskbar has an empty notification area: the icon goes in again.
    if (message == TaskbarCreatedMessage() && tray->iconAdded_) tray->AddIcon();
    return rt::NextSubclass(hwnd, message, wParam, lParam);
}

// --- the icon ---

void TrayForm::AddIcon() {
    TrayIconRecord record;
    record.window = Hwnd();
    record.callbackMessage = kIconCallback;
    record.icon = formIcon_.get();
    record.tip = TrayTip(monitor_.Figures(), Text(L"Label3").Caption());
    // A failed repeat does not clear the flag, so later ticks and taskbars still try to put the
    // icon back.
    iconAdded_ = CurrentTrayIcons().Add(record) || iconAdded_;
    // The shell now shows the form's own icon: the next tick gives it the drawn one.
    handedPixels_.clear();
}

// The flag makes a second call harmless; both the unload and the destructor come through here.
void TrayForm::RemoveIcon() {
    if (!iconAdded_) return;
    TrayIconRecord record;
    record.window = Hwnd();
    CurrentTrayIcons().Delete(record);
    iconAdded_ = false;
}

void TrayForm::ApplyTrayColour(int32_t index) {
    const COLORREF colour = TrayColour(index);
    if (processors_ == 1) {
        // The qualifier is needed: inside the class the plain name would find this member and not
        // the free function.
        monitor::ApplyTrayColour(singleColor_, colour, false);
        // A separate copy: a tick draws into picture_, which starts from this template and leaves
        // it untouched.
        template_ = CopyOf(singleColor_);
    } else {
        monitor::ApplyTrayColour(dualColor_, colour, true);
        template_ = CopyOf(dualColor_);
    }
}

void TrayForm::Tick() {
    const PublishedFigures& figures = monitor_.Figures();
    rt::Label& freeRam = Text(L"Label3");
    freeRam.SetCaption(std::to_wstring(figures.freeRamPercent));
    const std::wstring tip = TrayTip(figures, freeRam.Caption());
    // Reset sets just the count to 0; the sums are cleared here, on the first tick after it.
    if (ticks_ == 0) sums_[0] = sums_[1] = 0;
    // Blanking erases pixels, so each tick starts from the full bars. Drawing on the last picture
    // would let a bar shrink but never grow.
    CopyInto(template_, picture_);

    PerformanceCounters& pdh = CurrentPerformanceCounters();
    // One collection serves both reads below, so the two processors are measured over the same
    // span.
    pdh.Collect();
    // A reading with any other status adds nothing to the sums and does not blank its bar.
    const auto valid = [](const CounterReading& r) { return r.status == 0 || r.status == 1; };
    const CounterReading first = pdh.Read(counters_[0]);
    if (valid(first)) {
        sums_[0] += first.value;
        // With one processor the bar shows its load. With two, the left bar shows free memory and
        // the right one the published processor usage, while the counters feed only the averages.
        // At 25 percent free, 8 rows of the left bar stay coloured.
        if (processors_ == 1)
            CopyTopRows(singleBlank_, 0, picture_, 0, kTrayIconSize, BlankRows(first.value));
        else
            CopyTopRows(dualBlank_, 15, picture_, 0, 15, BlankRows(rt::Val(freeRam.Caption()).value()));
    }
    if (processors_ == 2) {
        const CounterReading second = pdh.Read(counters_[1]);
        if (valid(second)) {
            sums_[1] += second.value;
            // Columns 17 to 31, as the left bar fills 0 to 14; columns 15 and 16 stay as the
            // template has them, between the bars.
            CopyTopRows(dualBlank_, 17, picture_, 17, 15, BlankRows(figures.cpuUsagePercent));
        }
    }

    HandIcon(tip);
    // Counted after the drawing, so the sums above are cleared just once per reset.
    ticks_ += 1;
    // The labels are updated only while the window is open in its normal state.
    if (WindowState() == rt::kWindowNormal) ShowAverages();
}

void TrayForm::HandIcon(const std::wstring& tip) {
    if (!picture_) return;
    ::GdiFlush();
    const uint32_t* bits = picture_.Bits();
    const size_t count = static_cast<size_t>(picture_.Width()) * picture_.Height();
    // The same pixels and tip as the shell holds: asking it again would change nothing on screen.
    if (!handedPixels_.empty() && tip == handedTip_ && std::equal(bits, bits + count, handedPixels_.begin(), handedPixels_.end()))
        return;
    // This icon lives until the function returns, which is after the shell has been given it.
    rt::UniqueIcon icon = IconFromBitmap(picture_.Bitmap(), kTrayTransparent);
    if (!icon) return;  // the icon keeps its previous image
    TrayIconRecord record;
    record.window = Hwnd();
    record.callbackMessage = kIconCallback;
    record.icon = icon.get();
    record.tip = tip;
    // A shell that lost the icon takes it again.
    bool taken = CurrentTrayIcons().Modify(record);
    // The flag is tested so that an icon taken away on purpose is not put back.
    if (!taken && iconAdded_) taken = CurrentTrayIcons().Add(record);
    if (taken) {
        // Remembered only once the shell has accepted them; the test above relies on these being
        // what is on screen.
        handedPixels_.assign(bits, bits + count);
        handedTip_ = tip;
    } else {
        // Forgetting the pixels makes the next tick try again even if nothing has changed.
        handedPixels_.clear();
    }
}

void TrayForm::ShowAverages() {
    // Right after a reset there is nothing to divide by, so the labels keep their ".00 %".
    if (ticks_ == 0) return;
    // Three ticks of 10, 20 and 30 percent sum to 60 and show as "20.00 %".
    Text(L"cpu0avg").SetCaption(AverageText(sums_[0] / ticks_));
    if (processors_ == 2) Text(L"cpu1avg").SetCaption(AverageText(sums_[1] / ticks_));
    // A clock set back would give a negative span; it is shown as zero.
    const int64_t seconds = std::max<int64_t>(rt::DateDiffSeconds(resetTime_, rt::Now()), 0);
    wchar_t elapsed[32];
    // Hours start again after a day: 90061 seconds are 25 hours, 1 minute and 1 second and show as
    // "01:01:01".
    std::swprintf(elapsed, 32, L"%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600 % 24),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    Text(L"Label2").SetCaption(elapsed);
}

void TrayForm::Reset() {
    rt::TimerControl& timer = Timer(L"Timer1");
    // Turned off first and on again last, so no tick falls between the cleared count and the new
    // start time.
    timer.SetEnabled(false);
    Text(L"Label2").SetCaption(L"00:00:00");
    ticks_ = 0;
    Text(L"cpu0avg").SetCaption(L".00 %");
    Text(L"cpu1avg").SetCaption(L".00 %");
    resetTime_ = rt::Now();
    timer.SetEnabled(true);
}

// --- the icon's mouse messages and the menu ---

void TrayForm::OnMouseMove(int16_t, int16_t, float x, float) {
    // Here x is the shell's mouse message, for example 515 for a double click. At 15 twips to a
    // pixel the form is 240 pixels wide, so a real move inside it stays below that number.
    const int message = static_cast<int>(x);
    if (message == WM_LBUTTONDBLCLK) {
        monitor_.Memory().ShowNormal();
    } else if (message == WM_RBUTTONUP) {
        ::SetForegroundWindow(Hwnd());
        // The form has to be in the foreground by now, or the popup would stay open when the user
        // clicks elsewhere.
        PopupMenu(*Find<rt::Menu>(L"mnuFile"));
    }
}

void TrayForm::ToggleStartEntry() {
    MainForm& memory = monitor_.Memory();
    const int16_t state = memory.StartEntryCheck();
    // A box in a third, greyed state gives no clear wish, so nothing is changed.
    if (state != rt::kUnchecked && state != rt::kChecked) return;
    const bool wanted = state == rt::kUnchecked;
    const bool done = wanted ? WriteUserStartEntry() : DeleteUserStartEntry();
    // The box is set from what is really stored after the attempt, so it is right even when the
    // write or delete failed.
    memory.SetStartEntryCheck(UserStartEntryPresent() ? rt::kChecked : rt::kUnchecked);
    if (!done) {
        rt::ShowMessageBox(Hwnd(), StartEntryFailedText(), L"Start Up", MB_ICONEXCLAMATION);
        return;
    }
    rt::ShowMessageBox(Hwnd(),
                       wanted ? L"Rudaze Revazudez will run on Windows start Up"
                              : L"Rudaze Revazudez will not run on Windows start Up",
                       L"Start Up", MB_ICONINFORMATION);
}

}  // namespace monitor
