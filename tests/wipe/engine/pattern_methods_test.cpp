// The eight pattern methods, checked on the bytes that reach the file: every write's position,
// length and content against the method's table, recomputed from the scripted random data.
#include <gtest/gtest.h>

#include <algorithm>

#include "Erasmith.h"
#include "engine_fakes.h"
#include "harness/harness.h"
#include "wipe/engine/overwrite_chunks.h"
#include "wipe/engine/pattern_buffers.h"

namespace {

using enginetest::ChunkLengths;
using enginetest::EngineRig;

// A table entry as the test reads it: "55" a fixed byte, "R" a random run, "X" a random byte, "~"
// the complement of the last random byte, "T924924" a three-byte run, "N" zeros labelled "Nulls".
using Table = std::vector<std::string>;

// Four random runs, 27 fixed patterns and four random runs again, 35 entries in all. The order
// matters: CheckWrites walks this table and the recorded writes in step, so two exchanged entries
// show up as wrong content.
const Table kGutmann = {"R", "R", "R", "R", "55", "AA", "T924924", "T492492", "T249249", "00", "11", "22", "33",
                        "44", "55", "66", "77", "88", "99", "AA", "BB", "CC", "DD", "EE", "FF", "T924924",
                        "T492492", "T249249", "T6DB6DB", "TB6DB6D", "TDB6DB6", "R", "R", "R", "R"};

// One run of the table tests: the method and flag to set on the engine, and the table its writes
// must match. The same method appears once with the flag and once without.
struct MethodCase {
    int32_t method;
    bool zeroLastWrite;
    Table table;
};

// Pairs each method with its table for both states of the flag, so a method added here is covered
// by the write test and the read-back test at once.
std::vector<MethodCase> MethodCases() {
    // Takes the table by value, so the base table stays unextended for the case without the flag.
    auto with = [](Table t, const char* last) { t.push_back(last); return t; };
    const Table bruce = {"00", "FF", "R", "R", "R", "R", "R"};
    const Table dodShort = {"X", "~", "R"};
    // A complement belongs to the nearest "X" before it: with draws 0x12, 0x34 and 0x0A for the
    // three "X" entries, the writes are 0x12, 0xED, a random run, 0x34, 0x0A, 0xF5 and a random
    // run.
    const Table dodLong = {"X", "~", "R", "X", "X", "~", "R"};
    const Table nato = {"X", "~", "X", "~", "X", "~", "R"};
    const Table vsitr = {"X", "~", "X", "~", "X", "~", "55"};
    // The flag changes nothing for the zero and random methods. The others gain a closing entry of
    // zeros, labelled "Nulls", except Gutmann's, whose label is the byte's own.
    return {
        {WIPE_ZEROES, false, {"00"}},       {WIPE_ZEROES, true, {"00"}},
        {WIPE_RANDOM, false, {"R"}},        {WIPE_RANDOM, true, {"R"}},
        {WIPE_BRUCE, false, bruce},         {WIPE_BRUCE, true, with(bruce, "N")},
        {WIPE_DOD_SHORT, false, dodShort},  {WIPE_DOD_SHORT, true, with(dodShort, "N")},
        {WIPE_DOD_LONG, false, dodLong},    {WIPE_DOD_LONG, true, with(dodLong, "N")},
        {WIPE_NATO, false, nato},           {WIPE_NATO, true, with(nato, "N")},
        {WIPE_VSITR, false, vsitr},         {WIPE_VSITR, true, with(vsitr, "N")},
        {WIPE_GUTMANN, false, kGutmann},    {WIPE_GUTMANN, true, with(kGutmann, "00")},
    };
}

// The offset counts characters, not bytes: "T924924" is read at 1, 3 and 5, past its letter,
// giving 0x92, 0x49 and 0x24.
uint8_t HexByte(const std::string& s, size_t at) { return static_cast<uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16)); }

// "~" need not be looked for, because in these tables it directly follows an "X".
bool UsesRandom(const Table& t) {
    return std::any_of(t.begin(), t.end(), [](const std::string& e) { return e == "R" || e == "X"; });
}

// Replays the table over the recorded writes; returns the label each write should carry and
// leaves in `finalContent` what the file must hold at the end.
std::vector<std::wstring> CheckWrites(const EngineRig& rig, const Table& table, int64_t size, int passes, bool gutmann,
                                      std::string& finalContent) {
    const auto& writes = rig.files.writes;
    const auto& values = rig.random.values;
    const auto& pools = rig.random.pools;
    std::vector<std::wstring> labels;
    finalContent.assign(static_cast<size_t>(size), '\0');
    // Next write, next random draw and number of chunks done. None is reset between passes,
    // because the recorded lists also run on over the whole wipe.
    size_t w = 0, v = 0, ordinal = 0;
    for (int pass = 0; pass < passes; ++pass) {
        int64_t position = 0;
        for (int32_t n : ChunkLengths(size, gutmann)) {
            // Chunks 0 to 20 draw on the first pool, 21 to 41 on the second. The pointer stays
            // null when the table uses no random data or the engine asked for too few pools.
            const std::vector<uint8_t>* pool = UsesRandom(table) && ordinal / 21 < pools.size() ? &pools[ordinal / 21] : nullptr;
            // Set by "X" and read by "~". A random run leaves it alone.
            uint8_t drawn = 0;
            for (const std::string& e : table) {
                // Leaves at once, since indexing past the recorded writes would be undefined. The
                // labels returned are then incomplete.
                if (w >= writes.size()) {
                    ADD_FAILURE() << "missing write " << w;
                    return labels;
                }
                const auto& rec = writes[w++];
                EXPECT_EQ(rec.position, position) << "write " << w;
                // Starts as zeros, which is already the full content of an "N" entry.
                std::vector<uint8_t> expected(static_cast<size_t>(n));
                if (e == "R" || e == "X") {
                    EXPECT_TRUE(pool != nullptr && v < values.size());
                    // EXPECT_TRUE only records the failure and carries on, so this return is what
                    // keeps the pool and the draws from being read out of range.
                    if (!pool || v >= values.size()) return labels;
                    auto offset = static_cast<size_t>(values[v++]);
                    // An offset may be 0 to 4,096 inclusive, so a pool must be at least 4,096
                    // bytes longer than the chunk for a run from the last offset to fit.
                    EXPECT_LE(offset, 4096u);
                    if (e == "R") {
                        std::copy_n(pool->begin() + static_cast<std::ptrdiff_t>(offset), n, expected.begin());
                        labels.push_back(L"Random");
                    } else {
                        drawn = (*pool)[offset];
                        std::fill(expected.begin(), expected.end(), drawn);
                        labels.push_back(wipe::ByteLabel(drawn));
                    }
                } else if (e == "~") {
                    // The operator widens the byte to int, so the cast back is needed: for 0x0A it
                    // leaves 0xF5.
                    std::fill(expected.begin(), expected.end(), static_cast<uint8_t>(~drawn));
                    labels.push_back(wipe::ByteLabel(static_cast<uint8_t>(~drawn)));
                } else if (e[0] == 'T') {
                    uint8_t abc[3] = {HexByte(e, 1), HexByte(e, 3), HexByte(e, 5)};
                    // Counts from the start of the chunk, not of the file, so each chunk begins
                    // with the first of the three bytes.
                    for (size_t i = 0; i < expected.size(); ++i) expected[i] = abc[i % 3];
                    labels.push_back(wipe::ByteLabel(abc[0]) + L" " + wipe::ByteLabel(abc[1]) + L" " + wipe::ByteLabel(abc[2]));
                } else if (e == "N") {
                    labels.push_back(L"Nulls");
                } else {
                    std::fill(expected.begin(), expected.end(), HexByte(e, 0));
                    labels.push_back(wipe::ByteLabel(HexByte(e, 0)));
                }
                EXPECT_TRUE(rec.bytes == expected) << "write " << w << " (" << e << ") at " << position;
                // Later entries replace earlier ones at the same position, so what remains after
                // the last pass is each chunk's final entry.
                std::copy(expected.begin(), expected.end(), finalContent.begin() + position);
            }
            // Moves on only after the whole table has been written to this chunk; the engine is
            // expected to finish one chunk before starting the next.
            position += n;
            ++ordinal;
        }
    }
    // Catches surplus writes; missing ones were reported inside the loop.
    EXPECT_EQ(w, writes.size());
    EXPECT_EQ(v, values.size()) << "random draws the table does not account for";
    // Rounds up to whole pools: 30 chunks give 50 / 21 = 2.
    EXPECT_EQ(pools.size(), UsesRandom(table) ? (ordinal + 20) / 21 : 0u);
    return labels;
}

class PatternMethodsTest : public ::testing::Test {
protected:
    harness::ScratchFolder dir_{L"pattern-methods"};
};

// Runs two passes per case, so that positions starting over and draws running on are both
// exercised.
TEST_F(PatternMethodsTest, EveryMethodWritesItsTableOverEveryChunkOfEveryPass) {
    for (const MethodCase& c : MethodCases()) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " zero-last " << c.zeroLastWrite);
        const bool gutmann = c.method == WIPE_GUTMANN;
        const int64_t size = gutmann ? 10000 : 100000;  // 4,096 4,096 1,808 / 61,440 32,768 4,096 1,696
        // The file is refilled for each case with 'A', 0x41, a byte that no fixed entry uses, so a
        // stretch left untouched would show.
        std::wstring path = dir_.WriteFile(L"target.bin", enginetest::Filled(static_cast<size_t>(size), 'A'));
        EngineRig rig;
        rig.settings.WipeMethod = c.method;
        rig.settings.ZeroLastWrite = c.zeroLastWrite;
        rig.settings.Passes = 2;
        ASSERT_TRUE(rig.Overwrite(path));
        std::string finalContent;
        CheckWrites(rig, c.table, size, 2, gutmann, finalContent);
        // For example, the short DoD table has 3 entries and the file 4 chunks, so two passes make
        // 24 writes.
        EXPECT_EQ(rig.files.writes.size(), c.table.size() * ChunkLengths(size, gutmann).size() * 2);
        // Reads the file itself, so the check does not rest on the recorded writes alone.
        EXPECT_TRUE(harness::ReadFileBytes(path) == finalContent);
        EXPECT_EQ(rig.files.reads, 0) << "no read-back without verifying";
    }
}

// Makes every read-back fail and compares the logged pattern names with the labels that
// CheckWrites works out from the bytes written.
TEST_F(PatternMethodsTest, ReadBackFailuresNameEachPatternByItsLabel) {
    for (const MethodCase& c : MethodCases()) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " zero-last " << c.zeroLastWrite);
        std::wstring path = dir_.WriteFile(L"target.bin", enginetest::Filled(5000, 'A'));  // chunks 4,096 and 904
        EngineRig rig;
        rig.settings.WipeMethod = c.method;
        rig.settings.ZeroLastWrite = c.zeroLastWrite;
        rig.settings.VerifyData = true;
        rig.settings.LogData = true;
        rig.files.spoilReads = true;
        EXPECT_FALSE(rig.Overwrite(path));
        std::string finalContent;
        // The whole table is expected for both chunks although verification fails from the start:
        // a failed read-back makes the result false but does not cut the run short.
        std::vector<std::wstring> labels = CheckWrites(rig, c.table, 5000, 1, c.method == WIPE_GUTMANN, finalContent);
        std::vector<std::wstring> reported;
        for (const std::wstring& line : rig.events.logLines()) {
            // The label is the rest of the line after the ten characters searched for, counting
            // both spaces.
            size_t at = line.find(L"Pattern:  ");
            if (at != std::wstring::npos) reported.push_back(line.substr(at + 10));
        }
        if (c.method == WIPE_GUTMANN && c.zeroLastWrite) labels.back() = L"0x00";
        // One report per write and in the same order, so Gutmann's 35 entries over two chunks give
        // 70 reports.
        EXPECT_EQ(reported, labels);
        EXPECT_TRUE(rig.boxes.shown().empty());
    }
}

TEST_F(PatternMethodsTest, AVerifyReportOfAComplementNamesTheComplementedByte) {
    // The pool the scripted source makes first; the draw is pointed at a 0x0A in it.
    enginetest::ScriptedRandom probe;
    std::vector<uint8_t> pool;
    probe.Bytes(4096 + wipe::kPoolSlack, pool);
    // Only the first 4,097 bytes are searched, because a draw cannot point beyond offset 4,096.
    auto at = std::find(pool.begin(), pool.begin() + 4097, uint8_t{0x0A});
    ASSERT_NE(at, pool.begin() + 4097);

    std::wstring path = dir_.WriteFile(L"dod.bin", enginetest::Filled(4096, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_DOD_LONG;
    rig.settings.VerifyData = true;
    rig.settings.LogData = true;
    rig.settings.DisplayMsgs = true;
    rig.files.spoilReads = true;
    // Steers the first draw, which the method's opening "X" uses, to 0x0A. The second write is
    // then its complement, 0xF5, and the leading zero of the first label is tested too.
    rig.random.forced = {static_cast<int32_t>(at - pool.begin())};
    EXPECT_FALSE(rig.Overwrite(path));
    std::vector<std::wstring> log = rig.events.logLines();
    ASSERT_GE(log.size(), 2u);
    const std::wstring indent(23, L' ');
    EXPECT_EQ(log[0], L"VERIFY FAILED\r\n" + indent + L"File:  " + path + L"\r\n" + indent + L"Position:  0   Pattern:  0x0A");
    EXPECT_EQ(log[1], L"VERIFY FAILED\r\n" + indent + L"File:  " + path + L"\r\n" + indent + L"Position:  0   Pattern:  0xF5");
    ASSERT_GE(rig.boxes.shown().size(), 2u);
    // The second box belongs to the second failed write. Its text has the same facts as the log
    // entry, without the indent.
    EXPECT_EQ(rig.boxes.shown()[1].text, L"VERIFY FAILED on file:\r\n" + path + L"\r\nPosition:  0\r\nPattern:  0xF5");
}

// Three passes of 10 chunks make 30: the first pool serves 1 to 21 and the second 22 to 30, so the
// change falls inside the third pass.
TEST_F(PatternMethodsTest, OnePoolServesTwentyOneChunksCountedAcrossPasses) {
    // 10 chunks of 61,440 bytes and 3 passes: new pools at chunks 1 and 22 only.
    std::wstring path = dir_.WriteFile(L"ten.bin", enginetest::Filled(10 * 61440, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_RANDOM;
    rig.settings.Passes = 3;
    rig.settings.SectorSize = 512;
    ASSERT_TRUE(rig.Overwrite(path));
    std::string finalContent;
    CheckWrites(rig, {"R"}, 10 * 61440, 3, false, finalContent);
    ASSERT_EQ(rig.random.pools.size(), 2u);
    EXPECT_EQ(rig.random.pools[0].size(), 61440u + 4096u + 512u);
    // Two passes of random data write different contents.
    EXPECT_NE(rig.files.writes[0].bytes, rig.files.writes[10].bytes);
}

// Calls the pattern helpers directly, without an engine. The pool is null because a fixed pattern
// needs no random data.
TEST(PatternBuffers, ThreeByteRunsStartAfreshInEveryChunk) {
    wipe::PatternEntry entry = wipe::ThreeBytePattern(0x92, 0x49, 0x24);
    EXPECT_EQ(entry.label, L"0x92 0x49 0x24");
    uint8_t drawn = 0;
    std::vector<uint8_t> chunk(4096);
    wipe::FillPattern(entry, chunk, nullptr, drawn);
    EXPECT_EQ(chunk.front(), 0x92);
    // 4,094 is 3 * 1,364 + 2, so this is the third byte of a repeat.
    EXPECT_EQ(chunk[4094], 0x24);
    EXPECT_EQ(chunk.back(), 0x92);  // 1,365 whole repeats and the first byte again
    std::vector<uint8_t> one(1);
    wipe::FillPattern(entry, one, nullptr, drawn);
    EXPECT_EQ(one[0], 0x92);

    // The number counts repeats, not bytes: three repeats of two bytes make six. Zero, a negative
    // number or an empty pattern gives an empty result.
    EXPECT_EQ(wipe::RepeatPattern(3, {1, 2}), (std::vector<uint8_t>{1, 2, 1, 2, 1, 2}));
    EXPECT_TRUE(wipe::RepeatPattern(0, {1, 2}).empty());
    EXPECT_TRUE(wipe::RepeatPattern(-4, {1, 2}).empty());
    EXPECT_TRUE(wipe::RepeatPattern(5, {}).empty());
    EXPECT_EQ(wipe::ComplementByte(0x0A), 0xF5);
    EXPECT_EQ(wipe::ByteLabel(10), L"0x0A");
}

}  // namespace
