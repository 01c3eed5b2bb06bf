/*
 * Defers a callback through a message-only window: Post queues a private message, and WindowProc
 * finds the object through the window's user data and runs the callback once that message is
 * dispatched. The pending flag links the two, as a message that finds it cleared by Cancel does
 * nothing.
 */
#include "monitor/posted_call.h"

#include "runtime/forms/window_class.h"

namespace monitor {
namespace {

const wchar_t kClass[] = L"GaugelinePostedCall";
constexpr UINT kRun = WM_APP + 1;

}  // namespace

PostedCall::PostedCall(std::function<void()> call) : call_(std::move(call)) {
    rt::RegisterRuntimeClass(kClass, &PostedCall::WindowProc);
    window_.reset(::CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleW(nullptr),
                                    nullptr));
    if (window_) ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

PostedCall::~PostedCall() {
    if (window_) ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

void PostedCall::Post() {
    if (pending_ || !window_) return;
    pending_ = ::PostMessageW(window_.get(), kRun, 0, 0) != FALSE;
}

LRESULT CALLBACK PostedCall::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRun) {
        auto* self = reinterpret_cast<PostedCall*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && self->pending_) {
            // Cleared before the call, so the callback can itself call Post and queue another run.
            self->pending_ = false;
            self->call_();
        }
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace monitor
