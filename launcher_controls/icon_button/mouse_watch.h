// What wakes a sleeping hover poll: the place of every mouse message the user-interface thread
// takes, whichever of its windows the message is for (so also while another window holds the
// capture), seen through one mouse hook on the thread while any watch lives.
#pragma once
#include <windows.h>
#include <functional>

namespace launcher_controls::icon_button {

class MouseWatch {
public:
    // `onMouse` gets the screen position of each mouse message the thread takes from now on.
    explicit MouseWatch(std::function<void(POINT)> onMouse);
    ~MouseWatch();
    MouseWatch(const MouseWatch&) = delete;
    MouseWatch& operator=(const MouseWatch&) = delete;

private:
    struct Thread;
    static Thread*& ThisThread();
    static LRESULT CALLBACK Hook(int code, WPARAM message, LPARAM info);
    std::function<void(POINT)> onMouse_;
};

}  // namespace launcher_controls::icon_button
