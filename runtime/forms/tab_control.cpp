#include "runtime/forms/tab_control.h"

#include <algorithm>
#include "runtime/forms/control.h"
#include "runtime/forms/form.h"
#include "runtime/core/values.h"

namespace rt {
namespace {

std::vector<std::wstring> SplitList(const std::wstring& text) {
    std::vector<std::wstring> items;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find(L',', start);
        if (end == std::wstring::npos) end = text.size();
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::wstring CaptionKey(size_t i) { return L"TabCaption" + std::to_wstring(i); }

}  // namespace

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
        RECT r{static_cast<LONG>(size.cx * static_cast<int64_t>(i) / static_cast<int64_t>(tabs)), 0,
               static_cast<LONG>(size.cx * static_cast<int64_t>(i + 1) / static_cast<int64_t>(tabs)), size.cy};
        const bool selected = static_cast<int>(i) == s.tab;
        if (!selected) r.top += 2;
        ::FillRect(dc, &r, ::GetSysColorBrush(selected ? COLOR_WINDOW : COLOR_BTNFACE));
        ::DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | (selected ? 0 : BF_BOTTOM));
        ::DrawTextW(dc, s.captions[i].c_str(), static_cast<int>(s.captions[i].size()), &r,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

TabControl::TabControl() {
    ExposePropertyChecked(L"Tab", [this] { return PropertyValue(settings_.tab); },
                          [this](const PropertyValue& v) {
                              std::optional<int32_t> tab = v.TryLong();
                              return tab && *tab >= INT16_MIN && *tab <= INT16_MAX && SetTab(static_cast<int16_t>(*tab));
                          });
    ExposeProperty(L"Tabs", [this] { return PropertyValue(Tabs()); }, nullptr);
}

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

void TabControl::ReadProperties(const PropertyBag& bag) {
    const int32_t tabs = std::clamp(bag.ReadProperty(L"Tabs", 3).AsLong(), 0, 32);
    settings_.captions.clear();
    for (int32_t i = 0; i < tabs; ++i)
        settings_.captions.push_back(bag.ReadProperty(CaptionKey(static_cast<size_t>(i)), L"").AsString());
    settings_.tab = static_cast<int16_t>(std::clamp(bag.ReadProperty(L"Tab", 0).AsLong(), 0, std::max(tabs - 1, 0)));
    pages_ = SplitList(bag.ReadProperty(L"Pages", L"").AsString());
}

void TabControl::WriteProperties(PropertyBag& bag) {
    bag.WriteProperty(L"Tabs", Tabs(), 3);
    for (size_t i = 0; i < settings_.captions.size(); ++i)
        bag.WriteProperty(CaptionKey(i), settings_.captions[i], L"");
    bag.WriteProperty(L"Tab", settings_.tab, 0);
    std::wstring pages;
    for (size_t i = 0; i < pages_.size(); ++i) pages += (i ? L"," : L"") + pages_[i];
    bag.WriteProperty(L"Pages", pages, L"");
}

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
    const int pixel = CLngPinned(Surface::ScaleX(x, s.ScaleMode(), ScaleUnit::Pixels));
    const int tab = TabAt(pixel, s.PixelWidth(), settings_.captions.size());
    if (tab >= 0) SetTab(static_cast<int16_t>(tab));
}

void TabControl::Redraw() {
    if (!Sited()) return;
    Surface& s = GetSurface();
    if (!s.Dc()) return;
    std::shared_ptr<Font> font = Site().AmbientFont();
    PaintTabStrip(s.Dc(), font ? font->Handle() : nullptr, SIZE{s.PixelWidth(), s.PixelHeight()}, settings_);
    s.Refresh();
}

}  // namespace rt
