/*
 * Obtains the cryptographic provider and caches its handle together with the flag telling which
 * kind it is, since the cipher table is chosen by that flag. A failed attempt leaves the handle
 * empty, so the next GetProviderHandle call tries again.
 */
#include "wipe/engine/encrypt_provider.h"

namespace wipe {

rt::UniqueCryptProv AcquireCipherProvider(bool& enhanced) {
    rt::UniqueCryptProv provider;
    enhanced = true;
    if (::CryptAcquireContextA(provider.put(), "", MS_ENHANCED_PROV_A, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return provider;
    enhanced = false;
    // A new key set is created only when opening the existing one fails.
    if (::CryptAcquireContextA(provider.put(), "", MS_DEF_PROV_A, PROV_RSA_FULL, 0) ||
        ::CryptAcquireContextA(provider.put(), "", MS_DEF_PROV_A, PROV_RSA_FULL, CRYPT_NEWKEYSET)) {
        return provider;
    }
    provider.reset();
    return provider;
}

CipherProvider::CipherProvider(Acquire acquire) : acquire_(std::move(acquire)) { GetProviderHandle(); }

HCRYPTPROV CipherProvider::GetProviderHandle() {
    if (!handle_) {
        bool enhanced = false;
        handle_ = acquire_(enhanced);
        enhanced_ = handle_ ? enhanced : false;
    }
    return handle_.get();
}

}  // namespace wipe
