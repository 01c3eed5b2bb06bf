// The USB drive wipe: everything on a removable drive is deleted (without overwriting), then its
// whole free space, which now covers the deleted data, is filled with temporary files that are
// overwritten with the selected method and removed.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "wipe/walk/request_state.h"

namespace wipe {

// The root ("E:\") of a USB wipe's target, or nothing with the reason in `why`: the target must
// name the root of a removable drive ("E:" or "E:\") that is not the drive Windows runs from.
std::optional<std::wstring> UsbTargetRoot(std::wstring_view target, std::wstring& why);

// Empties the drive at `root` and overwrites its free space. True when the drive was emptied and
// its free space overwritten. Reads the used space to report from the request's ByteCount.
bool ProcessUSB(RequestState& s, const std::wstring& root);

// The consent question of a USB wipe.
std::wstring UsbConsentQuestion(const std::wstring& root, int64_t folders, int64_t files, int64_t bytes);

}  // namespace wipe
