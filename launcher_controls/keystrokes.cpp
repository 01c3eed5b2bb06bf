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
        if (shift) inputs.push_back(Key(VK_SHIFT, false));
        inputs.push_back(Key(VK_TAB, false));
        inputs.push_back(Key(VK_TAB, true));
        if (shift) inputs.push_back(Key(VK_SHIFT, true));
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }
};

KeystrokeSender*& Current() {
    static SystemKeystrokeSender system;
    static KeystrokeSender* current = &system;
    return current;
}

}  // namespace

void SendKeystrokes(const std::wstring& keys) { Current()->Send(keys); }

ScopedKeystrokeSender::ScopedKeystrokeSender(KeystrokeSender& sender) : previous_(Current()) { Current() = &sender; }
ScopedKeystrokeSender::~ScopedKeystrokeSender() { Current() = previous_; }

}  // namespace launcher_controls
