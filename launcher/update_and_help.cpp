/*
 * Decides whether a stored version mark stays before starting the updater, and opens the product's
 * web page through a rundll32 command line.
 */
#include "launcher/update_and_help.h"

#include <windows.h>
#include "launcher/product.h"
#include "launcher/sounds_and_starts.h"
#include "runtime/core/command_line.h"
#include "runtime/core/settings_store.h"
#include "runtime/core/values.h"

namespace launcher {

bool KeepsVersionMark(std::wstring_view mark) {
    if (mark.empty()) return false;
    const rt::Checked<double> number = rt::Val(mark);
    // Text without a leading number reads as 0 and is replaced, as is "603" itself; "610" stays.
    if (number) return number.value() >= 610;
    // Too large for a number: its sign decides, and Val reads past blanks to find it.
    const size_t first = mark.find_first_not_of(L" \t\n");
    return first != std::wstring_view::npos && mark[first] != L'-';
}

void RunUpdate() {
    const std::wstring mark = rt::GetSetting(L"Quillmoor", L"Tdwell", L"updatever");
    // The mark is settled before the updater starts, so a reader in that process finds it in
    // place.
    if (!KeepsVersionMark(mark)) rt::SaveSetting(L"Quillmoor", L"Tdwell", L"updatever", L"603");
    StartTool(L"Gorsley.exe", L"");
}

std::wstring HelpCommandLine() { return std::wstring(L"rundll32.exe url.dll,FileProtocolHandler ") + kProductWebPage; }

void OpenHelp() { rt::RunCommandLine(HelpCommandLine(), SW_SHOWMAXIMIZED); }

}  // namespace launcher
