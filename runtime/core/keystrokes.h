// The keystroke-sending service: keys handed to the window that has the focus, without waiting
// for them to be handled. One seam: the system's input queue by default, a recording fake in
// tests (a test must not type into whatever window is active).
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/core/seam.h"

namespace rt {

class KeystrokeSender {
public:
    virtual ~KeystrokeSender() = default;
    // `keys` in the runtime's key text, key names matched without case: "{Tab}" or "+{Tab}"
    // (Shift+Tab).
    virtual void Send(const std::wstring& keys) = 0;
};

// Hands the keys to the current seam.
void SendKeystrokes(const std::wstring& keys);

// The key presses and releases the system sender puts in the input queue for `keys`; empty for a
// key text it does not know (only Tab, with or without Shift, is known).
std::vector<INPUT> KeystrokeInputs(std::wstring_view keys);

class RecordingKeystrokeSender : public KeystrokeSender {
public:
    void Send(const std::wstring& keys) override { sent_.push_back(keys); }
    const std::vector<std::wstring>& sent() const { return sent_; }
    void clear() { sent_.clear(); }

private:
    std::vector<std::wstring> sent_;
};

template <>
KeystrokeSender*& SeamSlot<KeystrokeSender>();
// Puts `sender` in place of the current seam for the lifetime of the scope.
using ScopedKeystrokeSender = ScopedSeam<KeystrokeSender>;

}  // namespace rt
#endif
