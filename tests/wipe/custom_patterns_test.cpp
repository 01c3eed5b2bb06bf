// The caller's own patterns: how a list is stored and read, which lists are refused, and what the
// custom engine writes for them.
#include <gtest/gtest.h>

#include "Erasmith.h"
#include "engine_fakes.h"
#include "harness/harness.h"
#include "wipe/custom_patterns.h"
#include "wipe/library_errors.h"

namespace {

using enginetest::EngineRig;
using enginetest::Filled;

std::vector<std::wstring> Labels(const wipe::CustomPatternList& list) {
    std::vector<std::wstring> out;
    for (const auto& e : list.entries) out.push_back(e.label);
    return out;
}

TEST(StoreWipePatterns, KeepsTheElementsBeforeTheSpareAndFindsTheRepeatWord) {
    // The last element is always dropped as the spare. If the one before it is "Multiple" in any
    // letter case, the first is the pattern and the second the number of rounds. Otherwise each
    // text becomes an entry: blanks are skipped, fractions are cut (12.5 gives 0x0C) and values
    // above 255 become Random.
    struct Case {
        std::vector<std::wstring> given;
        std::vector<std::wstring> labels;
        int32_t rounds;
        bool multiple;
    } cases[] = {
        {{L"0", L"255", L"300", L" ", L""}, {L"0x00", L"0xFF", L"Random"}, 1, false},
        {{L"170", L"3", L"Multiple", L""}, {L"0xAA"}, 3, true},
        {{L"500", L"2", L"mULTIPLE", L"spare"}, {L"Random"}, 2, true},
        {{L"85", L"", L"", L""}, {L"0x55"}, 1, false},
        {{L"85"}, {}, 1, false},                           // its only element is the spare
        {{L" 7 ", L"12.5", L"256", L"ignored"}, {L"0x07", L"0x0C", L"Random"}, 1, false},
        {{L"9", L"0", L"Multiple", L"x"}, {L"0x09"}, 0, true},  // written 0 times
        {{}, {}, 1, false},
    };
    for (const Case& c : cases) {
        wipe::StoredPatterns stored = wipe::StoreWipePatterns(c.given);
        EXPECT_EQ(stored.multiple, c.multiple);
        // An empty list has no spare, and calling back() on an empty vector is undefined.
        if (!c.given.empty()) {
            EXPECT_EQ(stored.texts.size(), c.given.size());
            // The spare's own text is not kept: "spare", "ignored" and "x" are all stored as an
            // empty string.
            EXPECT_EQ(stored.texts.back(), L"");
        }
        wipe::CustomPatternList list = wipe::BuildCustomPatterns(stored.texts, stored.multiple);
        EXPECT_EQ(Labels(list), c.labels);
        EXPECT_EQ(list.rounds, c.rounds);
    }
}

TEST(StoreWipePatterns, RefusesTextsThatAreNotNumbersOrAreBelowZero) {
    // Hexadecimal input is refused even though the labels are written that way. As a repeat count,
    // 1e12 is far beyond the 32-bit rounds field.
    const std::vector<std::vector<std::wstring>> refused = {
        {L"abc", L""}, {L"12", L"-1", L""}, {L"0x41", L""}, {L"170", L"Multiple", L""},       // no repeat count
        {L"170", L"lots", L"Multiple", L""}, {L"170", L"1e12", L"Multiple", L""}, {L"Multiple", L""},
    };
    for (const auto& given : refused) {
        try {
            wipe::StoreWipePatterns(given);
            // Reached only if nothing was thrown. It records the failure without ending the loop,
            // so the remaining lists are still tried.
            ADD_FAILURE() << "accepted: " << testing::PrintToString(given);
        } catch (const wipe::LibraryError& e) {
            EXPECT_EQ(e.number(), wipe::kValidationError);
            EXPECT_EQ(e.source(), L"WipePatterns");
        }
    }
}

class CustomPatternTest : public ::testing::Test {
protected:
    // Runs the custom engine over a 5,000-byte file (chunks 4,096 and 904) with a stored list.
    bool Run(EngineRig& rig, const std::vector<std::wstring>& given, int32_t method = WIPE_CUSTOM) {
        // Written afresh for every run, so a second run in the same test starts again from 5,000
        // untouched bytes.
        path_ = dir_.WriteFile(L"custom.bin", Filled(5000, 'A'));
        // Filled by hand and not through StoreWipePatterns, which would throw on a bad list. That
        // lets such a list reach the engine and its own error handling.
        wipe::StoredPatterns stored;
        stored.texts = given;
        for (const auto& t : given) stored.multiple = stored.multiple || ::lstrcmpiW(t.c_str(), L"Multiple") == 0;
        rig.settings.WipeMethod = method;
        rig.settings.WipePatterns = stored.texts;
        rig.settings.MultiplePatterns = stored.multiple;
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
    // Three entries over two chunks. All three are written to the first chunk before the engine
    // moves on, so writes 0 to 2 lie at position 0 and writes 3 to 5 at 4,096.
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[0].bytes, Bytes(4096, 0x00));
    EXPECT_EQ(w[1].bytes, Bytes(4096, 0xFF));
    // One pool of random bytes serves the whole file, and a value is drawn for each chunk's random
    // write as the offset at which its bytes start in the pool.
    ASSERT_EQ(rig.random.pools.size(), 1u);
    ASSERT_EQ(rig.random.values.size(), 2u);
    auto offset = static_cast<size_t>(rig.random.values[0]);
    EXPECT_TRUE(std::equal(w[2].bytes.begin(), w[2].bytes.end(), rig.random.pools[0].begin() + offset));
    EXPECT_EQ(w[3].position, 4096);
    EXPECT_EQ(w[5].bytes.size(), 904u);
    // Only the last entry's bytes remain on disk, since each write covers the one before.
    EXPECT_EQ(harness::ReadFileBytes(path_)->substr(0, 4096), std::string(w[2].bytes.begin(), w[2].bytes.end()));
}

TEST_F(CustomPatternTest, TheRepeatModeWritesOnePatternTheGivenNumberOfTimes) {
    EngineRig fixed;
    ASSERT_TRUE(Run(fixed, {L"170", L"3", L"Multiple", L""}, 11));  // any method above custom
    // Three rounds over two chunks. A fixed byte needs no random data, so no pool is made.
    ASSERT_EQ(fixed.files.writes.size(), 6u);
    for (const auto& w : fixed.files.writes) EXPECT_EQ(w.bytes, Bytes(w.bytes.size(), 0xAA));
    EXPECT_TRUE(fixed.random.pools.empty());

    EngineRig random;
    ASSERT_TRUE(Run(random, {L"500", L"2", L"multiple", L""}));
    ASSERT_EQ(random.files.writes.size(), 4u);
    EXPECT_NE(random.files.writes[0].bytes, random.files.writes[1].bytes);
    // Two rounds over two chunks make four writes, each with its own draw, so a repeated random
    // pattern doesn't write the same bytes twice.
    EXPECT_EQ(random.random.values.size(), 4u);

    // A count of zero is not an error: the file is opened once, nothing is written and the run
    // succeeds.
    EngineRig none;
    ASSERT_TRUE(Run(none, {L"170", L"0", L"Multiple", L""}));
    EXPECT_TRUE(none.files.writes.empty());
    EXPECT_EQ(none.files.opens, 1);
}

TEST_F(CustomPatternTest, AnEmptyListOpensTheFileAndWritesNothing) {
    EngineRig rig;
    rig.settings.Passes = 2;
    ASSERT_TRUE(Run(rig, {L"", L" ", L""}));
    EXPECT_TRUE(rig.files.writes.empty());
    // Once for each of the two passes, even though there is nothing to write.
    EXPECT_EQ(rig.files.opens, 2);
}

TEST_F(CustomPatternTest, ABadListFailsBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::wstring> given;
        const wchar_t* error;
    } cases[] = {{{L"12", L"letters", L""}, L"13 Type mismatch"}, {{L"-5", L""}, L"6 Overflow"}};
    // A new rig for each case starts the box, log and open counts from zero.
    for (const Case& c : cases) {
        EngineRig rig;
        rig.settings.LogData = true;
        EXPECT_FALSE(Run(rig, c.given));
        // The list is converted to numbers before the file is opened, so one bad entry stops the
        // run even when a good one, such as "12", comes first.
        EXPECT_EQ(rig.files.opens, 0);
        EXPECT_EQ(harness::ReadFileBytes(path_), Filled(5000, 'A'));
        ASSERT_EQ(rig.boxes.shown().size(), 1u);
        EXPECT_NE(rig.boxes.shown()[0].text.find(L"CustomPattern"), std::wstring::npos);
        EXPECT_NE(rig.boxes.shown()[0].text.find(L"ERROR File:  " + path_ + L"\r\n" + c.error), std::wstring::npos);
        // The log gets a single entry with the same path and error as the box, but without the
        // word ERROR and with the second line indented by 23 spaces.
        EXPECT_EQ(rig.events.logLines(),
                  std::vector<std::wstring>{L"     File:  " + path_ + L"\r\n" + std::wstring(23, L' ') + c.error});
    }
}

}  // namespace
