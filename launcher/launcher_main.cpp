// Entry point of the launcher.
#include <windows.h>
#include "common/language.h"
#include "launcher/start_up.h"
#include "runtime/core/app_info.h"
#include "runtime/core/instance.h"
#include "runtime/core/start_timeline.h"
#include "runtime/forms/message_loop.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    rt::start_timeline::Mark("WinMain");
    // The instance mutex is taken first of all; start-up acts on the answer at its own step.
    const bool previousInstance = rt::PreviousInstance();
    common::ResetCaptionTable(common::kLauncherCaptionBound);
    rt::SetProgramTitle(L"Tidewell 6");
    launcher::StartUp(previousInstance);
    return rt::RunMessageLoop();
}
