/*
 * Scrubs the name and dates of an entry through a handle the caller already holds open; deleting
 * it is left to others. Renaming steps through same-length letter names and can be stopped between
 * steps. Dating turns six random fractions into a local moment in an earlier year. The two halves
 * share no state.
 */
#include "wipe/walk/name_scrubbing.h"

#include <random>

#include "runtime/core/dates.h"
#include "runtime/core/win32_error.h"
#include "wipe/base/fs_entries.h"
#include "wipe/walk/file_dates.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/messages.h"
#include "wipe/base/path_utils.h"

namespace wipe {

// Earlier dots are lost: "a.tar.gz" with A gives "AAAAA.AA".
std::wstring LetterName(std::wstring_view name, wchar_t letter) {
    std::wstring result(name.size(), letter);
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos) result[dot] = L'.';
    return result;
}

Renaming GetNewName(OpenEntry& file, const OpenEntry& folder, bool floppyDrive) {
    if (floppyDrive) return Renaming::Done;
    SetOpenEntryAttributes(file, FILE_ATTRIBUTE_NORMAL);
    // Taken once before the loop, because file.path() changes with each rename.
    const std::wstring name = ParentAndName(file.path()).second;
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        YieldToCaller();
        const std::wstring target = LetterName(name, letter);
        // A file already called "AAA.AAA" skips A and starts with B, so it is not renamed to its
        // own name.
        if (target != ParentAndName(file.path()).second) {
            DWORD error = 0;
            if (!RenameOpenEntry(file, folder, target, &error)) {
                // A name that is taken ends the renaming; the entry of that name stays untouched.
                if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return Renaming::NameTaken;
                if (error == ERROR_INVALID_ACCESS) return Renaming::Moved;
                ErrorMsg(kModuleWipe, L"GetNewName", rt::Win32ErrorText(error));
                return Renaming::Failed;
            }
        }
        // Also checked after Z, so a stop can be reported although all the names were used.
        if (YieldAndCheckStop()) return Renaming::Stopped;
    }
    return Renaming::Done;
}

// Casts truncate: six draws of 0.5 with 2024 give 11:29:29 on 14 June 2014. Days end at 27, so
// every month has them.
SYSTEMTIME RandomPastStamp(const std::array<double, 6>& draws, int currentYear) {
    SYSTEMTIME st{};
    st.wHour = static_cast<WORD>(draws[0] * 23);
    st.wMinute = static_cast<WORD>(draws[1] * 59);
    st.wSecond = static_cast<WORD>(draws[2] * 59);
    st.wDay = static_cast<WORD>(draws[3] * 27 + 1);
    st.wMonth = static_cast<WORD>(draws[4] * 11 + 1);
    st.wYear = static_cast<WORD>(currentYear - static_cast<int>(draws[5] * 19 + 1));
    return st;
}

bool SetRandomDates(const OpenEntry& entry, Prng& prng) {
    YieldToCaller();
    std::mt19937_64 generator(static_cast<uint64_t>(prng.RndSeed()));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::array<double, 6> draws{};
    for (double& d : draws) d = uniform(generator);
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // If either conversion yields nothing, the result is false and the dates stay untouched.
    std::optional<double> stamp = rt::DateFromSystemTime(RandomPastStamp(draws, now.wYear));
    std::optional<FILETIME> time = stamp ? FileTimeOfLocalDate(*stamp) : std::nullopt;
    // Creation, last access and last write all get the same moment.
    return time && ::SetFileTime(entry.handle(), &*time, &*time, &*time) != FALSE;
}

}  // namespace wipe
