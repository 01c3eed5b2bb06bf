#include "wipe/engine/custom_patterns.h"

#include <climits>

#include "runtime/core/text.h"
#include "runtime/core/values.h"
#include "wipe/base/library_errors.h"
#include "wipe/engine/pattern_writer.h"

namespace wipe {
namespace {

// The engine meets a bad element as the run-time errors of a conversion: a text that is not a
// number is a type mismatch, a negative byte value an overflow.
double NumberOf(const std::wstring& text) {
    rt::Checked<double> value = rt::NumberFromText(text);
    if (!value) RaiseRuntime(RuntimeError::TypeMismatch, L"CustomPattern");
    return value.value();
}

PatternEntry EntryOf(const std::wstring& text) {
    double value = NumberOf(text);
    if (value > 255) return RandomRunPattern();
    if (value < 0) RaiseRuntime(RuntimeError::Overflow, L"CustomPattern");
    auto byte = static_cast<uint8_t>(rt::CLng(value).value());
    return FixedPattern(byte, ByteLabel(byte));
}

}  // namespace

CustomPatternList BuildCustomPatterns(const std::vector<std::wstring>& texts, bool multiple) {
    CustomPatternList list;
    if (multiple) {
        if (texts.size() < 2) RaiseRuntime(RuntimeError::SubscriptOutOfRange, L"CustomPattern");
        list.entries.push_back(EntryOf(texts[0]));
        rt::Checked<int32_t> rounds = rt::CLng(NumberOf(texts[1]));
        if (!rounds) RaiseRuntime(RuntimeError::Overflow, L"CustomPattern");
        list.rounds = rounds.value();
        return list;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        if (rt::Trim(texts[i]).empty()) continue;
        list.entries.push_back(EntryOf(texts[i]));
    }
    return list;
}

bool CustomPattern(EngineContext& context, const std::wstring& pathFile) {
    // The list is built inside the frame, so that a refused list is reported as this engine's error.
    struct CustomStep : ChunkStep {
        explicit CustomStep(EngineContext& c) : context(c) {}
        void Begin() override {
            CustomPatternList list = BuildCustomPatterns(context.settings.WipePatterns, context.settings.MultiplePatterns);
            // A list that writes nothing would leave the file's content to be deleted unwritten.
            if (list.entries.empty() || list.rounds < 1)
                RaiseValidation(L"CustomPattern", L"The custom pattern list holds nothing to write.");
            step = std::make_unique<PatternListStep>(context, std::move(list.entries), list.rounds);
        }
        bool Overwrite(ChunkWriter& chunk) override { return step->Overwrite(chunk); }
        EngineContext& context;
        std::unique_ptr<PatternListStep> step;
    } step(context);
    return RunOverwrite(context, pathFile, {L"CustomPattern", L"ABEND:  Custom file wipe on "}, step);
}

}  // namespace wipe
