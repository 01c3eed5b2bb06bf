/*
 * Stores the request as 0 or 1 in one slot, created on first use.
 */
#include "wipe/base/stop_flag.h"

#include "wipe/base/thread_slot.h"

namespace wipe {
namespace {

ThreadSlot& Slot() {
    static ThreadSlot slot;
    return slot;
}

}  // namespace

bool StopRequested() { return Slot().get() != 0; }
void SetStopProcessing(bool stop) { Slot().set(stop ? 1 : 0); }

}  // namespace wipe
