// The language file format, bytes in and entries out: lines, the four-column id field, "_" as a
// line break. Platform-neutral, so it is tested and fuzzed natively.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace common {

// Turns one line's bytes into text (the system's ANSI code page in the programs).
using LineDecoder = std::wstring (*)(std::string_view bytes);

// Receives each entry line whose id field holds a number; returns false when it cannot take the id
// (outside the table).
using LanguageEntrySink = std::function<bool(int id, std::wstring text)>;

// Reads every line of a language file and hands its entries to `store`, in file order. A line ends
// at CR or CR LF; a lone LF is part of the line (so a file with LF line ends reads as one line). A
// byte-order mark is no id field: a UTF-8 file's first line is a bad line, and a UTF-16 file is not
// read at all. Lines whose id field is not a number are skipped. Returns true when the file was read
// and every entry line was good and taken.
bool ReadLanguageEntries(std::string_view bytes, LineDecoder decode, const LanguageEntrySink& store);

// True for a bare file name: no drive, no folder, no "..", and no device name (rt::IsDeviceName).
// The "Language" setting must be one.
bool IsBareFileName(std::wstring_view name);

}  // namespace common
