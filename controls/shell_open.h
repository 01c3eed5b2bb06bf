// Starting documents and programs through the shell goes through one seam: ShellExecuteW by
// default, a recording fake in tests (a test must not really start anything).
#pragma once
#include <windows.h>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/core/seam.h"

namespace controls {

struct ShellOpenRequest {
    HWND owner = nullptr;
    std::wstring verb;        // empty: the file's default action
    std::wstring file;
    int show = SW_SHOWNORMAL;
    std::wstring parameters;  // the program's argument text; empty: none
};

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual void Open(const ShellOpenRequest& request) = 0;
};

// Hands the request to the current seam; the result is not looked at.
void ShellOpen(const ShellOpenRequest& request);
// Opens `file` of this program's own folder (a suite tool, the help file), shown normally, with
// `parameters` as its argument text.
void OpenInProgramFolder(const std::wstring& file, const std::wstring& parameters = {});

class RecordingShellOpener : public ShellOpener {
public:
    void Open(const ShellOpenRequest& request) override { opened_.push_back(request); }
    const std::vector<ShellOpenRequest>& opened() const { return opened_; }
private:
    std::vector<ShellOpenRequest> opened_;
};

}  // namespace controls

template <>
controls::ShellOpener*& rt::SeamSlot<controls::ShellOpener>();

namespace controls {

// Puts `opener` in place of the current seam for the lifetime of the scope.
using ScopedShellOpener = rt::ScopedSeam<ShellOpener>;

// An address a button may open in the browser or mail program: http://, https:// or mailto:
// (any case) followed by something, without control characters.
bool IsWebAddress(std::wstring_view address);

}  // namespace controls
