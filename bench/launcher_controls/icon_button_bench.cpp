// Redraw cost of the icon button: each theme's normal, hover, focus and pressed faces with a PNG
// icon and a caption, at 87 x 41 and 273 x 67 pixels, as a ratio to the launcher's multistyle
// button (its tab look, style 9) redrawn at the same size in the same run. Also counts how often
// the icon file is decoded while the pointer enters and leaves the button.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/bench_timer.h"
#include "imaging/gdiplus_png.h"
#include "imaging/image32.h"
#include "launcher_controls/icon_button.h"
#include "launcher_controls/launcher_style_button.h"
#include "runtime/forms/form.h"
#include "runtime/forms/user_control_host.h"

namespace {

using launcher_controls::IconButton;

constexpr int kRedraws = 20;
constexpr int kRuns = 25;

struct Size {
    int w, h;
};

// A 32 x 32 icon with a soft alpha edge, written where the bench may write.
std::wstring WriteIcon() {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"icon_button_bench.png";
    cImage32 image;
    image.InitializeDIB(32, 32);
    uint8_t* p = image.BitsPointer();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x, p += 4) {
            const int edge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
            const uint8_t a = static_cast<uint8_t>(edge >= 4 ? 255 : 60 * edge + 15);
            p[0] = static_cast<uint8_t>(40 * a / 255);
            p[1] = static_cast<uint8_t>((4 * y) * a / 255);
            p[2] = static_cast<uint8_t>((8 * x) * a / 255);
            p[3] = a;
        }
    }
    std::vector<uint8_t> unused;
    imaging::SaveWithGdiPlus(path, unused, image);
    return path;
}

// Best seconds per redraw of `subject` and of `peer`, timed in alternating rounds so both see the
// same load on the machine; nothing when a round's redraws did not leave its check true.
struct Pair {
    double subject, peer;
};
std::optional<Pair> PerRedraw(const std::function<void()>& subject, const std::function<bool()>& subjectDrawn,
                              const std::function<void()>& peer, const std::function<bool()>& peerDrawn) {
    Pair best{1e30, 1e30};
    for (int run = 0; run < kRuns; ++run) {
        for (bool isPeer : {true, false}) {
            const std::optional<double> t = bench::Best(1, [&] {
                for (int i = 0; i < kRedraws; ++i) (isPeer ? peer : subject)();
                return isPeer ? peerDrawn() : subjectDrawn();
            });
            if (!t) return std::nullopt;
            double& slot = isPeer ? best.peer : best.subject;
            slot = std::min(slot, *t / kRedraws);
        }
    }
    return best;
}

// Column 27 of the icon (right-aligned, centred vertically) has red 8 * 27 and blue 40; its fifth
// row is opaque and above the caption.
bool IconShown(rt::UserControlHost& host, Size size) {
    const int top = static_cast<int>(std::nearbyint(size.h / 2.0 - 16));
    const COLORREF c = host.GetSurface().Pixel(size.w - 32 - 5 + 27, top + 4);
    return GetRValue(c) == 216 && GetBValue(c) == 40;
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void PointerTo(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(hwnd, &p);
    ::SetCursorPos(p.x, p.y);
}

enum class State { Normal, Hover, Focus, Pressed };
const char* const kStateNames[] = {"normal", "hover", "focus", "pressed"};

// Puts the button in `state` (from the normal one) and back.
void Enter(IconButton& b, HWND h, State state) {
    switch (state) {
        case State::Normal: break;
        case State::Hover:
            PointerTo(h, 10, 10);
            b.HoverPoll()->Fire();
            break;
        case State::Focus: ::SendMessageW(h, WM_SETFOCUS, 0, 0); break;
        case State::Pressed: ::SendMessageW(h, WM_KEYDOWN, VK_SPACE, 1); break;
    }
}

void Leave(IconButton& b, HWND h, HWND away, State state) {
    switch (state) {
        case State::Normal: break;
        case State::Hover:
            PointerTo(away, 1, 1);
            b.HoverPoll()->Fire();
            break;
        case State::Focus: ::SendMessageW(h, WM_KILLFOCUS, 0, 0); break;
        case State::Pressed: ::SendMessageW(h, WM_KEYUP, VK_SPACE, 1 | (1u << 30) | (1u << 31)); break;
    }
}

}  // namespace

int main() {
    const std::wstring icon = WriteIcon();
    std::printf("icon button redraw with a 32 x 32 PNG icon and a caption, %d redraws, best of %d runs;\n", kRedraws, kRuns);
    std::printf("ratio = icon button / launcher multistyle button (style 9) at the same size\n");
    uint64_t hoverDecodes = 0;
    for (const Size size : {Size{87, 41}, Size{273, 67}}) {
        std::vector<rt::ControlSpec> table;
        for (int theme = 1; theme <= 9; ++theme) {
            table.emplace_back(launcher_controls::kIconButton, L"Icon" + std::to_wstring(theme),
                               rt::TwipsRect{120, 120 + (theme - 1) * (size.h + 4) * 15, size.w * 15, size.h * 15}, L"",
                               rt::StoredSettings{{L"Theme", theme}, {L"Caption", L"Disk Cleaner"}, {L"IconSource", icon},
                                                  {L"Icon", true}, {L"IconAlignment", 2}, {L"CaptionEffect", 5}});
        }
        table.emplace_back(launcher_controls::kLauncherStyleButton, L"Peer",
                           rt::TwipsRect{(size.w + 20) * 15, 120, size.w * 15, size.h * 15}, L"",
                           rt::StoredSettings{{L"ButtonStyle", 9}, {L"Caption", L"Disk Cleaner"}});
        rt::Form form(L"IconBench", {{L"ClientWidth", (2 * size.w + 60) * 15}, {L"ClientHeight", (9 * (size.h + 4) + 20) * 15}},
                      std::move(table));
        form.Show();
        PumpMessages();
        for (rt::Control* c : form.Controls()) {
            // The bench drives the hover poll itself.
            if (auto* host = dynamic_cast<rt::UserControlHost*>(c); host && host->Name() != L"Peer")
                host->Object<IconButton>().HoverPoll()->SetInterval(24 * 60 * 60 * 1000);
        }
        auto& peer = form.Find<rt::UserControlHost>(L"Peer")->Object<launcher_controls::StyleButton>();
        std::vector<double> peerTimes;
        rt::Surface& peerSurface = form.Find<rt::UserControlHost>(L"Peer")->GetSurface();
        auto peerRedraw = [&] { peer.RedrawButton(); };
        auto peerDrawn = [&] { return peerSurface.Pixel(size.w / 2, 2) != CLR_INVALID; };
        std::printf("\n%d x %d pixels: us per icon button redraw, and x its ratio to the peer's\n", size.w, size.h);
        std::printf("%-7s", "theme");
        for (const char* name : kStateNames) std::printf(" %16s", name);
        std::printf("\n");
        for (int theme = 1; theme <= 9; ++theme) {
            rt::UserControlHost& host = *form.Find<rt::UserControlHost>(L"Icon" + std::to_wstring(theme));
            IconButton& b = host.Object<IconButton>();
            std::printf("%-7d", theme);
            for (State state : {State::Normal, State::Hover, State::Focus, State::Pressed}) {
                Enter(b, host.Hwnd(), state);
                const std::optional<Pair> t =
                    PerRedraw([&] { b.Redraw(); }, [&] { return IconShown(host, size); }, peerRedraw, peerDrawn);
                Leave(b, host.Hwnd(), form.Hwnd(), state);
                char cell[32];
                if (t) std::snprintf(cell, sizeof cell, "%.1f us x%.2f", t->subject * 1e6, t->subject / t->peer);
                else std::snprintf(cell, sizeof cell, "not drawn");
                peerTimes.push_back(t ? t->peer : 0);
                std::printf(" %16s", cell);
            }
            std::printf("\n");
            // Decodes while the pointer enters and leaves the button ten times.
            const uint64_t before = b.IconDecodes();
            for (int i = 0; i < 10; ++i) {
                Enter(b, host.Hwnd(), State::Hover);
                Leave(b, host.Hwnd(), form.Hwnd(), State::Hover);
            }
            hoverDecodes += b.IconDecodes() - before;
        }
        std::sort(peerTimes.begin(), peerTimes.end());
        std::printf("peer: median %.1f us per redraw\n", peerTimes[peerTimes.size() / 2] * 1e6);
        form.Unload();
    }
    std::printf("\nicon decodes during 10 hovers on and off of each button: %llu\n",
                static_cast<unsigned long long>(hoverDecodes));
    ::DeleteFileW(icon.c_str());
    return 0;
}
