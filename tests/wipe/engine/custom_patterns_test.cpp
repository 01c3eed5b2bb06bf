// The caller's own patterns: how the engine reads a stored list, which lists it refuses, and what
// it writes for them.
#include <gtest/gtest.h>

#include "Erasmith.h"
#include "engine_fakes.h"
#include "harness/harness.h"
#include "wipe/engine/custom_patterns.h"
#include "wipe/base/library_errors.h"

namespace {

using enginetest::EngineRig;
using enginetest::Filled;

// Tests the caller's pattern lists at two levels: the list builder called directly, then the whole
// engine on a real scratch file. The direct tests compare labels, the round count or the number of
// the thrown error. The file tests go through a fixture helper that writes the file, puts the list
// into the rig's settings and starts the overwrite; recorded writes, opens, boxes and log lines
// then show what happened. Every run gets a new rig, so no records or settings carry over.
std::vector<std::wstring> Labels(const wipe::CustomPatternList& list) {
    std::vector<std::wstring> out;
    for (const auto& e : list.entries) out.push_back(e.label);
    return out;
}

// With the flag off, each text that is not blank is one entry and the round count is 1. With it
// on, the first text is the pattern and the second the count: 170 and 3 give 0xAA for three
// rounds. Numbers above 255 stand for random data, so 500 and 2 give Random for two rounds.
TEST(BuildCustomPatterns, ListsSkipBlanksAndTheRepeatModeTakesAPatternAndACount) {
    struct Case {
        std::vector<std::wstring> stored;
        bool multiple;
        std::vector<std::wstring> labels;
        int32_t rounds;
    } cases[] = {
        {{L"0", L"255", L"300", L" ", L""}, false, {L"0x00", L"0xFF", L"Random"}, 1},
        {{L"170", L"3", L"Multiple", L""}, true, {L"0xAA"}, 3},
        {{L"500", L"2", L"multiple", L""}, true, {L"Random"}, 2},
        {{L"85", L"", L"", L""}, false, {L"0x55"}, 1},
        {{L""}, false, {}, 1},
        {{L" 7 ", L"12.5", L"256", L""}, false, {L"0x07", L"0x0C", L"Random"}, 1},  // 12.5 to the even 12
        {{L"9", L"0", L"Multiple", L""}, true, {L"0x09"}, 0},
        {{L"9", L"-4", L"Multiple", L""}, true, {L"0x09"}, -4},  // writes nothing, as 0 does
        {{}, false, {}, 1},
    };
    for (const Case& c : cases) {
        wipe::CustomPatternList list = wipe::BuildCustomPatterns(c.stored, c.multiple);
        EXPECT_EQ(Labels(list), c.labels) << testing::PrintToString(c.stored);
        EXPECT_EQ(list.rounds, c.rounds);
    }
}

// The flag alone puts the list in repeat mode, and places are then fixed: a leading "Multiple" is
// read as the pattern and is no number, and a list of one text has no place for the count.
TEST(BuildCustomPatterns, RefusesTextsThatAreNotNumbersOrAreBelowZero) {
    struct Case {
        std::vector<std::wstring> stored;
        bool multiple;
        wipe::RuntimeError error;
    } cases[] = {
        {{L"abc", L""}, false, wipe::RuntimeError::TypeMismatch},
        {{L"12", L"-1", L""}, false, wipe::RuntimeError::Overflow},
        {{L"0x41", L""}, false, wipe::RuntimeError::TypeMismatch},
        {{L"170", L"lots", L"Multiple", L""}, true, wipe::RuntimeError::TypeMismatch},
        {{L"170", L"1e12", L"Multiple", L""}, true, wipe::RuntimeError::Overflow},
        {{L"Multiple", L"3", L""}, true, wipe::RuntimeError::TypeMismatch},
        {{L"170"}, true, wipe::RuntimeError::SubscriptOutOfRange},
    };
    for (const Case& c : cases) {
        try {
            wipe::BuildCustomPatterns(c.stored, c.multiple);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here, and the test framework reports it as a failure.
            ADD_FAILURE() << "accepted: " << testing::PrintToString(c.stored);
        } catch (const wipe::LibraryError& e) {
            EXPECT_EQ(e.number(), wipe::RuntimeErrorNumber(c.error)) << testing::PrintToString(c.stored);
        }
    }
}

class CustomPatternTest : public ::testing::Test {
protected:
    // Runs the custom engine over a 5,000-byte file (chunks 4,096 and 904) with a stored list.
    bool Run(EngineRig& rig, const std::vector<std::wstring>& stored, int32_t method = WIPE_CUSTOM) {
        path_ = dir_.WriteFile(L"custom.bin", Filled(5000, 'A'));
        rig.settings.WipeMethod = method;
        rig.settings.WipePatterns = stored;
        // The comparison ignores case, so "multiple" also turns the repeat mode on. The flag is
        // only ever switched on here, never off, so a rig used for a second list would stay in
        // that mode.
        for (const auto& t : stored) rig.settings.MultiplePatterns |= ::lstrcmpiW(t.c_str(), L"Multiple") == 0;
        return rig.Overwrite(path_);
    }
    static std::vector<uint8_t> Bytes(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

    harness::ScratchFolder dir_{L"custom-patterns"};
    std::wstring path_;
};

TEST_F(CustomPatternTest, AListWritesItsEntriesInOrderOverEveryChunk) {
    EngineRig rig;
    ASSERT_TRUE(Run(rig, {L"0", L"255", L"300", L"  ", L""}));
    const auto& w = rig.files.writes;
    // Three entries times two chunks; the blank texts add no write. Writes 0 to 2 belong to the
    // first chunk and 3 to 5 to the second.
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[0].bytes, Bytes(4096, 0x00));
    EXPECT_EQ(w[1].bytes, Bytes(4096, 0xFF));
    ASSERT_EQ(rig.random.pools.size(), 1u);
    // One pool serves the whole file, and each random write draws its own offset into it, here one
    // per chunk. The recorded offset lets the test recompute the expected bytes.
    ASSERT_EQ(rig.random.values.size(), 2u);
    auto offset = static_cast<size_t>(rig.random.values[0]);
    EXPECT_TRUE(std::equal(w[2].bytes.begin(), w[2].bytes.end(), rig.random.pools[0].begin() + offset));
    EXPECT_EQ(w[3].position, 4096);
    EXPECT_EQ(w[5].bytes.size(), 904u);
    // The entry written last decides what stays on disk, here the random one.
    EXPECT_EQ(harness::ReadFileBytes(path_)->substr(0, 4096), std::string(w[2].bytes.begin(), w[2].bytes.end()));
}

TEST_F(CustomPatternTest, TheRepeatModeWritesOnePatternTheGivenNumberOfTimes) {
    EngineRig fixed;
    ASSERT_TRUE(Run(fixed, {L"170", L"3", L"Multiple", L""}, 11));  // any method above custom
    ASSERT_EQ(fixed.files.writes.size(), 6u);
    for (const auto& w : fixed.files.writes) EXPECT_EQ(w.bytes, Bytes(w.bytes.size(), 0xAA));
    EXPECT_TRUE(fixed.random.pools.empty());

    EngineRig random;
    ASSERT_TRUE(Run(random, {L"500", L"2", L"multiple", L""}));
    ASSERT_EQ(random.files.writes.size(), 4u);
    EXPECT_NE(random.files.writes[0].bytes, random.files.writes[1].bytes);
    // Two rounds over two chunks draw four offsets, one per write, so a repeated random pattern
    // does not repeat its bytes.
    EXPECT_EQ(random.random.values.size(), 4u);
}

// Nothing to write is no wipe: the file is refused before it is opened, so the walkers never
// delete its content unwritten.
TEST_F(CustomPatternTest, AListThatWritesNothingFailsTheFile) {
    const std::vector<std::wstring> lists[] = {
        {L"", L" ", L""}, {L""}, {L"170", L"0", L"Multiple", L""}, {L"170", L"-4", L"Multiple", L""}};
    for (const auto& given : lists) {
        SCOPED_TRACE(given.size());
        EngineRig rig;
        // Two passes are asked for, yet one box is expected: the refusal comes once per file, not
        // once per pass.
        rig.settings.Passes = 2;
        EXPECT_FALSE(Run(rig, given));
        EXPECT_EQ(rig.files.opens, 0);
        EXPECT_EQ(harness::ReadFileBytes(path_), Filled(5000, 'A'));
        ASSERT_EQ(rig.boxes.shown().size(), 1u);
        EXPECT_NE(rig.boxes.shown()[0].text.find(L"holds nothing to write"), std::wstring::npos);
    }
}

TEST_F(CustomPatternTest, ABadListFailsBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::wstring> given;
        // The error number and description, as both the box and the log must show them.
        const wchar_t* error;
    } cases[] = {{{L"12", L"letters", L""}, L"13 Type mismatch"}, {{L"-5", L""}, L"6 Overflow"}};
    // The first list begins with a valid 12, so an unopened file shows that the whole list is read
    // before the first write.
    for (const Case& c : cases) {
        EngineRig rig;
        rig.settings.LogData = true;
        EXPECT_FALSE(Run(rig, c.given));
        EXPECT_EQ(rig.files.opens, 0);
        EXPECT_EQ(harness::ReadFileBytes(path_), Filled(5000, 'A'));
        ASSERT_EQ(rig.boxes.shown().size(), 1u);
        EXPECT_NE(rig.boxes.shown()[0].text.find(L"CustomPattern"), std::wstring::npos);
        EXPECT_NE(rig.boxes.shown()[0].text.find(L"ERROR File:  " + path_ + L"\r\n" + c.error), std::wstring::npos);
        // The log is compared whole, so exactly one line may appear, with the error indented by 23
        // spaces under the path.
        EXPECT_EQ(rig.events.logLines(),
                  std::vector<std::wstring>{L"     File:  " + path_ + L"\r\n" + std::wstring(23, L' ') + c.error});
    }
}

}  // namespace
