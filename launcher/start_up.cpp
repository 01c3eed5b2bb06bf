#include "launcher/start_up.h"

#include "common/language.h"
#include "launcher/main_window.h"
#include "launcher/product.h"
#include "launcher/sounds_and_starts.h"
#include "launcher/tray_menu_form.h"
#include "runtime/forms/program_end.h"
#include "runtime/core/start_timeline.h"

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
    rt::start_timeline::Mark("language file");
    Windows();  // made here only so that the start's timeline tells the tables apart from the load
    rt::start_timeline::Mark("control tables");
    MainWindow().Show();
    rt::start_timeline::Mark("main window shown");
    // From here on a failing step is passed over.
    common::LoadStartupLanguage();
    if (previousInstance) {
        rt::End();
        return;
    }
    SetProductStrings();
    InitSounds();
    rt::start_timeline::Mark("start routine done");
}

}  // namespace launcher
