#include "launcher/start_up.h"

#include "common/language.h"
#include "launcher/main_window.h"
#include "launcher/product.h"
#include "launcher/sounds_and_starts.h"
#include "launcher/tray_menu_form.h"
#include "runtime/forms/program_end.h"

namespace launcher {

struct LauncherWindows {
    LauncherForm main;
    SysTrayForm tray;
};

LauncherWindows& Windows() {
    static LauncherWindows windows;
    return windows;
}

LauncherForm& MainWindow() { return Windows().main; }

void StartUp(bool previousInstance) {
    common::LoadStartupLanguage();
    MainWindow().Show();
    // From here on a failing step is passed over.
    common::LoadStartupLanguage();
    if (previousInstance) {
        rt::End();
        return;
    }
    SetProductStrings();
    InitSounds();
}

}  // namespace launcher
