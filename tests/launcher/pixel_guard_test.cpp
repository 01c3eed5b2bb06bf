// The launcher's looks, pixel for pixel. The real program runs from a scratch installation with its
// icon files and no maintenance dates; its windows are read back from the screen: the main window
// after start, after each tab click and with the pointer on a catalogue row, and the settings and
// about windows while they are open; and the main window after a start with a long date and time
// in the first status row. Each capture must equal the one kept in
// tests/launcher/pixel_guard/<name>.png (taken from an earlier build that showed the same), once the
// program has drawn it: the test waits until the screen shows it and reports the differing pixels
// when it never does.
//
// The kept captures change only by a deliberate command: tests/launcher/pixel_guard/regenerate
// builds this test, runs it with --write-captures=<folder> (each capture is then written as a BMP
// file once the window has stopped changing, and nothing is compared) and turns the files into the
// PNG files kept there. Look at every changed picture before committing it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "imaging/image32.h"
#include "launcher_program.h"
#include "runtime/core/dib_surface.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"

namespace {

using namespace launchertest;

// A window's client area as 0x00RRGGBB pixels, rows from the top.
struct Capture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const Capture& o) const { return width == o.width && height == o.height && pixels == o.pixels; }
};

// What the screen shows of `hwnd`'s client area now.
Capture Grab(HWND hwnd) {
    RECT client{};
    ::GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    Capture c;
    rt::DibSurface dib = rt::DibSurface::Create(client.right, client.bottom);
    if (!dib) return c;
    rt::WindowDC screen(nullptr);
    ::BitBlt(dib.Dc(), 0, 0, client.right, client.bottom, screen.get(), origin.x, origin.y, SRCCOPY);
    ::GdiFlush();
    c.width = client.right;
    c.height = client.bottom;
    c.pixels.resize(static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.pixels[static_cast<size_t>(y) * c.width + x] = dib.Row(y)[x] & 0xFFFFFF;
    return c;
}

// A kept capture; empty when the file is missing or unreadable.
Capture Kept(const std::wstring& path) {
    Capture c;
    cImage32 image;
    if (!image.LoadPicture_File(path) || !image.BitsPointer()) return c;
    c.width = image.Width();
    c.height = image.Height();
    c.pixels.resize(static_cast<size_t>(c.width) * c.height);
    // The image is bottom-up.
    const auto* bits = reinterpret_cast<const uint32_t*>(image.BitsPointer());
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.pixels[static_cast<size_t>(y) * c.width + x] =
                bits[static_cast<size_t>(c.height - 1 - y) * c.width + x] & 0xFFFFFF;
    return c;
}

// Writes a capture as a 24-bit BMP file; false when it cannot.
bool WriteBmp(const std::wstring& path, const Capture& c) {
    const int stride = (c.width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = c.width;
    info.biHeight = c.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(stride * c.height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    for (int y = c.height - 1; y >= 0; --y) {
        std::string row(static_cast<size_t>(stride), '\0');
        for (int x = 0; x < c.width; ++x) {
            const uint32_t p = c.pixels[static_cast<size_t>(y) * c.width + x];
            row[static_cast<size_t>(x) * 3] = static_cast<char>(p & 0xFF);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<char>((p >> 8) & 0xFF);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<char>((p >> 16) & 0xFF);
        }
        bytes += row;
    }
    rt::UniqueFile out(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return out && ::WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Where --write-captures=<folder> asks the captures to go; empty when comparing.
std::wstring WriteFolder() {
    const std::wstring command = ::GetCommandLineW();
    const std::wstring flag = L"--write-captures=";
    const size_t at = command.find(flag);
    if (at == std::wstring::npos) return {};
    std::wstring folder = command.substr(at + flag.size());
    folder = folder.substr(0, folder.find(L' '));
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

// Where the differences of a failed comparison are described.
std::string Differences(const Capture& got, const Capture& want) {
    if (got.width != want.width || got.height != want.height)
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", kept " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    size_t count = 0;
    RECT box{got.width, got.height, -1, -1};
    std::string first;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            const uint32_t a = got.pixels[static_cast<size_t>(y) * got.width + x],
                           b = want.pixels[static_cast<size_t>(y) * got.width + x];
            if (a == b) continue;
            if (count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof(text), "first at (%d, %d): %06X, kept %06X", x, y, a, b);
                first = text;
            }
            box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                       std::max<LONG>(box.bottom, y)};
        }
    return std::to_string(count) + " pixels differ within (" + std::to_string(box.left) + ", " +
           std::to_string(box.top) + ") - (" + std::to_string(box.right) + ", " + std::to_string(box.bottom) + "); " +
           first;
}

// Nothing of the window or its children waits to be painted, and its thread has handled what was
// sent to it.
BOOL CALLBACK FindUnpainted(HWND hwnd, LPARAM lp) {
    if (::IsWindowVisible(hwnd) && ::GetUpdateRect(hwnd, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(lp) = true;
        return FALSE;
    }
    return TRUE;
}

bool Painted(HWND hwnd) {
    Settle(hwnd);
    bool unpainted = ::GetUpdateRect(hwnd, nullptr, FALSE) != FALSE;
    if (!unpainted) ::EnumChildWindows(hwnd, &FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

// A shown top-level window of process `pid` other than `besides`, or nullptr.
struct OtherWindow {
    DWORD pid;
    HWND besides;
    HWND found;
};

BOOL CALLBACK FindOther(HWND hwnd, LPARAM lp) {
    auto* o = reinterpret_cast<OtherWindow*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != o->pid || hwnd == o->besides || !::IsWindowVisible(hwnd)) return TRUE;
    o->found = hwnd;
    return FALSE;
}

HWND OtherShownWindow(const RunningLauncher& launcher) {
    OtherWindow o{launcher.pid(), launcher.window(), nullptr};
    ::EnumWindows(&FindOther, reinterpret_cast<LPARAM>(&o));
    return o.found;
}

class PixelGuard : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveStatusSources();
        EXPECT_EQ(harness::CopySuiteFiles(
                      install_.folder(), {L"1.png", L"reload_256x256.png", L"Search Computer.png", L"Control Panel.png",
                                          L"package_games_sports.png", L"up.png", L"xfce-man.png", L"emblem-info.png"}),
                  L"");
    }

    // The pointer in the screen's corner, away from every window of the program.
    static void Rest() { ::SetCursorPos(0, 0); }

    // Compares (or writes) the capture `name` of `hwnd`.
    void Check(HWND hwnd, const std::wstring& name) {
        SCOPED_TRACE(rt::ToUtf8(name));
        ASSERT_TRUE(hwnd);
        if (!writeFolder_.empty()) {
            // Written once the window is painted and has shown the same for two seconds: looks that
            // follow the pointer's leaving come a few hundred milliseconds late.
            Capture last;
            ULONGLONG since = 0;
            ASSERT_TRUE(WaitFor([&] {
                if (!Painted(hwnd)) return false;
                Capture now = Grab(hwnd);
                if (!(now == last)) {
                    last = std::move(now);
                    since = ::GetTickCount64();
                }
                return ::GetTickCount64() - since >= 2000;
            }));
            const std::wstring path = writeFolder_ + L"\\" + name + L".bmp";
            EXPECT_TRUE(WriteBmp(path, last)) << rt::ToUtf8(path);
            return;
        }
        const Capture want = Kept(harness::TestDataFolder() + L"\\launcher\\pixel_guard\\" + name + L".png");
        ASSERT_GT(want.width, 0) << "no kept capture";
        // The program draws in its own time: the screen must come to show the kept capture.
        Capture got;
        const ULONGLONG deadline = ::GetTickCount64() + 20000;
        bool same = false;
        while (!same && ::GetTickCount64() < deadline) {
            if (Painted(hwnd)) {
                got = Grab(hwnd);
                same = got == want;
            }
            if (!same) ::Sleep(20);
        }
        if (same) return;
        const std::wstring kept = harness::ScratchRoot() + L"\\pixel_guard_" + name + L".bmp";
        WriteBmp(kept, got);
        ADD_FAILURE() << Differences(got, want) << "; the screen's capture is in " << rt::ToUtf8(kept);
    }

    std::wstring writeFolder_ = WriteFolder();
    Installation install_;
};

TEST_F(PixelGuard, TheMainWindowItsPagesAndItsOwnWindowsLookAsKept) {
    Rest();
    RunningLauncher launcher(install_.folder());
    HWND w = launcher.window();
    ASSERT_TRUE(w);
    Check(w, L"start");

    const int tabTops[][2] = {{1930, 790}, {2720, 790}, {3510, 795}, {4310, 795}, {5100, 795}};
    for (int tab = 1; tab <= 5; ++tab) {
        launcher.Click(Centre(120, tabTops[tab - 1][0], 3000, tabTops[tab - 1][1]));
        Rest();
        Check(w, L"tab" + std::to_wstring(tab));
    }

    // The hardware page's first row under the pointer: its frame shows and its text is underlined.
    PointTo(w, (3140 + 1305) / 15 + 20, (1200 + 720 + 360) / 15 + 5);
    Check(w, L"hover");
    Rest();

    // The settings window, then the about box, each opened by its button and closed again.
    const POINT buttons[] = {Centre(6360, 575, 1305, 615), Centre(9000, 575, 1305, 615)};
    const wchar_t* names[] = {L"settings", L"about"};
    for (int i = 0; i < 2; ++i) {
        launcher.Click(buttons[i]);
        HWND shown = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (shown = OtherShownWindow(launcher)) != nullptr; })) << rt::ToUtf8(names[i]);
        Rest();
        Check(shown, names[i]);
        ::PostMessageW(shown, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(shown); }));
    }
}

TEST_F(PixelGuard, TheStartPageWithALongDateLooksAsKept) {
    // Row 1's date and time runs beneath its state picture, which lies above its label. A date long
    // past, so that the row stays overdue.
    const wchar_t date[] = L"12/13/2016 6:36:41 PM";
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Corvane 2009\\Scan Statics",
                                L"Last Scan Operation", REG_SZ, date, sizeof(date)),
              ERROR_SUCCESS);
    Rest();
    {
        RunningLauncher launcher(install_.folder());
        Check(launcher.window(), L"start_long_date");
    }
    RemoveStatusSources();
}

}  // namespace
