#include <gtest/gtest.h>
#include "harness/harness.h"
#include "runtime/handles.h"

namespace {

// Loads the DLL from the suite folder and looks up four COM server entry points by name; a failed
// load ends the test before any lookup.
TEST(HollowmarkDll, LoadsWithItsFourExports) {
    std::wstring dll = harness::SuiteFolder() + L"\\Hollowmark.dll";
    rt::UniqueModule m(::LoadLibraryW(dll.c_str()));
    ASSERT_TRUE(m) << "LoadLibrary failed: " << ::GetLastError();
    for (const char* name : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"})
        EXPECT_NE(::GetProcAddress(m.get(), name), nullptr) << name;
}

}  // namespace
