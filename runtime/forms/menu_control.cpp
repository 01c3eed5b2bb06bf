/*
 * Turns a form's Menu controls into Windows menus and a chosen entry back into a Click.
 * AfterControlsCreated numbers the menus, and those numbers serve as command ids in the menu bar
 * and in popups alike. A choice returns as an id, through MenuCommand for the bar or from
 * TrackPopup for a popup, and MenuByCommand finds its control. The Windows menus hold no state of
 * their own: a changed property leads to a newly built bar, and a popup is built for each showing.
 */
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/popup_menu.h"

namespace rt {
namespace {

constexpr UINT kFirstMenuCommand = 1000;

Menu* MenuByCommand(Form& form, UINT id) {
    for (Control* c : form.Controls()) {
        auto* m = dynamic_cast<Menu*>(c);
        if (m && m->CommandId() == id) return m;
    }
    return nullptr;
}

}  // namespace

Menu::Menu(Form& form, const ControlSpec& spec) : Control(form, spec) {
    auto& p = Properties();
    p.Add(L"Caption", [this] { return PropertyValue(caption_); }, [this](const PropertyValue& v) { SetCaption(v.AsString()); });
    p.Add(L"Checked", [this] { return PropertyValue(checked_); }, [this](const PropertyValue& v) { SetChecked(v.AsBool()); });
}

void Menu::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    MenuChanged();
}

void Menu::SetChecked(bool checked) {
    checked_ = checked;
    MenuChanged();
}

void Menu::SetEnabled(bool enabled) {
    Control::SetEnabled(enabled);
    MenuChanged();
}

void Menu::SetVisible(bool visible) {
    Control::SetVisible(visible);
    MenuChanged();
}

// Nothing is rebuilt while design values are being applied; AfterControlsCreated builds the bar
// once the menus have their ids.
void Menu::MenuChanged() {
    // Only the menu bar is kept built; popups are built each time they open.
    if (!ApplyingDesign() && ParentForm().IsLoaded()) ParentForm().RefreshMenuBar();
}

// Gives the direct, visible children in the order of the form's controls; BuildPopup reaches
// deeper levels by calling itself.
std::vector<Menu*> Menu::Items() const {
    std::vector<Menu*> items;
    for (Control* c : ParentForm().Controls()) {
        auto* m = dynamic_cast<Menu*>(c);
        if (m && m->Container() == this && m->Visible()) items.push_back(m);
    }
    return items;
}

// An entry with visible children becomes a submenu and has no command id, so choosing it raises no
// Click. If its children are all hidden it is built as a plain command instead. The check mark and
// the default item apply to plain commands.
UniqueMenu Menu::BuildPopup(const Menu* defaultItem) const {
    UniqueMenu menu(::CreatePopupMenu());
    if (!menu) return menu;
    for (Menu* item : Items()) {
        UINT state = item->Enabled() ? 0 : MF_GRAYED;
        if (item->IsSeparator()) {
            ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        } else if (!item->Items().empty()) {
            // Once appended, a submenu belongs to its parent menu and is destroyed with it, hence
            // the release.
            UniqueMenu sub = item->BuildPopup(defaultItem);
            ::AppendMenuW(menu.get(), MF_POPUP | MF_STRING | state, reinterpret_cast<UINT_PTR>(sub.release()),
                          item->Caption().c_str());
        } else {
            ::AppendMenuW(menu.get(), MF_STRING | state | (item->Checked() ? MF_CHECKED : 0), item->CommandId(),
                          item->Caption().c_str());
            if (item == defaultItem) ::SetMenuDefaultItem(menu.get(), item->CommandId(), FALSE);
        }
    }
    return menu;
}

void ShowPopupMenuAt(Form& form, Menu& menu, uint32_t flags, POINT screen, Menu* defaultItem) {
    if (!form.IsLoaded()) return;
    UniqueMenu popup = menu.BuildPopup(defaultItem);
    // A menu without visible children has nothing to show.
    if (!popup || ::GetMenuItemCount(popup.get()) <= 0) return;
    UINT id = TrackPopup(PopupMenuRequest{form.Hwnd(), popup.get(), flags, screen});
    // The Windows menu is destroyed before Click is raised, so it does not stay alive while the
    // handler runs, which may itself open another popup.
    popup.reset();
    if (Menu* chosen = id ? MenuByCommand(form, id) : nullptr)
        if (chosen->Enabled()) chosen->Raise(L"Click");
}

// --- the form's side of menus ---

void Form::PopupMenu(Menu& menu, uint32_t flags, std::optional<float> x, std::optional<float> y, Menu* defaultItem) {
    if (!IsLoaded()) return;
    POINT p{};
    // Both coordinates are needed, in client units of the form; if either is missing, the menu
    // opens at the mouse pointer. In pixel mode fractions are cut off, so 12.7 becomes 12.
    if (x && y) {
        p.x = scaleMode_ == ScaleUnit::Pixels ? static_cast<LONG>(*x) : TwipsToPixelsX(*x);
        p.y = scaleMode_ == ScaleUnit::Pixels ? static_cast<LONG>(*y) : TwipsToPixelsY(*y);
        ::ClientToScreen(hwnd_.get(), &p);
    } else {
        ::GetCursorPos(&p);
    }
    ShowPopupMenuAt(*this, menu, flags, p, defaultItem);
}

// Ids run 1000, 1001 and so on in control order. They must be set before the bar is built, since
// its entries carry them.
void Form::AfterControlsCreated() {
    UINT next = kFirstMenuCommand;
    for (Control* c : order_)
        if (auto* m = dynamic_cast<Menu*>(c)) m->SetCommandId(next++);
    RefreshMenuBar();
}

void Form::RefreshMenuBar() {
    if (!IsLoaded()) return;
    UniqueMenu bar(::CreateMenu());
    int entries = 0;
    for (Control* c : order_) {
        auto* m = dynamic_cast<Menu*>(c);
        // Only visible menus without a container stand in the bar itself; the others come in
        // through BuildPopup.
        if (!m || m->Container() || !m->Visible()) continue;
        UINT state = m->Enabled() ? 0 : MF_GRAYED;
        if (!m->Items().empty()) {
            UniqueMenu sub = m->BuildPopup(nullptr);
            ::AppendMenuW(bar.get(), MF_POPUP | MF_STRING | state, reinterpret_cast<UINT_PTR>(sub.release()), m->Caption().c_str());
        } else {
            ::AppendMenuW(bar.get(), MF_STRING | state, m->CommandId(), m->Caption().c_str());
        }
        ++entries;
    }
    // A form that has no bar and needs none is left alone; one whose last entry vanished goes on,
    // to have its bar removed.
    if (entries == 0 && !menuBar_) return;
    ::SetMenu(hwnd_.get(), entries ? bar.get() : nullptr);
    // SetMenu does not destroy the menu it replaces. This assignment does, and must follow it so
    // that the window never shows a destroyed menu.
    menuBar_ = entries ? std::move(bar) : UniqueMenu();
    ::DrawMenuBar(hwnd_.get());
}

void Form::MenuCommand(UINT id) {
    if (Menu* m = MenuByCommand(*this, id))
        if (m->Enabled()) m->Raise(L"Click");
}

}  // namespace rt
