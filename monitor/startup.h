// The monitor's entry routine: caption table, the memory window's load, the single-instance rule,
// then the temperature window and the tray form, shown or hidden by the command line.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace monitor {

class Monitor;

// The text after the program's name on a command line (blanks between them dropped), as the
// program's own command text.
std::wstring CommandText(std::wstring_view commandLine);

// The start-up order. `previousInstance` answers whether another process of the program runs.
void StartMonitor(Monitor& monitor, const std::wstring& commandText, const std::function<bool()>& previousInstance);

// The whole program: start-up, then window events until the memory window ends it.
int RunMonitorProgram();

}  // namespace monitor
