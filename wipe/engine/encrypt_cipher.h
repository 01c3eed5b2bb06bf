// The cipher of the encryption method: key material from a random password, with cipher and hash
// chosen by the tick count, made anew for every chunk, and the encryption of one chunk cut back to
// the chunk's length (so it cannot be decrypted).
#pragma once
#include <windows.h>
#include <wincrypt.h>
#include <cstdint>
#include <vector>

#include "wipe/engine/overwrite_random.h"

namespace wipe {

struct CipherKey {
    std::vector<uint8_t> password;  // 21 to 61 bytes, each 32 to 255
    ALG_ID cipher = 0;
    ALG_ID hash = 0;
};

struct CipherChoice {
    ALG_ID cipher;
    ALG_ID hash;
};

// The cipher from the last decimal digit of the tick count (read as a signed 32-bit number), the
// hash from the digit before it (index 0 when there is none); the Base provider's table when
// `enhanced` is false.
CipherChoice ChooseAlgorithms(uint32_t tickCount, bool enhanced);

// New key material; raises a type mismatch when no random data can be had.
CipherKey BuildCipherKey(OverwriteRandom& random, uint32_t tickCount, bool enhanced);

// Replaces the data by its encryption under the key, cut to its own length; when any step of the
// provider fails the data becomes zeros instead. Never changes the data's length.
void EncryptData(HCRYPTPROV provider, std::vector<uint8_t>& data, const CipherKey& key);

}  // namespace wipe
