// Message boxes go through one seam: the real MessageBoxW by default, a recording fake in tests.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <deque>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/core/seam.h"

namespace rt {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring title;
    UINT flags = 0;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box and returns the button the user chose (IDOK, IDYES, ...).
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// Shows a box through the current seam. An empty title means the program's title.
int ShowMessageBox(HWND owner, std::wstring_view text, std::wstring_view title, UINT flags);

// Records every box and answers from a script; when the script runs out it answers `fallback`.
class RecordingMessageBoxes : public MessageBoxes {
public:
    int Show(const MessageBoxRequest& request) override;
    void Answer(int button) { answers_.push_back(button); }
    const std::vector<MessageBoxRequest>& shown() const { return shown_; }
    void clear() { shown_.clear(); answers_.clear(); }
    int fallback = IDOK;
private:
    std::vector<MessageBoxRequest> shown_;
    std::deque<int> answers_;
};

template <>
MessageBoxes*& SeamSlot<MessageBoxes>();
// Puts `boxes` in place of the current seam for the lifetime of the scope.
using ScopedMessageBoxes = ScopedSeam<MessageBoxes>;

}  // namespace rt
#endif
