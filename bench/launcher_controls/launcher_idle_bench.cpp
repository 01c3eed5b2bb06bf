// Idle cost of the launcher's controls: a window with twelve link labels and nine launcher buttons
// is shown, and the thread's message loop runs for a while with the pointer away from it, then
// during a hover over one link, then away again. Reported: timer messages and loop wake-ups per
// second in each phase; the hover phase is the peer the idle phases are compared with.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/loop_meter.h"
#include "launcher_controls/launcher_style_button.h"
#include "launcher_controls/link_label.h"
#include "runtime/forms/form.h"
#include "runtime/forms/user_control_host.h"

int main() {
    std::vector<rt::ControlSpec> table;
    for (int i = 0; i < 12; ++i) {
        table.emplace_back(launcher_controls::kLinkLabel, L"lnkTool" + std::to_wstring(i),
                           rt::TwipsRect{4200, 300 + i * 360, 2400, 255}, L"",
                           rt::StoredSettings{{L"Caption", L"Tool " + std::to_wstring(i)}, {L"BackStyle", 0}});
    }
    for (int i = 0; i < 9; ++i) {
        table.emplace_back(launcher_controls::kLauncherStyleButton, L"StyleButton" + std::to_wstring(i + 1),
                           rt::TwipsRect{120, 300 + i * 500, 3000, 450}, L"",
                           rt::StoredSettings{{L"ButtonStyle", i < 5 ? 9 : 7}, {L"CheckBoxMode", i < 5}});
    }
    rt::Form form(L"IdleBench", {{L"ClientWidth", 7500}, {L"ClientHeight", 5100}}, std::move(table));
    form.Show();
    bench::LoopMeter meter;

    // Pointer away from the window.
    bench::PointerTo(form.Hwnd(), -200, -200);
    meter.Run(0.3);
    const bench::LoopRates idle = meter.Run(2.0);

    // A hover over one link: its move starts the poll, which runs until the pointer leaves.
    // The link has no window: the form takes the move at the link's place.
    const RECT link = form.FindControl(L"lnkTool3")->PixelBounds();
    bench::PointerTo(form.Hwnd(), link.left + 20, link.top + 8);
    ::SendMessageW(form.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(link.left + 20, link.top + 8));
    const bench::LoopRates hover = meter.Run(2.0);

    bench::PointerTo(form.Hwnd(), -200, -200);
    meter.Run(0.3);
    const bench::LoopRates after = meter.Run(2.0);

    form.Unload();

    std::printf("window with 12 link labels and 9 launcher buttons, pointer away and over one link\n");
    std::printf("%-22s %14s %18s\n", "phase", "WM_TIMER/s", "loop wake-ups/s");
    std::printf("%-22s %14.1f %18.1f\n", "idle", idle.timersPerSecond, idle.wakeupsPerSecond);
    std::printf("%-22s %14.1f %18.1f\n", "hover (peer)", hover.timersPerSecond, hover.wakeupsPerSecond);
    std::printf("%-22s %14.1f %18.1f\n", "idle after the hover", after.timersPerSecond, after.wakeupsPerSecond);
    const double ratio = hover.timersPerSecond > 0 ? idle.timersPerSecond / hover.timersPerSecond : 0;
    std::printf("idle timer messages / hover timer messages = %.3f\n", ratio);
    return 0;
}
