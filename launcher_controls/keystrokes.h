// Keystrokes sent to the active window without waiting for them to be handled. One seam: the
// system's input queue by default, a recording fake in tests (a test must not type into whatever
// window is active).
#pragma once
#include <string>
#include <vector>
#include "runtime/core/seam.h"

namespace launcher_controls {

class KeystrokeSender {
public:
    virtual ~KeystrokeSender() = default;
    // `keys` in the runtime's key text: "{TAB}" or "+{TAB}" (Shift+Tab).
    virtual void Send(const std::wstring& keys) = 0;
};

// Hands the keys to the current seam.
void SendKeystrokes(const std::wstring& keys);

class RecordingKeystrokeSender : public KeystrokeSender {
public:
    void Send(const std::wstring& keys) override { sent_.push_back(keys); }
    const std::vector<std::wstring>& sent() const { return sent_; }

private:
    std::vector<std::wstring> sent_;
};

}  // namespace launcher_controls

template <>
launcher_controls::KeystrokeSender*& rt::SeamSlot<launcher_controls::KeystrokeSender>();

namespace launcher_controls {

// Puts `sender` in place of the current seam for the lifetime of the scope.
using ScopedKeystrokeSender = rt::ScopedSeam<KeystrokeSender>;

}  // namespace launcher_controls
