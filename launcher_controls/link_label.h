// LinkLabel: a text that behaves like a hyperlink. While the pointer is over it the text takes its
// hover styles (underline, bold, italic, a hover colour), polled every 5 ms only while a hover
// lasts; when the pointer leaves, the designer styles come back and MouseOut is raised once.
// It holds no window: its container paints it and hands it the mouse, so it costs next to nothing
// to make and its transparent ground is its container's own paint. A press takes the keyboard
// focus, which its container's window holds for it; it does nothing with keys.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include "runtime/forms/user_control.h"
#include "runtime/forms/user_control_host.h"

namespace rt {
class Menu;
}

namespace launcher_controls {

// The text part that always covers the control: caption, font, colour and text layout.
struct LinkText {
    std::wstring caption;
    std::shared_ptr<rt::Font> font;
    rt::OleColor foreColor = 0x80000012;
    rt::TextAlign alignment = rt::kAlignLeft;
    bool useMnemonic = true;
    bool wordWrap = false;
    bool autoSize = false;
    rt::OleDropMode oleDropMode = rt::kOleDropNone;
    std::wstring toolTipText;
    double width = 0, height = 0;  // twips, at the control's top-left corner
};

class LinkLabel : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"Click DblClick EnableChange MouseDown MouseMove MouseOut MouseUp";

    LinkLabel();
    ~LinkLabel() override;

    // --- members ---
    void SetBackColor(rt::OleColor colour);
    // False (state unchanged) for a value other than 0 (transparent) or 1 (opaque).
    bool SetBackStyle(int32_t style);
    void SetCaption(std::wstring caption);
    void SetOverUnderline(bool on);
    void SetFont(std::shared_ptr<rt::Font> font);
    // Also makes OverColor the same colour.
    void SetForeColor(rt::OleColor colour);
    bool SetAlignment(int32_t alignment);
    void SetEnabled(bool enabled);  // raises EnableChange, also for the current value
    void SetUseMnemonic(bool on);
    void SetWordWrap(bool on);
    void SetOverBold(bool on);
    void SetOverItalicize(bool on);
    void SetOverColor(rt::OleColor colour);
    void SetAutoSize(bool on);
    bool SetOLEDropMode(int32_t mode);
    void SetToolTipText(std::wstring text);
    void SetMouseIcon(std::shared_ptr<rt::Picture> icon);
    bool SetMousePointer(int32_t pointer);
    // Starting a drag of the text: this port has no OLE drag source, so nothing starts.
    void OLEDrag() {}
    void PopupMenu(rt::Menu& menu, uint32_t flags = 0, double x = 0, double y = 0, rt::Menu* defaultMenu = nullptr);

    const LinkText& Text() const { return text_; }
    rt::OleColor BackColor() const { return backColor_; }
    rt::Background BackStyle() const { return backStyle_; }
    bool Enabled() const { return enabled_; }
    bool OverUnderline() const { return overUnderline_; }
    bool OverBold() const { return overBold_; }
    bool OverItalicize() const { return overItalicize_; }
    rt::OleColor OverColor() const { return overColor_; }
    const std::shared_ptr<rt::Font>& DesignerFont() const { return designerFont_; }
    // The hover poll (the constituent timer "Timer1").
    rt::Timer* Poll() const { return timer_; }

    bool Windowless() const override { return true; }
    // A transparent link takes the mouse over its whole rectangle: every point is a hit.
    bool HitTest(float, float) const override { return true; }

protected:
    void Initialize() override;
    void InitProperties() override;
    void ReadProperties(const rt::PropertyBag& bag) override;
    void WriteProperties(rt::PropertyBag& bag) override;
    void Resize() override;
    void Paint() override;
    void MouseDown(int16_t button, int16_t shift, float x, float y) override;
    void MouseMove(int16_t button, int16_t shift, float x, float y) override;
    void MouseUp(int16_t button, int16_t shift, float x, float y) override;
    void Click() override { RaiseEvent(L"Click"); }
    void DblClick() override { RaiseEvent(L"DblClick"); }

private:
    // The stored properties, each also the member of that name.
    static const rt::StoredProperties<LinkLabel>& Table();
    void Redraw();
    void UseFont(std::shared_ptr<rt::Font> font);
    // The text's own size follows its caption and font while it sizes itself.
    void FitText();
    void SyncAutoSize();
    // After a change of what the text needs: fits it again, marks `changed`, redraws.
    void Refit(const wchar_t* changed);
    bool OverText(float x, float y) const;
    void RaiseMouse(const wchar_t* name, int16_t button, int16_t shift, float x, float y);
    void StoreScreenOrigin(float x, float y);
    bool IsCursorInside();
    void PollTick();
    void ApplyHoverStyle();
    void RestoreNormalStyle();

    LinkText text_;
    rt::FontWatch textFontWatch_;
    std::shared_ptr<rt::Font> designerFont_;
    std::shared_ptr<rt::Font> loadingFont_;  // the text's font while ReadProperties builds it
    rt::OleColor backColor_ = 0x8000000F;
    rt::Background backStyle_ = rt::kBackOpaque;
    bool enabled_ = true;
    bool overUnderline_ = false;
    bool overBold_ = false;
    bool overItalicize_ = false;
    rt::OleColor overColor_ = 0;
    rt::OleColor savedColor_ = 0;
    bool colourReplaced_ = false;
    bool autoSizeFlag_ = false;
    bool resizeMark_ = false;
    bool syncing_ = false;
    float originX_ = 0, originY_ = 0;
    rt::Timer* timer_ = nullptr;
};

inline const rt::ControlKind kLinkLabel = rt::UserControlKind<LinkLabel>(L"LinkLabel");

}  // namespace launcher_controls
