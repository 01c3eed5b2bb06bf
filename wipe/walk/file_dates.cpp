/*
 * Reads, formats and sets the dates of files and folders, and formats the current time. Dates
 * travel as local time in a double and are converted to and from UTC FILETIME at the edge of the
 * file system calls. FileDate keeps a path, a date choice and a pending stamp between calls, so
 * the path must be set before file dates are read or written. Its public calls catch failures,
 * report them and return false.
 */
#include "wipe/walk/file_dates.h"

#include <vector>

#include "runtime/core/dates.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/path_utils.h"

namespace wipe {
namespace {

constexpr wchar_t kNoPath[] = L"A folder or file name has not been passed to the appropriate property.";

std::wstring LocaleText(LCTYPE item) {
    wchar_t buffer[260] = {};
    int n = ::GetLocaleInfoW(::GetUserDefaultLCID(), item, buffer, 260);
    return n < 1 ? std::wstring() : std::wstring(buffer);
}

struct Times {
    FILETIME created{}, accessed{}, written{};
};

// Backup semantics are needed to open a folder at all. The reparse flag opens a link itself, so
// its own dates are used and not those of its target.
rt::UniqueFile OpenForTimes(const std::wstring& path, DWORD access, DWORD share) {
    std::wstring p = VerbatimPath(path);
    return rt::UniqueFile(::CreateFileW(p.c_str(), access, share, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

Times ReadTimes(HANDLE h) {
    Times t;
    if (!::GetFileTime(h, &t.created, &t.accessed, &t.written))
        RaiseValidation(L"GetPathFileDates", L"Failed to capture Path/File date property information.");
    return t;
}

// The stamp to the whole second, as the dates read back from a file are.
std::optional<double> WholeSeconds(double date) {
    auto st = rt::SystemTimeFromDate(date);
    return st ? rt::DateFromSystemTime(*st) : std::nullopt;
}

}  // namespace

std::optional<double> LocalDateOfFileTime(const FILETIME& utc) {
    SYSTEMTIME universal{}, local{};
    if (!::FileTimeToSystemTime(&utc, &universal)) return std::nullopt;
    // A null zone means the current one, and the summer-time rule is applied for the date being
    // converted, not for today. In a zone one hour ahead of UTC with summer time, 12:00 UTC reads
    // 13:00 in January and 14:00 in July.
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) return std::nullopt;
    return rt::DateFromSystemTime(local);
}

// The way back from LocalDateOfFileTime, using the same zone rules. Milliseconds are cleared, so
// the result is a whole second, and a failed conversion step gives nothing.
std::optional<FILETIME> FileTimeOfLocalDate(double date) {
    auto local = rt::SystemTimeFromDate(date);
    if (!local) return std::nullopt;
    local->wDayOfWeek = 0;
    local->wMilliseconds = 0;
    SYSTEMTIME universal{};
    FILETIME out{};
    if (!::TzSpecificLocalTimeToSystemTime(nullptr, &*local, &universal)) return std::nullopt;
    if (!::SystemTimeToFileTime(&universal, &out)) return std::nullopt;
    return out;
}

std::wstring FormatDateText(double date, bool useShortDate) {
    auto st = rt::SystemTimeFromDate(date);
    if (!st) return {};
    wchar_t buffer[260] = {};
    // The null format string selects the user's own short or long date format. An unusable date or
    // a failed call gives an empty text.
    int n = ::GetDateFormatW(LOCALE_USER_DEFAULT, useShortDate ? DATE_SHORTDATE : DATE_LONGDATE, &*st, nullptr,
                             buffer, 260);
    return n < 1 ? std::wstring() : std::wstring(buffer);
}

std::wstring FormatTimeText(double date) {
    auto st = rt::SystemTimeFromDate(date);
    if (!st) return {};
    wchar_t buffer[260] = {};
    int n = ::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &*st, nullptr, buffer, 260);
    return n < 1 ? std::wstring() : std::wstring(buffer);
}

FileDate::FileDate() {
    timeFormat_ = LocaleText(LOCALE_STIMEFORMAT);
    timeSeparator_ = LocaleText(LOCALE_STIME);
    std::wstring trimmed = rt::Trim(timeFormat_);
    // A blank is taken as the start of the AM/PM designator. A format without one, such as
    // "HH:mm:ss", is kept as it is.
    size_t space = trimmed.find(L' ');
    if (space != std::wstring::npos) {
        // "h:mm:ss tt" with the designators AM and PM reads "h:mm:ss AMPM".
        timeFormat_ = rt::Trim(trimmed.substr(0, space)) + L" " + rt::Trim(LocaleText(LOCALE_S1159)) +
                      rt::Trim(LocaleText(LOCALE_S2359));
    }
    shortDate_ = LocaleText(LOCALE_SSHORTDATE);
    longDate_ = LocaleText(LOCALE_SLONGDATE);
    dateSeparator_ = LocaleText(LOCALE_SDATE);
}

void FileDate::SetPathFileName(std::wstring_view path) {
    path_ = rt::Trim(path);
    // A path that holds a NUL or does not exist is dropped without an error here. The later date
    // calls find the path empty and raise their message then.
    if (HoldsNul(path_) || !EntryExists(path_)) path_.clear();
}

bool FileDate::GetSystemDateInfo(std::wstring& dateStamp, std::wstring& timeStamp, bool useShortDate) {
    try {
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        double date = rt::DateFromSystemTime(now).value_or(0);
        dateStamp = FormatDateText(date, useShortDate);
        timeStamp = FormatTimeText(date);
        return true;
    } catch (...) {
        ReportError(kModuleFileDate, L"GetSystemDateInfo");
        return false;
    }
}

bool FileDate::GetPathFileDateInfo(std::wstring& dateStamp, std::wstring& timeStamp, bool useShortDate,
                                   int32_t dateField) {
    dateStamp.clear();
    timeStamp.clear();
    try {
        if (path_.empty()) RaiseValidation(L"GetPathFileDateInfo", kNoPath);
        // Attribute access is enough for reading the times, so the file's contents are never
        // opened for reading.
        rt::UniqueFile h = OpenForTimes(path_, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        if (!h) {
            RaiseValidation(L"GetPathFileDateInfo", L"Access denied!\r\n\"" + path_ +
                                                        L"\"\r\nmay be write protected or is being accessed by another process.");
        }
        Times t = ReadTimes(h.get());
        // Any value other than the created or accessed choice falls through to the last written
        // time.
        const FILETIME& chosen = dateField == kCreateDate ? t.created : dateField == kLastAccessed ? t.accessed : t.written;
        std::optional<double> date = LocalDateOfFileTime(chosen);
        if (!date) RaiseValidation(L"GetPathDateString", L"Failed to convert file time to local time.");
        dateStamp = FormatDateText(*date, useShortDate);
        timeStamp = FormatTimeText(*date);
        return true;
    } catch (...) {
        ReportError(kModuleFileDate, L"GetPathFileDateInfo");
        // Cleared again because the date text may already be set when a later step fails; the
        // caller gets both texts or neither.
        dateStamp.clear();
        timeStamp.clear();
        return false;
    }
}

// Writes the stamp to the chosen dates, reads them back and returns true only if they match. If
// they differ, the old times are put back. A read-only entry is made writable for the duration.
bool FileDate::SetPathFileDate() {
    const double stamp = stamp_;
    stamp_ = 0;  // consumed by every call
    DWORD remembered = INVALID_FILE_ATTRIBUTES;
    bool changedAttributes = false;
    bool result = false;
    try {
        if (path_.empty()) RaiseValidation(L"SetPathFileDate", kNoPath);
        remembered = EntryAttributes(path_);
        const DWORD access = FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
        const DWORD share = FILE_SHARE_READ | FILE_SHARE_DELETE;
        rt::UniqueFile h = OpenForTimes(path_, access, share);
        // INVALID_FILE_ATTRIBUTES has all bits set, the read-only bit included, so it must be
        // ruled out before that bit is tested.
        if (!h && remembered != INVALID_FILE_ATTRIBUTES && (remembered & FILE_ATTRIBUTE_READONLY)) {
            changedAttributes = SetEntryAttributes(path_, FILE_ATTRIBUTE_NORMAL);
            h = OpenForTimes(path_, access, share);
        }
        // If the second attempt fails as well, the call returns false without raising an error.
        if (h) {
            Times t = ReadTimes(h.get());
            const Times original = t;
            double date = stamp;
            // A stamp of 0 counts as none given, and the entry's last accessed time is used in its
            // place.
            if (date == 0) date = LocalDateOfFileTime(t.accessed).value_or(0);
            YieldToCaller();
            std::optional<FILETIME> written = FileTimeOfLocalDate(date);
            if (!written) RaiseValidation(L"SetPathFileDate", L"Failed to convert local time to file time.");
            // The choice is read once into three flags, so the times written and the times
            // compared are the same set. The "last two" choice means accessed and written.
            const bool create = field_ == kCreateDate || field_ == kAll3Dates;
            const bool access = field_ == kLastAccessed || field_ == kLast2Dates || field_ == kAll3Dates;
            const bool write = field_ == kLastModified || field_ == kLast2Dates || field_ == kAll3Dates;
            // Times that were not chosen keep the values just read and are written back unchanged.
            if (create) t.created = *written;
            if (access) t.accessed = *written;
            if (write) t.written = *written;
            YieldToCaller();
            if (!::SetFileTime(h.get(), &t.created, &t.accessed, &t.written))
                RaiseValidation(L"SetPathFileDate", L"Failed to update path/file date properties.");
            // The result compares exactly the times that were written.
            Times back = ReadTimes(h.get());
            std::optional<double> wanted = WholeSeconds(date);
            // Both sides are whole-second local dates, so they can be compared exactly. If either
            // conversion gave nothing while a stamp was wanted, or no stamp could be formed, the
            // match fails.
            auto same = [&](const FILETIME& f) { return wanted && LocalDateOfFileTime(f) == wanted; };
            // A date that was not chosen counts as matching. FAT stores write times in steps of
            // two seconds, so a written time of 10:00:01 cannot be kept there and the comparison
            // fails.
            result = (!create || same(back.created)) && (!access || same(back.accessed)) && (!write || same(back.written));
            // A stamp the file system did not take as given (it keeps no such time, or moved it
            // into its own range) is refused as a whole: the entry gets its own times back.
            if (!result) ::SetFileTime(h.get(), &original.created, &original.accessed, &original.written);
        }
    } catch (...) {
        ReportError(kModuleFileDate, L"SetPathFileDate");
        result = false;
    }
    // Stands outside the try block so that the attributes come back after success, mismatch or
    // exception alike. The file handle is already closed by then, as its scope ended with the
    // block.
    if (changedAttributes) SetEntryAttributes(path_, remembered);
    return result;
}

}  // namespace wipe
