/*
 * Turns the configured wipe method into an ordered list of patterns and has that list written over
 * a file. Each engine function tests whether the method belongs to its family and passes the
 * answer to RunTable, which takes the list from PatternTable, wraps it in a PatternListStep and
 * hands that to RunOverwrite. A method outside the family goes to RunOverwrite as well, with a
 * step that raises a validation error when it begins. The order within a list matters, since a
 * complement depends on the random byte drawn before it.
 */
#include "wipe/engine/pattern_methods.h"

#include "Erasmith.h"
#include "wipe/base/library_errors.h"
#include "wipe/engine/pattern_writer.h"

namespace wipe {
namespace {

void AddRandomRuns(std::vector<PatternEntry>& table, int count) {
    for (int i = 0; i < count; ++i) table.push_back(RandomRunPattern());
}

// Keep the pair in this order with no other random byte between: the complement uses the latest
// byte drawn. A draw of 0x3C gives 0x3C, then 0xC3.
void AddRandomByteAndComplement(std::vector<PatternEntry>& table) {
    table.push_back(RandomBytePattern());
    table.push_back(ComplementPattern());
}

std::vector<PatternEntry> GutmannTable() {
    std::vector<PatternEntry> t;
    AddRandomRuns(t, 4);
    t.push_back(FixedPattern(0x55, L"0x55"));
    t.push_back(FixedPattern(0xAA, L"0xAA"));
    // The same three bytes rotated by one each time, so across the three writes every position in
    // the chunk receives 0x92, 0x49 and 0x24 once.
    t.push_back(ThreeBytePattern(0x92, 0x49, 0x24));
    t.push_back(ThreeBytePattern(0x49, 0x24, 0x92));
    t.push_back(ThreeBytePattern(0x24, 0x92, 0x49));
    // The counter is an int because the loop ends at 0x110; a uint8_t would wrap to 0x10 and never
    // stop. It adds 16 entries, which brings the table to 35.
    for (int v = 0x00; v <= 0xFF; v += 0x11) t.push_back(FixedPattern(static_cast<uint8_t>(v), ByteLabel(static_cast<uint8_t>(v))));
    t.push_back(ThreeBytePattern(0x92, 0x49, 0x24));
    t.push_back(ThreeBytePattern(0x49, 0x24, 0x92));
    t.push_back(ThreeBytePattern(0x24, 0x92, 0x49));
    t.push_back(ThreeBytePattern(0x6D, 0xB6, 0xDB));
    t.push_back(ThreeBytePattern(0xB6, 0xDB, 0x6D));
    t.push_back(ThreeBytePattern(0xDB, 0x6D, 0xB6));
    AddRandomRuns(t, 4);
    return t;
}

bool RunTable(EngineContext& context, const std::wstring& pathFile, const EngineNames& names, bool inFamily,
              ChunkRule rule) {
    std::vector<PatternEntry> table = PatternTable(context.settings.WipeMethod, context.settings.ZeroLastWrite);
    struct Refusing : ChunkStep {
        void Begin() override { RaiseValidation(L"WipeMethod", L"The wipe method is not one of this engine's methods."); }
        bool Overwrite(ChunkWriter&) override { return false; }
    } refusing;
    if (!inFamily || table.empty()) return RunOverwrite(context, pathFile, names, refusing);
    PatternListStep step(context, std::move(table), 1, rule);
    return RunOverwrite(context, pathFile, names, step);
}

}  // namespace

std::vector<PatternEntry> PatternTable(int32_t method, bool zeroLastWrite) {
    std::vector<PatternEntry> t;
    switch (method) {
        case WIPE_ZEROES: return {FixedPattern(0x00, L"0x00")};
        case WIPE_RANDOM: return {RandomRunPattern()};
        case WIPE_BRUCE:
            t.push_back(FixedPattern(0x00, L"0x00"));
            t.push_back(FixedPattern(0xFF, L"0xFF"));
            AddRandomRuns(t, 5);
            break;
        case WIPE_DOD_SHORT:
            AddRandomByteAndComplement(t);
            AddRandomRuns(t, 1);
            break;
        case WIPE_DOD_LONG:
            AddRandomByteAndComplement(t);
            AddRandomRuns(t, 1);
            // This lone byte has no complement; the pair that follows draws a new byte of its own.
            t.push_back(RandomBytePattern());
            AddRandomByteAndComplement(t);
            AddRandomRuns(t, 1);
            break;
        case WIPE_NATO:
        case WIPE_VSITR:
            for (int i = 0; i < 3; ++i) AddRandomByteAndComplement(t);
            t.push_back(method == WIPE_NATO ? RandomRunPattern() : FixedPattern(0x55, L"0x55"));
            break;
        case WIPE_GUTMANN:
            t = GutmannTable();
            // Returns from here because the shared ending below labels the same zeros "Nulls"
            // instead of "0x00".
            if (zeroLastWrite) t.push_back(FixedPattern(0x00, L"0x00"));
            return t;
        // Leaves before the final zeros are added, so an unknown method gives an empty table and
        // RunTable refuses it.
        default: return t;
    }
    if (zeroLastWrite) t.push_back(FixedPattern(0x00, L"Nulls"));
    return t;
}

bool MiscPatterns(EngineContext& context, const std::wstring& pathFile) {
    int32_t m = context.settings.WipeMethod;
    return RunTable(context, pathFile, {L"MiscPatterns", L"ABEND:  Misc file wipe on "},
                    m == WIPE_ZEROES || m == WIPE_RANDOM || m == WIPE_BRUCE, ChunkRule::Standard);
}

bool DoDPatterns(EngineContext& context, const std::wstring& pathFile) {
    int32_t m = context.settings.WipeMethod;
    return RunTable(context, pathFile, {L"DoDPatterns", L"ABEND:  DoD file wipe on "},
                    m == WIPE_DOD_SHORT || m == WIPE_DOD_LONG, ChunkRule::Standard);
}

bool EuroPatterns(EngineContext& context, const std::wstring& pathFile) {
    int32_t m = context.settings.WipeMethod;
    return RunTable(context, pathFile, {L"EuroPatterns", L"ABEND:  Euro file wipe on "},
                    m == WIPE_NATO || m == WIPE_VSITR, ChunkRule::Standard);
}

// The one engine that asks for the Gutmann chunk rule, which changes the chunk length and not the
// patterns.
bool GutmannPattern(EngineContext& context, const std::wstring& pathFile) {
    return RunTable(context, pathFile, {L"GutmannPattern", L"ABEND:  Gutmann file wipe on "},
                    context.settings.WipeMethod == WIPE_GUTMANN, ChunkRule::Gutmann);
}

}  // namespace wipe
