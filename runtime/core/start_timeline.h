// The start of a program in phases, for the start benchmark. When the environment variable
// SUITE_START_TIMELINE names a file, the program notes the moments its start passes and the time
// spent in kinds of work (pictures decoded, windows made, ...), and writes them to that file the
// first time its message loop finds nothing to do: its windows are then painted. Without the
// variable every call below costs the test of one flag, and nothing else changes.
//
// The file holds one line per entry, fields separated by tabs:
//   frequency <counts per second>
//   mark <counter> <what>            a moment, on the performance counter (the same for every process)
//   total <counts> <times> <what>    time spent in one kind of work, and how often it was done
#pragma once
#ifdef _WIN32
#include <cstdint>
#include <string>
#include <string_view>

namespace rt::start_timeline {

// Whether the start is being timed.
bool On();

// Notes the moment `what` (kept as given when not a literal).
void Mark(const char* what);
// Notes the moment "`who`: `what`" (a window's or control's name and what it passed).
void Mark(std::wstring_view who, const char* what);

// Adds the time of its own life to the total `what` (a literal), while the start is timed.
class Span {
public:
    explicit Span(const char* what);
    ~Span();
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

private:
    const char* what_;
    int64_t start_;
};

// Message loops call this before they wait for a message: the first time none waits, the record is
// written and timing ends.
void AtIdle();

}  // namespace rt::start_timeline
#endif
