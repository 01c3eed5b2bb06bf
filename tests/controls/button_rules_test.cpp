// Rules of the multistyle button that need no window: colour schemes, access keys, popup-menu
// placement and which addresses may be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "controls/access_key.h"
#include "controls/popup_placement.h"
#include "controls/shell_open.h"
#include "controls/style_colors.h"
#include "face_test_support.h"
#include "runtime/core/text.h"

namespace {

using controls::ButtonSettings;
using facetest::Rgb;

// Each row gives a style and the scheme set beforehand, then the scheme, face colour and focus
// setting expected afterwards. Style 5 appears three times because its colour depends on the
// scheme, which it keeps.
TEST(StyleColors, SchemeAndFaceColourFollowTheStyle) {
    struct Row {
        int style, schemeBefore;
        int schemeAfter;
        COLORREF back;  // CLR_INVALID: BackColor unchanged
        bool focusRect;
    };
    // Read from the system at run time, so the expected colour follows the theme of the machine.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF unchanged = CLR_INVALID;
    for (const Row& r : std::vector<Row>{
             {0, 3, 0, face, true},                        // classic styles take the face colour, scheme 0
             {1, 1, 0, face, true},
             {2, 1, 0, RGB(236, 235, 231), false},
             {3, 0, 2, RGB(227, 227, 227), false},          // RGB(212, 212, 212) + 0.06 * 255 = 227.3
             {4, 2, 0, face, false},
             {5, 1, 1, RGB(212, 214, 186), false},          // style 5 keeps its scheme
             {5, 2, 2, RGB(198, 196, 224), false},          // (160, 158, 186) + 38.25
             {5, 3, 3, unchanged, false},                   // the user's own colour
             {6, 2, 0, face, false},
             {8, 1, 0, RGB(173, 209, 255), false},
             {9, 0, 2, RGB(213, 214, 225), true},
             {10, 2, 0, RGB(173, 209, 255), false},
             {11, 1, 1, face, false},
             {12, 0, 0, face, false},
             {13, 1, 1, unchanged, false},
             {14, 1, 1, unchanged, false},
         }) {
        SCOPED_TRACE(r.style);
        ButtonSettings s;
        s.buttonStyle = r.style;
        s.colorScheme = static_cast<controls::ColorScheme>(r.schemeBefore);
        // No row expects RGB(1, 2, 3) as a new colour, so finding it afterwards proves that the
        // back colour was left alone.
        s.backColor = RGB(1, 2, 3);
        // Starts as the opposite of the expected result, so the calls must really set it.
        s.showFocusRect = !r.focusRect;
        // The scheme has to be settled first, since the colours are chosen from it: style 3 starts
        // with scheme 0 and must reach 2.
        controls::ResetColorScheme(s);
        controls::ApplyStyleColors(s);
        EXPECT_EQ(s.colorScheme, r.schemeAfter);
        EXPECT_EQ(Rgb(s.backColor), Rgb(r.back == unchanged ? RGB(1, 2, 3) : r.back));
        EXPECT_EQ(s.showFocusRect, r.focusRect);
        // The text colour is set even for rows whose back colour stays unchanged.
        EXPECT_EQ(s.foreColor, ::GetSysColor(COLOR_BTNTEXT));
        EXPECT_EQ(s.picturePushOnHover, r.style == 4);
    }
}

// Ampersands are read from the left, and a doubled pair is skipped as a literal one. In "&&&x" the
// first two form a pair and the third marks x; in "A&&&" the third has nothing after it, so there
// is no key.
TEST(AccessKey, CharacterAfterTheFirstSingleAmpersand) {
    struct Row { const wchar_t* caption; const wchar_t* key; };
    for (const Row& r : std::vector<Row>{
             {L"", L""}, {L"&", L""}, {L"Save", L""},
             {L"&Save", L"s"},                 // capital letter in lower case
             {L"Sa&ve", L"v"},
             {L"Save&", L""},                  // ends in its only ampersand
             {L"Fish && Chips", L""},          // only a doubled pair
             {L"Fish && &Chips", L"c"},        // the single one after the pair
             {L"&&&x", L"x"},
             {L"A&&&", L""},
             {L"&&", L""},
             {L"&\u00C9t\u00E9", L"\u00E9"},   // non-ASCII letters too
         }) {
        EXPECT_EQ(controls::AccessKeyOf(r.caption), std::wstring(r.key)) << rt::ToUtf8(r.caption);
    }
}

// Alignments 0 to 7 show the menu; 8 and -1 lie outside and do not. Flags are either kept, joined
// or replaced: alignment 5 turns 4 into 4 + 8 = 12, while alignment 4 drops the given 2 and
// returns 32 + 8 = 40.
TEST(PopupPlacement, AlignmentsPositionsAndFlags) {
    struct Row { int align; uint32_t flagsIn; bool show; int x, y; uint32_t flags; };
    // Width and height differ, so exchanged coordinates would be noticed.
    const int W = 80, H = 25;
    for (const Row& r : std::vector<Row>{
             {0, 2, true, 0, H, 2},
             {1, 2, true, 0, 0, 32},   // bottom-aligned replaces the given flags
             {2, 0, true, 0, 0, 8},
             {2, 8, true, 0, 0, 8},    // right alignment is or-ed in: given twice it stays 8
             {3, 4, true, W, 0, 4},
             {4, 2, true, 0, 0, 40},
             {5, 4, true, 0, H, 12},
             {5, 8, true, 0, H, 8},
             {6, 8, true, W, 0, 32},
             {7, 2, true, W, H, 2},
             {8, 0, false, 0, 0, 0},
             {-1, 0, false, 0, 0, 0},
         }) {
        SCOPED_TRACE(r.align);
        controls::PopupPlacement p = controls::PlacePopup(r.align, W, H, r.flagsIn);
        EXPECT_EQ(p.show, r.show);
        // Without a menu the position and flags have no meaning, so they are not compared.
        if (!r.show) continue;
        EXPECT_EQ(p.x, r.x);
        EXPECT_EQ(p.y, r.y);
        EXPECT_EQ(p.flags, r.flags);
    }
}

TEST(WebAddress, OnlyHttpHttpsAndMailto) {
    struct Row { const wchar_t* address; bool accepted; };
    for (const Row& r : std::vector<Row>{
             {L"http://example.org/", true}, {L"HTTPS://example.org/a?b=c", true}, {L"mailto:someone@example.org", true},
             {L"http://", false}, {L"https:", false},
             {L"file:///C:/Windows/System32/calc.exe", false}, {L"C:\\Windows\\notepad.exe", false},
             {L"notepad", false}, {L"javascript:alert(1)", false}, {L" http://example.org", false},
             {L"http://example.org/\r\nrest", false}, {L"", false},
         }) {
        EXPECT_EQ(controls::IsWebAddress(r.address), r.accepted) << rt::ToUtf8(r.address);
    }
}

}  // namespace
