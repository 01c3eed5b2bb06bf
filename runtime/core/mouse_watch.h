// What can tell code that follows the pointer without asking the system at every turn that the
// pointer may now lie over another window: the place of every mouse message the thread takes,
// whichever of its windows the message is for (so also while another window holds the capture),
// seen through one mouse hook on the thread while any watch lives; and the moves, new sizes,
// restacking, showing and activation of the windows a watch names, which put another window under
// a pointer that has not moved, seen through their subclass chains.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <functional>
#include <vector>

namespace rt {

class MouseWatch {
public:
    // `onPointer` gets the screen position of each mouse message the thread takes from now on, and
    // where the pointer is when a watched window has changed.
    explicit MouseWatch(std::function<void(POINT)> onPointer);
    ~MouseWatch();
    MouseWatch(const MouseWatch&) = delete;
    MouseWatch& operator=(const MouseWatch&) = delete;

    // Also tells when `hwnd`, a window of this thread, moves, changes size or place in the stack,
    // is shown or hidden, or is activated; until it is destroyed or the watch ends.
    void WatchWindow(HWND hwnd);

private:
    struct Thread;
    static Thread*& ThisThread();
    static LRESULT CALLBACK Hook(int code, WPARAM message, LPARAM info);
    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                            DWORD_PTR data);
    // Tells every live watch of `hwnd` (every live watch when nullptr) that the pointer is at `at`.
    static void Tell(HWND hwnd, POINT at);
    bool Watches(HWND hwnd) const;
    std::function<void(POINT)> onPointer_;
    std::vector<HWND> windows_;
};

}  // namespace rt
#endif
