/*
 * Pins which key texts become keyboard input, in what order, and that sending goes through a
 * replaceable sender. The first test looks at the built INPUT records only, and the second puts a
 * recorder in place for the length of a block, so neither types into the system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "runtime/core/keystrokes.h"
#include "runtime/core/text.h"

namespace {

// "Tab-" for a press, "Tab^" for a release.
std::string Describe(const std::vector<INPUT>& inputs) {
    std::string out;
    for (const INPUT& in : inputs) {
        EXPECT_EQ(in.type, static_cast<DWORD>(INPUT_KEYBOARD));
        // Any other key shows as "?", which no expected text contains, so a stray key fails the
        // comparison.
        const char* name = in.ki.wVk == VK_TAB ? "Tab" : in.ki.wVk == VK_SHIFT ? "Shift" : "?";
        out += std::string(out.empty() ? "" : " ") + name + ((in.ki.dwFlags & KEYEVENTF_KEYUP) ? "^" : "-");
    }
    return out;
}

TEST(Keystrokes, TabWithOrWithoutShiftWhateverTheCaseOfItsName) {
    struct Case { const wchar_t* keys; const char* inputs; };
    for (const Case& c : std::vector<Case>{
             {L"{TAB}", "Tab- Tab^"},
             {L"{Tab}", "Tab- Tab^"},
             {L"+{tab}", "Shift- Tab- Tab^ Shift^"},
             {L"+{TAB}", "Shift- Tab- Tab^ Shift^"},
             // Anything else is not sent at all.
             {L"", ""},
             {L"+", ""},
             {L"{ENTER}", ""},
             {L"{TAB}{TAB}", ""},
             {L"++{TAB}", ""},
             {L"TAB", ""},
         }) {
        SCOPED_TRACE(rt::ToUtf8(c.keys));
        // Shift goes down first and up last, so that Tab is both pressed and released while it is
        // held.
        EXPECT_EQ(Describe(rt::KeystrokeInputs(c.keys)), c.inputs);
    }
}

TEST(Keystrokes, TheSeamTakesWhatIsSentInsteadOfTheSystem) {
    rt::RecordingKeystrokeSender keys;
    {
        rt::ScopedKeystrokeSender use(keys);
        rt::SendKeystrokes(L"+{Tab}");
        rt::SendKeystrokes(L"{Tab}");
    }
    EXPECT_EQ(keys.sent(), (std::vector<std::wstring>{L"+{Tab}", L"{Tab}"}));
}

}  // namespace
