/*
 * Runs the registry wrapper against a test key and compares each answer as a Variant. Three
 * outcomes are kept apart throughout: true for done or present, false for failed or absent, and an
 * empty Variant where the question could not be answered. The fixture gives every test its own
 * key, wrapper and message box recorder, so a test can also check whether the user would have seen
 * a box. Raw writes through the key stand for values that other programs stored.
 */
#include <gtest/gtest.h>
#include "common/advanced_registry.h"
#include "harness/harness.h"
#include "runtime/core/message_box.h"

namespace {

using common::AdvancedRegistryCM;
using rt::Variant;

class AdvancedRegistryTest : public ::testing::Test {
protected:
    // Member order matters here: path is taken from key, and scope refers to boxes, so scope must
    // be built after the recorder and destroyed before it.
    harness::TestRegistryKey key{L"advanced-registry"};
    std::wstring path = key.keyPath();
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes scope{boxes};
    AdvancedRegistryCM reg;
};

TEST_F(AdvancedRegistryTest, StringValuesRoundTripWhole) {
    // The empty text has to come back as an empty string, which is a different Variant from the
    // empty one that stands for no answer.
    for (const wchar_t* text : {L"English.lng", L"", L"x", L"a b"}) {
        EXPECT_EQ(reg.SetStringValue(path, L"Language", text), Variant(true)) << text;
        EXPECT_EQ(reg.GetStringValue(path, L"Language"), Variant(text)) << text;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(AdvancedRegistryTest, ValuesFromOtherWritersReadWholeWithOrWithoutZero) {
    // The name has 11 characters, so a size of 11 leaves out the closing zero and 12 includes it.
    // The padded text has 10 characters plus its zero, and its outer blanks are dropped on
    // reading.
    key.WriteRaw(L"", L"nozero", REG_SZ, "English.lng", 11);
    key.WriteRaw(L"", L"zero", REG_SZ, "English.lng", 12);
    key.WriteRaw(L"", L"blanks", REG_SZ, "  padded  ", 11);
    EXPECT_EQ(reg.GetStringValue(path, L"nozero"), Variant(L"English.lng"));
    EXPECT_EQ(reg.GetStringValue(path, L"zero"), Variant(L"English.lng"));
    EXPECT_EQ(reg.GetStringValue(path, L"blanks"), Variant(L"padded"));
}

TEST_F(AdvancedRegistryTest, TextLimitIs254CharactersWithTheZero) {
    // The limit acts on reading only: both writes report true, yet the text of 255 characters
    // comes back empty instead of being cut to 254.
    std::wstring fits(254, L'a'), tooLong(255, L'b');
    ASSERT_EQ(reg.SetStringValue(path, L"fits", fits), Variant(true));
    ASSERT_EQ(reg.SetStringValue(path, L"long", tooLong), Variant(true));
    EXPECT_EQ(reg.GetStringValue(path, L"fits"), Variant(fits));
    EXPECT_EQ(reg.GetStringValue(path, L"long"), Variant(std::wstring()));
}

TEST_F(AdvancedRegistryTest, MissingKeysAndValues) {
    std::wstring missing = path + L"\\absent";
    EXPECT_EQ(reg.SetStringValue(missing, L"v", L"t"), Variant(false));
    EXPECT_EQ(reg.KeyExist(missing), Variant());  // not created by the failed write
    EXPECT_EQ(reg.GetStringValue(missing, L"v"), Variant(std::wstring()));
    EXPECT_EQ(reg.GetStringValue(path, L"absent"), Variant(std::wstring()));
    // KeyValueExist tells a missing key (empty Variant) from a missing value (false), while
    // GetStringValue gives an empty string for both.
    EXPECT_EQ(reg.KeyValueExist(missing, L"v"), Variant());
    EXPECT_EQ(reg.KeyValueExist(path, L"absent"), Variant(false));
    EXPECT_EQ(reg.DeleteKeyValue(missing, L"v"), Variant(false));
    EXPECT_EQ(reg.DeleteKeyValue(path, L"absent"), Variant(false));
    EXPECT_EQ(reg.DeleteKey(missing), Variant(false));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(AdvancedRegistryTest, KeyValueExistSeesEveryTypeAndSize) {
    DWORD n = 7;
    key.WriteRaw(L"", L"dword", REG_DWORD, &n, sizeof n);
    key.WriteRaw(L"", L"binary", REG_BINARY, "\x01\x02", 2);
    // A value without data still exists, so the check must not depend on reading any bytes.
    key.WriteRaw(L"", L"empty", REG_BINARY, nullptr, 0);
    for (const wchar_t* name : {L"dword", L"binary", L"empty"})
        EXPECT_EQ(reg.KeyValueExist(path, name), Variant(true)) << name;
}

TEST_F(AdvancedRegistryTest, KeysAreCreatedAndDeleted) {
    // One CreateKey call has to make both levels, because nothing creates the outer one first.
    // DeleteKey then removes the last level and leaves its parent.
    std::wstring nested = path + L"\\one\\two";
    EXPECT_EQ(reg.CreateKey(nested), Variant(true));
    EXPECT_EQ(reg.KeyExist(nested), Variant(true));
    EXPECT_EQ(reg.CreateKey(nested), Variant(true));  // an existing key opens
    EXPECT_EQ(reg.DeleteKey(nested), Variant(true));
    EXPECT_EQ(reg.KeyExist(nested), Variant());
    EXPECT_EQ(reg.KeyExist(path + L"\\one"), Variant(true));
    EXPECT_EQ(reg.KeyExist(L"HKEY_LOCAL_MACHINE"), Variant(true));  // a root alone is a valid path

    ASSERT_EQ(reg.SetStringValue(path, L"v", L"t"), Variant(true));
    EXPECT_EQ(reg.DeleteKeyValue(path, L"v"), Variant(true));
    EXPECT_EQ(reg.KeyValueExist(path, L"v"), Variant(false));
}

TEST_F(AdvancedRegistryTest, RefusedPathsShowTheBoxAndDoNothing) {
    // The trailing backslash alone makes this path refused, although the key before it exists.
    const std::wstring bad = path + L"\\";
    EXPECT_EQ(reg.SetStringValue(bad, L"v", L"t"), Variant(false));
    EXPECT_EQ(reg.GetStringValue(bad, L"v"), Variant());
    EXPECT_EQ(reg.CreateKey(bad), Variant(false));
    EXPECT_EQ(reg.DeleteKey(bad), Variant(false));
    EXPECT_EQ(reg.DeleteKeyValue(bad, L"v"), Variant(false));
    EXPECT_EQ(reg.KeyExist(bad), Variant());
    EXPECT_EQ(reg.KeyValueExist(bad, L"v"), Variant());
    // Seven calls give seven boxes, one for each refusal. The root name in lower case below is
    // refused as well and adds the eighth.
    ASSERT_EQ(boxes.shown().size(), 7u);
    EXPECT_EQ(boxes.shown()[0].text, L"Incorrect Format: \n\n" + bad);
    EXPECT_EQ(reg.KeyExist(L"hkey_current_user\\Software"), Variant());
    EXPECT_EQ(boxes.shown().size(), 8u);
}

TEST_F(AdvancedRegistryTest, UnknownRootDoesNothingSilently) {
    // The root lacks the underscore before USER. The path is well formed, so no box appears, but
    // the results match those of a refused path.
    const std::wstring unknown = L"HKEY_CURRENTUSER\\Software\\SuiteTests";
    EXPECT_EQ(reg.SetStringValue(unknown, L"v", L"t"), Variant(false));
    EXPECT_EQ(reg.GetStringValue(unknown, L"v"), Variant());
    EXPECT_EQ(reg.CreateKey(unknown), Variant(false));
    EXPECT_EQ(reg.KeyValueExist(unknown, L"v"), Variant());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(AdvancedRegistryTest, ShowErrorsFlagIsStoredOnly) {
    EXPECT_TRUE(reg.DisplayErrorMsg());
    reg.SetDisplayErrorMsg(Variant(0));
    EXPECT_FALSE(reg.DisplayErrorMsg());
    reg.SetDisplayErrorMsg(Variant(L"True"));
    EXPECT_TRUE(reg.DisplayErrorMsg());
    // The flag is on again at this point, and a missing value still raises no box.
    EXPECT_EQ(reg.GetStringValue(path, L"absent"), Variant(std::wstring()));
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
