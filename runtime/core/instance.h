// The previous-instance test: does another process of this same program run? Answered from a named
// mutex that each process takes and keeps; nothing waits.
#pragma once
#ifdef _WIN32
#include <string>
#include <string_view>
#include "runtime/core/handles.h"

namespace rt {

// True when another process of this program held the instance mutex when this process first asked.
// The first call takes the mutex for the rest of the process, so programs call it once at start;
// later calls give the same answer.
bool PreviousInstance();

// The mutex name of a program, from its executable name without regard to case; different programs
// get different names.
std::wstring InstanceMutexName(std::wstring_view programName);

// One hold on an instance mutex; PreviousInstance() keeps one for the program's own name.
class InstanceMarker {
public:
    explicit InstanceMarker(const std::wstring& mutexName);
    // True when the mutex already existed when this marker was made.
    bool previousInstance() const { return previous_; }

private:
    UniqueKernelHandle mutex_;
    bool previous_ = false;
};

}  // namespace rt
#endif
