/*
 * Hands each message box request to the seam's current implementation, MessageBoxW unless a scope
 * has put another there.
 */
#include "runtime/core/message_box.h"
#include "runtime/core/app_info.h"

namespace rt {
namespace {

class SystemMessageBoxes : public MessageBoxes {
public:
    int Show(const MessageBoxRequest& r) override {
        return ::MessageBoxW(r.owner, r.text.c_str(), r.title.c_str(), r.flags);
    }
};

}  // namespace

template <>
MessageBoxes*& SeamSlot<MessageBoxes>() {
    return SlotStartingWith<MessageBoxes, SystemMessageBoxes>();
}

int ShowMessageBox(HWND owner, std::wstring_view text, std::wstring_view title, UINT flags) {
    // The request owns its texts: a view need not end in a zero, which MessageBoxW relies on.
    MessageBoxRequest r{owner, std::wstring(text), title.empty() ? ProgramTitle() : std::wstring(title), flags};
    return SeamSlot<MessageBoxes>()->Show(r);
}

int RecordingMessageBoxes::Show(const MessageBoxRequest& request) {
    shown_.push_back(request);
    // Answers go in the order given: after Answer(IDNO) alone, the second box gets `fallback`.
    if (answers_.empty()) return fallback;
    int a = answers_.front();
    answers_.pop_front();
    return a;
}


}  // namespace rt
