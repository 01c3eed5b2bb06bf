// The overwrite engines as the wipe request's overwriting step.
#include "wipe/engine/overwrite_engine.h"
#include "wipe/engine/overwriter.h"

namespace wipe {
namespace {

// Adapts OverwriteEngine to the Overwriter interface by forwarding both calls, so the wipe request
// depends on the interface alone. Only the overload taking an open handle is exposed here.
class EngineOverwriter : public Overwriter {
public:
    EngineOverwriter(const WipeSettings& settings, RunCounters& counters, Progress& progress, WipeEvents& events)
        : engine_(settings, counters, progress, events) {}
    bool OverwriteFile(HANDLE file, const std::wstring& pathFile) override { return engine_.OverwriteFile(file, pathFile); }
    void ReleaseProvider() override { engine_.ReleaseProvider(); }

private:
    OverwriteEngine engine_;
};

}  // namespace

// The caller owns the result. The engine is built without seams, so it uses the system's files and
// clock, its own random generator and the real provider.
std::unique_ptr<Overwriter> MakeEngineOverwriter(const WipeSettings& settings, RunCounters& counters,
                                                 Progress& progress, WipeEvents& events) {
    return std::make_unique<EngineOverwriter>(settings, counters, progress, events);
}

}  // namespace wipe
