// Popup menus go through one seam: TrackPopupMenuEx by default, a recording fake in tests that
// sees the menu as built (captions, check marks, default item) and answers with a chosen item.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <deque>
#include <string>
#include <vector>
#include "runtime/core/seam.h"

namespace rt {

struct PopupMenuRequest {
    HWND owner = nullptr;
    HMENU menu = nullptr;
    UINT flags = 0;      // alignment and button flags as given by the caller
    POINT screen{};      // where the menu opens, screen pixels
};

class PopupMenus {
public:
    virtual ~PopupMenus() = default;
    // Shows the menu and returns the command id of the chosen item, 0 for none.
    virtual UINT Track(const PopupMenuRequest& request) = 0;
};

// Opens a popup menu through the current seam.
UINT TrackPopup(const PopupMenuRequest& request);

// One item of a shown menu as the fake saw it; sub-items are nested.
struct ShownMenuItem {
    std::wstring caption;   // "-" for a separator
    UINT id = 0;
    bool checked = false;
    bool enabled = true;
    bool isDefault = false;
    std::vector<ShownMenuItem> items;
};

// Records each menu (with its items) and answers by caption from a script; when the script runs
// out, or names no item of the menu, it chooses nothing.
class RecordingPopupMenus : public PopupMenus {
public:
    UINT Track(const PopupMenuRequest& request) override;
    void Choose(std::wstring caption) { answers_.push_back(std::move(caption)); }
    struct Shown {
        PopupMenuRequest request;
        std::vector<ShownMenuItem> items;
    };
    const std::vector<Shown>& shown() const { return shown_; }

private:
    std::vector<Shown> shown_;
    std::deque<std::wstring> answers_;
};

template <>
PopupMenus*& SeamSlot<PopupMenus>();
// Puts `menus` in place of the current seam for the lifetime of the scope.
using ScopedPopupMenus = ScopedSeam<PopupMenus>;

}  // namespace rt
#endif
