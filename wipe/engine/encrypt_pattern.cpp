#include "wipe/engine/encrypt_pattern.h"

#include "wipe/engine/encrypt_cipher.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"

namespace wipe {
namespace {

class EncryptStep : public ChunkStep {
public:
    EncryptStep(EngineContext& context, CipherProvider& provider) : context_(context), provider_(provider) {}

    void Begin() override {
        // Reported as error 0 without a description.
        if (provider_.GetProviderHandle() == 0) throw LibraryError(0, L"EncryptPattern", L"");
    }

    bool Overwrite(ChunkWriter& chunk) override {
        YieldToCaller();
        if (YieldAndCheckStop()) return false;
        std::vector<uint8_t> original(static_cast<size_t>(chunk.length()));
        if (!chunk.ReadChunk(original)) return false;
        // Key material of its own for every chunk of every pass: under a stream cipher one key
        // would give two chunks the same keystream, and a second pass would decrypt the first.
        std::vector<uint8_t> buffer;
        for (int attempt = 0; attempt < kKeyAttempts; ++attempt) {
            const CipherKey key = BuildCipherKey(context_.random, context_.clock.TickCount(), provider_.enhanced());
            buffer = original;
            EncryptData(provider_.handle(), buffer, key);
            if (buffer != original) break;
        }
        if (YieldAndCheckStop()) return false;
        // Bytes equal to what they would replace overwrite nothing.
        if (buffer == original) return chunk.FailWrite();
        return chunk.WritePattern(buffer, L"Encrypted");
    }

private:
    EngineContext& context_;
    CipherProvider& provider_;
    // A short chunk may come out of the cipher as it went in, by chance: one more key is tried.
    static constexpr int kKeyAttempts = 2;
};

}  // namespace

bool EncryptPattern(EngineContext& context, CipherProvider& provider, const std::wstring& pathFile) {
    EncryptStep step(context, provider);
    return RunOverwrite(context, pathFile, {L"EncryptPattern", L"ABEND:  Encryption file wipe on ", true}, step);
}

}  // namespace wipe
