/*
 * Starts documents, programs and web addresses through the shell. Requests pass through ShellOpen
 * to whichever opener the seam holds, so replacing that one object redirects them all.
 * IsWebAddress opens nothing; it is a check to make before a request.
 */
#include "controls/shell_open.h"

#include <shellapi.h>
#include <cwctype>
#include "runtime/core/app_info.h"
#include "runtime/core/system_library.h"

namespace controls {

namespace {

class SystemShellOpener : public ShellOpener {
public:
    void Open(const ShellOpenRequest& r) override {
        const auto execute = rt::SystemFunction<decltype(&::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
        // If the function cannot be found the request is dropped silently.
        if (!execute) return;
        execute(r.owner, r.verb.empty() ? nullptr : r.verb.c_str(), r.file.c_str(),
                r.parameters.empty() ? nullptr : r.parameters.c_str(), nullptr, r.show);
    }
};


bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Only text is lowered, so prefix has to be given in lower case.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::towlower(text[i]) != prefix[i]) return false;
    return true;
}

}  // namespace

}  // namespace controls

// A specialization must stand in a namespace that encloses rt, so controls is closed around it.
template <>
controls::ShellOpener*& rt::SeamSlot<controls::ShellOpener>() {
    return SlotStartingWith<controls::ShellOpener, controls::SystemShellOpener>();
}

namespace controls {

void ShellOpen(const ShellOpenRequest& request) { rt::SeamSlot<ShellOpener>()->Open(request); }

void OpenInProgramFolder(const std::wstring& file, const std::wstring& parameters) {
    ShellOpenRequest request;
    request.file = rt::ProgramFolder() + L"\\" + file;
    request.parameters = parameters;
    ShellOpen(request);
}

bool IsWebAddress(std::wstring_view address) {
    for (wchar_t c : address)
        if (c < 0x20 || c == 0x7F) return false;
    for (std::wstring_view scheme : {std::wstring_view(L"http://"), std::wstring_view(L"https://"),
                                     std::wstring_view(L"mailto:")}) {
        // A scheme alone is refused: mailto: has 7 characters, so the address needs at least 8.
        if (StartsWithNoCase(address, scheme)) return address.size() > scheme.size();
    }
    return false;
}

}  // namespace controls
