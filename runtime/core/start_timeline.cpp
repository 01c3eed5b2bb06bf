/*
 * Collects time stamps and summed durations while the program starts, and writes them to a text
 * file at the first AtIdle call that finds the message queue empty. The environment variable
 * SUITE_START_TIMELINE names the file; without it there is no record and the calls return early.
 * Marks and ending spans add to one process-wide record under its lock. Once the file has been
 * attempted, On() is false and later calls add nothing.
 */
#include "runtime/core/start_timeline.h"

#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "runtime/core/handles.h"
#include "runtime/core/text.h"

namespace rt::start_timeline {
namespace {

struct Moment {
    int64_t counter;
    std::string what;
};

struct Total {
    // Only the pointer is kept, so the caller's text must live until the file is written, as a
    // literal does; Moment copies its text.
    const char* what;
    int64_t counts = 0;
    int times = 0;
};

struct Record {
    SRWLOCK lock = SRWLOCK_INIT;  // pictures are made on threads of their own too
    std::wstring file;
    std::vector<Moment> moments;
    std::vector<Total> totals;
    bool written = false;
};

int64_t Now() {
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return c.QuadPart;
}

// The record when the start is timed, else nullptr; decided once, from the environment.
Record* TheRecord() {
    static Record* const record = []() -> Record* {
        wchar_t file[MAX_PATH];
        const DWORD n = ::GetEnvironmentVariableW(L"SUITE_START_TIMELINE", file, MAX_PATH);
        // 0 means unset or empty; MAX_PATH or more means the path did not fit. Either leaves
        // timing off.
        if (n == 0 || n >= MAX_PATH) return nullptr;
        auto* r = new Record;  // lives to the end of the process, which may end without unwinding
        r->file.assign(file, n);
        r->moments.reserve(256);
        return r;
    }();
    return record;
}

void Write(const Record& r) {
    std::string text;
    char line[64];
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    // Times are written as raw counts, and this line lets a reader convert them: at a frequency of
    // 10000000, 25000 counts are 2.5 ms.
    std::snprintf(line, sizeof line, "frequency\t%lld\n", static_cast<long long>(f.QuadPart));
    text += line;
    for (const Moment& m : r.moments) {
        std::snprintf(line, sizeof line, "mark\t%lld\t", static_cast<long long>(m.counter));
        // The label is joined outside `line`, so the 64-character buffer limits only the numbers
        // and a long label is not cut.
        text += line + m.what + "\n";
    }
    for (const Total& t : r.totals) {
        std::snprintf(line, sizeof line, "total\t%lld\t%d\t", static_cast<long long>(t.counts), t.times);
        text += line + std::string(t.what) + "\n";
    }
    // Written whole under another name and then renamed, so a reader never sees half of it.
    const std::wstring partial = r.file + L".part";
    {
        // Opened without sharing, so the inner scope must close the file before the rename below
        // can succeed.
        UniqueFile out(::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out) return;
        DWORD done = 0;
        if (!::WriteFile(out.get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr)) return;
    }
    ::MoveFileExW(partial.c_str(), r.file.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

bool On() {
    Record* r = TheRecord();
    return r && !r->written;
}

void Mark(const char* what) {
    if (!On()) return;
    Record& r = *TheRecord();
    ::AcquireSRWLockExclusive(&r.lock);
    // The time is taken under the lock, so moments from several threads stand in the order of
    // their times.
    r.moments.push_back(Moment{Now(), what});
    ::ReleaseSRWLockExclusive(&r.lock);
}

void Mark(std::wstring_view who, const char* what) {
    if (!On()) return;
    Record& r = *TheRecord();
    // Converted before the lock is taken, to keep other threads waiting less.
    std::string moment = ToUtf8(who) + ": " + what;
    ::AcquireSRWLockExclusive(&r.lock);
    r.moments.push_back(Moment{Now(), std::move(moment)});
    ::ReleaseSRWLockExclusive(&r.lock);
}

// A start of 0 marks a span that is not timed; the destructor skips it.
Span::Span(const char* what) : what_(what), start_(On() ? Now() : 0) {}

Span::~Span() {
    if (!start_ || !On()) return;
    const int64_t spent = Now() - start_;
    Record& r = *TheRecord();
    ::AcquireSRWLockExclusive(&r.lock);
    // Compared by content: equal literals in different source files may have different addresses.
    auto t = std::find_if(r.totals.begin(), r.totals.end(), [this](const Total& t) { return std::strcmp(t.what, what_) == 0; });
    if (t != r.totals.end()) {
        t->counts += spent;
        ++t->times;
    } else {
        r.totals.push_back(Total{what_, spent, 1});
    }
    ::ReleaseSRWLockExclusive(&r.lock);
}

void AtIdle() {
    if (!On()) return;
    MSG msg;
    // A waiting message means the start is not over, so a later call tries again. The peek comes
    // before the lock because it can run window procedures for sent messages, and a Mark in one
    // would wait forever on a lock its own thread holds.
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) return;
    Record& r = *TheRecord();
    ::AcquireSRWLockExclusive(&r.lock);
    r.moments.push_back(Moment{Now(), "idle"});
    // Set whether or not the write succeeds, so a failed file is not tried again.
    r.written = true;
    Write(r);
    ::ReleaseSRWLockExclusive(&r.lock);
}

}  // namespace rt::start_timeline
