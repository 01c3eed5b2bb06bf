// The encryption method's engine: every chunk is read, encrypted under key material that changes
// every 11 chunks, and written back over itself, pass after pass.
#pragma once
#include <string>

#include "wipe/engine/encrypt_provider.h"
#include "wipe/engine/overwrite_frame.h"

namespace wipe {

// Fails without touching the file when no cryptographic provider can be had.
bool EncryptPattern(EngineContext& context, CipherProvider& provider, const std::wstring& pathFile);

}  // namespace wipe
