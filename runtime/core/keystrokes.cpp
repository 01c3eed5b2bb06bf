/*
 * Turns a key text into keyboard events for the system's input queue, asking the seam's slot for
 * the current sender on each call, so a replacement sender takes over at once.
 */
#include "runtime/core/keystrokes.h"

#include <cwctype>

namespace rt {

namespace {

INPUT Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

bool SameKeyName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    return true;
}

class SystemKeystrokeSender : public KeystrokeSender {
public:
    void Send(const std::wstring& keys) override {
        std::vector<INPUT> inputs = KeystrokeInputs(keys);
        // One call for the whole batch: SendInput lets no other input in between its events. An
        // unknown key text gives no events and sends nothing.
        if (!inputs.empty()) ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }
};

}  // namespace

std::vector<INPUT> KeystrokeInputs(std::wstring_view keys) {
    const bool shift = !keys.empty() && keys.front() == L'+';
    if (shift) keys.remove_prefix(1);
    if (!SameKeyName(keys, L"{TAB}")) return {};
    std::vector<INPUT> inputs;
    // Shift goes down before Tab and up after it, so Tab arrives as Shift+Tab: "+{Tab}" gives four
    // events, "{Tab}" two.
    if (shift) inputs.push_back(Key(VK_SHIFT, false));
    inputs.push_back(Key(VK_TAB, false));
    inputs.push_back(Key(VK_TAB, true));
    if (shift) inputs.push_back(Key(VK_SHIFT, true));
    return inputs;
}

template <>
KeystrokeSender*& SeamSlot<KeystrokeSender>() {
    return SlotStartingWith<KeystrokeSender, SystemKeystrokeSender>();
}

void SendKeystrokes(const std::wstring& keys) { SeamSlot<KeystrokeSender>()->Send(keys); }

}  // namespace rt
