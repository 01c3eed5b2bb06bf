// End: the runtime's statement that ends the program at once, without unload events.
// It goes through a seam so that a test can observe it instead of losing its process.
#pragma once
#ifdef _WIN32
#include <windows.h>

namespace rt {

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void End(UINT exitCode) = 0;
};

// Ends the process (ExitProcess). Under a test seam it records the call and returns, so callers
// write it as the last statement of a handler; modal loops stop once it was called.
void End(UINT exitCode = 0);
// True once End was called under a recording seam that is still in place.
bool EndRequested();

class RecordingProgramEnd : public ProgramEnd {
public:
    void End(UINT exitCode) override { ++calls; lastExitCode = exitCode; }
    int calls = 0;
    UINT lastExitCode = 0;
};

class ScopedProgramEnd {
public:
    explicit ScopedProgramEnd(RecordingProgramEnd& end);
    ~ScopedProgramEnd();
    ScopedProgramEnd(const ScopedProgramEnd&) = delete;
    ScopedProgramEnd& operator=(const ScopedProgramEnd&) = delete;

private:
    ProgramEnd* previous_;
};

}  // namespace rt
#endif
