#include <gtest/gtest.h>

#include "runtime/core/device_name.h"
#include "runtime/core/text.h"

namespace {

TEST(DeviceName, OneRuleForEveryNameCheck) {
    const struct {
        const wchar_t* name;
        bool device;
    } cases[] = {
        // The names themselves, in any letter case.
        {L"CON", true}, {L"con", true}, {L"Prn", true}, {L"aux", true}, {L"NUL", true},
        {L"conin$", true}, {L"CONOUT$", true}, {L"clock$", true},
        // COM and LPT with one digit, 0 included, or a superscript one to three.
        {L"COM1", true}, {L"com9", true}, {L"COM0", true}, {L"lpt3", true}, {L"LPT0", true},
        {L"COM\u00B9", true}, {L"lpt\u00B2", true}, {L"COM\u00B3.txt", true},
        {L"COM\u2074", false}, {L"COM10", false}, {L"COM", false}, {L"LPT", false}, {L"COMA", false},
        // Whatever follows the first dot or colon, and the blanks before it.
        {L"nul.lng", true}, {L"NUL.tar.lng", true}, {L"Nul .lng", true}, {L"con  ", true}, {L"CON:", true},
        {L"con:stream", true}, {L"aux.", true}, {L"PRN .", true},
        // A blank before the name keeps it a name of its own; so does anything else around it.
        {L" nul.lng", false}, {L" CON", false}, {L"\tCON", false},
        {L"console.lng", false}, {L"nul1.lng", false}, {L"xnul.lng", false}, {L"a.nul", false}, {L"nu l", false},
        {L"English.lng", false}, {L"", false}, {L".", false}, {L"..", false},
        // Only ASCII letters fold: a fullwidth letter is another name.
        {L"\uFF23ON", false}, {L"\uFF4E\uFF55\uFF4C", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::IsDeviceName(c.name), c.device) << rt::ToUtf8(c.name);
}

}  // namespace
