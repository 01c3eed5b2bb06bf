// Writing a file so that an existing one is replaced only by a complete new one.
#pragma once
#ifdef _WIN32
#include <functional>
#include <string>

namespace imaging {

// True for an existing file (hidden, system and read-only ones included; not a folder).
bool FileExists(const std::wstring& path);

// Lets `write` fill a new temporary file in the target's folder, then puts it in place of `target`
// (whatever its attributes). When writing or replacing fails, the temporary file is removed and
// `target` stays as it was.
bool ReplaceFileWith(const std::wstring& target, const std::function<bool(const std::wstring& temporary)>& write);

}  // namespace imaging
#endif
