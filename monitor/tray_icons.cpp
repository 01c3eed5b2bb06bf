/*
 * Sends icon requests to the shell and display-off requests to a window, or keeps the icon
 * requests in a list when the recording class is used. Callers reach the implementation in force
 * through CurrentTrayIcons and CurrentDisplayPower, whose slots start with the shell and system
 * classes. Each request carries the full record, so the shell class holds no state of its own.
 */
#include "monitor/tray_icons.h"

#include <shellapi.h>
#include <algorithm>
#include "runtime/core/dib_info.h"
#include "runtime/core/handles.h"

namespace monitor {
namespace {

NOTIFYICONDATAW ToRecord(const TrayIconRecord& r) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    // The shell knows an icon by its window and id together, so a change or deletion must carry
    // the pair it was added with.
    data.hWnd = r.window;
    data.uID = r.id;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = r.callbackMessage;
    data.hIcon = r.icon;
    // A longer tip is cut, not refused: a 128-character field keeps the first 127 and the zero
    // goes in the last place.
    const size_t length = std::min(r.tip.size(), TrayTipCapacity());
    std::copy_n(r.tip.data(), length, data.szTip);
    data.szTip[length] = L'\0';
    return data;
}

class ShellTrayIcons : public TrayIcons {
public:
    bool Add(const TrayIconRecord& r) override { return Call(NIM_ADD, r); }
    bool Modify(const TrayIconRecord& r) override { return Call(NIM_MODIFY, r); }
    bool Delete(const TrayIconRecord& r) override { return Call(NIM_DELETE, r); }

private:
    static bool Call(DWORD message, const TrayIconRecord& r) {
        NOTIFYICONDATAW data = ToRecord(r);
        return ::Shell_NotifyIconW(message, &data) != FALSE;
    }
};

class SystemDisplayPower : public DisplayPower {
public:
    void TurnOff(HWND window) override { ::SendMessageW(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2); }
};

std::vector<uint32_t> ReadBits(HBITMAP bitmap, int width, int height) {
    std::vector<uint32_t> bits(static_cast<size_t>(width) * height);
    // The negative height asks for rows from the top, so index y * width + x is the pixel at x, y.
    BITMAPINFO info = rt::DibInfo(width, -height);
    rt::WindowDC screen(nullptr);
    ::GetDIBits(screen.get(), bitmap, 0, height, bits.data(), &info, DIB_RGB_COLORS);
    return bits;
}

}  // namespace

size_t TrayTipCapacity() { return sizeof(NOTIFYICONDATAW::szTip) / sizeof(wchar_t) - 1; }

IconPixels ReadIconPixels(HICON icon) {
    IconPixels p;
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return p;
    // GetIconInfo makes new bitmaps that the caller must delete, hence the two owners.
    rt::UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP b{};
    ::GetObjectW(colour.get(), sizeof b, &b);
    p.width = b.bmWidth;
    p.height = b.bmHeight;
    // A monochrome icon has no colour bitmap, so its size stays 0 and it ends here.
    if (p.width <= 0 || p.height <= 0) return IconPixels{};
    p.colour = ReadBits(colour.get(), p.width, p.height);
    for (uint32_t& c : p.colour) c &= 0xFFFFFF;
    for (uint32_t m : ReadBits(mask.get(), p.width, p.height)) p.mask.push_back((m & 0xFFFFFF) != 0);
    return p;
}

bool RecordingTrayIcons::Record(Call call, const TrayIconRecord& r) {
    TrayIconRecord kept = r;
    kept.tip = kept.tip.substr(0, TrayTipCapacity());
    // The pixels are read now because the icon may be destroyed after the call; the kept handle
    // would not preserve them.
    requests_.push_back({call, kept, call == Call::Delete ? IconPixels{} : ReadIconPixels(r.icon)});
    return true;
}

bool RecordingTrayIcons::Showing() const {
    bool showing = false;
    for (const Request& r : requests_) {
        if (r.call == Call::Add) showing = true;
        if (r.call == Call::Delete) showing = false;
    }
    return showing;
}

// The pointer goes into the request list, so the next recorded request may invalidate it.
const RecordingTrayIcons::Request* RecordingTrayIcons::Last(Call call) const {
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->call == call) return &*it;
    return nullptr;
}

TrayIcons& CurrentTrayIcons() { return *rt::SeamSlot<TrayIcons>(); }
DisplayPower& CurrentDisplayPower() { return *rt::SeamSlot<DisplayPower>(); }

}  // namespace monitor

template <>
monitor::TrayIcons*& rt::SeamSlot<monitor::TrayIcons>() {
    return SlotStartingWith<monitor::TrayIcons, monitor::ShellTrayIcons>();
}

template <>
monitor::DisplayPower*& rt::SeamSlot<monitor::DisplayPower>() {
    return SlotStartingWith<monitor::DisplayPower, monitor::SystemDisplayPower>();
}
