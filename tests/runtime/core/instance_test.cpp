/*
 * Checks how a program notices another running copy of itself, first with markers inside one
 * process and then across two. For the second part the parent test sets an environment variable
 * and runs this same executable for the child test alone, whose exit code carries the answer back.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include "harness/program_run.h"
#include "runtime/core/app_info.h"
#include "runtime/core/instance.h"

namespace {

const wchar_t kChildVariable[] = L"SUITE_INSTANCE_CHILD";

TEST(Instance, MutexNamesFollowTheProgramWithoutCase) {
    EXPECT_EQ(rt::InstanceMutexName(L"Tidewell6"), rt::InstanceMutexName(L"TIDEWELL6"));
    EXPECT_NE(rt::InstanceMutexName(L"Tidewell6"), rt::InstanceMutexName(L"Gaugeline"));
    // A backslash separates the namespace in a kernel object name, so one from the program's name
    // must not get through: the first backslash stands where it does for an empty name.
    EXPECT_EQ(rt::InstanceMutexName(L"a\\b").find(L'\\'), rt::InstanceMutexName(L"").find(L'\\'));
}

TEST(Instance, ASecondMarkerOfTheSameNameSeesTheFirst) {
    std::wstring name = rt::InstanceMutexName(L"suite-tests-marker-" + std::to_wstring(::GetCurrentProcessId()));
    std::wstring other = rt::InstanceMutexName(L"suite-tests-other-" + std::to_wstring(::GetCurrentProcessId()));
    {
        rt::InstanceMarker first(name);
        rt::InstanceMarker second(name);
        rt::InstanceMarker unrelated(other);
        // Asked after all three exist: a later marker does not change the first one's answer.
        EXPECT_FALSE(first.previousInstance());
        EXPECT_TRUE(second.previousInstance());
        EXPECT_FALSE(unrelated.previousInstance());
    }
    rt::InstanceMarker afterwards(name);
    EXPECT_FALSE(afterwards.previousInstance());
}

// Runs only as the child of the test below: its exit code tells what it saw.
TEST(Instance, ChildReportsWhatItSees) {
    if (!::GetEnvironmentVariableW(kChildVariable, nullptr, 0)) GTEST_SKIP() << "runs as a child process only";
    // Leaves at once with codes that cannot be mistaken for the test framework's own 0 or 1.
    std::exit(rt::PreviousInstance() ? 42 : 43);
}

TEST(Instance, AnotherProcessOfTheSameProgramIsSeenWithoutWaiting) {
    if (::GetEnvironmentVariableW(kChildVariable, nullptr, 0)) GTEST_SKIP();
    // Another copy already running would make the child's 42 prove nothing, so the test stops
    // here.
    ASSERT_FALSE(rt::PreviousInstance());
    EXPECT_FALSE(rt::PreviousInstance());  // the answer stays

    ::SetEnvironmentVariableW(kChildVariable, L"1");
    std::string output;
    const DWORD code =
        harness::RunProgram(L"\"" + rt::ProgramPath() + L"\" --gtest_filter=Instance.ChildReportsWhatItSees", &output);
    ::SetEnvironmentVariableW(kChildVariable, nullptr);
    EXPECT_EQ(code, 42u) << output;
}

}  // namespace
