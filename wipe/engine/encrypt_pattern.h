// The encryption method's engine: every chunk is read, encrypted under key material of its own
// (new for every chunk of every pass), and written back over itself, pass after pass. A chunk the
// cipher would leave as it was counts as a failed write.
#pragma once
#include <string>

#include "wipe/engine/encrypt_provider.h"
#include "wipe/engine/overwrite_frame.h"

namespace wipe {

// Fails without touching the file when no cryptographic provider can be had.
bool EncryptPattern(EngineContext& context, CipherProvider& provider, const std::wstring& pathFile);

}  // namespace wipe
