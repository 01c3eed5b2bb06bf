// Stand-ins for the overwrite engines' tests: scripted random data whose every byte the test can
// recompute, a file layer that records (and can spoil) what reaches the real file, a clock that
// runs fast, and an engine set up with them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "recording_events.h"
#include "runtime/core/message_box.h"
#include "wipe/engine/overwrite_chunks.h"
#include "wipe/engine/overwrite_engine.h"
#include "wipe/base/stop_flag.h"

namespace enginetest {

// Pools of distinct-looking bytes and offsets from a fixed generator; everything handed out is
// kept in order.
class ScriptedRandom : public wipe::OverwriteRandom {
public:
    std::vector<std::vector<uint8_t>> pools;
    std::vector<int32_t> values;          // every Value() answer
    std::vector<int32_t> withinLengths;   // every BytesWithin() length
    bool fail = false;

    bool Bytes(int32_t length, std::vector<uint8_t>& out) override {
        if (fail) return false;
        out.resize(static_cast<size_t>(length));
        for (auto& b : out) b = static_cast<uint8_t>(Next() >> 24);
        pools.push_back(out);
        return true;
    }
    int32_t Value(int32_t low, int32_t high) override {
        int32_t v = low + static_cast<int32_t>(Next() % static_cast<uint32_t>(high - low + 1));
        if (!forced.empty()) {
            v = forced.front();
            forced.erase(forced.begin());
        }
        values.push_back(v);
        return v;
    }
    bool BytesWithin(int32_t length, int32_t low, int32_t high, std::vector<uint8_t>& out) override {
        withinLengths.push_back(length);
        out.resize(static_cast<size_t>(length));
        for (auto& b : out) b = static_cast<uint8_t>(low + static_cast<int32_t>(Next() % static_cast<uint32_t>(high - low + 1)));
        return true;
    }
    std::vector<int32_t> forced;  // answers Value() gives before the generator's

private:
    uint32_t Next() { return state_ = state_ * 1664525u + 1013904223u; }
    uint32_t state_ = 12345;
};

struct WriteRecord {
    int64_t position;
    std::vector<uint8_t> bytes;
};

// The real file layer, with every write recorded; reads can be spoiled and writes made to fail.
class RecordingFiles : public wipe::OverwriteFiles {
public:
    std::vector<WriteRecord> writes;
    int opens = 0;
    int reads = 0;
    bool spoilReads = false;   // read-backs come back with their first byte changed
    int failWriteNumber = 0;   // the n-th write (1-based) fails; 0: none
    bool failOpen = false;

    wipe::PrepareResult PrepareFile(const std::wstring& path) override { return real().PrepareFile(path); }
    int64_t FileSize(const std::wstring& path) override { return real().FileSize(path); }
    std::unique_ptr<wipe::OverwriteTarget> Open(const std::wstring& path) override {
        ++opens;
        if (failOpen) return nullptr;
        auto target = real().Open(path);
        if (!target) return nullptr;
        return std::make_unique<Target>(*this, std::move(target));
    }

private:
    static wipe::OverwriteFiles& real() { return wipe::SystemOverwriteFiles(); }

    class Target : public wipe::OverwriteTarget {
    public:
        Target(RecordingFiles& owner, std::unique_ptr<wipe::OverwriteTarget> inner) : owner_(owner), inner_(std::move(inner)) {}
        bool Write(int64_t position, const std::vector<uint8_t>& data) override {
            owner_.writes.push_back({position, data});
            if (owner_.failWriteNumber == static_cast<int>(owner_.writes.size())) return false;
            return inner_->Write(position, data);
        }
        bool Read(int64_t position, std::vector<uint8_t>& data) override {
            ++owner_.reads;
            bool ok = inner_->Read(position, data);
            if (ok && owner_.spoilReads && !data.empty()) data[0] ^= 0x01;
            return ok;
        }

    private:
        RecordingFiles& owner_;
        std::unique_ptr<wipe::OverwriteTarget> inner_;
    };
};

// Every look at the clock is `step` ms (150 unless a test sets it) after the last: the pause
// after a pass ends at once.
class FastClock : public wipe::Clock {
public:
    mutable uint32_t tick = 1000;
    uint32_t step = 150;
    uint32_t TickCount() const override { return tick += step; }
    int64_t NowSeconds() const override { return 3'800'000'000 + tick / 1000; }
};

// Events that can stop the run from a handler, as a caller's button would.
class StoppingEvents : public RecordingEvents {
public:
    int stopAtPass = 0;
    void CountPasses(int32_t current, int32_t maximum) override {
        RecordingEvents::CountPasses(current, maximum);
        if (current == stopAtPass) wipe::SetStopProcessing(true);
    }
    std::vector<std::wstring> logLines() const {
        std::vector<std::wstring> out;
        const std::wstring prefix = L"UpdateLogData ";
        for (const auto& l : lines)
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l.substr(prefix.size()));
        return out;
    }
};

// An engine with the stand-ins above; boxes are recorded, the stop flag is cleared afterwards.
struct EngineRig {
    wipe::WipeSettings settings;
    wipe::RunCounters counters;
    StoppingEvents events;
    FastClock clock;
    wipe::Progress progress{events, clock};
    ScriptedRandom random;
    RecordingFiles files;
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes boxScope{boxes};
    int acquisitions = 0;
    bool providerAvailable = true;
    wipe::CipherProvider::Acquire acquireWith = wipe::AcquireCipherProvider;  // when available

    EngineRig() { wipe::SetStopProcessing(false); }
    ~EngineRig() { wipe::SetStopProcessing(false); }

    wipe::OverwriteEngine& engine() {
        if (!engine_) {
            wipe::EngineSeams seams;
            seams.files = &files;
            seams.random = &random;
            seams.clock = &clock;
            seams.acquireProvider = [this](bool& enhanced) {
                ++acquisitions;
                return providerAvailable ? acquireWith(enhanced) : rt::UniqueCryptProv();
            };
            engine_ = std::make_unique<wipe::OverwriteEngine>(settings, counters, progress, events, seams);
        }
        return *engine_;
    }
    bool Overwrite(const std::wstring& path) { return engine().OverwriteFile(path); }

private:
    std::unique_ptr<wipe::OverwriteEngine> engine_;
};

// The chunks a file of `size` bytes is written in, in order.
inline std::vector<int32_t> ChunkLengths(int64_t size, bool gutmann) {
    std::vector<int32_t> out;
    for (int64_t left = size; left > 0;) {
        int32_t n = gutmann ? wipe::GutmannBufferSize(left) : wipe::GetBufferSize(left);
        out.push_back(n);
        left -= n;
    }
    return out;
}

// A file of `size` bytes, each byte `fill`.
inline std::string Filled(size_t size, char fill) { return std::string(size, fill); }

}  // namespace enginetest
