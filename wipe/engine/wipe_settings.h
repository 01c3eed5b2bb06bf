// The settings of a wipe object that the overwrite engines read. The wipe request fills them
// from the object's properties; the engines never change them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wipe {

struct WipeSettings {
    int32_t WipeMethod = 0;
    int32_t Passes = 1;
    int32_t SectorSize = 0;
    bool VerifyData = false;
    bool DisplayMsgs = false;
    bool LogData = false;
    bool ZeroLastWrite = false;
    bool MultiplePatterns = false;
    std::vector<std::wstring> WipePatterns;  // the stored custom pattern texts
};

}  // namespace wipe
