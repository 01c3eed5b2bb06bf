#include "controls/visual_styles.h"

namespace controls {

namespace {

using HTHEME_ = HANDLE;
using OpenThemeDataFn = HTHEME_(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME_);
using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME_, HDC, int, int, const RECT*, const RECT*);
using GetThemeBackgroundRegionFn = HRESULT(WINAPI*)(HTHEME_, HDC, int, int, const RECT*, HRGN*);
using IsAppThemedFn = BOOL(WINAPI*)();

// Entry points of uxtheme, bound once for the process; all null when the library is missing.
struct ThemeApi {
    HMODULE module = nullptr;
    OpenThemeDataFn open = nullptr;
    CloseThemeDataFn close = nullptr;
    DrawThemeBackgroundFn draw = nullptr;
    GetThemeBackgroundRegionFn region = nullptr;
    IsAppThemedFn isAppThemed = nullptr;

    template <typename F>
    static F Bind(HMODULE m, const char* name) {
        return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(m, name)));
    }
    ThemeApi() {
        HMODULE m = ::LoadLibraryW(L"uxtheme.dll");  // kept for the life of the process
        module = m;
        if (!m) return;
        open = Bind<OpenThemeDataFn>(m, "OpenThemeData");
        close = Bind<CloseThemeDataFn>(m, "CloseThemeData");
        draw = Bind<DrawThemeBackgroundFn>(m, "DrawThemeBackground");
        region = Bind<GetThemeBackgroundRegionFn>(m, "GetThemeBackgroundRegion");
        isAppThemed = Bind<IsAppThemedFn>(m, "IsAppThemed");
    }
    bool complete() const { return open && close && draw && region && isAppThemed; }
};

const ThemeApi& Api() {
    static const ThemeApi api;
    return api;
}

// Theme data opened for one drawing step and closed after it.
class OpenTheme {
public:
    OpenTheme(HWND hwnd, const wchar_t* cls) : theme_(Api().complete() ? Api().open(hwnd, cls) : nullptr) {}
    ~OpenTheme() { if (theme_) Api().close(theme_); }
    OpenTheme(const OpenTheme&) = delete;
    OpenTheme& operator=(const OpenTheme&) = delete;
    HTHEME_ get() const { return theme_; }
private:
    HTHEME_ theme_;
};

}  // namespace

// The library the drawing binds stays loaded: asking again costs nothing, where a probe that
// loaded and freed it would load it anew.
bool UxThemeLoadable() { return Api().module != nullptr; }

bool AppThemed() { return Api().complete() && Api().isAppThemed(); }

bool DrawThemePart(HWND hwnd, HDC dc, const wchar_t* themeClass, int part, int state, const RECT& rect) {
    OpenTheme theme(hwnd, themeClass);
    if (!theme.get()) return false;
    Api().draw(theme.get(), dc, part, state, &rect, &rect);
    return true;
}

HRGN ThemePartRegion(HWND hwnd, HDC dc, const wchar_t* themeClass, int part, int state, const RECT& rect) {
    OpenTheme theme(hwnd, themeClass);
    if (!theme.get()) return nullptr;
    HRGN region = nullptr;
    if (FAILED(Api().region(theme.get(), dc, part, state, &rect, &region))) return nullptr;
    return region;
}

}  // namespace controls
