/*
 * Starts a command line as a new process through a replaceable runner: RunCommandLine turns away
 * an empty line, then calls whichever runner the seam slot holds, at first the CreateProcessW one.
 */
#include "runtime/core/command_line.h"

#include "runtime/core/handles.h"

namespace rt {
namespace {

class ProcessCommandRunner : public CommandRunner {
public:
    bool Run(const std::wstring& commandLine, int show) override {
        std::wstring buffer = commandLine;  // CreateProcessW may write into its command line
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(show);
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return false;
        // The caller of CreateProcessW owns both handles; closing them at return does not end the
        // new program.
        UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
        return true;
    }
};

}  // namespace

template <>
CommandRunner*& SeamSlot<CommandRunner>() {
    return SlotStartingWith<CommandRunner, ProcessCommandRunner>();
}

bool RunCommandLine(const std::wstring& commandLine, int show) {
    if (commandLine.empty()) return false;
    return SeamSlot<CommandRunner>()->Run(commandLine, show);
}

}  // namespace rt
