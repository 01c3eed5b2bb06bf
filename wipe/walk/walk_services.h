// Small services of the wipe walkers: the wall-clock pause, closing the numbered files, the
// folder list's order, the size cap of temporary fill files and temporary file names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/seam.h"

namespace wipe {

// Yields until the wall-clock second has changed `seconds` times (or a stop is asked for).
void PauseSeconds(int seconds);

// The wall clock PauseSeconds waits on, behind a seam: tests that run many whole-drive wipes put a
// clock in its place that moves on at every look, so the pauses end at once.
class PauseClock {
public:
    virtual ~PauseClock() = default;
    // The local time in whole seconds.
    virtual int64_t NowSeconds() const = 0;
};

// Closes every numbered file, highest first, yielding between the closes.
void CloseOpenFiles();

// Ascending order by character codes, so every folder comes after its parent.
void SortFolderList(std::vector<std::wstring>& folders);

// The forms runtime's name comparison, letter case counting: "*" any run of characters, "?" one
// character, "#" one digit, "[a-z]" and "[!0-9]" one character of (or not of) a list.
bool NameMatches(std::wstring_view name, std::wstring_view mask);

// 2 GiB for sizes of 2 GiB and more, 1 GiB for sizes from 1 GiB, the size itself below.
int64_t LimitTempFileSize(int64_t size);

// The path with every component in its long form, each name in proper case, without a trailing
// backslash; "" when a component cannot be found.
std::wstring GetLongName(std::wstring_view path);

// A new empty file with a unique name (the prefix's first three characters, hexadecimal digits,
// ".tmp") in `folder`, or in the system's temporary folder when it is blank; `folder` receives
// the folder used, with a trailing backslash. Raises the invalid-argument error when the system
// cannot make the file.
std::wstring CreateTempFileName(std::wstring_view prefix, std::wstring& folder);

}  // namespace wipe

namespace rt {
template <>
wipe::PauseClock*& SeamSlot<wipe::PauseClock>();
}  // namespace rt

namespace wipe {
using ScopedPauseClock = rt::ScopedSeam<PauseClock>;
}  // namespace wipe
