// What the tests that fill or empty a whole drive share: only the harness's own drives are used,
// each checked to be one just before every call that writes to it, and cleared of whatever a run
// left (its marker file written again) when the test ends, passed or failed.
#pragma once
#include <algorithm>
#include <functional>
#include <string>

#include "request_fixture.h"
#include "engine/recording_events.h"
#include "wipe/walk/walk_services.h"

// Fails the test at once unless `root` names one of the harness's own drives now.
#define ASSERT_HARNESS_DRIVE(root) \
    ASSERT_TRUE(::harness::IsHarnessDrive(root)) << "not a drive of the harness: " << ::testing::PrintToString(root)

// One of the harness's drives, emptied now and again at the end of the scope.
class DriveInUse {
public:
    explicit DriveInUse(std::wstring drive) : drive_(std::move(drive)) { harness::ClearHarnessDrive(drive_); }
    ~DriveInUse() {
        harness::RemakeDriveMarker(drive_);
        harness::ClearHarnessDrive(drive_);
    }
    DriveInUse(const DriveInUse&) = delete;
    DriveInUse& operator=(const DriveInUse&) = delete;
    const std::wstring& drive() const { return drive_; }  // "W:"
    std::wstring root() const { return drive_ + L"\\"; }

private:
    std::wstring drive_;
};

// A test on one of the harness's drives (found by `find`, such as harness::WipeDrive), emptied
// before and after; skipped, saying why, where the session has no such drive.
class DriveTest : public ::testing::Test {
protected:
    using Finder = std::optional<std::wstring> (*)(std::string*);
    explicit DriveTest(Finder find) : find_(find) {}
    void SetUp() override {
        std::string why;
        std::optional<std::wstring> drive = find_(&why);
        if (!drive) GTEST_SKIP() << "no such drive in this session: " << why;
        drive_.emplace(*drive);
    }
    std::wstring root() const { return drive_->root(); }

    std::optional<DriveInUse> drive_;

private:
    Finder find_;
};

// The system's temporary folder (where the clean-up makes and deletes its own files) moved to
// `folder`, made now, for the scope.
class TempFolderMoved {
public:
    explicit TempFolderMoved(const std::wstring& folder) {
        ::CreateDirectoryW(folder.c_str(), nullptr);
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            wchar_t old[MAX_PATH] = {};
            const DWORD n = ::GetEnvironmentVariableW(name, old, MAX_PATH);
            saved_.push_back({name, n > 0 && n < MAX_PATH ? std::optional<std::wstring>(old) : std::nullopt});
            ::SetEnvironmentVariableW(name, folder.c_str());
        }
    }
    ~TempFolderMoved() {
        for (const auto& [name, value] : saved_) ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
    TempFolderMoved(const TempFolderMoved&) = delete;
    TempFolderMoved& operator=(const TempFolderMoved&) = delete;

private:
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

// A wall clock that moves on an hour at every look: the walkers' pauses (a second before the
// overwrite, two after every folder a clean-up removes) end at once.
class FastPauseClock : public wipe::PauseClock {
public:
    int64_t NowSeconds() const override { return now_ += 3600; }

private:
    mutable int64_t now_ = 3'800'000'000;
};

// Free bytes of a drive as the system reports them now.
inline int64_t FreeBytes(const std::wstring& root) {
    ULARGE_INTEGER free{};
    EXPECT_TRUE(::GetDiskFreeSpaceExW(root.c_str(), nullptr, nullptr, &free));
    return static_cast<int64_t>(free.QuadPart);
}

// Reads a whole file and tells whether every byte of it is 0.
inline bool AllZero(const std::wstring& path, int64_t& size) {
    const std::optional<std::string> bytes = harness::ReadFileBytes(path);
    size = bytes ? static_cast<int64_t>(bytes->size()) : -1;
    return bytes && std::all_of(bytes->begin(), bytes->end(), [](char c) { return c == 0; });
}

// How often `mark` occurs in the loop drive's image file (-1 when it cannot be read): the records
// of a deleted file stay there until something is written over their blocks.
inline int64_t CountInLoopImage(const std::string& mark) {
    const std::optional<std::string> bytes = harness::ReadFileBytes(harness::LoopDriveImage());
    if (!bytes) return -1;
    int64_t n = 0;
    for (size_t at = bytes->find(mark); at != std::string::npos; at = bytes->find(mark, at + 1)) ++n;
    return n;
}

// A new file of `records` 512-byte records, each `mark` and its number from `first`, flushed to the
// disk (a file deleted before its data reached the disk would leave nothing there to find).
inline void WriteRecords(const std::wstring& path, const std::string& mark, int first, int records) {
    std::string bytes;
    for (int i = first; i < first + records; ++i) {
        std::string record = mark + std::to_string(100000 + i);
        record.resize(512, '#');
        bytes += record;
    }
    rt::UniqueFile f(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(f && ::WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                written == bytes.size())
        << ::testing::PrintToString(path);
    ASSERT_TRUE(::FlushFileBuffers(f.get()));
}

// Recorded events that also let a test act from inside an event, as a caller's handler would.
class HookedEvents : public RecordingEvents {
public:
    std::function<void(std::wstring_view path, int64_t files, bool countOnly, bool tempFiles)> onCountTotals;
    std::function<void(std::wstring_view line)> onLog;
    std::function<void(int64_t done, int64_t total)> onOverallProgress;

    void CountTotals(std::wstring_view p, int64_t f, int64_t b, int64_t s, bool c, bool t) override {
        RecordingEvents::CountTotals(p, f, b, s, c, t);
        if (onCountTotals) onCountTotals(p, f, c, t);
    }
    void UpdateLogData(std::wstring_view l) override {
        RecordingEvents::UpdateLogData(l);
        if (onLog) onLog(l);
    }
    void OverallProgress(int64_t done, int64_t total) override {
        RecordingEvents::OverallProgress(done, total);
        if (onOverallProgress) onOverallProgress(done, total);
    }
};
using HookedRig = RequestRigOf<HookedEvents>;

// The log lines of a run, in order.
template <class Events>
std::vector<std::wstring> LogLines(const RequestRigOf<Events>& rig) {
    std::vector<std::wstring> lines;
    const std::wstring prefix = L"UpdateLogData ";
    for (const auto& l : rig.events.lines)
        if (l.compare(0, prefix.size(), prefix) == 0) lines.push_back(l.substr(prefix.size()));
    return lines;
}
