// Other programs of the session run from a test: started with their output (standard output and
// errors together) collected through a pipe, waited for with a bound, and ended if they outlive it.
#pragma once
#include <windows.h>

#include <string>

#include "runtime/core/handles.h"

namespace harness {

class RunningProgram {
public:
    // Starts `commandLine` (found through the search path like CreateProcess does) in `folder`, or
    // in the test's current folder when it is empty. The program inherits the test's environment and
    // runs on the test's desktop.
    explicit RunningProgram(std::wstring commandLine, const std::wstring& folder = {});
    // A program still running is ended, so no test leaves one behind.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return static_cast<bool>(process_); }
    // The system's error code when the program could not be started.
    DWORD startError() const { return startError_; }
    DWORD id() const { return id_; }
    HANDLE process() const { return process_.get(); }

    // Waits up to `ms` for the program to end, reading its output meanwhile; true once it has
    // ended (at once when it never started).
    bool WaitFor(DWORD ms);
    // Ends the program now (exit code 9999) and waits for it.
    void End();
    // What the program wrote so far.
    const std::string& output() const { return output_; }
    // Its exit code once it has ended; STILL_ACTIVE while it runs, 9998 when it never started.
    DWORD exitCode() const;

private:
    void ReadAvailable();

    rt::UniqueKernelHandle process_, reader_;
    DWORD startError_ = 0;
    DWORD id_ = 0;
    std::string output_;
};

// How long a program run to its end may take.
inline constexpr DWORD kProgramBoundMs = 60000;

// Runs a program to its end and returns its exit code, with what it wrote in `output`: 9998 when it
// could not be started, 9999 when it did not end within `boundMs` and was ended.
DWORD RunProgram(std::wstring commandLine, std::string* output = nullptr, DWORD boundMs = kProgramBoundMs);

}  // namespace harness
