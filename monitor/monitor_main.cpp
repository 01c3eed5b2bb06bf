// Entry point of the monitor.
#include <windows.h>
#include "monitor/startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return monitor::RunMonitorProgram(); }
