// What accessibility tools read of a form: the texts its windowless controls offer, as simple
// elements of the client object of the window that paints them (role, name, place on the screen,
// hidden state), beside the form's child windows, and child ids they do not know refused.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>
#include <memory>
#include <string>
#include <vector>
#include "harness/accessible_texts.h"
#include "runtime/core/com_ptr.h"
#include "runtime/core/text.h"
#include "runtime/forms/form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/intrinsic_controls.h"

namespace {

using rt::ComPtr;
using rt::UniqueBstr;
using rt::UniqueVariant;

// A windowless control that offers its tag to accessibility tools.
class Offering : public rt::GraphicalControl {
public:
    // The fourth value of a table row, the tag, becomes the offered text, so a test can compare
    // the name it reads with Tag().
    Offering(rt::Form& form, const rt::ControlSpec& spec) : GraphicalControl(form, spec), text_(spec.tag) {}
    // Points into the control itself, so the pointer is good only as long as the control lives.
    const std::wstring* AccessibleText() const override { return &text_; }

protected:
    void PaintOn(HDC) override {}
    Beneath WhatLiesBeneath() const override { return Beneath::Covered; }

private:
    std::wstring text_;
};
inline constexpr rt::ControlKind kOffering{L"Offering", &rt::MakeControl<Offering>, L""};

// 15 twips to the pixel: (x, y, w, h) in pixels.
rt::TwipsRect Px(int x, int y, int w, int h) { return {x * 15, y * 15, w * 15, h * 15}; }

// Writes the corners as one string, so that a single comparison covers all four sides and a
// failure prints them: (10, 10) with size 50 by 15 gives "10,10 60,25".
std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// One form shown for all the tests: hiding a shown window waits for the display.
class AccessibleTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // At 15 twips to the pixel the client area is 200 by 133 pixels, so Box, which ends at
        // (180, 70), lies wholly inside it. Inner and Caption name Box as their container, and
        // their positions count from Box's corner, not the form's.
        form_ = std::make_unique<rt::Form>(
            L"ReadForm", rt::StoredSettings{{L"ClientWidth", 3000}, {L"ClientHeight", 2000}, {L"BorderStyle", 0}},
            std::vector<rt::ControlSpec>{
                {kOffering, L"First", Px(10, 10, 50, 15), L"First text"},
                {rt::kImage, L"Mute", Px(10, 30, 50, 15)},
                {kOffering, L"Hidden", Px(10, 50, 50, 15), L"Hidden text", {{L"Visible", false}}},
                {rt::kPictureBox, L"Box", Px(100, 10, 80, 60)},
                {kOffering, L"Inner", Px(5, 5, 40, 15), L"Inner text", {}, L"Box"},
                // Found whether a label has a window of its own or its container draws it.
                {rt::kLabel, L"Caption", Px(5, 30, 60, 15), L"", {{L"Caption", L"&Label text"}}, L"Box"},
            });
        form_->Load();
        form_->Show();
        formtest::PumpMessages();
    }
    // The form is held by a static pointer, so it is released here and not left to the end of the
    // process.
    static void TearDownTestSuite() {
        form_->Unload();
        form_.reset();
    }
    // Runs anew for each test. The walk goes over direct children only; windows inside Box are not
    // counted, because they are not children of the form's client object.
    AccessibleTexts() {
        for (HWND h = ::GetWindow(form_->Hwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ++windows_;
    }

    ComPtr<IAccessible> Client() const {
        ComPtr<IAccessible> client;
        EXPECT_EQ(::AccessibleObjectFromWindow(form_->Hwnd(), OBJID_CLIENT, __uuidof(IAccessible), client.put_void()),
                  S_OK);
        // A failed call is only recorded above and may leave this null, so callers assert it
        // before use.
        return client;
    }
    // The control's rectangle on the screen.
    RECT OnScreen(const wchar_t* name) const {
        const rt::Control& c = *form_->FindControl(name);
        RECT r = c.PixelBounds();
        // Bounds are relative to the window that holds the control. Inner at (5, 5) must be mapped
        // from Box's window; mapping it from the form's would miss Box's offset of (100, 10).
        HWND container = c.Container() ? c.Container()->Hwnd() : form_->Hwnd();
        ::MapWindowPoints(container, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    static inline std::unique_ptr<rt::Form> form_;
    LONG windows_ = 0;  // the form's child windows, which come first among its children
};

TEST_F(AccessibleTexts, EachOfferedTextIsAStaticTextAfterTheChildWindows) {
    const ComPtr<IAccessible> client = Client();
    ASSERT_TRUE(client);
    LONG count = 0;
    ASSERT_EQ(client->get_accChildCount(&count), S_OK);
    // The two are First and Hidden: a hidden control still counts and is told apart by its state
    // alone.
    EXPECT_EQ(count, windows_ + 2) << "the image offers no text; the box's texts are the box's own";
    struct Case {
        const wchar_t* control;
        LONG state;
    };
    const Case cases[] = {{L"First", STATE_SYSTEM_READONLY},
                          {L"Hidden", STATE_SYSTEM_READONLY | STATE_SYSTEM_INVISIBLE}};
    for (LONG i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Child ids start at 1 and the windows take the first ones, so with one child window First
        // has id 2 and Hidden id 3. The rows of the case table must therefore keep the order of
        // the form's table.
        const VARIANT id = rt::LongVariant(windows_ + 1 + i);
        const std::wstring expected = form_->FindControl(cases[i].control)->Tag();
        UniqueBstr name;
        ASSERT_EQ(client->get_accName(id, name.put()), S_OK);
        EXPECT_EQ(std::wstring(name.get(), name.length()), expected);
        UniqueVariant role, state;
        ASSERT_EQ(client->get_accRole(id, &role), S_OK);
        EXPECT_EQ(role.vt, VT_I4);
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_STATICTEXT);
        ASSERT_EQ(client->get_accState(id, &state), S_OK);
        EXPECT_EQ(state.lVal, cases[i].state);
        LONG x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(client->accLocation(&x, &y, &w, &h, id), S_OK);
        const RECT r = OnScreen(cases[i].control);
        // accLocation answers with a width and height, which are added to the corner to compare
        // with a RECT.
        EXPECT_EQ(Text(RECT{x, y, x + w, y + h}), Text(r));
        // A value that is not null, so that the check below proves the call cleared it. It must
        // never be used as an object.
        IDispatch* element = reinterpret_cast<IDispatch*>(1);
        // S_FALSE with a null pointer tells the tool that the child has no object of its own and
        // is to be asked about through its parent with the id.
        EXPECT_EQ(client->get_accChild(id, &element), S_FALSE) << "a simple element";
        EXPECT_EQ(element, nullptr);
    }
    // Three pixels inside the corner is clear of the edge, and the answer has to be the same id by
    // which First was read above.
    const RECT first = OnScreen(L"First");
    UniqueVariant hit;
    ASSERT_EQ(client->accHitTest(first.left + 3, first.top + 3, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, windows_ + 1);
}

TEST_F(AccessibleTexts, ChildIdsItDoesNotKnowAreRefused) {
    const ComPtr<IAccessible> client = Client();
    ASSERT_TRUE(client);
    UniqueVariant text;
    text.vt = VT_BSTR;
    text.bstrVal = ::SysAllocString(L"1");
    VARIANT fraction;
    ::VariantInit(&fraction);
    fraction.vt = VT_R8;
    fraction.dblVal = windows_ + 1.0;
    // The last known id is windows_ + 2, so windows_ + 3 is the first one past the end, and the
    // largest LONG would overflow if anything were added to it. The text and the fraction are
    // refused for their type, although the fraction's value equals First's id. The array copies
    // the VARIANT and not its string, so `text` has to outlive the loop.
    const VARIANT bad[] = {rt::LongVariant(-7), rt::LongVariant(windows_ + 3), rt::LongVariant(0x7FFFFFFF), text,
                           fraction};
    for (const VARIANT& id : bad) {
        // Ids that are not longs show as their negated type: -8 for the text, -5 for the fraction.
        SCOPED_TRACE(id.vt == VT_I4 ? id.lVal : -id.vt);
        UniqueBstr name;
        EXPECT_EQ(client->get_accName(id, name.put()), E_INVALIDARG);
        EXPECT_EQ(name.get(), nullptr);
        UniqueVariant role, state;
        EXPECT_EQ(client->get_accRole(id, &role), E_INVALIDARG);
        EXPECT_EQ(client->get_accState(id, &state), E_INVALIDARG);
        LONG x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(client->accLocation(&x, &y, &w, &h, id), E_INVALIDARG);
        IDispatch* element = nullptr;
        EXPECT_EQ(client->get_accChild(id, &element), E_INVALIDARG);
    }
}

TEST_F(AccessibleTexts, AToolReadsEveryTextWithItsPlaceWhereverItIsDrawn) {
    struct Case {
        const wchar_t* control;
        std::wstring text;
        bool shown;
    };
    // Caption's expected text lacks the & of its setting, which marks the access key and is not
    // part of what is read.
    const Case cases[] = {{L"First", L"First text", true},
                          {L"Hidden", L"Hidden text", false},
                          {L"Inner", L"Inner text", true},
                          {L"Caption", L"Label text", true}};
    // Returns a pointer into the caller's vector, which has to outlive it. The cast on the null
    // result gives both returns the same type, as the lambda's deduced return type requires.
    auto find = [](const std::vector<harness::ReadableText>& texts, const std::wstring& text) {
        for (const harness::ReadableText& t : texts)
            if (t.text == text) return &t;
        return static_cast<const harness::ReadableText*>(nullptr);
    };
    const std::vector<harness::ReadableText> texts = harness::ReadableTexts(form_->Hwnd());
    // Together with the lookups below this rules out extra entries, such as one for Mute or a text
    // reported twice.
    EXPECT_EQ(texts.size(), std::size(cases));
    for (const Case& c : cases) {
        const harness::ReadableText* t = find(texts, c.text);
        ASSERT_TRUE(t) << rt::ToUtf8(c.text);
        EXPECT_EQ(Text(t->place), Text(OnScreen(c.control))) << rt::ToUtf8(c.text);
        EXPECT_EQ(t->shown, c.shown) << rt::ToUtf8(c.text);
    }
    // These bounds count from Box's corner. Taken against the form's window the same numbers mean
    // another place, which overlaps First but is not First's rectangle, and no text is expected
    // there.
    RECT inner = form_->FindControl(L"Inner")->PixelBounds();
    EXPECT_EQ(harness::TextAt(form_->FindControl(L"Box")->Hwnd(), inner), L"Inner text");
    EXPECT_EQ(harness::TextAt(form_->Hwnd(), inner), L"(no text there)");

    form_->FindControl(L"Box")->SetVisible(false);
    const std::vector<harness::ReadableText> after = harness::ReadableTexts(form_->Hwnd());
    // Box is shown again before anything is checked, since the form is shared by all the tests and
    // a failed assertion would leave it hidden for the rest. `after` keeps what was read in
    // between.
    form_->FindControl(L"Box")->SetVisible(true);
    const harness::ReadableText* hidden = find(after, L"Inner text");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->shown) << "its container is hidden";
}

}  // namespace
