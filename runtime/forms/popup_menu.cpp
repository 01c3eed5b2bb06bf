/*
 * Shows a popup menu through the current PopupMenus seam and returns the chosen command id, or 0.
 * The system implementation lets Windows run the menu. The recording one copies the item tree with
 * ReadItems, then takes the next scripted caption and looks it up in that copy with FindByCaption.
 */
#include "runtime/forms/popup_menu.h"

namespace rt {
namespace {

class SystemPopupMenus : public PopupMenus {
public:
    UINT Track(const PopupMenuRequest& r) override {
        // The owner must be in the foreground or the menu does not close when the user clicks
        // elsewhere.
        ::SetForegroundWindow(r.owner);
        // TPM_RETURNCMD makes the return value the command id instead of a success flag, and
        // TPM_NONOTIFY keeps menu notifications from the owner.
        UINT id = static_cast<UINT>(::TrackPopupMenuEx(r.menu, r.flags | TPM_RETURNCMD | TPM_NONOTIFY,
                                                       r.screen.x, r.screen.y, r.owner, nullptr));
        ::PostMessageW(r.owner, WM_NULL, 0, 0);
        return id;
    }
};


std::vector<ShownMenuItem> ReadItems(HMENU menu) {
    std::vector<ShownMenuItem> items;
    int count = ::GetMenuItemCount(menu);
    UINT defaultId = ::GetMenuDefaultItem(menu, FALSE, 0);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        mii.dwTypeData = text;
        mii.cch = 255;
        if (!::GetMenuItemInfoW(menu, i, TRUE, &mii)) continue;
        ShownMenuItem item;
        item.caption = (mii.fType & MFT_SEPARATOR) ? L"-" : text;
        item.id = mii.wID;
        item.checked = (mii.fState & MFS_CHECKED) != 0;
        item.enabled = (mii.fState & MFS_DISABLED) == 0;
        // GetMenuDefaultItem gives -1 for a menu without a default, so an item whose own id is -1
        // must not count as one.
        item.isDefault = !mii.hSubMenu && mii.wID == defaultId && defaultId != static_cast<UINT>(-1);
        if (mii.hSubMenu) item.items = ReadItems(mii.hSubMenu);
        items.push_back(std::move(item));
    }
    return items;
}

const ShownMenuItem* FindByCaption(const std::vector<ShownMenuItem>& items, const std::wstring& caption) {
    for (auto& i : items) {
        // An item with sub-items cannot be chosen itself; its contents are searched instead, depth
        // first, and the first match wins.
        if (i.items.empty() && i.caption == caption) return &i;
        if (auto* sub = FindByCaption(i.items, caption)) return sub;
    }
    return nullptr;
}

}  // namespace

template <>
PopupMenus*& SeamSlot<PopupMenus>() {
    return SlotStartingWith<PopupMenus, SystemPopupMenus>();
}

UINT TrackPopup(const PopupMenuRequest& request) { return SeamSlot<PopupMenus>()->Track(request); }

UINT RecordingPopupMenus::Track(const PopupMenuRequest& request) {
    shown_.push_back(Shown{request, ReadItems(request.menu)});
    if (answers_.empty()) return 0;
    std::wstring want = std::move(answers_.front());
    answers_.pop_front();
    const ShownMenuItem* item = FindByCaption(shown_.back().items, want);
    // A disabled item answers 0 like a missing one, and the scripted caption is used up either
    // way.
    return item && item->enabled ? item->id : 0;
}

}  // namespace rt
