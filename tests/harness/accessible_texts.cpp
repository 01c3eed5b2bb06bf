#include "harness/accessible_texts.h"

#include <oleacc.h>
#include "runtime/core/com_ptr.h"

namespace harness {
namespace {

using rt::ComPtr;
using rt::UniqueBstr;
using rt::UniqueVariant;

// Deep enough for any form; a bound all the same, as the objects come from another program.
constexpr int kMaxDepth = 16;
constexpr LONG kMaxChildren = 4096;
// The children are read into an array of VARIANTs that clear themselves.
static_assert(sizeof(UniqueVariant) == sizeof(VARIANT));

LONG RoleOf(IAccessible& acc, const VARIANT& child) {
    UniqueVariant role;
    return SUCCEEDED(acc.get_accRole(child, &role)) && role.vt == VT_I4 ? role.lVal : 0;
}

bool Invisible(IAccessible& acc, const VARIANT& child) {
    UniqueVariant state;
    return SUCCEEDED(acc.get_accState(child, &state)) && state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_INVISIBLE);
}

ReadableText TextOf(IAccessible& acc, const VARIANT& child) {
    ReadableText t{L"", RECT{}, !Invisible(acc, child)};
    UniqueBstr name;
    if (acc.get_accName(child, name.put()) == S_OK && name.get()) t.text.assign(name.get(), name.length());
    LONG x = 0, y = 0, w = 0, h = 0;
    if (SUCCEEDED(acc.accLocation(&x, &y, &w, &h, child))) t.place = RECT{x, y, x + w, y + h};
    return t;
}

bool IsStaticClass(HWND hwnd) {
    wchar_t name[16] = L"";
    ::GetClassNameW(hwnd, name, 16);
    return ::lstrcmpiW(name, L"Static") == 0;
}

void Walk(IAccessible& acc, int depth, std::vector<ReadableText>& out);

// A child window, through its client object: a text itself (the standard objects of some
// platforms give a static window the generic client role, so its class says it), and a
// container of more.
void WalkWindow(HWND hwnd, int depth, std::vector<ReadableText>& out) {
    ComPtr<IAccessible> client;
    if (FAILED(::AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible), client.put_void())) || !client)
        return;
    const VARIANT self = rt::LongVariant(CHILDID_SELF);
    if (RoleOf(*client.get(), self) == ROLE_SYSTEM_STATICTEXT || IsStaticClass(hwnd))
        out.push_back(TextOf(*client.get(), self));
    Walk(*client.get(), depth + 1, out);
}

void Walk(IAccessible& acc, int depth, std::vector<ReadableText>& out) {
    LONG count = 0;
    if (depth > kMaxDepth || FAILED(acc.get_accChildCount(&count)) || count <= 0) return;
    if (count > kMaxChildren) count = kMaxChildren;
    std::vector<UniqueVariant> children(static_cast<size_t>(count));
    LONG got = 0;
    if (FAILED(::AccessibleChildren(&acc, 0, count, children.data(), &got))) return;
    for (LONG i = 0; i < got && i < count; ++i) {
        const VARIANT& child = children[static_cast<size_t>(i)];
        if (child.vt == VT_I4) {
            if (RoleOf(acc, child) == ROLE_SYSTEM_STATICTEXT) out.push_back(TextOf(acc, child));
            continue;
        }
        if (child.vt != VT_DISPATCH || !child.pdispVal) continue;
        const auto element = ComPtr<IDispatch>::Share(child.pdispVal).As<IAccessible>(__uuidof(IAccessible));
        if (!element) continue;
        HWND hwnd = nullptr;
        // A child window is read through its client object, as a tool goes into it.
        if (SUCCEEDED(::WindowFromAccessibleObject(element.get(), &hwnd)) && hwnd &&
            ::IsChild(::GetAncestor(hwnd, GA_ROOT), hwnd))
            WalkWindow(hwnd, depth, out);
        else Walk(*element.get(), depth + 1, out);
    }
}

// COM for this thread, once: the objects of another program come through it.
void EnsureCom() {
    static thread_local const HRESULT initialized = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)initialized;
}

}  // namespace

std::vector<ReadableText> ReadableTexts(HWND window) {
    EnsureCom();
    std::vector<ReadableText> out;
    ComPtr<IAccessible> client;
    if (SUCCEEDED(::AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), client.put_void())) &&
        client)
        Walk(*client.get(), 0, out);
    return out;
}

std::wstring TextAt(HWND window, const RECT& r) {
    RECT screen = r;
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&screen), 2);
    for (const ReadableText& t : ReadableTexts(window))
        if (t.shown && ::EqualRect(&t.place, &screen)) return t.text;
    return L"(no text there)";
}

}  // namespace harness
