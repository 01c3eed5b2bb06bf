// Chains of procedures hung in front of a window's own procedure, kept in this process.
//
// Works as the system's subclass service does (a link is named by its procedure and id; the newest
// link hears a message first and passes it on with NextSubclass; links can be removed in any
// order, also from inside their own call), but finds a window's chain in a table of its own
// instead of in window properties: on platforms where every property read is a round trip to the
// window server, the system's service paid one for each link and message.
#pragma once
#include <windows.h>

namespace rt {

using SubclassProcedure = LRESULT(CALLBACK*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR data);

// Hangs `procedure` with `id` in front of the window's chain; a link already there with the same
// procedure and id only takes the new data. False for no window or a window of another process.
bool AddSubclass(HWND hwnd, SubclassProcedure procedure, UINT_PTR id, DWORD_PTR data);

// Takes the link out; the window gets its own procedure back once no link is left and none runs.
bool RemoveSubclass(HWND hwnd, SubclassProcedure procedure, UINT_PTR id);

// Called by a link: hands the message to the next link, or to the window's own procedure.
LRESULT NextSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace rt
