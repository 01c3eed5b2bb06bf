// The start timeline of a program, as the start benchmark reads it. This executable times its own
// start: nothing else in it notes moments, so the variable is set before the first use.
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "runtime/core/start_timeline.h"

namespace {

namespace timeline = rt::start_timeline;

std::vector<std::vector<std::string>> Lines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        for (std::string field; std::getline(f, field, '\t');) fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

TEST(StartTimeline, WritesItsMomentsAndTotalsOnceNoMessageWaits) {
    harness::ScratchFolder folder(L"start_timeline");
    const std::wstring file = folder / L"timeline.txt";
    ASSERT_TRUE(::SetEnvironmentVariableW(L"SUITE_START_TIMELINE", file.c_str()));
    ASSERT_TRUE(timeline::On());
    timeline::Mark("first");
    { timeline::Span work("work"); }
    { timeline::Span work("work"); }
    timeline::Mark(L"Form1", "painted");

    // A message waits: the program is not idle yet, and nothing is written.
    ASSERT_TRUE(::PostThreadMessageW(::GetCurrentThreadId(), WM_USER, 0, 0));
    timeline::AtIdle();
    EXPECT_FALSE(harness::ReadFileBytes(file));
    EXPECT_TRUE(timeline::On());
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    timeline::AtIdle();
    const auto text = harness::ReadFileBytes(file);
    ASSERT_TRUE(text);
    EXPECT_FALSE(timeline::On());

    const auto lines = Lines(*text);
    ASSERT_EQ(lines.size(), 5u) << *text;
    EXPECT_EQ(lines[0][0], "frequency");
    EXPECT_GT(std::stoll(lines[0][1]), 0);
    const char* const moments[] = {"first", "Form1: painted", "idle"};
    long long before = 0;
    for (int i = 0; i < 3; ++i) {
        const auto& m = lines[1 + i];
        ASSERT_EQ(m.size(), 3u);
        EXPECT_EQ(m[0], "mark");
        EXPECT_EQ(m[2], moments[i]);
        EXPECT_GE(std::stoll(m[1]), before);  // in the order noted, on one clock
        before = std::stoll(m[1]);
    }
    ASSERT_EQ(lines[4].size(), 4u);
    EXPECT_EQ(lines[4][0], "total");
    EXPECT_GE(std::stoll(lines[4][1]), 0);
    EXPECT_EQ(lines[4][2], "2");
    EXPECT_EQ(lines[4][3], "work");

    // Timing has ended: later moments change nothing.
    timeline::Mark("late");
    timeline::AtIdle();
    EXPECT_EQ(harness::ReadFileBytes(file), text);
}

}  // namespace
