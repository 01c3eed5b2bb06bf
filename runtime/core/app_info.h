// Facts about the running program: its file, folder, name and title.
#pragma once
#ifdef _WIN32
#include <string>

namespace rt {

std::wstring ProgramPath();    // full path of the running executable
std::wstring ProgramFolder();  // its folder, without a trailing backslash
std::wstring ProgramName();    // file name without extension
// The title message boxes carry; the program name unless the program set another.
std::wstring ProgramTitle();
void SetProgramTitle(std::wstring title);

// The running program's version numbers from its version resource; all 0 when it has none.
struct VersionNumbers {
    int major = 0;
    int minor = 0;
    int revision = 0;
};
VersionNumbers ProgramVersion();

}  // namespace rt
#endif
