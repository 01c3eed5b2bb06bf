/*
 * Turns one chunk into ciphertext of the same length. BuildCipherKey draws a random password and
 * has ChooseAlgorithms pick the cipher and hash from the tick count; EncryptData hashes that
 * password, derives the session key from the hash and encrypts in a work buffer before copying
 * back. The tick count selects algorithms only, while the secret part of the key is the password.
 */
#include "wipe/engine/encrypt_cipher.h"

#include <algorithm>
#include <string>

#include "runtime/core/handles.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"

namespace wipe {
namespace {

// Each table needs all ten entries because a decimal digit indexes it directly; algorithms repeat
// to fill it.
constexpr ALG_ID kEnhancedCiphers[10] = {CALG_3DES, CALG_DES, CALG_RC4, CALG_RC2, CALG_3DES,
                                         CALG_DES,  CALG_RC4, CALG_RC2, CALG_3DES, CALG_RC4};
constexpr ALG_ID kBaseCiphers[10] = {CALG_DES, CALG_RC4, CALG_RC2, CALG_DES, CALG_RC4,
                                     CALG_DES, CALG_RC4, CALG_RC2, CALG_DES, CALG_RC4};
constexpr ALG_ID kHashes[10] = {CALG_MD2, CALG_MD5, CALG_SHA1, CALG_MD4, CALG_MD2,
                                CALG_MD5, CALG_SHA1, CALG_MD4, CALG_MD5, CALG_SHA1};

size_t DigitIndex(wchar_t c) { return c >= L'0' && c <= L'9' ? static_cast<size_t>(c - L'0') : 0; }

}  // namespace

CipherChoice ChooseAlgorithms(uint32_t tickCount, bool enhanced) {
    // Tick count 123457 gives cipher digit 7 and hash digit 5, so CALG_RC2 with CALG_MD5 in both
    // modes. 4294967295 reads as -1: cipher index 1, and DigitIndex turns the minus sign into hash
    // index 0.
    std::wstring digits = std::to_wstring(static_cast<int32_t>(tickCount));
    size_t cipherIndex = DigitIndex(digits.back());
    size_t hashIndex = digits.size() >= 2 ? DigitIndex(digits[digits.size() - 2]) : 0;
    return {(enhanced ? kEnhancedCiphers : kBaseCiphers)[cipherIndex], kHashes[hashIndex]};
}

CipherKey BuildCipherKey(OverwriteRandom& random, uint32_t tickCount, bool enhanced) {
    for (int i = 0; i < 4; ++i) YieldToCaller();
    CipherKey key;
    // The clamp keeps the password length in range even if the random source answers outside it.
    int32_t n = std::clamp(random.Value(20, 60), 20, 60);
    if (!random.BytesWithin(n + 1, 32, 255, key.password)) RaiseRuntime(RuntimeError::TypeMismatch, L"BuildCipherKey");
    CipherChoice choice = ChooseAlgorithms(tickCount, enhanced);
    key.cipher = choice.cipher;
    key.hash = choice.hash;
    return key;
}

void EncryptData(HCRYPTPROV provider, std::vector<uint8_t>& data, const CipherKey& key) {
    const size_t n = data.size();
    rt::UniqueCryptHash hash;
    rt::UniqueCryptKey cipherKey;
    // Room for the extra block a block cipher adds (a chunk of two or three bytes included, which
    // would otherwise leave the cipher no room and be written as zeros); the padding spaces and
    // the extra block are never written.
    constexpr size_t kLargestBlock = 16;
    // A 3-byte chunk gets max(6, 19) = 19 bytes of room, a 61,440-byte chunk 122,880.
    std::vector<uint8_t> work(std::max(2 * n, n + kLargestBlock), 0x20);
    std::copy(data.begin(), data.end(), work.begin());
    DWORD length = static_cast<DWORD>(n);
    // Each call needs the handle from the one before, so the chain stops at the first failure.
    // CryptEncrypt works in place and updates length to the ciphertext size, which padding can
    // push past n.
    bool ok = n > 0 && ::CryptCreateHash(provider, key.hash, 0, 0, hash.put()) &&
              ::CryptHashData(hash.get(), key.password.data(), static_cast<DWORD>(key.password.size()), 0) &&
              ::CryptDeriveKey(provider, key.cipher, hash.get(), 0, cipherKey.put()) &&
              ::CryptEncrypt(cipherKey.get(), 0, TRUE, 0, work.data(), &length, static_cast<DWORD>(work.size()));
    if (ok) {
        std::copy_n(work.begin(), n, data.begin());
    } else {
        std::fill(data.begin(), data.end(), 0);
    }
}

}  // namespace wipe
