// Test entry point: no crash dialogs, the desktop the harness gave the test, plain GoogleTest
// otherwise.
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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
