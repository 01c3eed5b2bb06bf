// Test entry point: no crash dialogs, the desktop the harness gave the test, plain GoogleTest
// otherwise. Under the harness a run that ends with every test passed says so in the file the
// harness names, so that a process ending early with status 0 is not taken for a pass.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#include <cstdio>
#include "harness/harness.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    if (!harness::EnterTestDesktop()) {
        std::fprintf(stderr, "cannot enter the test's own desktop (error %lu)\n", ::GetLastError());
        return 1;
    }
#endif
#ifdef _WIN32
    // Taken out of the environment at once: a test's child programs (this program run again with
    // another filter, say) must not answer for this run.
    const std::wstring endFile = harness::TakeTestEndFile();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef _WIN32
    if (result == 0 && !endFile.empty() && !harness::WriteTestEnd(endFile)) {
        std::fprintf(stderr, "cannot write the end of the run to the harness (error %lu)\n", ::GetLastError());
        return 1;
    }
#endif
    return result;
}
