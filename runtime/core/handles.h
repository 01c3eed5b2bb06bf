// Move-only owners for Windows handles, GDI objects and scoped selections.
// One owner type per handle kind; each releases its handle with the kind's own function.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <wincrypt.h>
#include <utility>

namespace rt {

// Owner of one handle value; Traits gives the invalid value and the release function.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;
    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle h) noexcept : h_(h) {}
    UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Traits::invalid(); }
    Handle release() noexcept { return std::exchange(h_, Traits::invalid()); }
    void reset(Handle h = Traits::invalid()) noexcept {
        Handle old = std::exchange(h_, h);
        if (old != Traits::invalid()) Traits::close(old);
    }
    // For out-parameters: releases the current handle first.
    Handle* put() noexcept { reset(); return &h_; }

private:
    Handle h_ = Traits::invalid();
};

namespace traits {
struct Kernel { using Handle = HANDLE; static Handle invalid() { return nullptr; } static void close(Handle h) { ::CloseHandle(h); } };
struct File { using Handle = HANDLE; static Handle invalid() { return INVALID_HANDLE_VALUE; } static void close(Handle h) { ::CloseHandle(h); } };
struct Find { using Handle = HANDLE; static Handle invalid() { return INVALID_HANDLE_VALUE; } static void close(Handle h) { ::FindClose(h); } };
struct Key { using Handle = HKEY; static Handle invalid() { return nullptr; } static void close(Handle h) { ::RegCloseKey(h); } };
struct Module { using Handle = HMODULE; static Handle invalid() { return nullptr; } static void close(Handle h) { ::FreeLibrary(h); } };
template <typename T> struct Gdi { using Handle = T; static Handle invalid() { return nullptr; } static void close(Handle h) { ::DeleteObject(h); } };
struct MemoryDC { using Handle = HDC; static Handle invalid() { return nullptr; } static void close(Handle h) { ::DeleteDC(h); } };
struct Icon { using Handle = HICON; static Handle invalid() { return nullptr; } static void close(Handle h) { ::DestroyIcon(h); } };
struct Menu { using Handle = HMENU; static Handle invalid() { return nullptr; } static void close(Handle h) { ::DestroyMenu(h); } };
struct Window { using Handle = HWND; static Handle invalid() { return nullptr; } static void close(Handle h) { ::DestroyWindow(h); } };
struct CryptProv { using Handle = HCRYPTPROV; static Handle invalid() { return 0; } static void close(Handle h) { ::CryptReleaseContext(h, 0); } };
struct CryptHash { using Handle = HCRYPTHASH; static Handle invalid() { return 0; } static void close(Handle h) { ::CryptDestroyHash(h); } };
struct CryptKey { using Handle = HCRYPTKEY; static Handle invalid() { return 0; } static void close(Handle h) { ::CryptDestroyKey(h); } };
}  // namespace traits

using UniqueKernelHandle = UniqueHandle<traits::Kernel>;
using UniqueFile = UniqueHandle<traits::File>;
using UniqueFind = UniqueHandle<traits::Find>;
using UniqueKey = UniqueHandle<traits::Key>;
using UniqueModule = UniqueHandle<traits::Module>;
using UniqueBitmap = UniqueHandle<traits::Gdi<HBITMAP>>;
using UniqueBrush = UniqueHandle<traits::Gdi<HBRUSH>>;
using UniquePen = UniqueHandle<traits::Gdi<HPEN>>;
using UniqueFont = UniqueHandle<traits::Gdi<HFONT>>;
using UniqueRegion = UniqueHandle<traits::Gdi<HRGN>>;
using UniqueMemoryDC = UniqueHandle<traits::MemoryDC>;
using UniqueIcon = UniqueHandle<traits::Icon>;
using UniqueMenu = UniqueHandle<traits::Menu>;
using UniqueWindow = UniqueHandle<traits::Window>;
using UniqueCryptProv = UniqueHandle<traits::CryptProv>;
using UniqueCryptHash = UniqueHandle<traits::CryptHash>;
using UniqueCryptKey = UniqueHandle<traits::CryptKey>;

// A window's DC from GetDC, given back to the same window.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) noexcept : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
    ~WindowDC() { if (dc_) ::ReleaseDC(hwnd_, dc_); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }
private:
    HWND hwnd_;
    HDC dc_;
};

// BeginPaint/EndPaint as one scope.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) noexcept : hwnd_(hwnd) { ::BeginPaint(hwnd_, &ps_); }
    ~PaintScope() { ::EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const noexcept { return ps_.hdc; }
    const RECT& rect() const noexcept { return ps_.rcPaint; }
private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
};

// Selects a GDI object into a DC and puts the previous one back when the guard ends (or Restore()
// runs), so the object can be deleted afterwards. Move-only: one restore per selection, and a
// selection kept beyond a scope is a member guard, not hand-written restore code.
class ScopedSelect {
public:
    ScopedSelect() noexcept = default;
    ScopedSelect(HDC dc, HGDIOBJ obj) noexcept : dc_(dc) { Select(obj); }
    ScopedSelect(ScopedSelect&& o) noexcept : dc_(o.dc_), old_(std::exchange(o.old_, nullptr)) {}
    ScopedSelect& operator=(ScopedSelect&& o) noexcept {
        if (this != &o) {
            Restore();
            dc_ = o.dc_;
            old_ = std::exchange(o.old_, nullptr);
        }
        return *this;
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect() { Restore(); }

    // Selects another object into the same DC; what goes back at the end stays the object found
    // before the first selection (a font replaced by a newer one goes back to the DC's own).
    void Select(HGDIOBJ obj) noexcept {
        if (!dc_ || !obj) return;
        HGDIOBJ previous = ::SelectObject(dc_, obj);
        if (!old_ && previous && previous != HGDI_ERROR) old_ = previous;
    }
    // Puts the original object back now; the guard then holds nothing.
    void Restore() noexcept {
        if (HGDIOBJ old = std::exchange(old_, nullptr)) ::SelectObject(dc_, old);
    }
    // True while a selection waits to be put back.
    explicit operator bool() const noexcept { return old_ != nullptr; }

private:
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

}  // namespace rt
#endif
