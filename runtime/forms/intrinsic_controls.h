// The runtime's own controls, as real child windows where Windows has them: text box (EDIT), check
// box, option button and command button (BUTTON), combo box (COMBOBOX), file list (LISTBOX), picture
// box and frame (container windows of this runtime); label, image and shape without a window,
// painted by their container (lightweight_layer.h); and the timer and menu, which show nothing.
// Each answers its properties by name and raises Change and Click exactly where the original
// runtime does:
//   Label       Change when Caption gets a different text (synchronously, inside the set); Click.
//   TextBox     Change when Text differs after a change by code or by the user.
//   CheckBox    Click when code changes Value, and when the user clicks (0 and 2 become 1, 1 becomes 0).
//   OptionButton Click each time code sets Value True, and when the user selects it; setting True
//               clears the other option buttons of the same container.
//   ComboBox    Click when ListIndex changes (by code or by the user); Change when the user edits
//               the text of an editable combo box.
//   FileListBox Click when ListIndex changes; PathChange and PatternChange.
//   Timer       Timer each tick.  Menu  Click when chosen.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "runtime/forms/control.h"
#include "runtime/forms/control_values.h"
#include "runtime/forms/font_object.h"
#include "runtime/forms/form.h"
#include "runtime/forms/lightweight_layer.h"
#include "runtime/forms/mouse_events.h"
#include "runtime/core/handles.h"
#include "runtime/forms/ole_color.h"
#include "runtime/forms/picture_object.h"
#include "runtime/forms/timer.h"

namespace rt {

// A control's mouse events from the mouse messages of its window or its container, in the form's
// ScaleMode.
class ControlMouseSink : public NamedMouseSink {
public:
    explicit ControlMouseSink(Control& c) : control_(c) {}

private:
    void OnPlainEvent(const wchar_t* event) override;
    void OnPointerEvent(const wchar_t* event, int16_t button, int16_t shift, POINT at) override;
    Control& control_;
};

// Registers BackColor, ForeColor, Font and the font's parts by name for control `c`, which has
// BackColor, ForeColor, GetFont and their setters.
template <typename C>
void AddColorAndFontProperties(PropertyTable& p, C& c) {
    p.Add(L"BackColor", [&c] { return PropertyValue(c.BackColor()); }, [&c](const PropertyValue& v) { c.SetBackColor(v.AsColor()); });
    p.Add(L"ForeColor", [&c] { return PropertyValue(c.ForeColor()); }, [&c](const PropertyValue& v) { c.SetForeColor(v.AsColor()); });
    p.Add(L"Font", [&c] { return PropertyValue(c.GetFont()); },
          [&c](const PropertyValue& v) { if (auto f = v.AsFont()) c.SetFont(f->Clone()); });
    p.Add(L"FontName", [&c] { return PropertyValue(c.GetFont()->Name()); }, [&c](const PropertyValue& v) { c.GetFont()->SetName(v.AsString()); });
    p.Add(L"FontSize", [&c] { return PropertyValue(c.GetFont()->Size()); }, [&c](const PropertyValue& v) { c.GetFont()->SetSize(v.AsDouble()); });
    p.Add(L"FontBold", [&c] { return PropertyValue(c.GetFont()->Bold()); }, [&c](const PropertyValue& v) { c.GetFont()->SetBold(v.AsBool()); });
    p.Add(L"FontItalic", [&c] { return PropertyValue(c.GetFont()->Italic()); }, [&c](const PropertyValue& v) { c.GetFont()->SetItalic(v.AsBool()); });
    p.Add(L"FontUnderline", [&c] { return PropertyValue(c.GetFont()->Underline()); }, [&c](const PropertyValue& v) { c.GetFont()->SetUnderline(v.AsBool()); });
}

// A control with a window of its own: colours, font, mouse events (MouseDown, MouseMove,
// MouseUp, Click, DblClick for the kinds that raise them) and the parent notifications.
class WindowedControl : public Control {
public:
    WindowedControl(Form& form, const ControlSpec& spec);
    ~WindowedControl() override;

    HWND Hwnd() const override { return window_.get(); }
    void DestroyWindows() override;
    bool WindowCanWait() const override { return true; }
    bool OnParentNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnAmbientChanged(std::wstring_view name) override;

    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor color);
    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor color);
    // The control's own font object (a clone of the form's until one is given).
    const std::shared_ptr<Font>& GetFont() const;
    void SetFont(std::shared_ptr<Font> font);

    // 0 default, 99 custom (MouseIcon), others as the system cursors of Surface::SetMousePointer.
    PointerShape MousePointer() const { return mousePointer_; }
    void SetMousePointer(int16_t pointer) { mousePointer_ = static_cast<PointerShape>(pointer); }
    const std::shared_ptr<Picture>& MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(std::shared_ptr<Picture> icon) { mouseIcon_ = std::move(icon); }

protected:
    // Creates the window as a child of `parent` at the control's bounds and links it to this control.
    // `mouseEvents`: the window's mouse messages become the control's mouse events.
    HWND MakeWindow(HWND parent, const wchar_t* windowClass, DWORD style, DWORD exStyle, const std::wstring& text,
                    bool mouseEvents);
    // Called for the window's WM_COMMAND notifications sent to the parent.
    virtual void OnCommand(WORD code) { (void)code; }
    // Messages of the control's own window before its class sees them; true when handled.
    virtual bool OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Whether the parent paints behind the control (transparent background).
    virtual bool Transparent() const { return false; }
    // Registers BackColor, ForeColor, Font, MousePointer and MouseIcon by name.
    void AddColorAndFontProperties();
    // Sends the font to the window (WM_SETFONT) after a change.
    void ApplyFont();
    // The text the window holds now (typed by the user or set by code).
    std::wstring WindowText() const;
    // Repaints the window and, for a transparent control, the parent behind it.
    void Repaint();

private:
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    struct MouseState;
    UniqueWindow window_;
    OleColor backColor_ = SystemColor(COLOR_BTNFACE);
    OleColor foreColor_ = SystemColor(COLOR_BTNTEXT);
    mutable std::shared_ptr<Font> font_;
    FontWatch fontWatch_;
    bool ownFont_ = false;
    UniqueBrush backBrush_;
    PointerShape mousePointer_ = kPointerDefault;
    std::shared_ptr<Picture> mouseIcon_;
    std::unique_ptr<MouseState> mouse_;
};

class TextBox : public WindowedControl {
public:
    TextBox(Form& form, const ControlSpec& spec);
    std::wstring Text() const;
    // Raises Change when the text differs from the current one.
    void SetText(std::wstring text);
    void CreateWindows(HWND parent) override;

protected:
    void OnCommand(WORD code) override;

private:
    std::wstring text_;
    bool settingText_ = false;
    std::wstring passwordChar_;
    bool multiLine_ = false;
    bool locked_ = false;
    int32_t maxLength_ = 0;
    TextAlign alignment_ = kAlignLeft;
    BorderStyle borderStyle_ = kBorderFixedSingle;
};

// Check box, option button and command button share the BUTTON window.
class ButtonControl : public WindowedControl {
public:
    ButtonControl(Form& form, const ControlSpec& spec);
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);
    void CreateWindows(HWND parent) override;

protected:
    virtual DWORD ButtonStyle() const = 0;
    virtual void OnUserClick() = 0;
    void OnCommand(WORD code) override;
    // Shows a check state (BST_*) on the window, when there is one.
    void ShowCheck(WPARAM state);
    std::wstring caption_;
};

class CheckBox : public ButtonControl {
public:
    CheckBox(Form& form, const ControlSpec& spec);
    CheckState Value() const { return value_; }
    // Raises Click when the value changes.
    void SetValue(int16_t value);
    void CreateWindows(HWND parent) override;

protected:
    DWORD ButtonStyle() const override { return BS_3STATE; }
    void OnUserClick() override;

private:
    CheckState value_ = kUnchecked;
};

class OptionButton : public ButtonControl {
public:
    OptionButton(Form& form, const ControlSpec& spec);
    bool Value() const { return value_; }
    // True: clears the other option buttons of the container and raises Click (every time);
    // False: clears this one without an event.
    void SetValue(bool value);
    void CreateWindows(HWND parent) override;

protected:
    DWORD ButtonStyle() const override { return BS_RADIOBUTTON; }
    void OnUserClick() override;

private:
    void Store(bool value);
    bool value_ = false;
};

class CommandButton : public ButtonControl {
public:
    CommandButton(Form& form, const ControlSpec& spec);
    // Value True by code clicks the button.
    void SetValue(bool value);

protected:
    DWORD ButtonStyle() const override { return BS_PUSHBUTTON; }
    void OnUserClick() override { Raise(L"Click"); }
};

// A container window of this runtime that paints itself (picture box, frame) and the lightweight
// controls it holds.
class PaintedControl : public WindowedControl {
public:
    PaintedControl(Form& form, const ControlSpec& spec);
    ~PaintedControl() override;
    const std::shared_ptr<Picture>& GetPicture() const { return picture_; }
    void SetPicture(std::shared_ptr<Picture> picture);
    HWND ChildHostHwnd() const override { return Hwnd(); }
    LightweightLayer* ChildLayer() const override { return layer_.get(); }
    void DestroyWindows() override;
    // A container not shown at load gets its window, and the windows of what it holds, when it is
    // first shown.
    void SetVisible(bool visible) override;

protected:
    HWND MakePaintedWindow(HWND parent, DWORD style, bool mouseEvents);
    virtual void PaintContent(HDC dc, const RECT& client) = 0;
    bool OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    std::shared_ptr<Picture> picture_;

private:
    std::unique_ptr<LightweightLayer> layer_;
};

// A control without a window of its own (image, shape): its container paints it and hands it the
// mouse, and it raises the mouse events a window of its own would.
class GraphicalControl : public Control, public Lightweight {
public:
    GraphicalControl(Form& form, const ControlSpec& spec);
    ~GraphicalControl() override;
    Lightweight* AsLightweight() const override { return const_cast<GraphicalControl*>(this); }
    void DestroyWindows() override;

    // 0 default, 99 custom (MouseIcon), others as the system pointer shapes.
    PointerShape MousePointer() const { return mousePointer_; }
    void SetMousePointer(int16_t pointer) { mousePointer_ = static_cast<PointerShape>(pointer); }
    const std::shared_ptr<Picture>& MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(std::shared_ptr<Picture> icon) { mouseIcon_ = std::move(icon); }

protected:
    // Asks the container to paint the control again.
    void Repaint() const { LightweightLayer::Invalidate(*this); }
    // Registers MousePointer and MouseIcon by name.
    void AddPointerProperties();
    bool TakesMouseAt(POINT) const override { return true; }
    void OnMouse(HWND container, UINT message, WPARAM wParam, POINT at) override;
    void OnCaptureLost() override;
    bool ApplyCursor() const override { return ApplyPointerShape(mousePointer_, mouseIcon_); }

private:
    struct MouseState;
    std::unique_ptr<MouseState> mouse_;  // made at the first mouse message
    PointerShape mousePointer_ = kPointerDefault;
    std::shared_ptr<Picture> mouseIcon_;
};

// A text painted by its container, as the system's static text control draws it: no window of its
// own (a window a label had cost the platform more at a form's start than all the label's own work).
// Accessibility tools read its caption through its container (AccessibleText).
class Label : public GraphicalControl {
public:
    Label(Form& form, const ControlSpec& spec);
    const std::wstring& Caption() const { return caption_; }
    // Raises Change, before returning, when the text differs from the current one.
    void SetCaption(std::wstring caption);
    TextAlign Alignment() const { return alignment_; }
    void SetAlignment(int16_t alignment);
    Background BackStyle() const { return backStyle_; }
    void SetBackStyle(int16_t style);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor color);
    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor color);
    // The label's own font object (a clone of the form's until one is given).
    const std::shared_ptr<Font>& GetFont() const;
    void SetFont(std::shared_ptr<Font> font);
    void SetEnabled(bool enabled) override;
    void OnAmbientChanged(std::wstring_view name) override;
    const std::wstring* AccessibleText() const override { return &accessibleText_; }

protected:
    void PaintOn(HDC dc) override;
    // Like the window it had: it hides the lightweight controls beneath it, and only the container
    // shows where it paints no ground.
    Beneath WhatLiesBeneath() const override { return Beneath::Hidden; }

private:
    void FitToText();
    void FontChanged();
    void TextChanged();
    std::wstring caption_;
    std::wstring accessibleText_;  // the caption without its access-key marks
    TextAlign alignment_ = kAlignLeft;
    Background backStyle_ = kBackOpaque;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool useMnemonic_ = true;
    BorderStyle borderStyle_ = kBorderNone;
    OleColor backColor_ = SystemColor(COLOR_BTNFACE);
    OleColor foreColor_ = SystemColor(COLOR_BTNTEXT);
    mutable std::shared_ptr<Font> font_;
    mutable FontWatch fontWatch_;
    bool ownFont_ = false;
};

class Image : public GraphicalControl {
public:
    Image(Form& form, const ControlSpec& spec);
    const std::shared_ptr<Picture>& GetPicture() const { return picture_; }
    void SetPicture(std::shared_ptr<Picture> picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    void SetBorderStyle(const PropertyValue& style);

protected:
    void PaintOn(HDC dc) override;
    // Only the container shows through a picture's transparent parts.
    Beneath WhatLiesBeneath() const override { return Beneath::Hidden; }

private:
    std::shared_ptr<Picture> picture_;
    bool stretch_ = false;
    BorderStyle borderStyle_ = kBorderNone;
};

class PictureBox : public PaintedControl {
public:
    PictureBox(Form& form, const ControlSpec& spec);
    void CreateWindows(HWND parent) override;

protected:
    void PaintContent(HDC dc, const RECT& client) override;
    bool OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    BorderStyle borderStyle_ = kBorderFixedSingle;
};

class Frame : public PaintedControl {
public:
    Frame(Form& form, const ControlSpec& spec);
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);
    void CreateWindows(HWND parent) override;

protected:
    void PaintContent(HDC dc, const RECT& client) override;
    bool OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::wstring caption_;
    BorderStyle borderStyle_ = kBorderFixedSingle;
};

// An outline, never taking the mouse: what lies beneath it does.
class Shape : public GraphicalControl {
public:
    Shape(Form& form, const ControlSpec& spec);

protected:
    void PaintOn(HDC dc) override;
    bool TakesMouseAt(POINT) const override { return false; }
    // It paints all of its outline: what lies beneath shows beside it.
    Beneath WhatLiesBeneath() const override { return Beneath::Covered; }
    // Its outline, filled when it paints inside.
    UniqueRegion CoveredPart() const override;

private:
    ShapeKind shape_ = kShapeRectangle;
    OleColor backColor_ = SystemColor(COLOR_WINDOW);
    OleColor borderColor_ = SystemColor(COLOR_WINDOWTEXT);
    int16_t borderWidth_ = 1;
    BorderLine borderStyle_ = kLineSolid;  // the dashed line styles are drawn solid
    OleColor fillColor_ = 0;
    FillStyle fillStyle_ = kFillTransparent;
    Background backStyle_ = kBackTransparent;
};

// The window's own messages for its items (CB_ or LB_ family).
struct ListMessages {
    UINT addString;
    UINT reset;
    UINT setSelection;
    UINT getSelection;
};

// List controls: combo box and file list.
class ListControl : public WindowedControl {
public:
    ListControl(Form& form, const ControlSpec& spec, const ListMessages& messages)
        : WindowedControl(form, spec), messages_(messages) {}
    int32_t ListCount() const { return static_cast<int32_t>(items_.size()); }
    std::wstring List(int32_t index) const;
    int32_t ListIndex() const { return listIndex_; }
    // Raises Click when the index changes; an index outside -1..ListCount-1 is refused (false).
    bool SetListIndex(int32_t index);

protected:
    void AddListProperties();
    void FillWindow();
    void SelectionChangedByUser();
    std::vector<std::wstring> items_;
    int32_t listIndex_ = -1;

private:
    ListMessages messages_;
};

class ComboBox : public ListControl {
public:
    ComboBox(Form& form, const ControlSpec& spec);
    // Inserts at `index` (end when -1).
    void AddItem(std::wstring item, int32_t index = -1);
    void RemoveItem(int32_t index);
    void Clear();
    std::wstring Text() const;
    void SetText(std::wstring text);
    void CreateWindows(HWND parent) override;

protected:
    void OnCommand(WORD code) override;

private:
    ComboStyle style_ = kDropDownCombo;
    std::wstring text_;
};

class FileListBox : public ListControl {
public:
    FileListBox(Form& form, const ControlSpec& spec);
    const std::wstring& Path() const { return path_; }
    // Reads the folder again; raises PathChange when the path differs.
    void SetPath(std::wstring path);
    const std::wstring& Pattern() const { return pattern_; }
    // Raises PatternChange when the pattern differs.
    void SetPattern(std::wstring pattern);
    // The selected file's name, "" without a selection.
    std::wstring FileName() const;
    // Reads the folder again.
    void Refresh();
    void CreateWindows(HWND parent) override;

protected:
    void OnCommand(WORD code) override;

private:
    std::wstring path_;
    std::wstring pattern_ = L"*.*";
};

// The timer control: Interval (ms) and Enabled; raises Timer on each tick.
class TimerControl : public Control {
public:
    TimerControl(Form& form, const ControlSpec& spec);
    void SetEnabled(bool enabled) override;
    uint32_t Interval() const { return timer_.Interval(); }
    void SetInterval(uint32_t milliseconds) { timer_.SetInterval(milliseconds); }
    // One tick now, as the system would deliver it; false when the timer is not running.
    bool Fire() { return timer_.Fire(); }
    Timer& Underlying() { return timer_; }
    void CreateWindows(HWND parent) override;
    void DestroyWindows() override;

private:
    Timer timer_;
    bool loaded_ = false;
};

// A menu item; items whose container is another menu are its sub-items. Top-level menus that are
// visible form the form's menu bar; invisible ones serve as popup menus (Form::PopupMenu).
class Menu : public Control {
public:
    Menu(Form& form, const ControlSpec& spec);
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    UINT CommandId() const { return commandId_; }
    void SetCommandId(UINT id) { commandId_ = id; }
    // The visible sub-items, in form order.
    std::vector<Menu*> Items() const;
    bool IsSeparator() const { return caption_ == L"-"; }
    // A popup menu of this item's visible sub-items (sub-menus nested); the caller owns it.
    UniqueMenu BuildPopup(const Menu* defaultItem) const;

private:
    void MenuChanged();
    std::wstring caption_;
    bool checked_ = false;
    UINT commandId_ = 0;
};

// Opens `menu` as a popup at a screen position for `form`; raises the chosen item's Click.
void ShowPopupMenuAt(Form& form, Menu& menu, uint32_t flags, POINT screen, Menu* defaultItem);

template <typename T>
std::unique_ptr<Control> MakeControl(Form& form, const ControlSpec& spec) {
    return std::make_unique<T>(form, spec);
}

// Control-table kinds of the controls above with the events they raise (constant-initialised,
// usable in tables of any file).
inline constexpr ControlKind kLabel{L"Label", &MakeControl<Label>, L"Change Click DblClick MouseDown MouseMove MouseUp"};
inline constexpr ControlKind kTextBox{L"TextBox", &MakeControl<TextBox>, L"Change"};
inline constexpr ControlKind kCheckBox{L"CheckBox", &MakeControl<CheckBox>, L"Click"};
inline constexpr ControlKind kOptionButton{L"OptionButton", &MakeControl<OptionButton>, L"Click"};
inline constexpr ControlKind kCommandButton{L"CommandButton", &MakeControl<CommandButton>, L"Click"};
inline constexpr ControlKind kImage{L"Image", &MakeControl<Image>, L"Click DblClick MouseDown MouseMove MouseUp"};
inline constexpr ControlKind kPictureBox{L"PictureBox", &MakeControl<PictureBox>, L"Click DblClick MouseDown MouseMove MouseUp"};
inline constexpr ControlKind kFrame{L"Frame", &MakeControl<Frame>, L"Click DblClick MouseDown MouseMove MouseUp"};
inline constexpr ControlKind kShape{L"Shape", &MakeControl<Shape>, L""};
inline constexpr ControlKind kComboBox{L"ComboBox", &MakeControl<ComboBox>, L"Change Click"};
inline constexpr ControlKind kFileList{L"FileListBox", &MakeControl<FileListBox>, L"Click DblClick PathChange PatternChange"};
inline constexpr ControlKind kTimer{L"Timer", &MakeControl<TimerControl>, L"Timer"};
inline constexpr ControlKind kMenu{L"Menu", &MakeControl<Menu>, L"Click"};

}  // namespace rt
#endif
