// File dates: reads and sets the creation, last-access and last-write times of a file or folder
// in local time, and formats dates by the user's regional settings. Local times convert through
// the time zone rules in force on the date itself.
#pragma once
#include <windows.h>
#include <optional>
#include <string>
#include <string_view>

namespace wipe {

// Which times SetPathFileDate writes (the values of enumDATE_PROPERTIES).
enum DateField : int32_t { kCreateDate = 0, kLastAccessed = 1, kLastModified = 2, kLast2Dates = 3, kAll3Dates = 4 };

// A UTC file time as a local date (whole seconds), by the time zone rules of that date.
std::optional<double> LocalDateOfFileTime(const FILETIME& utc);
// A local date (whole seconds) as a UTC file time, by the time zone rules of that date.
std::optional<FILETIME> FileTimeOfLocalDate(double date);

class FileDate {
public:
    FileDate();

    // Trimmed; "" when it names neither an existing file nor folder.
    void SetPathFileName(std::wstring_view path);
    const std::wstring& PathFileName() const { return path_; }
    // 0 to 4 are kept; any other value means the last-write time.
    void SetSelectedDateField(int32_t field) { field_ = field >= kCreateDate && field <= kAll3Dates ? field : kLastModified; }
    void SetTimeStamp(double stamp) { stamp_ = stamp; }
    double TimeStamp() const { return stamp_; }

    const std::wstring& LongDateFormat() const { return longDate_; }
    const std::wstring& ShortDateFormat() const { return shortDate_; }
    const std::wstring& TimeFormat() const { return timeFormat_; }
    const std::wstring& DateSeparator() const { return dateSeparator_; }
    const std::wstring& TimeSeparator() const { return timeSeparator_; }

    // The local date and time now, as the user's date (short or long) and time texts.
    bool GetSystemDateInfo(std::wstring& dateStamp, std::wstring& timeStamp, bool useShortDate = true);
    // One time of PathFileName (creation for 0, last access for 1, last write otherwise) as
    // texts; the entry is opened for reading its attributes only and keeps them.
    bool GetPathFileDateInfo(std::wstring& dateStamp, std::wstring& timeStamp, bool useShortDate = true,
                             int32_t dateField = kLastModified);
    // Writes TimeStamp (or, when it is 0, the entry's own last-access time) into the selected
    // times of PathFileName; the entry keeps its attributes. True when the written times read
    // back equal to the stamp; otherwise the entry keeps the times it had. TimeStamp is 0
    // afterwards.
    bool SetPathFileDate();

private:
    std::wstring path_;
    double stamp_ = 0;
    int32_t field_ = kLastAccessed;
    std::wstring longDate_, shortDate_, timeFormat_, dateSeparator_, timeSeparator_;
};

// The date texts: the user's short or long date, and the user's time of day.
std::wstring FormatDateText(double date, bool useShortDate);
std::wstring FormatTimeText(double date);

}  // namespace wipe
