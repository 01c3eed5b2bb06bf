/*
 * Draws a strip of equal-width tab headers and shows, for the selected tab, the form control whose
 * name stands at the same index in the page list. A left press goes through TabAt to SetTab, which
 * stores the tab, switches the pages, repaints and only then gives notice. Loading goes through
 * the property table instead, which writes the fields directly and raises nothing. The caption
 * list doubles as the tab count, so its length must be settled before captions or tab are taken
 * in.
 */
#include "runtime/forms/tab_control.h"

#include <algorithm>
#include "runtime/forms/control.h"
#include "runtime/forms/form.h"
#include "runtime/core/values.h"

namespace rt {
namespace {

constexpr int32_t kMostTabs = 32;

// Empty text gives no items at all, but empty items between bars are kept: "a||b" gives three, and
// "a|" gives "a" and an empty one.
std::vector<std::wstring> SplitList(const std::wstring& text) {
    std::vector<std::wstring> items;
    if (text.empty()) return items;
    for (size_t start = 0;;) {
        size_t end = text.find(L'|', start);
        items.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) return items;
        start = end + 1;
    }
}

// Three empty captions join to "||", which splits back into three. One empty item joins to empty
// text, which splits into none.
std::wstring JoinList(const std::vector<std::wstring>& items) {
    std::wstring text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? L"|" : L"") + items[i];
    return text;
}

}  // namespace

// The bounds check keeps the result below `tabs`, and the product is taken in 64 bits so it cannot
// overflow. With 3 tabs on 90 pixels, x = 29 gives 87 / 90 = 0 and x = 30 gives 90 / 90 = 1.
int TabAt(int x, int width, size_t tabs) {
    if (tabs == 0 || width <= 0 || x < 0 || x >= width) return -1;
    return static_cast<int>(static_cast<int64_t>(x) * static_cast<int64_t>(tabs) / width);
}

void PaintTabStrip(HDC dc, HFONT font, SIZE size, const TabStripSettings& s) {
    RECT all{0, 0, size.cx, size.cy};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    const size_t tabs = s.captions.size();
    if (tabs == 0) return;
    ScopedSelect selectFont(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    for (size_t i = 0; i < tabs; ++i) {
        // Each edge is computed from the full width rather than by adding up a rounded header
        // width, so neighbours meet without gaps and the last ends at the strip's edge: 3 tabs on
        // 100 pixels span 0-33, 33-66 and 66-100.
        RECT r{static_cast<LONG>(size.cx * static_cast<int64_t>(i) / static_cast<int64_t>(tabs)), 0,
               static_cast<LONG>(size.cx * static_cast<int64_t>(i + 1) / static_cast<int64_t>(tabs)), size.cy};
        const bool selected = static_cast<int>(i) == s.tab;
        // The selected header stands 2 pixels taller than the others and is drawn without a bottom
        // edge.
        if (!selected) r.top += 2;
        ::FillRect(dc, &r, ::GetSysColorBrush(selected ? COLOR_WINDOW : COLOR_BTNFACE));
        ::DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | (selected ? 0 : BF_BOTTOM));
        ::DrawTextW(dc, s.captions[i].c_str(), static_cast<int>(s.captions[i].size()), &r,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (selected && s.focusMark) {
            RECT mark = r;
            ::InflateRect(&mark, -3, -3);
            // A header 6 pixels wide or less has nothing left after 3 come off each side, so it
            // gets no mark.
            if (mark.right > mark.left && mark.bottom > mark.top) ::DrawFocusRect(dc, &mark);
        }
    }
}

TabControl::TabControl() { ExposeStoredProperties(Table()); }

// Read in this order: the count first, so the captions and the tab fit it.
const StoredProperties<TabControl>& TabControl::Table() {
    using P = StoredProperties<TabControl>;
    using T = TabControl;
    using V = PropertyValue;
    // Loading "Tabs" makes that many empty captions, held to 0..kMostTabs: a stored 40 gives 32.
    // Only "Tab" has a setter, so the other rows are read-only by name.
    static const P table({
        {L"Tabs", P::Constant(3), P::Constant(3), [](const T& t) { return V(t.Tabs()); },
         [](T& t, const V& v) { t.settings_.captions.assign(static_cast<size_t>(std::clamp(v.AsLong(), 0, kMostTabs)), L""); },
         nullptr},
        {L"TabCaptions", P::Constant(L""), P::Constant(L""), [](const T& t) { return V(JoinList(t.settings_.captions)); },
         [](T& t, const V& v) {
             std::vector<std::wstring> captions = SplitList(v.AsString());
             // Fits the list to the count already loaded: with 3 tabs, "A|B" gains an empty third
             // caption and "A|B|C|D" loses its last.
             captions.resize(t.settings_.captions.size());
             t.settings_.captions = std::move(captions);
         },
         nullptr},
        {L"Tab", P::Constant(0), P::Constant(0), [](const T& t) { return V(t.settings_.tab); },
         [](T& t, const V& v) { t.settings_.tab = static_cast<int16_t>(std::clamp<int32_t>(v.AsLong(), 0, std::max(t.Tabs() - 1, 0))); },
         [](T& t, const V& v) {
             // By name a bad tab is refused, where loading clamps it. The range is checked before
             // narrowing to 16 bits, since 65536 would otherwise turn into tab 0.
             std::optional<int32_t> tab = v.TryLong();
             return tab && *tab >= 0 && *tab < t.Tabs() && t.SetTab(static_cast<int16_t>(*tab));
         }},
        {L"Pages", P::Constant(L""), P::Constant(L""), [](const T& t) { return V(JoinList(t.pages_)); },
         [](T& t, const V& v) { t.pages_ = SplitList(v.AsString()); }, nullptr},
    });
    return table;
}

// The pages and the strip are up to date before the notices go out, so a Click handler already
// sees the new tab. Choosing the current tab again reapplies the pages and repaints, but raises
// nothing.
bool TabControl::SetTab(int16_t tab) {
    if (tab < 0 || tab >= Tabs()) return false;
    const int16_t previous = settings_.tab;
    settings_.tab = tab;
    ShowSelectedPage();
    Redraw();
    if (previous != tab) {
        PropertyChanged(L"Tab");
        EventArgs args{PropertyValue(previous)};
        RaiseEvent(L"Click", args);
    }
    return true;
}

void TabControl::ReadProperties(const PropertyBag& bag) { Table().Read(*this, bag); }

// Pages pair with tabs by index, and a name that finds no control is passed over. With pages
// "A|B", selecting tab 2 hides both.
void TabControl::ShowSelectedPage() {
    if (!Sited()) return;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (Control* page = Site().ParentForm().FindControl(pages_[i]))
            page->SetVisible(static_cast<int>(i) == settings_.tab);
}

void TabControl::Paint() {
    ShowSelectedPage();
    Redraw();
}

void TabControl::MouseDown(int16_t button, int16_t, float x, float) {
    if (button != kLeftButton) return;
    Surface& s = GetSurface();
    // The press arrives in the surface's scale mode, while TabAt works in pixels.
    const int pixel = CLngPinned(Surface::ScaleX(x, s.ScaleMode(), ScaleUnit::Pixels));
    const int tab = TabAt(pixel, s.PixelWidth(), settings_.captions.size());
    if (tab >= 0) SetTab(static_cast<int16_t>(tab));
}

void TabControl::GotFocus() {
    settings_.focusMark = true;
    Redraw();
}

void TabControl::LostFocus() {
    settings_.focusMark = false;
    Redraw();
}

void TabControl::Redraw() {
    if (!Sited()) return;
    Surface& s = GetSurface();
    if (!s.Dc()) return;
    // Held in a local so that the font outlives the drawing that uses its handle.
    std::shared_ptr<Font> font = Site().AmbientFont();
    PaintTabStrip(s.Dc(), font ? font->Handle() : nullptr, SIZE{s.PixelWidth(), s.PixelHeight()}, settings_);
    s.Refresh();
}

}  // namespace rt
