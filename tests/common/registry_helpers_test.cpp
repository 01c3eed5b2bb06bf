/*
 * Checks the helpers that read, write, create and delete registry values, each time against a
 * temporary key. Values go in through SetKeyValue and SetValueEx, or as raw bytes through WriteRaw
 * to imitate another program. They come back through QueryValue, which takes a root and a sub key
 * and answers failure with an empty Variant, or through QueryValueEx, which takes an open key and
 * returns a result code. Where a helper reports nothing itself, the tests look at the registry
 * directly.
 */
#include <gtest/gtest.h>
#include "common/registry_helpers.h"
#include "harness/harness.h"
#include "runtime/core/handles.h"

namespace {

using rt::Variant;

// root and sub are read from key when the fixture is built, so key has to stay the first member.
class RegistryHelpersTest : public ::testing::Test {
protected:
    harness::TestRegistryKey key{L"registry-helpers"};
    HKEY root = key.root();
    std::wstring sub = key.subKey();

    // Opens the test key for the helpers that take a handle, and passes ownership to the caller. A
    // failed open is recorded but does not stop the test, which then goes on with an empty handle.
    rt::UniqueKey Open() {
        rt::UniqueKey k;
        EXPECT_EQ(::RegOpenKeyExW(root, sub.c_str(), 0, KEY_ALL_ACCESS, k.put()), ERROR_SUCCESS);
        return k;
    }
};

// The type argument decides what is stored, not the type of the Variant: the text 12 written as
// REG_DWORD reads back as the integer 12.
TEST_F(RegistryHelpersTest, TextAndNumberRoundTrip) {
    common::SetKeyValue(root, sub, L"text", Variant(L"C:\\Suite\\Gaugeline.exe"), REG_SZ);
    common::SetKeyValue(root, sub, L"empty", Variant(L""), REG_SZ);
    common::SetKeyValue(root, sub, L"number", Variant(L"12"), REG_DWORD);  // text 12 as an integer
    common::SetKeyValue(root, sub, L"negative", Variant(-5), REG_DWORD);
    EXPECT_EQ(common::QueryValue(root, sub, L"text"), Variant(L"C:\\Suite\\Gaugeline.exe"));
    EXPECT_EQ(common::QueryValue(root, sub, L"empty"), Variant(L""));
    EXPECT_EQ(common::QueryValue(root, sub, L"number"), Variant(12));
    EXPECT_EQ(common::QueryValue(root, sub, L"negative"), Variant(-5));
}

TEST_F(RegistryHelpersTest, OtherWritersTextsReadWhole) {
    // The text has 10 characters, so a length of 11 includes the terminating zero and 10 leaves it
    // out. The reader must neither cut the last character in the second case nor keep the zero in
    // the first.
    key.WriteRaw(L"", L"zero", REG_SZ, "01/02/2026", 11);
    key.WriteRaw(L"", L"nozero", REG_SZ, "01/02/2026", 10);
    EXPECT_EQ(common::QueryValue(root, sub, L"zero"), Variant(L"01/02/2026"));
    EXPECT_EQ(common::QueryValue(root, sub, L"nozero"), Variant(L"01/02/2026"));
}

// Only REG_SZ and REG_DWORD are read. An expandable text is not returned even unexpanded, and a
// missing value or key looks the same to the caller as an unsupported type.
TEST_F(RegistryHelpersTest, MissingOrOtherTypesAreEmpty) {
    key.WriteRaw(L"", L"expand", REG_EXPAND_SZ, "%TEMP%", 7);
    key.WriteRaw(L"", L"binary", REG_BINARY, "\x01", 1);
    EXPECT_EQ(common::QueryValue(root, sub, L"absent"), Variant());
    EXPECT_EQ(common::QueryValue(root, sub + L"\\absent", L"x"), Variant());
    EXPECT_EQ(common::QueryValue(root, sub, L"expand"), Variant());
    EXPECT_EQ(common::QueryValue(root, sub, L"binary"), Variant());
}

TEST_F(RegistryHelpersTest, QueryValueExResultCodesAndUntouchedValue) {
    key.WriteRaw(L"", L"binary", REG_BINARY, "\x01", 1);
    rt::UniqueKey k = Open();
    // A known starting value shows whether a failed call wrote to its output.
    Variant v(L"before");
    EXPECT_EQ(common::QueryValueEx(k.get(), L"absent", v), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(v, Variant(L"before"));
    // -1 is no Windows error code here but the helper's own answer for a value that exists with a
    // type it does not read.
    EXPECT_EQ(common::QueryValueEx(k.get(), L"binary", v), -1);
    EXPECT_EQ(v, Variant(L"before"));
}

TEST_F(RegistryHelpersTest, TextsBeyondAMebibyteAreNotRead) {
    // The limit is 1,048,576 bytes, counting the terminating zero. The first text has 1,048,575
    // characters plus its zero and just fits; the second is written without a zero and is one byte
    // over.
    const std::string fits((1u << 20) - 1, 'a'), beyond((1u << 20) + 1, 'b');
    key.WriteRaw(L"", L"fits", REG_SZ, fits.c_str(), static_cast<DWORD>(fits.size() + 1));
    key.WriteRaw(L"", L"beyond", REG_SZ, beyond.c_str(), static_cast<DWORD>(beyond.size()));
    EXPECT_EQ(common::QueryValue(root, sub, L"fits").AsString().size(), fits.size());
    EXPECT_EQ(common::QueryValue(root, sub, L"beyond"), Variant());
    rt::UniqueKey k = Open();
    Variant v(L"before");
    EXPECT_EQ(common::QueryValueEx(k.get(), L"beyond", v), ERROR_MORE_DATA);
    // An oversized text empties the output, whereas the missing value and the unsupported type
    // above leave it untouched.
    EXPECT_EQ(v, Variant());
}

// Zero is also returned for a type that is not written, so a caller cannot take it as proof that
// the value was stored.
TEST_F(RegistryHelpersTest, SetValueExWritesOnlyTheTwoTypes) {
    rt::UniqueKey k = Open();
    EXPECT_EQ(common::SetValueEx(k.get(), L"bin", REG_BINARY, Variant(L"x")), 0);
    Variant v;
    EXPECT_EQ(common::QueryValueEx(k.get(), L"bin", v), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(common::SetValueEx(k.get(), L"s", REG_SZ, Variant(L"abc")), ERROR_SUCCESS);
    // Stored with its terminating zero, so other readers see a proper string.
    DWORD type = 0, size = 0;
    // With no data buffer the call only reports type and size: three characters and the zero make
    // 4 bytes.
    ASSERT_EQ(::RegQueryValueExA(k.get(), "s", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 4u);
}

// SetKeyValue gives no sign of the missing key, so the check opens it directly and expects it not
// to be found.
TEST_F(RegistryHelpersTest, SetKeyValueNeverCreatesKeys) {
    common::SetKeyValue(root, sub + L"\\absent", L"v", Variant(L"t"), REG_SZ);
    HKEY k = nullptr;
    EXPECT_EQ(::RegOpenKeyExW(root, (sub + L"\\absent").c_str(), 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
}

// CreateNewKey has to make both levels, made and deep, and must come first because SetKeyValue
// would not create them.
TEST_F(RegistryHelpersTest, CreateNewKeyAndDeleteValue) {
    common::CreateNewKey(root, sub + L"\\made\\deep");
    common::SetKeyValue(root, sub + L"\\made\\deep", L"v", Variant(L"t"), REG_SZ);
    EXPECT_EQ(common::QueryValue(root, sub + L"\\made\\deep", L"v"), Variant(L"t"));
    common::DeleteValue(root, sub + L"\\made\\deep", L"v");
    EXPECT_EQ(common::QueryValue(root, sub + L"\\made\\deep", L"v"), Variant());
    common::DeleteValue(root, sub + L"\\made\\deep", L"v");        // missing value: nothing happens
    common::DeleteValue(root, sub + L"\\absent", L"v");            // missing key: nothing is created
    HKEY k = nullptr;
    EXPECT_EQ(::RegOpenKeyExW(root, (sub + L"\\absent").c_str(), 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
}

}  // namespace
