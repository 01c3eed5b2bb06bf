// The launcher's start routine: caption table, main window, the single-instance rule, product
// strings and sound paths, in that order.
#pragma once

namespace launcher {

// The windows of the launcher, made once for the whole run.
class LauncherForm;
class SysTrayForm;
struct LauncherWindows;
LauncherWindows& Windows();
LauncherForm& MainWindow();

// Runs the start-up steps; returns when the program is left to its window events (or never, when
// another instance runs). `previousInstance` is the instance test's answer, taken when the
// process began so that of two launchers starting together the first one stays.
void StartUp(bool previousInstance);

}  // namespace launcher
