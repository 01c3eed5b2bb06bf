/*
 * Composes the texts and titles of the library's message boxes and shows them. The three message
 * functions get their title from BuildTitle and go through Show, which marks NULs in the text and
 * hands it to the runtime's box. Only ResponseMsg returns the button pressed.
 */
#include "wipe/base/messages.h"

#include "runtime/core/message_box.h"
#include "runtime/core/text.h"
#include "wipe/base/library_version.h"

namespace wipe {
namespace {

std::wstring OrUnknown(std::wstring_view text) {
    std::wstring t = rt::Trim(text);
    // Trimming only decides whether the text is blank; a text with content keeps its outer spaces.
    return t.empty() ? std::wstring(L"Unknown") : std::wstring(text);
}

// A NUL in a caller's text would end the box's text there: it is shown as a mark instead.
std::wstring Shown(std::wstring_view text) {
    std::wstring shown;
    for (wchar_t c : text) {
        if (c == L'\0') shown += L"<NUL>";
        else shown += c;
    }
    return shown;
}

int Show(std::wstring_view text, UINT flags, const std::wstring& title) {
    return rt::ShowMessageBox(nullptr, Shown(text), title, flags | MB_APPLMODAL);
}

}  // namespace

std::wstring BuildTitle(std::wstring_view title, bool error) {
    std::wstring result = rt::Trim(title);
    if (result.empty()) {
        // The numbers are joined without padding, so the default title reads v1.5.158 where
        // HOLLOWMARK_VERSION_TEXT has 1.05.0158.
        result = L"" HOLLOWMARK_FILE_TITLE L" v" + std::to_wstring(HOLLOWMARK_VERSION_MAJOR) + L"." +
                 std::to_wstring(HOLLOWMARK_VERSION_MINOR) + L"." + std::to_wstring(HOLLOWMARK_VERSION_REVISION);
    }
    if (error) result += L" Error";
    return result;
}

void InfoMsg(std::wstring_view text, std::wstring_view title) {
    Show(text, MB_OK | MB_ICONINFORMATION, BuildTitle(title, false));
}

int ResponseMsg(std::wstring_view prompt, UINT flags, std::wstring_view title) {
    return Show(prompt, flags, BuildTitle(title, false));
}

void ErrorMsg(std::wstring_view module, std::wstring_view routine, std::wstring_view errorText,
              std::wstring_view title) {
    std::wstring text = L"Module: \t" + OrUnknown(module) + L"\rRoutine:\t" + OrUnknown(routine) +
                        L"\rError:  \t" + OrUnknown(errorText);
    Show(text, MB_OK | MB_ICONSTOP, BuildTitle(title, true));
}

}  // namespace wipe
