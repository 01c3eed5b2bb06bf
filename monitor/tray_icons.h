// The notification-area icon through a seam: add, modify and delete with the wide record the
// headers size, its tooltip always terminated. A recording fake keeps every request with the tip
// and the icon's pixels and mask as they were at the call. The display's power-off request goes
// through a seam of its own.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "runtime/core/seam.h"

namespace monitor {

struct TrayIconRecord {
    HWND window = nullptr;
    UINT id = 1;
    UINT callbackMessage = WM_MOUSEMOVE;
    HICON icon = nullptr;
    std::wstring tip;
};

// The longest tip the record holds, its terminating zero not counted.
size_t TrayTipCapacity();

class TrayIcons {
public:
    virtual ~TrayIcons() = default;
    virtual bool Add(const TrayIconRecord& record) = 0;
    virtual bool Modify(const TrayIconRecord& record) = 0;
    virtual bool Delete(const TrayIconRecord& record) = 0;
};

// An icon's pixels as drawn (0x00RRGGBB, rows from the top) and its mask (true: transparent).
struct IconPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> colour;
    std::vector<bool> mask;
    bool Transparent(int x, int y) const { return mask[static_cast<size_t>(y) * width + x]; }
    uint32_t Colour(int x, int y) const { return colour[static_cast<size_t>(y) * width + x]; }
};
IconPixels ReadIconPixels(HICON icon);

class RecordingTrayIcons : public TrayIcons {
public:
    enum class Call { Add, Modify, Delete };
    struct Request {
        Call call;
        TrayIconRecord record;
        IconPixels pixels;
    };
    bool Add(const TrayIconRecord& r) override { return Record(Call::Add, r); }
    bool Modify(const TrayIconRecord& r) override { return Record(Call::Modify, r) && modifies; }
    bool Delete(const TrayIconRecord& r) override { return Record(Call::Delete, r); }
    const std::vector<Request>& requests() const { return requests_; }
    // The icon shown now: added and not deleted since.
    bool Showing() const;
    const Request* Last(Call call) const;
    bool modifies = true;

private:
    bool Record(Call call, const TrayIconRecord& r);
    std::vector<Request> requests_;
};

class DisplayPower {
public:
    virtual ~DisplayPower() = default;
    virtual void TurnOff(HWND window) = 0;
};

class RecordingDisplayPower : public DisplayPower {
public:
    void TurnOff(HWND window) override { requests.push_back(window); }
    std::vector<HWND> requests;
};

TrayIcons& CurrentTrayIcons();
DisplayPower& CurrentDisplayPower();

}  // namespace monitor

template <>
monitor::TrayIcons*& rt::SeamSlot<monitor::TrayIcons>();
template <>
monitor::DisplayPower*& rt::SeamSlot<monitor::DisplayPower>();

namespace monitor {
using ScopedTrayIcons = rt::ScopedSeam<TrayIcons>;
using ScopedDisplayPower = rt::ScopedSeam<DisplayPower>;
}  // namespace monitor
