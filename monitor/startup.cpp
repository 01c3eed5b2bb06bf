/*
 * Starts the program and runs its message loop. RunMonitorProgram prepares the caption table and
 * title, and StartMonitor then loads the language and the windows. A hidden start is the default;
 * only the exact start argument shows the memory window.
 */
#include "monitor/startup.h"

#include <windows.h>
#include <commctrl.h>
#include "common/language.h"
#include "common/start_argument.h"
#include "monitor/main_form.h"
#include "monitor/monitor_app.h"
#include "monitor/registry_places.h"
#include "monitor/temperature_form.h"
#include "monitor/tray_form.h"
#include "monitor/window_placement.h"
#include "runtime/core/app_info.h"
#include "runtime/core/instance.h"
#include "runtime/forms/message_loop.h"
#include "runtime/forms/program_end.h"

namespace monitor {
namespace {

const wchar_t kProgramTitle[] = L"Gaugeline";
const wchar_t kProductKey[] = L"SOFTWARE\\Quillmoor\\Tidewell 6";
// Left edge of both windows in the hidden start (twips): far off every screen.
constexpr int32_t kOffScreenLeft = -60000;

}  // namespace

// A quoted program name ends at its closing quote, so blanks inside it do not split it: "C:\My
// Apps\a.exe" /x gives /x. Without a closing quote the result is empty.
std::wstring CommandText(std::wstring_view line) {
    size_t i = 0;
    if (!line.empty() && line[0] == L'"') {
        size_t close = line.find(L'"', 1);
        i = close == std::wstring_view::npos ? line.size() : close + 1;
    } else {
        while (i < line.size() && line[i] != L' ' && line[i] != L'\t') ++i;
    }
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    return std::wstring(line.substr(i));
}

void StartMonitor(Monitor& monitor, const std::wstring& commandText, const std::function<bool()>& previousInstance) {
    common::LoadStartupLanguageFrom(ResolveKeyPath(HKEY_LOCAL_MACHINE, kProductKey), rt::ProgramFolder());
    MainForm& memory = monitor.Memory();
    memory.ApplyMainFormCaptions();  // loads the memory window, whose load shows it
    const bool shown = commandText == common::kMonitorStartArgument;
    // Asked only after the memory window has loaded, but before the temperature and tray forms are
    // fetched, so a second process ends without loading them.
    if (previousInstance()) {
        rt::End();
        return;
    }
    ::InitCommonControls();
    TemperatureForm& temperature = monitor.Temperature();
    TrayForm& tray = monitor.Tray();
    if (shown) {
        temperature.Load();
        temperature.Hide();
        MakeTopmost(temperature.Hwnd());
        memory.Show();
        tray.Load();
        tray.SetWindowState(rt::kWindowMinimized);
        return;
    }
    // Both windows are moved away before the tray form loads, since the memory window is hidden
    // only at the very end.
    memory.SetLeft(kOffScreenLeft);
    temperature.SetLeft(kOffScreenLeft);
    temperature.Hide();
    tray.Load();
    tray.SetWindowState(rt::kWindowMinimized);
    memory.Hide();
}

int RunMonitorProgram() {
    common::ResetCaptionTable(common::kMonitorCaptionBound);
    rt::SetProgramTitle(kProgramTitle);
    // Lives in this function so that the forms outlast the message loop.
    Monitor monitor;
    StartMonitor(monitor, CommandText(::GetCommandLineW()), [] { return rt::PreviousInstance(); });
    return rt::RunMessageLoop();
}

}  // namespace monitor
