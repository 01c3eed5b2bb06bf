// A call that runs once the current message handler has returned: posted to a window of its own and
// run when the message loop (or a yield) reaches it. Posting again before it ran posts nothing more.
#pragma once
#include <windows.h>
#include <functional>
#include "runtime/core/handles.h"

namespace monitor {

class PostedCall {
public:
    explicit PostedCall(std::function<void()> call);
    PostedCall(const PostedCall&) = delete;
    PostedCall& operator=(const PostedCall&) = delete;
    ~PostedCall();
    void Post();
    bool Pending() const { return pending_; }
    void Cancel() { pending_ = false; }

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    std::function<void()> call_;
    rt::UniqueWindow window_;
    bool pending_ = false;
};

}  // namespace monitor
