/*
 * Checks the conversions between wide text and UTF-8 or the ANSI code page, including broken input
 * and embedded zeros.
 */
#include <gtest/gtest.h>
#include "runtime/core/text.h"

namespace {

TEST(Text, Utf8RoundTrip) {
    const std::wstring samples[] = {L"", L"abc", L"Gr\u00FC\u00DFe", L"\u65E5\u672C", L"a\u20ACb"};
    for (const auto& s : samples) EXPECT_EQ(rt::FromUtf8(rt::ToUtf8(s)), s);
    EXPECT_EQ(rt::ToUtf8(L"\u00E9"), "\xC3\xA9");
}

TEST(Text, BrokenUtf8BecomesReplacementCharacters) {
    // 0xC3 opens a two-byte sequence whose second byte is absent; it becomes one U+FFFD and is not
    // dropped.
    std::wstring w = rt::FromUtf8("a\xC3");  // cut-off sequence
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], L'a');
    EXPECT_EQ(w[1], L'\xFFFD');
}

#ifdef _WIN32
TEST(Text, AnsiCodePageRoundTrip) {
    // Wine's default ANSI code page here is 1252.
    EXPECT_EQ(rt::ToAnsi(L"caf\u00E9"), "caf\xE9");
    EXPECT_EQ(rt::FromAnsi("caf\xE9"), L"caf\u00E9");
    // The lengths are explicit so that the zero inside counts as a character.
    EXPECT_EQ(rt::FromAnsi(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}
#endif

}  // namespace
