// The clock the progress reports read: the system tick count and the local time to the second.
// Tests put a fake in its place.
#pragma once
#include <cstdint>

namespace wipe {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the system started (wraps after 49.7 days).
    virtual uint32_t TickCount() const = 0;
    // The local date and time in whole seconds since 30 December 1899, the origin of OLE dates.
    virtual int64_t NowSeconds() const = 0;
};

const Clock& SystemClock();

}  // namespace wipe
