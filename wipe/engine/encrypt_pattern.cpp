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
        if (keyCounter_ > 10) {
            key_ = BuildCipherKey(context_.random, context_.clock.TickCount(), provider_.enhanced());
            keyCounter_ = 0;
        }
        ++keyCounter_;
        if (YieldAndCheckStop()) return false;
        std::vector<uint8_t> buffer(static_cast<size_t>(chunk.length()));
        if (!chunk.ReadChunk(buffer)) return false;
        EncryptData(provider_.handle(), buffer, key_);
        if (YieldAndCheckStop()) return false;
        return chunk.WritePattern(buffer, L"Encrypted");
    }

private:
    EngineContext& context_;
    CipherProvider& provider_;
    CipherKey key_;
    int32_t keyCounter_ = 99;
};

}  // namespace

bool EncryptPattern(EngineContext& context, CipherProvider& provider, const std::wstring& pathFile) {
    EncryptStep step(context, provider);
    return RunOverwrite(context, pathFile, {L"EncryptPattern", L"ABEND:  Encryption file wipe on ", true}, step);
}

}  // namespace wipe
