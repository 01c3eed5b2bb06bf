// Writing an owner-drawn user control: derive from rt::UserControl, override the container
// notifications you need, declare your stored properties as one table (stored_properties.h) and
// list any others with ExposeProperty(), draw on Surface(), and talk to the container only
// through Site(): ambient and extender values, the change notice, events, constituent timers and
// the popup-menu service.
//
// The container sends, at run time: Initialize, ReadProperties (or InitProperties for a new
// instance), Resize, then Show when the control first becomes visible, Paint whenever its back
// buffer needs content, the input and focus notifications, AmbientChanged, Hide, and Terminate
// (while the window still exists) when the form unloads.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/forms/control_values.h"
#include "runtime/forms/font_object.h"
#include "runtime/core/dib_surface.h"
#include "runtime/core/handles.h"
#include "runtime/forms/ole_color.h"
#include "runtime/forms/picture_object.h"
#include "runtime/forms/property_bag.h"
#include "runtime/forms/property_table.h"
#include "runtime/forms/property_value.h"
#include "runtime/forms/stored_properties.h"
#include "runtime/forms/timer.h"

namespace rt {

class Control;
class Form;
class Menu;
class UserControlHost;

// The control's own window and drawing surface. Dc() is a persistent back buffer: a 32-bit
// top-down DIB section the size of the client area, kept between paints (drawing persists, as
// with AutoRedraw) and rebuilt, cleared to BackColor, whenever the window's size changes; the
// window shows it on every WM_PAINT. Draw into Dc() at any time, then Refresh() to put it on
// screen. Coordinates of the drawing methods and of the mouse notifications are in ScaleMode
// units (twips for a new surface, as in the original runtime; switch to pixels with SetScaleMode).
//
// A windowless control (UserControl::Windowless) has no window and no back buffer: during Paint,
// Dc() is its container's paint, its origin at the control's top-left corner, clipped to the
// control, with what lies beneath it already drawn; outside Paint, Dc() only measures (what is
// drawn there shows nowhere). Refresh() asks the container to paint the control again, and Pixel()
// has nothing to read.
class Surface {
public:
    HWND Hwnd() const { return hwnd_; }  // nullptr for a windowless control
    HDC Dc() const;
    int PixelWidth() const { return width_; }
    int PixelHeight() const { return height_; }
    bool Windowless() const { return windowless_; }

    ScaleUnit ScaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleUnit unit) { scaleMode_ = unit; }
    // Inner size in ScaleMode units.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Converts a horizontal or vertical extent between units (ScaleX(w, Himetric, Pixels) ...).
    static double ScaleX(double value, ScaleUnit from, ScaleUnit to);
    static double ScaleY(double value, ScaleUnit from, ScaleUnit to);

    // Outer size in twips, the extender's Width and Height; setting them resizes the control
    // (and raises Resize).
    double Width() const;
    double Height() const;
    void SetWidth(double twips);
    void SetHeight(double twips);

    // Fills the back buffer with BackColor.
    void Cls();
    // Puts the back buffer on screen now (invalidate and update the window).
    void Refresh();
    // True while the control's form loads and the control has not been painted yet: a control that
    // then leaves its redraw has its form run Paint, which draws it whole, when the load ends,
    // instead of redrawing for each setting the load gives it.
    bool RedrawsWait();
    // Paints what lies behind the control into the back buffer: its container's background and
    // picture, then the visible sibling controls below it that it overlaps, lowest first. This is
    // the ground of a transparent control; a control that paints it is painted again whenever its
    // window needs painting, so the ground follows changes beneath it. A windowless control's
    // ground is already on its container's paint: nothing to do.
    void PaintContainerBackground();

    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor color) { backColor_ = color; }
    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor color);

    // The surface font, selected into Dc(). The surface keeps the object it is given (the control
    // may hold the same object); it is never the form's object.
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    std::wstring FontName() const { return font_ ? font_->Name() : std::wstring(); }
    void SetFontName(std::wstring name);

    // A disabled surface receives no mouse or key input (the window is disabled).
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Pointer shape (PointerShape); kPointerCustom shows MouseIcon, an icon or cursor picture.
    PointerShape MousePointer() const { return mousePointer_; }
    void SetMousePointer(int16_t pointer) { mousePointer_ = static_cast<PointerShape>(pointer); }
    const std::shared_ptr<Picture>& MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(std::shared_ptr<Picture> icon) { mouseIcon_ = std::move(icon); }

    // Characters that the container routes to AccessKeyPress (Alt+key on the form).
    const std::wstring& AccessKeys() const { return accessKeys_; }
    void SetAccessKeys(std::wstring keys) { accessKeys_ = std::move(keys); }

    // Extent of a text in the surface font, in ScaleMode units (height of one line per line).
    double TextWidth(std::wstring_view text) const;
    double TextHeight(std::wstring_view text) const;

    // Drawing methods in ScaleMode units; a colour of -1 (as OleColor 0xFFFFFFFF) means ForeColor.
    static constexpr OleColor kForeColor = 0xFFFFFFFFu;
    void Line(double x1, double y1, double x2, double y2, OleColor color = kForeColor);
    void Box(double x1, double y1, double x2, double y2, OleColor color = kForeColor, bool filled = false);
    void PSet(double x, double y, OleColor color = kForeColor);
    // The colour of the back-buffer pixel at (x, y) in ScaleMode units, CLR_INVALID outside.
    COLORREF Point(double x, double y) const;
    // The back-buffer pixel at pixel position (x, y), CLR_INVALID outside; what tests read.
    COLORREF Pixel(int x, int y) const;

private:
    friend class UserControlHost;
    Surface() = default;
    ~Surface() { Reset(); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    void Rebuild(int width, int height);
    void Reset();
    int ToPixelX(double x) const;
    int ToPixelY(double y) const;
    // A windowless control's paint on its container's `dc`, and its end.
    void BeginPaintOn(HDC dc);
    void EndPaintOn() { paintDc_ = nullptr; }
    // A windowless control's DC outside its paint, made when first asked for.
    HDC MeasuringDc() const;

    UserControlHost* host_ = nullptr;
    HWND hwnd_ = nullptr;
    bool windowless_ = false;
    int width_ = 0, height_ = 0;
    DibSurface buffer_;
    ScopedSelect fontSelection_;  // ends before the buffer's DC
    HDC paintDc_ = nullptr;
    mutable DibSurface scratch_;
    mutable ScopedSelect scratchFont_;
    ScaleUnit scaleMode_ = ScaleUnit::Twips;
    OleColor backColor_ = SystemColor(COLOR_BTNFACE);
    OleColor foreColor_ = SystemColor(COLOR_BTNTEXT);
    std::shared_ptr<Font> font_;
    FontWatch fontWatch_;
    bool enabled_ = true;
    PointerShape mousePointer_ = kPointerDefault;
    std::shared_ptr<Picture> mouseIcon_;
    std::wstring accessKeys_;
    bool groundFromContainer_ = false;  // the last Paint took its ground from the container
    bool refreshing_ = false;           // Refresh is putting a fresh buffer on screen
    bool painting_ = false;             // the host's paint is running Paint: it puts the buffer on screen after
    bool painted_ = false;              // Paint has run since the window was made
    bool redrawWaiting_ = false;        // a redraw was left to the end of the form's load
    bool refreshedInPaint_ = false;     // Refresh was asked for meanwhile
};

// The container's side as a user control sees it: the host's event interface. A control reaches
// its container only through this.
class UserControlSite {
public:
    virtual ~UserControlSite() = default;

    // Ambient values of the container.
    virtual bool AmbientUserMode() const = 0;               // True at run time, False in design mode
    virtual std::wstring AmbientDisplayName() const = 0;    // the instance's name on its form
    virtual std::shared_ptr<Font> AmbientFont() const = 0;  // a clone of the form's font
    virtual bool AmbientDisplayAsDefault() const = 0;       // the control is the form's default button
    virtual OleColor AmbientBackColor() const = 0;
    virtual OleColor AmbientForeColor() const = 0;

    // Extender values: what the form keeps about the instance (Name, Tag, Visible, Left, Top,
    // Width, Height in twips, Container, Index, by name or through the Control interface).
    virtual Control& Extender() = 0;
    virtual std::wstring ExtenderName() const = 0;
    virtual std::wstring ToolTipText() const = 0;
    virtual void SetToolTipText(std::wstring text) = 0;
    // The frame or picture box holding the control; nullptr when the form holds it directly.
    virtual Control* Container() const = 0;
    virtual Form& ParentForm() = 0;
    // The parent form's window (for subclassing it, activation and the like).
    virtual HWND ParentFormHwnd() const = 0;
    // The controls of the parent form in their order (the form's Controls collection).
    virtual std::vector<Control*> ParentControls() const = 0;

    virtual Surface& GetSurface() = 0;

    // The change notice: the stored property `name` has changed.
    virtual void PropertyChanged(std::wstring_view name) = 0;
    // Raises the control's event `name` to its form; arguments by reference.
    virtual void RaiseEvent(std::wstring_view name, EventArgs& args) = 0;

    // A constituent timer owned by the container for the control's life. `name` lets a test find
    // it through the host (UserControlHost::FindTimer) and tick it.
    virtual Timer& CreateTimer(std::wstring_view name) = 0;

    // The container's popup-menu service: opens `menu`'s items at (x, y) in the surface's
    // ScaleMode units (relative to the control), flags as TrackPopupMenu's alignment and button
    // flags; returns after the menu closed and the chosen item's Click ran.
    virtual void PopupMenu(Menu& menu, uint32_t flags, double x, double y, Menu* defaultItem) = 0;
};

class UserControl {
public:
    UserControl() = default;
    virtual ~UserControl() = default;
    UserControl(const UserControl&) = delete;
    UserControl& operator=(const UserControl&) = delete;

    // Valid from Initialize() on; the host outlives every call into the control.
    UserControlSite& Site() const { return *site_; }
    // The container keeps the control while it runs code of it from the system (messages of its
    // window, ticks of its timers). Code it runs from elsewhere (a subclass of another window)
    // holds this while it may raise an event, whose handler may unload and reload the form.
    std::shared_ptr<const void> KeepAlive() const;
    Surface& GetSurface() const { return site_->GetSurface(); }
    bool Sited() const { return site_ != nullptr; }

    // --- container notifications ---
    virtual void Initialize() {}
    virtual void InitProperties() {}
    virtual void ReadProperties(const PropertyBag& bag) { (void)bag; }
    virtual void WriteProperties(PropertyBag& bag) { (void)bag; }
    virtual void Resize() {}
    virtual void Paint() {}
    virtual void Show() {}
    virtual void Hide() {}
    virtual void AmbientChanged(std::wstring_view name) { (void)name; }
    virtual void GotFocus() {}
    virtual void LostFocus() {}
    virtual void AccessKeyPress(int16_t& keyAscii) { (void)keyAscii; }
    // Mouse: press, release, then Click for a left press and release inside the control; the
    // second press of a double click gives DblClick in place of MouseDown, and its release gives
    // MouseUp without Click. The surface captures the mouse from press to release.
    virtual void MouseDown(int16_t button, int16_t shift, float x, float y) { (void)button; (void)shift; (void)x; (void)y; }
    virtual void MouseMove(int16_t button, int16_t shift, float x, float y) { (void)button; (void)shift; (void)x; (void)y; }
    virtual void MouseUp(int16_t button, int16_t shift, float x, float y) { (void)button; (void)shift; (void)x; (void)y; }
    virtual void Click() {}
    virtual void DblClick() {}
    virtual void KeyDown(int16_t& keyCode, int16_t shift) { (void)keyCode; (void)shift; }
    virtual void KeyUp(int16_t& keyCode, int16_t shift) { (void)keyCode; (void)shift; }
    virtual void KeyPress(int16_t& keyAscii) { (void)keyAscii; }
    virtual void Terminate() {}
    // Any other message of the control's window before the host handles it (after the window
    // procedure of the control's own subclassing, if any). True: handled, `result` returned.
    virtual bool WindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        (void)message; (void)wParam; (void)lParam; (void)result;
        return false;
    }

    // The window class of the control's window; distinct builds of one control can ask for
    // their own. Null: the class all user controls share.
    virtual const wchar_t* WindowClassName() const { return nullptr; }
    // False for a control that never takes the keyboard focus (a display): a press leaves the focus
    // where it is, and Tab passes it by.
    virtual bool CanGetFocus() const { return true; }
    // True for a control that needs no keyboard and no child windows: it then has no window of its
    // own; its container paints it (Paint draws on the container's paint) and hands it the mouse
    // over the points where HitTest answers a hit. A press still takes the focus for it, which its
    // container's window holds (the keys go there, not to the control).
    virtual bool Windowless() const { return false; }
    // A windowless control: whether the point (x, y), in ScaleMode units, takes the mouse.
    virtual bool HitTest(float x, float y) const {
        (void)x;
        (void)y;
        return true;
    }

    // --- late binding ---
    // Properties the control lists with ExposeProperty; the host answers extender names itself.
    const PropertyTable& ExposedProperties() const { return exposed_; }

protected:
    // Lists a property for access by name (either function may be empty).
    void ExposeProperty(std::wstring name, PropertyTable::Getter get, PropertyTable::Setter set) {
        exposed_.Add(std::move(name), std::move(get), std::move(set));
    }
    void ExposePropertyChecked(std::wstring name, PropertyTable::Getter get, PropertyTable::CheckedSetter set) {
        exposed_.AddChecked(std::move(name), std::move(get), std::move(set));
    }
    // Lists the rows of the control's stored-property table that code reaches by name.
    template <typename C>
    void ExposeStoredProperties(const StoredProperties<C>& table) {
        table.Expose(static_cast<C&>(*this), exposed_);
    }
    // Shorthands for the site's change notice and events.
    void PropertyChanged(std::wstring_view name) { if (site_) site_->PropertyChanged(name); }
    void RaiseEvent(std::wstring_view name, EventArgs& args) { if (site_) site_->RaiseEvent(name, args); }
    void RaiseEvent(std::wstring_view name) { EventArgs none; RaiseEvent(name, none); }
    // A mouse event with its four arguments; the button as the handlers left it (they take it by
    // reference and may change it).
    int16_t RaiseMouseEvent(std::wstring_view name, int16_t button, int16_t shift, float x, float y) {
        EventArgs args{button, shift, x, y};
        RaiseEvent(name, args);
        return args[0].AsInteger();
    }

private:
    friend class UserControlHost;
    UserControlSite* site_ = nullptr;
    PropertyTable exposed_;
};

}  // namespace rt
#endif
