// The yield of every long loop: lets the calling thread's window messages run (the caller's
// windows stay responsive, its buttons and event handlers run) without costing the loop much.
#pragma once

namespace wipe {

// Dispatches every pending message of the thread when the last dispatch on this thread is at
// least kPumpIntervalMs old (or never happened); otherwise returns at once. A quit message is
// left in the queue for the caller's own loop.
void YieldToCaller();

// The poll of a long loop: yields, then tells whether the thread's stop flag is set.
bool YieldAndCheckStop();

// Dispatches every pending message now, whatever the time since the last dispatch.
void PumpMessagesNow();

// A new call into the library begins on this thread: its first yield dispatches whatever is
// pending, so a stop the user asked for before the call is seen at its first poll. The clock
// throttles only the yields after it, inside the call's own loops.
void PumpOnNextYield();

// Looking at the queue costs tens of microseconds under some platforms, so a loop that polls
// millions of times pumps by the clock: the caller's input waits at most this long, plus one
// clock tick.
inline constexpr unsigned kPumpIntervalMs = 4;

}  // namespace wipe
