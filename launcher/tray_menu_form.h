// SysTrayForm: the launcher's hidden window that holds the popup menu of a notification-area icon
// (restore the main window, start suite tools, end the program) and decodes the mouse reports such
// an icon sends to its window.
#pragma once
#include <cstdint>
#include "runtime/forms/form.h"

namespace launcher {

// The tray mouse code of a report: 1 left down, 2 left up, 3 left double click, 4 right down,
// 5 right up, 6 right double click, 0 anything else. The report's x (in the form's scale units)
// carries the number of the mouse message the icon saw.
int16_t DecodeTrayMessage(const rt::Form& form, float x);

class SysTrayForm : public rt::Form {
public:
    SysTrayForm();

protected:
    void OnMouseMove(int16_t button, int16_t shift, float x, float y) override;
};

}  // namespace launcher
