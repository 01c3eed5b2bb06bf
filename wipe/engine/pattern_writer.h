// The chunk step of the pattern engines: every entry of a pattern list written over the chunk in
// list order, as many rounds as asked, before the frame moves on to the next chunk.
#pragma once
#include <memory>
#include <vector>

#include "wipe/engine/overwrite_frame.h"
#include "wipe/engine/pattern_buffers.h"

namespace wipe {

enum class ChunkRule { Standard, Gutmann };

class PatternListStep : public ChunkStep {
public:
    // `rounds` below 1 writes nothing (the file is still opened and closed on every pass).
    PatternListStep(EngineContext& context, std::vector<PatternEntry> entries, int32_t rounds = 1,
                    ChunkRule rule = ChunkRule::Standard);
    int32_t ChunkLength(int64_t remaining) const override;
    bool Overwrite(ChunkWriter& chunk) override;

private:
    std::vector<PatternEntry> entries_;
    int32_t rounds_;
    ChunkRule rule_;
    std::unique_ptr<RandomPool> pool_;  // only for lists with random entries
};

}  // namespace wipe
