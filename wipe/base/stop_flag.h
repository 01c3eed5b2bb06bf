// The stop flag: one Boolean per thread, shared by every object of the library on that thread.
// Callers set it through the StopProcessing properties; long loops end at their next poll.
#pragma once

namespace wipe {

bool StopRequested();
void SetStopProcessing(bool stop);

}  // namespace wipe
