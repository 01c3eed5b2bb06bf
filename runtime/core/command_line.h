// Running a command line as a new program, as the runtime's Shell statement does; it goes through a
// seam so that a test records the command instead of starting it.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <string>
#include <vector>
#include "runtime/core/seam.h"

namespace rt {

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Starts the program that the command line names (the search path applies) with its first
    // window shown as `show` (an SW_ value); true when the program started.
    virtual bool Run(const std::wstring& commandLine, int show) = 0;
};

// Through the current seam. The started program is not waited for and no handle of it is kept.
bool RunCommandLine(const std::wstring& commandLine, int show);

class RecordingCommandRunner : public CommandRunner {
public:
    struct Command {
        std::wstring commandLine;
        int show = 0;
    };
    bool Run(const std::wstring& commandLine, int show) override {
        commands.push_back({commandLine, show});
        return started;
    }
    std::vector<Command> commands;
    bool started = true;
};

template <>
CommandRunner*& SeamSlot<CommandRunner>();
using ScopedCommandRunner = ScopedSeam<CommandRunner>;

}  // namespace rt
#endif
