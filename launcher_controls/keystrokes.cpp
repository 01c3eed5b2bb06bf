/*
 * Turns two fixed key texts into synthetic keyboard input. SendKeystrokes passes the text to
 * whichever sender the seam slot holds. The slot starts with the system sender, which collects
 * key-down and key-up events and hands them to SendInput in one call.
 */
#include "launcher_controls/keystrokes.h"

#include <windows.h>

namespace launcher_controls {

namespace {

INPUT Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// Only the two texts the arrow keys use are known; anything else is not sent.
class SystemKeystrokeSender : public KeystrokeSender {
public:
    void Send(const std::wstring& keys) override {
        std::vector<INPUT> inputs;
        const bool shift = keys == L"+{TAB}";
        if (!shift && keys != L"{TAB}") return;
        // Shift has to enclose the Tab pair, so "+{TAB}" gives four events: Shift down, Tab down,
        // Tab up, Shift up.
        if (shift) inputs.push_back(Key(VK_SHIFT, false));
        inputs.push_back(Key(VK_TAB, false));
        inputs.push_back(Key(VK_TAB, true));
        if (shift) inputs.push_back(Key(VK_SHIFT, true));
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }
};

}  // namespace

}  // namespace launcher_controls

template <>
launcher_controls::KeystrokeSender*& rt::SeamSlot<launcher_controls::KeystrokeSender>() {
    return SlotStartingWith<launcher_controls::KeystrokeSender, launcher_controls::SystemKeystrokeSender>();
}

namespace launcher_controls {

void SendKeystrokes(const std::wstring& keys) { rt::SeamSlot<KeystrokeSender>()->Send(keys); }

}  // namespace launcher_controls
