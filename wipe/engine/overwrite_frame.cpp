/*
 * Drives one overwrite engine over one file. RunOverwrite lets the step begin, then an
 * OverwriteRun prepares the file, measures it once and walks it chunk by chunk in each pass. The
 * step sees that run only as a ChunkWriter and calls back into it to write or read at the current
 * position. A stop, a lost file or an exception ends the run early, while a read-back that differs
 * is only remembered and turns the final result false.
 */
#include "wipe/engine/overwrite_frame.h"

#include <algorithm>
#include <memory>

#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/messages.h"
#include "wipe/base/stop_flag.h"

namespace wipe {
namespace {

const std::wstring kReportIndent(23, L' ');

// One engine call: the open file, the chunk in hand, and whether a read-back differed.
class OverwriteRun : public ChunkWriter {
public:
    OverwriteRun(EngineContext& context, const std::wstring& pathFile) : context_(context), path_(pathFile) {}

    int64_t position() const override { return position_; }
    int32_t length() const override { return length_; }
    bool lastPass() const override { return lastPass_; }

    // A step may call this several times for one chunk, because the position moves only in
    // Advance, after the step has returned.
    bool WritePattern(const std::vector<uint8_t>& buffer, std::wstring_view label) override {
        if (!target_ || !target_->Write(position_, buffer)) return LoseFile();
        if (YieldAndCheckStop()) return false;
        if (context_.settings.VerifyData && lastPass_) {
            std::vector<uint8_t> readBack(buffer.size());
            if (!target_->Read(position_, readBack)) return LoseFile();
            // A difference does not end the pass: the remaining chunks are still overwritten, and
            // Passes returns false at its end.
            if (!VerifyChunk(context_, buffer, readBack, path_, position_, label)) verifyFailed_ = true;
            if (YieldAndCheckStop()) return false;
        }
        return true;
    }

    bool ReadChunk(std::vector<uint8_t>& buffer) override {
        if (!target_ || !target_->Read(position_, buffer)) return LoseFile();
        return !YieldAndCheckStop();
    }

    bool FailWrite() override { return LoseFile(); }

    // Runs the passes; true when all of them completed.
    bool Passes(ChunkStep& step) {
        const int32_t passes = std::max(context_.settings.Passes, 1);
        // Preparing comes before opening because Windows refuses write access to a file that is
        // marked read-only.
        switch (context_.files->PrepareFile(path_)) {
            case PrepareResult::Ready: break;
            case PrepareResult::NotAFile:
                // There is no break here, so this case relies on the raise leaving the function;
                // the catch in RunOverwrite then reports it.
                RaiseValidation(L"PrepareFile", L"The file cannot be overwritten: it is missing, a folder or a link.");
            case PrepareResult::Unavailable:
                // As a file that cannot be opened for a pass: the run ends.
                SetStopProcessing(true);
                return false;
        }
        // Measured once, so every pass covers the same length even if the file's size changes in
        // between.
        const int64_t size = context_.files->FileSize(path_);
        if (YieldAndCheckStop()) return false;
        for (int32_t pass = 1; pass <= passes; ++pass) {
            if (YieldAndCheckStop()) return false;
            context_.events.CountPasses(pass, passes);
            context_.events.CurrentProgress(0, size);
            context_.progress.UpdateProgress(0, size, false);
            lastPass_ = pass == passes;
            position_ = 0;
            int64_t remaining = size;
            // For an empty file the step is asked with 0 and the chunk loop is skipped. Otherwise
            // the answer must lie between 1 and `remaining`: a 0 would keep the loop from ending,
            // and a larger value would push the counters past the file's size.
            length_ = step.ChunkLength(remaining);
            target_ = context_.files->Open(path_);
            // The check on the next line sees the flag and leaves, so the loop is not entered
            // without a target.
            if (!target_) SetStopProcessing(true);
            if (YieldAndCheckStop()) return false;
            while (remaining >= 1) {
                if (YieldAndCheckStop()) return false;
                if (!step.Overwrite(*this)) return false;
                Advance(remaining, size);
                if (remaining >= 1) length_ = step.ChunkLength(remaining);
            }
            if (YieldAndCheckStop()) return false;
            // Dropped before the pause, since the caller's messages run during it; the next pass
            // opens its own target, and the system layer then checks again for a link.
            target_.reset();
            YieldToCaller();
            Pause();
            context_.events.CurrentProgress(size, size);
            context_.progress.UpdateProgress(100, 100, false);
            // The file counts once toward the run's byte total, however many passes it gets.
            if (!lastPass_) context_.counters.RunBytesDone -= size;
        }
        YieldToCaller();
        context_.events.CurrentProgress(size, size);
        context_.progress.UpdateProgress(100, 100, false);
        return !verifyFailed_;
    }

    void Close() { target_.reset(); }

private:
    // Setting the stop flag ends more than this engine call, as the flag is shared. The result is
    // always false, so callers can return it directly.
    bool LoseFile() {
        target_.reset();
        SetStopProcessing(true);
        return false;
    }

    void Advance(int64_t& remaining, int64_t size) {
        position_ += length_;
        remaining -= length_;
        RunCounters& counters = context_.counters;
        // The two counters part over several passes: for 1000 bytes in two passes, RunBytesDone
        // gains 1000, loses them after the first pass and gains them again, ending 1000 higher,
        // while RunWorkDone ends 2000 higher.
        counters.RunBytesDone += length_;
        counters.RunWorkDone += length_;
        context_.events.CurrentProgress(position_, size);
        context_.progress.UpdateProgress(position_, size, false);
        context_.events.OverallProgress(counters.RunBytesDone, counters.RunByteTotal);
        context_.progress.UpdateProgress(counters.RunWorkDone, counters.RunWorkTotal, true);
        YieldToCaller();
    }

    // Lets the caller's messages run for the pause, waiting for them rather than spinning.
    void Pause() {
        const uint32_t start = context_.clock.TickCount();
        PumpMessagesNow();
        for (;;) {
            // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
            // gives 32.
            uint32_t elapsed = context_.clock.TickCount() - start;
            // Tested before the wait, so the remaining time cannot wrap below zero: at 150 ms
            // elapsed the wait is at most 50 ms. A message can wake the wait early, hence the
            // loop.
            if (elapsed >= kPassPauseMs || StopRequested()) break;
            ::MsgWaitForMultipleObjectsEx(0, nullptr, kPassPauseMs - elapsed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            PumpMessagesNow();
        }
    }

    EngineContext& context_;
    // A reference, so the caller's string must outlive the run.
    const std::wstring& path_;
    // Null before the first open, between passes and after a lost file; the write and read calls
    // test it first.
    std::unique_ptr<OverwriteTarget> target_;
    int64_t position_ = 0;
    int32_t length_ = 0;
    bool lastPass_ = false;
    bool verifyFailed_ = false;
};

}  // namespace

std::wstring ErrorNumberText(HRESULT number) {
    auto code = static_cast<uint32_t>(number);
    // 0x800A000D gives "13", while 0x80070005 keeps its full value and gives "-2147024891".
    if ((code & 0xFFFF0000u) == 0x800A0000u) return std::to_wstring(code & 0xFFFFu);
    return std::to_wstring(static_cast<int32_t>(code));
}

void ReportEngineError(EngineContext& context, std::wstring_view routine, std::wstring_view pathFile) {
    LibraryError error = CurrentError(routine);
    std::wstring detail = ErrorNumberText(error.number()) + L" " + error.description();
    if (context.settings.LogData) {
        context.events.UpdateLogData(L"     File:  " + std::wstring(pathFile) + L"\r\n" + kReportIndent + detail);
    }
    ErrorMsg(kModuleWipe, routine, L"ERROR File:  " + std::wstring(pathFile) + L"\r\n" + detail, L"");
}

bool VerifyChunk(EngineContext& context, const std::vector<uint8_t>& written, const std::vector<uint8_t>& readBack,
                 std::wstring_view pathFile, int64_t position, std::wstring_view label) {
    if (written == readBack) return true;
    const std::wstring where = std::to_wstring(position);
    if (context.settings.LogData) {
        context.events.UpdateLogData(L"VERIFY FAILED\r\n" + kReportIndent + L"File:  " + std::wstring(pathFile) + L"\r\n" +
                                     kReportIndent + L"Position:  " + where + L"   Pattern:  " + std::wstring(label));
    }
    if (context.settings.DisplayMsgs) {
        InfoMsg(L"VERIFY FAILED on file:\r\n" + std::wstring(pathFile) + L"\r\nPosition:  " + where + L"\r\nPattern:  " +
                    std::wstring(label),
                L"");
    }
    return false;
}

bool RunOverwrite(EngineContext& context, const std::wstring& pathFile, const EngineNames& names, ChunkStep& step) {
    bool result = false;
    // Declared outside the try block so that the file can still be closed after an exception.
    OverwriteRun run(context, pathFile);
    try {
        if (!YieldAndCheckStop()) {
            step.Begin();
            result = run.Passes(step);
        }
    } catch (...) {
        LibraryError error = CurrentError(names.routine);
        // PrngRandom::Value raises this error when no random bytes could be had, which has already
        // been reported by then; an engine with the quiet setting avoids a second report.
        bool quiet = names.quietTypeMismatch && error.number() == RuntimeErrorNumber(RuntimeError::TypeMismatch);
        if (!quiet) ReportEngineError(context, names.routine, pathFile);
        result = false;
    }
    // Returns taken on a stop, and exceptions, can leave the target open; after a completed run
    // this does nothing.
    run.Close();
    if (StopRequested() && context.settings.LogData) {
        context.events.UpdateLogData(names.stopLine + pathFile + L"   User may have opted to stop processing.");
    }
    return result;
}

}  // namespace wipe
