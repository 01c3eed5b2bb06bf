// The wipe object's cryptographic provider for the encryption method: acquired when the object is
// made or on the first use after a release, owned until ReleaseProvider or the object's end.
#pragma once
#include <windows.h>
#include <wincrypt.h>
#include <functional>

#include "runtime/core/handles.h"

namespace wipe {

// Tries the Enhanced provider, then the Base provider, then the Base provider with a new key set.
// Returns the owned handle (empty when all three fail) and tells which kind it is.
rt::UniqueCryptProv AcquireCipherProvider(bool& enhanced);

class CipherProvider {
public:
    using Acquire = std::function<rt::UniqueCryptProv(bool& enhanced)>;
    explicit CipherProvider(Acquire acquire = AcquireCipherProvider);

    // The provider, acquired now when none is held; 0 when none can be had.
    HCRYPTPROV GetProviderHandle();
    void ReleaseProvider() { handle_.reset(); enhanced_ = false; }
    HCRYPTPROV handle() const { return handle_.get(); }
    bool enhanced() const { return enhanced_; }

private:
    Acquire acquire_;
    rt::UniqueCryptProv handle_;
    bool enhanced_ = false;
};

}  // namespace wipe
