// Puts the session display's pointer in its bottom right corner, away from where test windows
// appear: a window that opens under a resting pointer is told of a mouse move, at a time that
// depends on which other windows are open. Being the session's first windowed program, it also
// brings up the display's desktop process before the tests start side by side.
#include <windows.h>

int main() {
    const int right = ::GetSystemMetrics(SM_CXSCREEN) - 1, bottom = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    if (!::SetCursorPos(right, bottom)) return 1;
    POINT at{};
    return ::GetCursorPos(&at) && at.x == right && at.y == bottom ? 0 : 2;
}
