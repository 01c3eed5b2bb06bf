// The texts an accessibility tool (a screen reader) reads from a program's window: its client
// object's static texts, and those of its child windows' client objects, found the way a tool
// walks them. Tests read a window's texts here whether each text has a window of its own or is
// drawn by its container:
//   EXPECT_EQ(harness::TextAt(window, RECT{10, 20, 110, 37}), L"Last scan");
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace harness {

struct ReadableText {
    std::wstring text;
    RECT place;  // screen pixels
    bool shown;  // not marked invisible
};

// Every static text below the client object of `window`, in the order a tool meets them: each
// container's children in its own order, a child window's texts where the window comes.
std::vector<ReadableText> ReadableTexts(HWND window);
// The shown text whose rectangle, in client pixels of `window`, is `r`; "(no text there)" when
// there is none.
std::wstring TextAt(HWND window, const RECT& r);

}  // namespace harness
