// Launcher: the main window. Borderless and skinned, dragged by any free spot of its surface; five
// tab buttons switch between the tool pages, which cover the start page; a hidden page number
// decides whether the quick-launch hot spot along the bottom edge is active.
#pragma once
#include "runtime/forms/form.h"

namespace launcher {

class LauncherForm : public rt::Form {
public:
    LauncherForm();

    // The tab buttons with their pages and page numbers, in tab order.
    struct Tab {
        const wchar_t* button;
        const wchar_t* page;
        const wchar_t* pageNumber;
    };
    static const Tab kTabs[5];

protected:
    void OnLoad() override;
    void OnMouseMove(int16_t button, int16_t shift, float x, float y) override;
    void OnUnload(int16_t& cancel) override;

private:
    void TabClicked(const Tab& tab);
    void PageNumberChanged();
    void HotSpotClicked();
};

}  // namespace launcher
