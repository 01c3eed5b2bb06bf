// Test programs that end before their tests are done, for the harness's own check that such a run
// is reported as failed: one ends its process with status 0 in the middle of a test, one crashes.
// ctest runs each through the emulator and expects the run to fail (WILL_FAIL).
#include <gtest/gtest.h>
#include <windows.h>

TEST(EndProbe, EndsTheProcessWithStatusZero) {
    ::ExitProcess(0);
}

TEST(EndProbe, Crashes) {
    *static_cast<volatile int*>(nullptr) = 1;
}
