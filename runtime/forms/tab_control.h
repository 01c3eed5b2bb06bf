// Stand-in for the memory window's tabbed dialog: a strip of tab headers whose Tab property shows
// one page container (a picture box or frame of the form, named in the stored "Pages" list) and
// hides the others. Stored lists ("TabCaptions", "Pages") separate their items with "|"; "Tabs"
// gives the number of tabs. A press on a header selects its tab; a change raises Click(previous tab).
// While the strip has the keyboard focus its selected tab shows the focus mark.
// Pages declared before the strip in the form's table take their state at load, others when the
// strip is first shown.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "runtime/forms/stored_properties.h"
#include "runtime/forms/user_control.h"
#include "runtime/forms/user_control_host.h"

namespace rt {

struct TabStripSettings {
    std::vector<std::wstring> captions;  // one per tab
    int16_t tab = 0;
    bool focusMark = false;  // the selected tab shows the focus mark (the strip has the keyboard focus)
};

// The header under pixel column x of a strip `width` pixels wide, -1 outside every header.
int TabAt(int x, int width, size_t tabs);
// The headers; with the focus mark, a dotted rectangle 3 pixels inside the selected one, as the
// system's tab control draws its focus.
void PaintTabStrip(HDC dc, HFONT font, SIZE size, const TabStripSettings& settings);

class TabControl : public UserControl {
public:
    static constexpr const wchar_t* kEvents = L"Click";
    TabControl();
    int16_t Tab() const { return settings_.tab; }
    // False (nothing changed) for a tab outside 0..Tabs-1.
    bool SetTab(int16_t tab);
    int16_t Tabs() const { return static_cast<int16_t>(settings_.captions.size()); }
    const std::vector<std::wstring>& PageNames() const { return pages_; }

protected:
    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) override { Table().Write(*this, bag); }
    void Show() override { ShowSelectedPage(); }
    void Resize() override { Paint(); }
    void Paint() override;
    void MouseDown(int16_t button, int16_t shift, float x, float y) override;
    void GotFocus() override;
    void LostFocus() override;

private:
    static const StoredProperties<TabControl>& Table();
    void ShowSelectedPage();
    void Redraw();
    TabStripSettings settings_;
    std::vector<std::wstring> pages_;
};

inline const ControlKind kTabControl = UserControlKind<TabControl>(L"TabControl");

}  // namespace rt
#endif
