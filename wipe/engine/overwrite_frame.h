// What every overwrite engine shares: passes over the file, its chunks, the read-back check, the
// progress events, the pause between passes, and the answers to a stop, a lost file and an error.
// An engine supplies only its chunk step.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wipe/base/clock.h"
#include "wipe/engine/overwrite_chunks.h"
#include "wipe/engine/overwrite_file_io.h"
#include "wipe/engine/overwrite_random.h"
#include "wipe/engine/progress.h"
#include "wipe/engine/run_counters.h"
#include "wipe/engine/wipe_events.h"
#include "wipe/engine/wipe_settings.h"

namespace wipe {

// The wipe object's state and services an engine works with.
struct EngineContext {
    const WipeSettings& settings;
    RunCounters& counters;
    Progress& progress;
    WipeEvents& events;
    OverwriteFiles* files;  // the file access of the call under way
    OverwriteRandom& random;
    const Clock& clock;
};

// The engine's own texts in the frame's reports.
struct EngineNames {
    const wchar_t* routine;   // in the error box: "MiscPatterns"
    const wchar_t* stopLine;  // start of the stop log line: "ABEND:  Misc file wipe on "
    bool quietTypeMismatch = false;  // a type mismatch ends the engine without a report
};

// The chunk the frame hands a step, and what the step may do to it.
class ChunkWriter {
public:
    virtual ~ChunkWriter() = default;
    virtual int64_t position() const = 0;
    virtual int32_t length() const = 0;
    virtual bool lastPass() const = 0;
    // Writes the buffer (the chunk's length) at the chunk's position; on the last pass, when
    // verifying, reads it back and compares. False when the engine must end: the stop flag is set
    // or the write failed (which sets it).
    virtual bool WritePattern(const std::vector<uint8_t>& buffer, std::wstring_view label) = 0;
    // Reads the chunk's bytes into the buffer (the chunk's length); false as for WritePattern.
    virtual bool ReadChunk(std::vector<uint8_t>& buffer) = 0;
    // Counts the chunk as a write that failed (the run ends, as after any failed write); false.
    virtual bool FailWrite() = 0;
};

class ChunkStep {
public:
    virtual ~ChunkStep() = default;
    // Runs before the file is touched; raises a LibraryError when the engine cannot run.
    virtual void Begin() {}
    virtual int32_t ChunkLength(int64_t remaining) const { return GetBufferSize(remaining); }
    // Overwrites one chunk; false when the engine must end.
    virtual bool Overwrite(ChunkWriter& chunk) = 0;
};

// The passes of one engine over one existing file. True only when every pass wrote every chunk
// and, when verifying, every read-back matched. `Passes` below 1 counts as one pass.
bool RunOverwrite(EngineContext& context, const std::wstring& pathFile, const EngineNames& names, ChunkStep& step);

// Inside a catch block: the engine's error report (log line when logging, error box).
void ReportEngineError(EngineContext& context, std::wstring_view routine, std::wstring_view pathFile);

// Compares a written buffer with its read-back; a difference is reported as the settings ask
// (log line, information box). True when they are equal.
bool VerifyChunk(EngineContext& context, const std::vector<uint8_t>& written, const std::vector<uint8_t>& readBack,
                 std::wstring_view pathFile, int64_t position, std::wstring_view label);

// An error number as the reports show it: run-time errors by their own number (13), every other
// error as the signed decimal of its HRESULT.
std::wstring ErrorNumberText(HRESULT number);

// Milliseconds of the pause after every pass.
inline constexpr uint32_t kPassPauseMs = 200;

}  // namespace wipe
