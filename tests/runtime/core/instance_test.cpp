#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include "runtime/core/app_info.h"
#include "runtime/core/handles.h"
#include "runtime/core/instance.h"

namespace {

const wchar_t kChildVariable[] = L"SUITE_INSTANCE_CHILD";

TEST(Instance, MutexNamesFollowTheProgramWithoutCase) {
    EXPECT_EQ(rt::InstanceMutexName(L"Tidewell6"), rt::InstanceMutexName(L"TIDEWELL6"));
    EXPECT_NE(rt::InstanceMutexName(L"Tidewell6"), rt::InstanceMutexName(L"Gaugeline"));
    EXPECT_EQ(rt::InstanceMutexName(L"a\\b").find(L'\\'), rt::InstanceMutexName(L"").find(L'\\'));
}

TEST(Instance, ASecondMarkerOfTheSameNameSeesTheFirst) {
    std::wstring name = rt::InstanceMutexName(L"suite-tests-marker-" + std::to_wstring(::GetCurrentProcessId()));
    std::wstring other = rt::InstanceMutexName(L"suite-tests-other-" + std::to_wstring(::GetCurrentProcessId()));
    {
        rt::InstanceMarker first(name);
        rt::InstanceMarker second(name);
        rt::InstanceMarker unrelated(other);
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
    std::exit(rt::PreviousInstance() ? 42 : 43);
}

TEST(Instance, AnotherProcessOfTheSameProgramIsSeenWithoutWaiting) {
    if (::GetEnvironmentVariableW(kChildVariable, nullptr, 0)) GTEST_SKIP();
    ASSERT_FALSE(rt::PreviousInstance());
    EXPECT_FALSE(rt::PreviousInstance());  // the answer stays

    std::wstring command = L"\"" + rt::ProgramPath() + L"\" --gtest_filter=Instance.ChildReportsWhatItSees";
    ::SetEnvironmentVariableW(kChildVariable, L"1");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableW(kChildVariable, nullptr);
    ASSERT_TRUE(started);
    rt::UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
    ASSERT_EQ(::WaitForSingleObject(process.get(), 60000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 42u);
}

}  // namespace
