// tryy: the monitor's hidden tray form. Placeholder until the tray icon arrives: it loads, hides
// when minimised and adds nothing to the notification area.
#pragma once
#include "runtime/forms/form.h"

namespace monitor {

class Monitor;

class TrayForm : public rt::Form {
public:
    explicit TrayForm(Monitor& monitor);
    // The check mark of the "Load on startup" entry.
    void SetStartEntryChecked(bool checked) { startEntryChecked_ = checked; }
    bool StartEntryChecked() const { return startEntryChecked_; }

protected:
    void OnResize() override;

private:
    Monitor& monitor_;
    bool startEntryChecked_ = false;
};

}  // namespace monitor
