/*
 * Checks how a full registry path is taken apart and turned into a root handle, and how error
 * codes become messages. SplitKeyPath judges only the form of the path, GetRootKey then knows the
 * real root names, and ParseKey joins the two and shows a box when the form is refused. A path can
 * therefore pass the first step and still end without a root. The tests of splitting and messages
 * build on any platform; those needing Windows handles or boxes are guarded by _WIN32.
 */
#include <gtest/gtest.h>
#include "common/registry_key_path.h"
#ifdef _WIN32
#include "runtime/core/message_box.h"
#endif

namespace {

// A refused path must leave both parts empty, so a caller never sees half a result. A root alone
// is accepted and gives an empty sub key.
TEST(SplitKeyPath, FormatTestAndSplit) {
    struct Case { const wchar_t* path; bool valid; const wchar_t* root; const wchar_t* sub; };
    const Case cases[] = {
        {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", true, L"HKEY_CURRENT_USER",
         L"Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
        {L"HKEY_LOCAL_MACHINE", true, L"HKEY_LOCAL_MACHINE", L""},
        {L"HKEY_CURRENTUSER\\Software", true, L"HKEY_CURRENTUSER", L"Software"},  // passes the format test
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\", false, L"", L""},                     // trailing backslash
        {L"hkey_local_machine\\SOFTWARE", false, L"", L""},                       // lower-case root
        {L"HKEY", false, L"", L""},
        {L"", false, L"", L""},
        {L"HKEY_USERS\\a\\b", true, L"HKEY_USERS", L"a\\b"},
    };
    for (const auto& c : cases) {
        auto p = common::SplitKeyPath(c.path);
        EXPECT_EQ(p.valid, c.valid) << c.path;
        EXPECT_EQ(p.rootName, c.root) << c.path;
        EXPECT_EQ(p.subKey, c.sub) << c.path;
    }
}

TEST(GetErrorMsg, KnownAndUnknownCodes) {
    struct Case { long code; const wchar_t* text; };
    // Several codes share one text, such as 2 and 1010. For unknown codes the number has a sign
    // position: 1234 gets a space there, so two spaces follow the colon, while -7 puts its minus
    // in that place.
    const Case cases[] = {
        {2, L"Bad Key Name"}, {1010, L"Bad Key Name"}, {4, L"Can't Read Key"}, {1012, L"Can't Read Key"},
        {5, L"Access To this key Is Denied"}, {8, L"Out Of memory"}, {14, L"Out Of memory"},
        {87, L"Invalid Parameter"}, {234, L"There Is More Data Than The Buffer Has Been Allocated To Hold"},
        {1009, L"The Registry Database Is Corrupt!"}, {1015, L"The Registry Database Is Corrupt!"},
        {1011, L"Can't Open Key"}, {1013, L"Can't Write Key"},
        {1234, L"Undefined Error Code :  1234"}, {0, L"Undefined Error Code :  0"}, {-7, L"Undefined Error Code : -7"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::GetErrorMsg(c.code), c.text) << c.code;
}

#ifdef _WIN32
// Names are compared exactly, including case; a missing underscore or mixed case gives a null
// root.
TEST(GetRootKey, EveryRootNameExactly) {
    EXPECT_EQ(common::GetRootKey(L"HKEY_CLASSES_ROOT"), HKEY_CLASSES_ROOT);
    EXPECT_EQ(common::GetRootKey(L"HKEY_CURRENT_USER"), HKEY_CURRENT_USER);
    EXPECT_EQ(common::GetRootKey(L"HKEY_LOCAL_MACHINE"), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(common::GetRootKey(L"HKEY_USERS"), HKEY_USERS);
    EXPECT_EQ(common::GetRootKey(L"HKEY_PERFORMANCE_DATA"), HKEY_PERFORMANCE_DATA);
    EXPECT_EQ(common::GetRootKey(L"HKEY_CURRENT_CONFIG"), HKEY_CURRENT_CONFIG);
    EXPECT_EQ(common::GetRootKey(L"HKEY_DYN_DATA"), HKEY_DYN_DATA);
    EXPECT_EQ(common::GetRootKey(L"HKEY_CURRENTUSER"), nullptr);
    EXPECT_EQ(common::GetRootKey(L"HKEY_Current_User"), nullptr);
}

TEST(ParseKey, RefusedPathShowsTheFormatBox) {
    rt::RecordingMessageBoxes boxes;
    // The recorder must be in place before ParseKey runs, so that the box is captured and not
    // shown on screen.
    rt::ScopedMessageBoxes scope(boxes);
    auto k = common::ParseKey(L"HKEY_CURRENT_USER\\Software\\");
    EXPECT_EQ(k.root, nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, L"Incorrect Format: \n\nHKEY_CURRENT_USER\\Software\\");
    EXPECT_EQ(boxes.shown()[0].flags, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(boxes.shown()[0].title.empty());

    // Cleared so that the empty list below speaks for the second call alone.
    boxes.clear();
    k = common::ParseKey(L"HKEY_CURRENTUSER\\Software");  // unknown root: no box, no root
    EXPECT_EQ(k.root, nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}
#endif

}  // namespace
