/*
 * Builds the object a screen reader receives when it asks a window for its client area, so that
 * text painted without a window of its own can still be read. AnswerAccessibleObject checks the
 * request, wraps the system's standard object in a TextsClient and hands that to the tool. Each
 * child id then goes through Find, which sends it to the standard object or to one of the layer's
 * texts. Nothing about the children is kept between calls: windows and texts are counted afresh,
 * so an id holds only while both lists stay as they are. The one changing state besides the
 * reference count is the enumeration position.
 */
#include "runtime/forms/accessible_texts.h"

#include <oleacc.h>
#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>
#include "runtime/core/com_ptr.h"
#include "runtime/core/system_library.h"
#include "runtime/forms/control.h"
#include "runtime/forms/form.h"
#include "runtime/forms/lightweight_layer.h"
#include "runtime/forms/window_links.h"

namespace rt {
namespace {

// The layer whose window `hwnd` is, looked up at each call: a tool may keep the object after the
// window is gone, and then finds no texts.
const LightweightLayer* LayerOf(HWND hwnd) {
    // A form's window is tried first, then a control that holds lightweight children. The final
    // comparison drops a layer that sits on another window than `hwnd`, which ends as no texts,
    // just like a missing layer.
    const LightweightLayer* layer = nullptr;
    if (Form* form = LinkedForm(hwnd)) layer = &form->Layer();
    else if (Control* control = LinkedControl(hwnd)) layer = control->ChildLayer();
    return layer && layer->Hwnd() == hwnd ? layer : nullptr;
}

// What a child id names: the window itself or one of its child windows (the system's object
// answers for those), one of the texts, or nothing known.
struct Element {
    enum Kind { Unknown, Standard, Text } kind = Unknown;
    LightweightLayer::OfferedText text{};  // for Text, its place on the screen
};

// The client object: the system's for the window and its child windows, its own for the texts,
// numbered after the windows. It enumerates its children itself (tools ask for them that way).
class TextsClient final : public IAccessible, public IEnumVARIANT, public IOleWindow {
public:
    // Takes over the caller's reference to the system's object, which must not be null because the
    // methods call it unchecked.
    TextsClient(HWND hwnd, ComPtr<IAccessible> standard, ULONG position = 0)
        : hwnd_(hwnd), standard_(std::move(standard)), position_(position) {}
    TextsClient(const TextsClient&) = delete;
    TextsClient& operator=(const TextsClient&) = delete;

    // --- IUnknown ---
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // Each of the three bases brings its own IUnknown. Answering IUnknown through the
        // IAccessible base each time gives one fixed pointer, which COM needs to tell whether two
        // interfaces belong to the same object.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
            *out = static_cast<IAccessible*>(this);
        else if (iid == __uuidof(IEnumVARIANT)) *out = static_cast<IEnumVARIANT*>(this);
        else if (iid == __uuidof(IOleWindow)) *out = static_cast<IOleWindow*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // The reference is counted only once an interface was found, so a refused request leaves
        // the count as it was.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because the object, and refs_ with it, is gone after
        // the delete.
        const LONG left = ::InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // --- IDispatch: tools call the methods themselves ---
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // Zero means no type information, which agrees with the E_NOTIMPL answers of the three
        // methods below.
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // --- IAccessible ---
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    // Child ids run from 1 to this count: windows first, then texts. With 2 child windows and 3
    // texts it is 5, the windows being 1 and 2 and the texts 3 to 5. Enumeration, navigation and
    // hit testing rely on the same numbering.
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_POINTER;
        *count = Windows() + static_cast<LONG>(Texts().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        switch (Find(child).kind) {
            case Element::Standard: return standard_->get_accChild(child, out);
            // `*out` stays null here; the tool goes on asking this object, passing the text's id.
            case Element::Text: return S_FALSE;  // a simple element, known by its id
            default: return E_INVALIDARG;
        }
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        const Element e = Find(child);
        switch (e.kind) {
            case Element::Standard: return standard_->get_accName(child, name);
            case Element::Text:
                *name = ::SysAllocStringLen(e.text.text.data(), static_cast<UINT>(e.text.text.size()));
                return *name ? S_OK : E_OUTOFMEMORY;
            default: return E_INVALIDARG;
        }
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return NoText(child, value, &IAccessible::get_accValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return NoText(child, text, &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return Number(child, role, &IAccessible::get_accRole, [](const Element&) { return ROLE_SYSTEM_STATICTEXT; });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // A text that is not shown keeps its id and its name and is only marked invisible. Leaving
        // it out instead would shift the ids of the texts after it.
        return Number(child, state, &IAccessible::get_accState, [](const Element& e) {
            return STATE_SYSTEM_READONLY | (e.text.shown ? 0 : STATE_SYSTEM_INVISIBLE);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return NoText(child, help, &IAccessible::get_accHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        // Both outputs get their "no topic" values before the child is looked up, so a text or an
        // unknown id leaves nothing undefined behind.
        if (!file || !topic) return E_POINTER;
        *file = nullptr;
        *topic = -1;
        switch (Find(child).kind) {
            case Element::Standard: return standard_->get_accHelpTopic(file, child, topic);
            case Element::Text: return S_FALSE;
            default: return E_INVALIDARG;
        }
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return NoText(child, keys, &IAccessible::get_accKeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return standard_->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return standard_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return NoText(child, action, &IAccessible::get_accDefaultAction);
    }
    // A static text can be neither focused nor selected, so it refuses whatever the flags are.
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        switch (Find(child).kind) {
            case Element::Standard: return standard_->accSelect(flags, child);
            case Element::Text: return DISP_E_MEMBERNOTFOUND;
            default: return E_INVALIDARG;
        }
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* width, LONG* height, VARIANT child) override {
        if (!x || !y || !width || !height) return E_POINTER;
        *x = *y = *width = *height = 0;
        const Element e = Find(child);
        switch (e.kind) {
            case Element::Standard: return standard_->accLocation(x, y, width, height, child);
            case Element::Text: {
                // The place is already in screen coordinates (see Texts) and holds edges, while
                // the caller wants a size: left 100 and right 180 give x 100 and width 80.
                const RECT& r = e.text.place;
                *x = r.left;
                *y = r.top;
                *width = r.right - r.left;
                *height = r.bottom - r.top;
                return S_OK;
            }
            default: return E_INVALIDARG;
        }
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        ::VariantInit(end);
        if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
        // Find also guarantees that `start` is a VT_I4 with an id from 0 to the last child, so
        // reading start.lVal below is valid.
        if (Find(start).kind == Element::Unknown) return E_INVALIDARG;
        const LONG last = Windows() + static_cast<LONG>(Texts().size());
        LONG to = 0;
        if (start.lVal == CHILDID_SELF) {
            // Its place among its own siblings is the system's to tell.
            if (direction != NAVDIR_FIRSTCHILD && direction != NAVDIR_LASTCHILD)
                return standard_->accNavigate(direction, start, end);
            // Without any children `last` is 0: the first child would be 1 and the last child 0,
            // and the range check below turns both into S_FALSE.
            to = direction == NAVDIR_FIRSTCHILD ? 1 : last;
        } else if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
            // Next and previous follow the ids, so they cross from the last child window to the
            // first text. With 2 windows, next from id 2 is id 3, the first text.
            to = start.lVal + (direction == NAVDIR_NEXT ? 1 : -1);
        } else {
            return DISP_E_MEMBERNOTFOUND;  // no children of its own, no layout to follow
        }
        // Stepping past either end is no error: `end` stays empty and S_FALSE says there is
        // nothing there. Previous from id 1 gives 0 and ends here too.
        if (to < 1 || to > last) return S_FALSE;
        return ChildVariant(to, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* at) override {
        if (!at) return E_POINTER;
        ::VariantInit(at);
        // The system is asked first because it knows the child windows. Its answer is final unless
        // it names the window itself or fails; only then are the texts searched.
        const HRESULT standard = standard_->accHitTest(x, y, at);
        // A child window at the point has it; the window's own surface hands it to the topmost
        // shown text there.
        if (SUCCEEDED(standard) && !(at->vt == VT_I4 && at->lVal == CHILDID_SELF)) return standard;
        const std::vector<LightweightLayer::OfferedText> texts = Texts();
        const POINT p{x, y};
        // Runs from the back because later texts in the list count as lying above earlier ones, so
        // the first match is the topmost. PtInRect leaves out the right and bottom edges, so texts
        // that touch do not both claim a point.
        for (size_t i = texts.size(); i-- > 0;) {
            if (!texts[i].shown || !::PtInRect(&texts[i].place, p)) continue;
            ::VariantClear(at);
            *at = LongVariant(Windows() + 1 + static_cast<LONG>(i));
            return S_OK;
        }
        // No text at the point, so the system's answer, still in `at`, stands.
        return standard;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        switch (Find(child).kind) {
            case Element::Standard: return standard_->accDoDefaultAction(child);
            case Element::Text: return DISP_E_MEMBERNOTFOUND;
            default: return E_INVALIDARG;
        }
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return Unsettable(child, name, &IAccessible::put_accName);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return Unsettable(child, value, &IAccessible::put_accValue);
    }

    // --- IEnumVARIANT: the children, windows first ---
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
        if (fetched) *fetched = 0;
        // A caller may leave out `fetched` only when asking for a single item, since the return
        // code then tells whether it came.
        if (!out || (count > 1 && !fetched)) return E_INVALIDARG;
        const LONG total = Windows() + static_cast<LONG>(Texts().size());
        ULONG n = 0;
        // position_ counts from 0 and ids from 1, hence the + 1 below. The total is taken once per
        // call, and S_FALSE tells the caller that fewer than `count` were left.
        for (; n < count && static_cast<LONG>(position_) < total; ++n, ++position_) {
            ::VariantInit(&out[n]);
            ChildVariant(static_cast<LONG>(position_) + 1, &out[n]);
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const ULONG total = static_cast<ULONG>(Windows()) + static_cast<ULONG>(Texts().size());
        // Compares what is left with `count` instead of adding to position_, which could wrap
        // around for a huge count. With 5 children at position 3, skipping 3 finds only 2 left, so
        // the position goes to 5 and the result is S_FALSE. The min covers a position beyond a
        // total that has shrunk meanwhile.
        const bool all = total - std::min(position_, total) >= count;
        position_ = all ? position_ + count : total;
        return all ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (!out) return E_POINTER;
        *out = new (std::nothrow) TextsClient(hwnd_, standard_, position_);
        if (!*out) return E_OUTOFMEMORY;
        (*out)->AddRef();
        return S_OK;
    }

    // --- IOleWindow: the window the object stands for ---
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override {
        if (!hwnd) return E_POINTER;
        *hwnd = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

private:
    // Private, so that the object can end only through Release.
    ~TextsClient() = default;

    // The window's child windows, as the system's object counts them.
    LONG Windows() const {
        LONG count = 0;
        // A failure counts as no child windows; the texts are then numbered from 1.
        return SUCCEEDED(standard_->get_accChildCount(&count)) && count > 0 ? count : 0;
    }
    std::vector<LightweightLayer::OfferedText> Texts() const {
        const LightweightLayer* layer = LayerOf(hwnd_);
        std::vector<LightweightLayer::OfferedText> texts;
        if (layer) texts = layer->OfferedTexts();
        // Maps the rectangle's two corners from the window's client area to the screen, the
        // coordinates in which tools ask and are answered. When the window is gone the list is
        // empty and nothing is mapped.
        for (auto& t : texts) ::MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&t.place), 2);
        return texts;
    }
    // Child ids are input: only a 32-bit integer naming the window, a child window or a text.
    Element Find(const VARIANT& child) const {
        if (child.vt != VT_I4 || child.lVal < 0) return {};
        // The window itself needs no count: 0 <= 0 already makes it Standard, which spares a call
        // to the system's object.
        const LONG windows = child.lVal == CHILDID_SELF ? 0 : Windows();
        if (child.lVal <= windows) return {Element::Standard};
        std::vector<LightweightLayer::OfferedText> texts = Texts();
        // With 2 windows and 3 texts, id 4 gives index 1, the second text, while id 6 gives index
        // 3, which is past the end and so Unknown.
        const LONG index = child.lVal - windows - 1;
        if (index >= static_cast<LONG>(texts.size())) return {};
        return {Element::Text, std::move(texts[static_cast<size_t>(index)])};
    }
    // Child `id` as a tool gets it: a child window's object as the system gives it, a text by id.
    HRESULT ChildVariant(LONG id, VARIANT* out) const {
        // The system's enumerator keeps its own position, so it is rewound for each id: id 3 is
        // Reset, Skip 2, Next 1. If any step fails the plain id is handed out, which Find
        // understands as well. `out` must come in empty, as it is overwritten without being
        // cleared.
        if (id <= Windows()) {
            ComPtr<IEnumVARIANT> windows = standard_.As<IEnumVARIANT>(__uuidof(IEnumVARIANT));
            ULONG got = 0;
            if (windows && SUCCEEDED(windows->Reset()) && SUCCEEDED(windows->Skip(static_cast<ULONG>(id - 1))) &&
                windows->Next(1, out, &got) == S_OK && got == 1)
                return S_OK;
        }
        *out = LongVariant(id);
        return S_OK;
    }
    // A text property the texts do not have.
    HRESULT NoText(const VARIANT& child, BSTR* out,
                   HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, BSTR*)) {
        if (!out) return E_POINTER;
        *out = nullptr;
        switch (Find(child).kind) {
            case Element::Standard: return (standard_.get()->*standard)(child, out);
            case Element::Text: return S_FALSE;
            default: return E_INVALIDARG;
        }
    }
    // For properties returned as a number in a VARIANT: `of` works out the value for a text from
    // its Element and is called for nothing else.
    template <typename Of>
    HRESULT Number(const VARIANT& child, VARIANT* out,
                   HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, VARIANT*), Of of) {
        if (!out) return E_POINTER;
        ::VariantInit(out);
        const Element e = Find(child);
        switch (e.kind) {
            case Element::Standard: return (standard_.get()->*standard)(child, out);
            case Element::Text: *out = LongVariant(static_cast<LONG>(of(e))); return S_OK;
            default: return E_INVALIDARG;
        }
    }
    // Setting a name or value is passed on for the window and its child windows; a text refuses,
    // as what it says belongs to its lightweight control.
    HRESULT Unsettable(const VARIANT& child, BSTR value,
                       HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, BSTR)) {
        switch (Find(child).kind) {
            case Element::Standard: return (standard_.get()->*standard)(child, value);
            case Element::Text: return DISP_E_MEMBERNOTFOUND;
            default: return E_INVALIDARG;
        }
    }

    // Starts at 1 for whoever creates the object; AnswerAccessibleObject hands that reference to a
    // ComPtr with Attach, which adds none.
    LONG refs_ = 1;
    // May outlive the window it names, so it is looked up again through LayerOf and no layer
    // pointer is kept.
    const HWND hwnd_;
    const ComPtr<IAccessible> standard_;
    // Zero-based index of the next child. QueryInterface hands out this same object as the
    // enumerator, so everyone who enumerates through it shares the position and should call Reset
    // first.
    ULONG position_;  // of the enumeration
};

}  // namespace

// Each way out before the end returns false with `result` untouched, so the message can still go
// to the system's default handling.
bool AnswerAccessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The object id comes in the low 32 bits, sign-extended or not.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
    const auto standardObject =
        SystemFunction<decltype(&::CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject");
    const auto answer = SystemFunction<decltype(&::LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
    if (!standardObject || !answer) return false;
    // The answer crosses to the tool's process through COM, which this thread then joins for good:
    // the tool may call in as long as it keeps the object.
    static thread_local const HRESULT joined = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)joined;
    ComPtr<IAccessible> standard;
    if (FAILED(standardObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible), standard.put_void())) || !standard)
        return false;
    auto* made = new (std::nothrow) TextsClient(hwnd, std::move(standard));
    if (!made) return false;
    const ComPtr<IAccessible> client = ComPtr<IAccessible>::Attach(made);
    // The library takes the reference it needs for the tool, so letting `client` go at the end
    // does not take the object away from it.
    const LRESULT answered = answer(__uuidof(IAccessible), wParam, client.get());
    if (answered < 0) return false;  // a failure's HRESULT
    result = answered;
    return true;
}

}  // namespace rt
