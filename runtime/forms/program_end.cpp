/*
 * Ends the process directly or, while a ScopedProgramEnd has a recorder in g_end, notes the
 * request and forwards the call, which then returns to the caller.
 */
#include "runtime/forms/program_end.h"

namespace rt {
namespace {

class ProcessEnd : public ProgramEnd {
public:
    void End(UINT exitCode) override { ::ExitProcess(exitCode); }
};

ProgramEnd* g_end = nullptr;
bool g_requested = false;

}  // namespace

void End(UINT exitCode) {
    if (!g_end) {
        static ProcessEnd real;
        real.End(exitCode);
        return;
    }
    g_requested = true;
    g_end->End(exitCode);
}

bool EndRequested() { return g_end != nullptr && g_requested; }

ScopedProgramEnd::ScopedProgramEnd(RecordingProgramEnd& end) : previous_(g_end) {
    g_end = &end;
    g_requested = false;
}

// Nested scopes must end in reverse order, since each puts back the pointer it found.
ScopedProgramEnd::~ScopedProgramEnd() {
    g_end = previous_;
    g_requested = false;
}

}  // namespace rt
