/*
 * Writes a whole pattern list over one chunk, round after round, sharing one buffer and one random
 * pool. The pool lives as long as the step, so its bytes carry over from chunk to chunk.
 */
#include "wipe/engine/pattern_writer.h"

#include <algorithm>

namespace wipe {

PatternListStep::PatternListStep(EngineContext& context, std::vector<PatternEntry> entries, int32_t rounds, ChunkRule rule)
    : entries_(std::move(entries)), rounds_(rounds), rule_(rule) {
    bool usesRandom = std::any_of(entries_.begin(), entries_.end(), [](const PatternEntry& e) {
        return e.kind == PatternKind::RandomByte || e.kind == PatternKind::RandomRun;
    });
    if (usesRandom && rounds_ >= 1) pool_ = std::make_unique<RandomPool>(context.random, context.settings.SectorSize);
}

int32_t PatternListStep::ChunkLength(int64_t remaining) const {
    return rule_ == ChunkRule::Gutmann ? GutmannBufferSize(remaining) : GetBufferSize(remaining);
}

bool PatternListStep::Overwrite(ChunkWriter& chunk) {
    if (pool_ && !pool_->BeforeChunk(chunk.length())) return false;
    std::vector<uint8_t> buffer(static_cast<size_t>(chunk.length()));
    // Starts again for each chunk but lasts across entries and rounds, which is how a complement
    // finds the byte drawn by the entry before it.
    uint8_t drawn = 0;
    for (int32_t round = 0; round < rounds_; ++round) {
        for (const PatternEntry& entry : entries_) {
            std::wstring label = FillPattern(entry, buffer, pool_.get(), drawn);
            if (!chunk.WritePattern(buffer, label)) return false;
        }
    }
    return true;
}

}  // namespace wipe
