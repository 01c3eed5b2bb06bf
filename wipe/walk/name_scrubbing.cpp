#include "wipe/walk/name_scrubbing.h"

#include <random>

#include "runtime/core/dates.h"
#include "runtime/core/win32_error.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/messages.h"
#include "wipe/base/path_utils.h"

namespace wipe {

std::wstring LetterName(std::wstring_view name, wchar_t letter) {
    std::wstring result(name.size(), letter);
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos) result[dot] = L'.';
    return result;
}

std::wstring GetNewName(std::wstring_view path, bool floppyDrive) {
    std::wstring current(path);
    if (floppyDrive) return current;
    SetEntryAttributes(current, FILE_ATTRIBUTE_NORMAL);
    if (current.empty() || current.back() == L'\\') return {};
    const std::wstring folder = GetFolderPart(current);
    const std::wstring name = current.substr(folder.size());
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        YieldToCaller();
        std::wstring target = folder + LetterName(name, letter);
        if (target != current) {
            DWORD error = 0;
            if (!RenameEntry(current, target, &error)) {
                // A name that is taken ends the renaming; the entry of that name stays untouched.
                if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return current;
                ErrorMsg(kModuleWipe, L"GetNewName", rt::Win32ErrorText(error));
                return {};
            }
            current = target;
        }
        if (YieldAndCheckStop()) break;
    }
    return current;
}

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

void SetRandomDates(std::wstring_view path, FileDate& dates, Prng& prng) {
    std::wstring p = UnQualifyPath(path);
    YieldToCaller();
    if (!EntryExists(p)) return;
    std::mt19937_64 generator(static_cast<uint64_t>(prng.RndSeed()));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::array<double, 6> draws{};
    for (double& d : draws) d = uniform(generator);
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    auto stamp = rt::DateFromSystemTime(RandomPastStamp(draws, now.wYear));
    if (!stamp) return;
    dates.SetPathFileName(p);
    dates.SetSelectedDateField(kAll3Dates);
    dates.SetTimeStamp(*stamp);
    dates.SetPathFileDate();
}

}  // namespace wipe
