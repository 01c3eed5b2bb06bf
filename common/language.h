// The caption table: every text the programs show, by caption id, filled from a language file in
// the installation folder's Lang folder. One table per process; the launcher holds ids 0..1600, the
// monitor 0..1800. All of it runs on the user-interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "common/language_file.h"

namespace common {

inline constexpr int kLauncherCaptionBound = 1600;
inline constexpr int kMonitorCaptionBound = 1800;

// Entry 0 of every language file we ship, compared exactly after loading.
inline constexpr std::wstring_view kLanguageHeader = L"Tidewell Caption Engine language file, version 6.1";

// Empties the table and gives it ids 0..upperBound (negative bounds count as 0). Each program calls
// it once at start with its own bound; until then the table has the launcher's bound.
void ResetCaptionTable(int upperBound);
int CaptionTableBound();

// True when `id` lies in 0..CaptionTableBound().
bool IsCaptionId(int64_t id);

// The entry for `id`; an empty text for an empty entry and for an id outside the table.
std::wstring LangText(int64_t id);

// Stores `text` under `id`; false (nothing stored) when the id lies outside the table.
bool SetLangText(int64_t id, std::wstring text);

// Loads a language file given as its bytes into the table: every entry line whose id lies in the
// table overwrites that entry; entries the file does not name keep their text. Returns 0 when every
// entry line was good and entry 0 then equals kLanguageHeader, 1 otherwise. `decode` turns one
// line's bytes into text (the system's ANSI code page in the programs). Lines end at CR or CR LF
// only, and a byte-order mark spoils the first line (ReadLanguageEntries): such files give 1.
int16_t LoadLanguageBytes(std::string_view bytes, LineDecoder decode);

#ifdef _WIN32
// Loads the language file at `path` (see LoadLanguageBytes). An empty path, a device name (nul.lng),
// a missing file, a folder, a file that cannot be opened or read, or one larger than
// kMaxLanguageFileBytes: 1, table unchanged.
int16_t LoadLanguage(const std::wstring& path);

// The start-up choice: reads the product key value "Language" (writing "English.lng" back when it is
// empty) and loads that file from the program's Lang folder. A value that is more than a file name
// (a drive, a folder, "..", a device) or a file that stores no caption loads English.lng instead,
// leaving the value as it is.
void LoadStartupLanguage();

// LoadStartupLanguage with the key path and the installation folder given, for tests.
void LoadStartupLanguageFrom(const std::wstring& keyPath, const std::wstring& installFolder);

// Writes `fileName` as the language choice "Language" under the key path `keyPath`, making the key
// (and any missing above it) first: no installer makes the product key. ERROR_SUCCESS, or the
// registry's reason the choice was not written (ERROR_ACCESS_DENIED without the rights).
long SaveLanguageChoice(const std::wstring& keyPath, const std::wstring& fileName);
#endif

// Language files beyond this size are not read.
inline constexpr size_t kMaxLanguageFileBytes = 4u << 20;

}  // namespace common
