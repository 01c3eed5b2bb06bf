/*
 * Routes a file to the pattern engine of the selected method and holds what the engines share:
 * settings, counters, progress, events, file access, random source and clock. The handle overload
 * swaps the file access in that shared context, runs the path overload and swaps it back, so
 * concurrent calls must not use one engine. The cryptographic provider lives beside the context
 * and is passed to the encryption engine alone.
 */
#include "wipe/engine/overwrite_engine.h"

#include "Erasmith.h"
#include "wipe/engine/custom_patterns.h"
#include "wipe/engine/encrypt_pattern.h"
#include "wipe/base/library_errors.h"
#include "wipe/engine/pattern_methods.h"

namespace wipe {

struct OverwriteEngine::Impl {
    Impl(const WipeSettings& settings, RunCounters& counters, Progress& progress, WipeEvents& events,
         const EngineSeams& seams)
        : ownRandom(seams.random ? nullptr : std::make_unique<PrngRandom>()),
          provider(seams.acquireProvider ? seams.acquireProvider : CipherProvider::Acquire(AcquireCipherProvider)),
          context{settings,
                  counters,
                  progress,
                  events,
                  seams.files ? seams.files : &SystemOverwriteFiles(),
                  seams.random ? *seams.random : *ownRandom,
                  seams.clock ? *seams.clock : SystemClock()} {}

    // Must stay declared before context, whose initializer dereferences it when no random seam is
    // given; members are initialized in declaration order.
    std::unique_ptr<PrngRandom> ownRandom;
    CipherProvider provider;
    EngineContext context;
};

OverwriteEngine::OverwriteEngine(const WipeSettings& settings, RunCounters& counters, Progress& progress,
                                 WipeEvents& events)
    : OverwriteEngine(settings, counters, progress, events, EngineSeams{}) {}

OverwriteEngine::OverwriteEngine(const WipeSettings& settings, RunCounters& counters, Progress& progress,
                                 WipeEvents& events, const EngineSeams& seams)
    : impl_(std::make_unique<Impl>(settings, counters, progress, events, seams)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
OverwriteEngine::~OverwriteEngine() = default;

bool OverwriteEngine::OverwriteFile(const std::wstring& pathFile) {
    EngineContext& context = impl_->context;
    switch (context.settings.WipeMethod) {
        case WIPE_ZEROES:
        case WIPE_RANDOM:
        case WIPE_BRUCE: return MiscPatterns(context, pathFile);
        case WIPE_DOD_SHORT:
        case WIPE_DOD_LONG: return DoDPatterns(context, pathFile);
        case WIPE_NATO:
        case WIPE_VSITR: return EuroPatterns(context, pathFile);
        case WIPE_GUTMANN: return GutmannPattern(context, pathFile);
        case WIPE_ENCRYPT: return EncryptPattern(context, impl_->provider, pathFile);
        default: break;
    }
    // Tested after the switch, so a method named there keeps its own engine whatever its value.
    // Values from WIPE_CUSTOM upward go to the custom patterns; what is left has no engine.
    if (context.settings.WipeMethod >= WIPE_CUSTOM) return CustomPattern(context, pathFile);
    // No engine: the file is refused, reported as the pattern engines report an error.
    try {
        // Thrown and caught on the spot so that ReportEngineError runs while this error is the
        // current exception, as it receives no error argument.
        RaiseValidation(L"OverwriteFile", L"Unknown wipe method " + std::to_wstring(context.settings.WipeMethod) + L".");
    } catch (...) {
        ReportEngineError(context, L"OverwriteFile", pathFile);
    }
    return false;
}

bool OverwriteEngine::OverwriteFile(HANDLE file, const std::wstring& pathFile) {
    // Every pass goes through the one handle the caller verified; the path only names the file
    // in events and reports.
    std::unique_ptr<OverwriteFiles> held = HeldFileAccess(file);
    EngineContext& context = impl_->context;
    OverwriteFiles* const previous = context.files;
    // The context only borrows this pointer. It has to be put back before held is destroyed on
    // return, or a later call by path would use a dead object.
    context.files = held.get();
    const bool result = OverwriteFile(pathFile);
    context.files = previous;
    return result;
}

// Not final: the next encryption wipe acquires a provider again through GetProviderHandle.
void OverwriteEngine::ReleaseProvider() { impl_->provider.ReleaseProvider(); }

}  // namespace wipe
