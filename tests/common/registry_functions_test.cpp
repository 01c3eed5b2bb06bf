// RegistryFunctions: integer, raw-byte and text values in a throw-away key, keys created before a
// write, "Error" for reads that fail, the warning boxes when asked for, and no key left open.
#include <gtest/gtest.h>
#include <vector>
#include "common/registry_functions.h"
#include "harness/harness.h"
#include "runtime/core/message_box.h"

namespace {

using common::RegistryFunctions;
using rt::Variant;

// Each test builds this fixture anew, so keys, recorded boxes and the error flag of one test do
// not reach the next. The order of the members matters: path is computed from key, and scope is
// given boxes, so key and boxes must be declared before the members that use them.
class RegistryFunctionsTest : public ::testing::Test {
protected:
    // The raw bytes of a value of the test key, as another program would read them.
    std::vector<BYTE> RawBytes(const wchar_t* sub, const wchar_t* name, DWORD* type = nullptr) {
        // Values longer than 64 bytes would not fit and would come back as the failure mark below,
        // so a test with a longer value needs a larger buffer.
        std::vector<BYTE> bytes(64);
        DWORD size = static_cast<DWORD>(bytes.size());
        // The backslash is added only for a non-empty sub, since an empty one means the test key
        // itself.
        const std::wstring subKey = key.subKey() + (*sub ? L"\\" : L"") + sub;
        // RRF_RT_ANY accepts every type, so the caller can check the stored type through the
        // pointer. A failure returns the single byte 0xEE, which keeps a missing value apart from
        // one that exists with no bytes.
        if (::RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name, RRF_RT_ANY, type, bytes.data(), &size) != ERROR_SUCCESS)
            return {0xEE};
        // After success, size holds the bytes really read; a value of length zero gives an empty
        // vector.
        bytes.resize(size);
        return bytes;
    }
    std::vector<std::wstring> BoxTexts() const {
        std::vector<std::wstring> texts;
        for (const auto& b : boxes.shown()) texts.push_back(b.text);
        return texts;
    }

    harness::TestRegistryKey key{L"registry-functions"};
    std::wstring path = key.keyPath();
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes scope{boxes};
    RegistryFunctions reg;
};

// Both writers are given keys that do not exist yet, and the integer goes two levels deep, so
// every missing level has to be created on the way.
TEST_F(RegistryFunctionsTest, IntegersAndTextsCreateTheirKeyAndReadBack) {
    const std::wstring fresh = path + L"\\made\\here";
    EXPECT_EQ(reg.SetDWordValue(fresh, L"count", -5), Variant(true));
    EXPECT_EQ(reg.GetDWordValue(fresh, L"count"), Variant(-5));
    DWORD type = 0;
    // -5 is 0xFFFFFFFB as a 32-bit number, stored with its lowest byte first: FB FF FF FF.
    EXPECT_EQ(RawBytes(L"made\\here", L"count", &type), (std::vector<BYTE>{0xFB, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    const std::wstring other = path + L"\\texts";
    EXPECT_EQ(reg.SetStringValue(other, L"name", L"English.lng"), Variant(true));
    EXPECT_EQ(reg.GetStringValue(other, L"name"), Variant(L"English.lng"));
    EXPECT_TRUE(boxes.shown().empty());
}

// Unlike the integer and text writers, SetBinaryValue must not create a missing key; it returns
// false instead.
TEST_F(RegistryFunctionsTest, RawBytesGoOneToACharacterIntoAnExistingKeyOnly) {
    // 255 is the largest character that still fits in one byte.
    const std::wstring text{wchar_t(1), wchar_t(2), wchar_t(255)};
    EXPECT_EQ(reg.SetBinaryValue(path, L"bytes", text), Variant(true));
    DWORD type = 0;
    EXPECT_EQ(RawBytes(L"", L"bytes", &type), (std::vector<BYTE>{0x01, 0x02, 0xFF}));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(reg.GetBinaryValue(path, L"bytes"), Variant(text));
    EXPECT_EQ(reg.SetBinaryValue(path, L"none", L""), Variant(true));
    // Empty here proves that the value exists, because a missing one would give {0xEE}.
    EXPECT_TRUE(RawBytes(L"", L"none").empty());
    EXPECT_EQ(reg.GetBinaryValue(path, L"none"), Variant(L""));
    EXPECT_EQ(reg.SetBinaryValue(path + L"\\absent", L"bytes", text), Variant(false));
    // KeyExist answers a missing key with an empty Variant, not with false.
    EXPECT_EQ(reg.KeyExist(path + L"\\absent"), Variant()) << "not created";
}

// The three readers share a signature, so one table of member pointers puts them through the same
// two failures: a value missing from an existing key, and a missing key.
TEST_F(RegistryFunctionsTest, FailedReadsGiveErrorAndTheBoxesFollowTheFlag) {
    struct Read {
        const char* what;
        Variant (RegistryFunctions::*read)(const std::wstring&, const std::wstring&);
    };
    const Read reads[] = {{"integer", &RegistryFunctions::GetDWordValue},
                          {"bytes", &RegistryFunctions::GetBinaryValue},
                          {"text", &RegistryFunctions::GetStringValue}};
    for (const Read& r : reads) {
        EXPECT_EQ((reg.*r.read)(path, L"missing"), Variant(L"Error")) << r.what;
        EXPECT_EQ((reg.*r.read)(path + L"\\absent", L"missing"), Variant(L"Error")) << r.what;
    }
    EXPECT_TRUE(boxes.shown().empty()) << "no boxes until they are asked for";
    reg.SetDisplayErrorMsg(true);
    for (const Read& r : reads) (reg.*r.read)(path, L"missing");
    // Three failed reads give three boxes, so no reader stays silent or warns twice.
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>(3, L"Bad Key Name")));
    for (const auto& b : boxes.shown()) EXPECT_EQ(b.flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

// A key that cannot be opened gives false without a box; an open key without the value gives false
// and one box. The flag is set first, so the silence in the first case comes from the missing key.
TEST_F(RegistryFunctionsTest, DeletingWarnsOnlyWhenTheKeyOpenedButTheDeleteFailed) {
    reg.SetDisplayErrorMsg(true);
    EXPECT_EQ(reg.DeleteKeyValue(path + L"\\absent", L"v"), Variant(false));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(reg.DeleteKeyValue(path, L"v"), Variant(false));
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Bad Key Name"});
    // The value must exist before the successful delete can be tested, hence ASSERT.
    ASSERT_EQ(reg.SetStringValue(path, L"v", L"x"), Variant(true));
    EXPECT_EQ(reg.DeleteKeyValue(path, L"v"), Variant(true));
    EXPECT_EQ(reg.KeyValueExist(path, L"v"), Variant(false));
    ASSERT_EQ(reg.CreateKey(path + L"\\gone"), Variant(true));
    EXPECT_EQ(reg.DeleteKey(path + L"\\gone"), Variant(true));
    EXPECT_EQ(reg.KeyExist(path + L"\\gone"), Variant());
}

// Two kinds of bad path are kept apart. HKEY_CURRENTUSER has the right format but names no root,
// so nothing is shown; a trailing backslash or a lower-case root fails the format and shows a box.
// Writers return false for both, while readers return an empty Variant instead of "Error".
TEST_F(RegistryFunctionsTest, RefusedPathsAndUnknownRootsDoNothing) {
    reg.SetDisplayErrorMsg(true);
    EXPECT_EQ(reg.SetDWordValue(L"HKEY_CURRENTUSER\\Software", L"v", 1), Variant(false));
    EXPECT_EQ(reg.GetDWordValue(L"HKEY_CURRENTUSER\\Software", L"v"), Variant());
    EXPECT_EQ(reg.GetStringValue(L"HKEY_CURRENTUSER\\Software", L"v"), Variant());
    EXPECT_TRUE(boxes.shown().empty()) << "an unknown root shows nothing";
    EXPECT_EQ(reg.SetStringValue(path + L"\\", L"v", L"x"), Variant(false));
    EXPECT_EQ(reg.GetBinaryValue(L"hkey_current_user\\Software", L"v"), Variant());
    ASSERT_EQ(boxes.shown().size(), 2u);
    // rfind with start position 0 can match only at the beginning, so this tests the prefix and
    // leaves the path after it open.
    EXPECT_EQ(boxes.shown()[0].text.rfind(L"Incorrect Format: \n\n", 0), 0u);
}

// The handle value the next new object gets: it grows when handles are left open.
uintptr_t NextHandle() {
    // The event is closed at once, so the probe does not use up a handle itself.
    HANDLE h = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ::CloseHandle(h);
    return reinterpret_cast<uintptr_t>(h);
}

TEST_F(RegistryFunctionsTest, EveryKeyIsClosedOnEveryPath) {
    // The first registry calls can open handles that the process then keeps, so they run before
    // the starting value is taken.
    reg.SetDWordValue(path, L"warm", 1);
    reg.SetStringValue(path, L"warm", L"x");
    const uintptr_t before = NextHandle();
    for (int i = 0; i < 100; ++i) {
        const std::wstring sub = path + L"\\k" + std::to_wstring(i % 3);  // created on the first writes
        // The calls mix successful and failing paths, because an early return is where a close is
        // easily missed.
        reg.SetDWordValue(sub, L"n", i);
        reg.SetStringValue(sub, L"t", L"text");
        reg.GetDWordValue(sub, L"n");
        reg.GetStringValue(sub, L"missing");
        reg.GetBinaryValue(sub, L"t");
        reg.SetBinaryValue(sub, L"b", L"x");
        reg.DeleteKeyValue(sub, L"missing");
    }
    // The margin is 128 in a 64-bit build. Handle values go up in steps of 4, so one key left open
    // in each of the 100 rounds would add about 400 and fail.
    EXPECT_LE(NextHandle(), before + 16 * sizeof(HANDLE)) << "keys left open";
}

}  // namespace
