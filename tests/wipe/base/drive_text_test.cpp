// Drive texts: only a letter and a colon, with or without its backslash, name a drive.
#include <gtest/gtest.h>

#include "wipe/base/drive_text.h"

namespace {

TEST(DriveText, OnlyALetterAndAColonNameADrive) {
    const struct {
        const wchar_t* text;
        const wchar_t* root;  // nullptr: no drive
    } cases[] = {
        {L"C:", L"C:\\"},          {L"w:\\", L"w:\\"},        {L"Z:", L"Z:\\"},
        {L"", nullptr},            {L" ", nullptr},           {L"C", nullptr},
        {L":", nullptr},           {L"C:\\x", nullptr},       {L"C:\\\\", nullptr},
        {L"C:/", nullptr},         {L" C:", nullptr},         {L"C: ", nullptr},
        {L"CC:", nullptr},         {L"1:", nullptr},          {L"\u00c4:", nullptr},
        {L"\\\\server\\share", nullptr}, {L"\\\\?\\C:\\", nullptr}, {L"C:x", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::wstring> want = c.root ? std::optional<std::wstring>(c.root) : std::nullopt;
        EXPECT_EQ(wipe::DriveRootOf(c.text), want) << ::testing::PrintToString(std::wstring(c.text));
    }
}

}  // namespace
