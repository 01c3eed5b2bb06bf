// The library's own message boxes: information, questions and error reports. All go through the
// message-box seam, are application-modal and carry the library's title.
#pragma once
#include <windows.h>
#include <string>
#include <string_view>

namespace wipe {

// "Hollowmark v1.5.158" for an empty (or blank) title, otherwise the trimmed title; " Error"
// appended when `error` is set.
std::wstring BuildTitle(std::wstring_view title, bool error);

void InfoMsg(std::wstring_view text, std::wstring_view title = {});

// Shows `prompt` with the given MessageBox flags and returns the pressed button (IDOK, IDCANCEL...).
int ResponseMsg(std::wstring_view prompt, UINT flags, std::wstring_view title = {});

// "Module: " TAB module CR "Routine:" TAB routine CR "Error:  " TAB text, with the stop icon;
// blank parts read "Unknown".
void ErrorMsg(std::wstring_view module, std::wstring_view routine, std::wstring_view errorText,
              std::wstring_view title = {});

// The flags every consent question of the library uses (OK, Cancel, question icon).
inline constexpr UINT kConsentFlags = MB_OKCANCEL | MB_ICONQUESTION;

}  // namespace wipe
