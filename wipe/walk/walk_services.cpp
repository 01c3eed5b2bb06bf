#include "wipe/walk/walk_services.h"

#include <windows.h>

#include "runtime/core/handles.h"
#include "runtime/core/text.h"
#include "wipe/base/clock.h"
#include "wipe/base/comb_sort.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/numbered_files.h"
#include "wipe/base/path_utils.h"
#include "wipe/base/stop_flag.h"
#include "wipe/base/variant_order.h"

namespace wipe {
namespace {

class SystemPauseClock : public PauseClock {
public:
    int64_t NowSeconds() const override { return SystemClock().NowSeconds(); }
};

}  // namespace
}  // namespace wipe

namespace rt {
template <>
wipe::PauseClock*& SeamSlot<wipe::PauseClock>() {
    return SlotStartingWith<wipe::PauseClock, wipe::SystemPauseClock>();
}
}  // namespace rt

namespace wipe {

void PauseSeconds(int seconds) {
    const PauseClock& clock = *rt::SeamSlot<PauseClock>();
    const int64_t target = clock.NowSeconds() + seconds;
    while (clock.NowSeconds() < target && !StopRequested()) {
        PumpMessagesNow();
        // Sleeps until a message arrives or a little time has passed.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

void CloseOpenFiles() {
    for (int n = FreeFile(); n > 1; n = FreeFile()) {
        YieldToCaller();
        CloseFileNumber(n - 1);
        YieldToCaller();
    }
}

void SortFolderList(std::vector<std::wstring>& folders) {
    CombSortElements(
        folders.size(), true, [&](size_t i, size_t j) { return CompareTexts(folders[i], folders[j]); },
        [&](size_t i, size_t j) { folders[i].swap(folders[j]); });
}

namespace {

// Matches one bracketed list at mask[m] (just after "[") against c; `next` receives the position
// after "]". A list without its "]" matches nothing.
bool ListMatches(std::wstring_view mask, size_t m, wchar_t c, size_t& next) {
    size_t end = mask.find(L']', m);
    if (end == std::wstring_view::npos) return false;
    next = end + 1;
    bool negate = m < end && mask[m] == L'!';
    if (negate) ++m;
    bool found = false;
    for (size_t i = m; i < end; ++i) {
        if (i + 2 < end && mask[i + 1] == L'-') {
            found = found || (c >= mask[i] && c <= mask[i + 2]);
            i += 2;
        } else {
            found = found || c == mask[i];
        }
    }
    return found != negate;
}

}  // namespace

bool NameMatches(std::wstring_view name, std::wstring_view mask) {
    size_t n = 0, m = 0;
    size_t starMask = std::wstring_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == L'*') {
            starMask = ++m;
            starName = n;
            continue;
        }
        size_t next = m + 1;
        bool one = false;
        if (m < mask.size()) {
            const wchar_t c = name[n];
            switch (mask[m]) {
                case L'?': one = true; break;
                case L'#': one = c >= L'0' && c <= L'9'; break;
                case L'[': one = ListMatches(mask, m + 1, c, next); break;
                default: one = mask[m] == c;
            }
        }
        if (one) {
            ++n;
            m = next;
        } else if (starMask != std::wstring_view::npos) {
            m = starMask;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == L'*') ++m;
    return m == mask.size();
}

int64_t LimitTempFileSize(int64_t size) {
    constexpr int64_t kOneGiB = 1073741824LL;
    if (size >= 2 * kOneGiB) return 2 * kOneGiB;
    if (size >= kOneGiB) return kOneGiB;
    return size;
}

std::wstring GetLongName(std::wstring_view path) {
    std::wstring p = QualifyPath(path);
    std::wstring result;
    size_t at = p.size() > 3 ? p.find(L'\\', 3) : std::wstring::npos;
    while (at != std::wstring::npos) {
        WIN32_FIND_DATAW found{};
        std::wstring part = VerbatimPath(p.substr(0, at));
        rt::UniqueFind find(::FindFirstFileW(part.c_str(), &found));
        if (!find) return {};
        std::wstring name = TrimNulls(found.cFileName);
        // Proper case: the first letter of every word upper case, the others lower case.
        bool wordStart = true;
        for (wchar_t& c : name) {
            wchar_t one[2] = {c, 0};
            if (wordStart) ::CharUpperBuffW(one, 1);
            else ::CharLowerBuffW(one, 1);
            c = one[0];
            wordStart = c == L' ' || c == L'\t';
        }
        result += L'\\' + name;
        at = p.find(L'\\', at + 1);
    }
    return p.substr(0, 2) + result;
}

std::wstring CreateTempFileName(std::wstring_view prefix, std::wstring& folder) {
    if (rt::Trim(folder).empty()) {
        wchar_t temp[MAX_PATH + 1] = {};
        DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
        folder.assign(temp, n <= MAX_PATH ? n : 0);
    }
    folder = QualifyPath(folder);
    wchar_t name[MAX_PATH] = {};
    std::wstring pre(prefix);
    if (!::GetTempFileNameW(folder.c_str(), pre.c_str(), 0, name))
        throw LibraryError(static_cast<HRESULT>(0x800A0005), L"CreateTempFileName", L"Invalid procedure call or argument");
    std::wstring made = GetLongName(TrimNulls(name));
    return made.empty() ? TrimNulls(name) : made;
}

}  // namespace wipe
