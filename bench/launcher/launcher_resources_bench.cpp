// The launcher's start, step by step, and what it holds once its main window is first completely
// painted. The start routine's steps run in this process, which carries the launcher's pictures and
// finds its icon and language files beside it as the installed program does. Reported:
//   - the time of each step: the process's start up to main (loading the system libraries), the
//     caption table, the forms' control tables, the main window's load, its showing up to the first
//     complete paint, and the rest of the start routine;
//   - what making the load's windows alone costs: as many plain child windows made and stacked;
//   - what decoding the pictures and icon files the first paint shows costs: all decoded once more,
//     as the launcher decodes them;
//   - how many icon files the icon buttons decoded up to the first paint, and what one icon file
//     costs (each decoded once more);
//   - its windows (top-level, child and message-only), GDI and USER objects and committed private
//     memory at the first complete paint, against the same figures of this program before the start.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/common/bench_timer.h"
#include "bench/common/gui_resources.h"
#include "bench/common/window_census.h"
#include "common/language.h"
#include "launcher/design_pictures.h"
#include "launcher/main_window.h"
#include "launcher/product.h"
#include "launcher/sounds_and_starts.h"
#include "launcher/start_up.h"
#include "launcher_controls/icon_button.h"
#include "launcher_controls/icon_button/icon_cache.h"
#include "runtime/core/app_info.h"

namespace {

double SecondsOf(const FILETIME& t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
}

// Seconds from the process's creation to now.
double SinceProcessStart() {
    FILETIME created, exited, kernel, user, now;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    ::GetSystemTimePreciseAsFileTime(&now);
    return SecondsOf(now) - SecondsOf(created);
}

// Handles waiting messages until the window is completely painted (at most 60 s).
bool PaintCompletely(HWND hwnd) {
    const double end = bench::Seconds() + 60;
    HWND unpainted = nullptr;
    while (bench::Seconds() < end) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (bench::CompletelyPainted(hwnd, &unpainted)) return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

// Seconds to make `count` plain child windows of a hidden window and stack them in their order.
double PlainWindows(int count) {
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 700, 543, nullptr, nullptr, nullptr, nullptr);
    std::vector<HWND> made;
    const double t = bench::Time([&] {
        for (int i = 0; i < count; ++i)
            made.push_back(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, i % 600,
                                             i % 500, 60, 20, parent, nullptr, nullptr, nullptr));
        for (HWND h : made)
            ::SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        return true;
    });
    ::DestroyWindow(parent);
    return t;
}

// The icon files of the main window's icon buttons.
const wchar_t* const kIcons[] = {
    L"1.png",  L"reload_256x256.png", L"Search Computer.png", L"Control Panel.png", L"package_games_sports.png",
    L"up.png", L"xfce-man.png",       L"emblem-info.png"};

// Seconds to decode again the pictures and icon files the first paint of the main window shows: the
// pictures together, and each icon file (negative when one fails).
struct Decoding {
    double pictures;
    std::vector<double> icons;
    // Seconds of them all; -1 when one failed.
    double IconsTotal() const {
        double total = 0;
        for (double t : icons) {
            if (t < 0) return -1;
            total += t;
        }
        return total;
    }
    // Milliseconds of the median icon file; -1 when one failed.
    double MedianIconMs() const {
        std::vector<double> sorted = icons;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty() || sorted.front() < 0) return -1;
        return (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2 * 1000;
    }
};

Decoding DecodeShownPictures() {
    static const wchar_t* const kPictures[] = {L"BACKGROUND",   L"TAB_CLEAN",    L"TAB_SPEED",     L"TAB_TWEAK",
                                               L"TAB_PRIVACY",  L"TAB_HARDWARE", L"STATUS_HEADER", L"STATUS_ATTENTION",
                                               L"ROW_REGISTRY", L"ROW_DISK",     L"ROW_SERVICES",  L"ROW_SHORTCUTS",
                                               L"STATE_OVERDUE"};
    Decoding decoding;
    decoding.pictures = bench::Time([&] {
        bool all = true;
        for (const wchar_t* name : kPictures) all = launcher::DecodeDesignPicture(name) && all;
        return all;
    });
    const std::wstring folder = rt::ProgramFolder();
    for (const wchar_t* name : kIcons) {
        launcher_controls::icon_button::IconCache cache;
        decoding.icons.push_back(bench::Time([&] { return cache.Get(folder + L"\\" + name) != nullptr; }));
    }
    return decoding;
}

// The icon files decoded so far by the main window's icon buttons.
uint64_t IconFilesDecoded(launcher::LauncherForm& form) {
    uint64_t decodes = 0;
    for (const wchar_t* name :
         {L"Image3", L"Image2", L"Image1", L"Image9", L"SettingsLCB", L"IconButton1", L"HelpLCB", L"AboutLCB"})
        if (auto* host = form.Find<rt::UserControlHost>(name))
            decodes += host->Object<launcher_controls::IconButton>().IconDecodes();
    return decodes;
}

}  // namespace

int main() {
    const double toMain = SinceProcessStart();
    const DWORD self = ::GetCurrentProcessId();
    const int windowsBefore = bench::CountWindowsOf(self);
    const bench::Resources before = bench::TakeResources();

    // The start routine's steps, as launcher::StartUp takes them.
    common::ResetCaptionTable(common::kLauncherCaptionBound);
    rt::SetProgramTitle(L"Tidewell 6");
    const double language = bench::Time([] {
        common::LoadStartupLanguage();
        return true;
    });
    const double tables = bench::Time([] { return &launcher::Windows() != nullptr; });
    launcher::LauncherForm& form = launcher::MainWindow();
    const double load = bench::Time([&] {
        form.Load();
        return form.IsLoaded();
    });
    const int windowsLoaded = bench::CountWindowsOf(self) - windowsBefore;
    const double shown = bench::Time([&] {
        form.Show();
        return PaintCompletely(form.Hwnd());
    });
    if (shown < 0) {
        std::printf("the main window was not painted\n");
        return 1;
    }
    const int windows = bench::CountWindowsOf(self);
    const uint64_t iconDecodes = IconFilesDecoded(form);
    const bench::Resources after = bench::TakeResources();
    const double rest = bench::Time([] {
        common::LoadStartupLanguage();
        launcher::SetProductStrings();
        launcher::InitSounds();
        return true;
    });
    const double plain = PlainWindows(windowsLoaded);
    const Decoding decoding = DecodeShownPictures();

    std::printf("the launcher's start, step by step (ms)\n");
    std::printf("%-52s %8.1f\n", "process start to main (system libraries)", toMain * 1000);
    std::printf("%-52s %8.1f\n", "caption table", language * 1000);
    std::printf("%-52s %8.1f\n", "forms' control tables", tables * 1000);
    std::printf("%-52s %8.1f  (%d windows made)\n", "main window's load", load * 1000, windowsLoaded);
    std::printf("%-52s %8.1f\n", "  of which as many plain windows made and stacked", plain * 1000);
    std::printf("%-52s %8.1f\n", "showing up to the first complete paint", shown * 1000);
    std::printf("%-52s %8.1f\n", "the rest of the start routine", rest * 1000);
    std::printf("%-52s %8.1f\n", "the shown pictures decoded once more", decoding.pictures * 1000);
    std::printf("%-52s %8.1f\n", "the icon files decoded once more", decoding.IconsTotal() * 1000);
    std::printf("%-52s %8d\n", "icon files the icon buttons decoded up to the paint", int(iconDecodes));
    std::printf("%-52s %8.2f\n", "  one icon file decoded once more (median)", decoding.MedianIconMs());

    std::printf("\nthe launcher at its first complete paint, against this program before the start%s\n",
                after.probed ? " (no counts kept by the system: handle tables walked)" : "");
    std::printf("%-26s %10s %10s %10s\n", "", "before", "at paint", "launcher");
    std::printf("%-26s %10d %10d %10d\n", "windows", windowsBefore, windows, windows - windowsBefore);
    std::printf("%-26s %10lu %10lu %10ld\n", "GDI objects", before.gdi, after.gdi,
                static_cast<long>(after.gdi - before.gdi));
    std::printf("%-26s %10lu %10lu %10ld\n", "USER objects", before.user, after.user,
                static_cast<long>(after.user - before.user));
    std::printf("%-26s %10.1f %10.1f %10.1f\n", "private bytes (KiB)", before.privateBytes / 1024.0,
                after.privateBytes / 1024.0, (static_cast<double>(after.privateBytes) - before.privateBytes) / 1024.0);
    return 0;
}
