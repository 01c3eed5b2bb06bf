/*
 * Checks what rt::Variant gives as bool, long and string from one table of cases, then that an
 * empty variant equals neither empty text nor False.
 */
#include <gtest/gtest.h>
#include "runtime/core/variant.h"

namespace {

using rt::Variant;

TEST(Variant, ConversionsTable) {
    struct Case { Variant v; bool b; int32_t n; const wchar_t* s; };
    // The text "True" is true as a bool but 0 as a number, and "99999999999", too large for
    // int32_t, gives 0 and false instead of a clamped value.
    const Case cases[] = {
        {Variant(), false, 0, L""},
        {Variant(true), true, -1, L"True"},
        {Variant(false), false, 0, L"False"},
        {Variant(12), true, 12, L"12"},
        {Variant(0), false, 0, L"0"},
        {Variant(L"12"), true, 12, L"12"},
        {Variant(L"True"), true, 0, L"True"},
        {Variant(L"abc"), false, 0, L"abc"},
        {Variant(L"99999999999"), false, 0, L"99999999999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.AsBool(), c.b) << c.s;
        EXPECT_EQ(c.v.AsLong(), c.n) << c.s;
        EXPECT_EQ(c.v.AsString(), c.s);
    }
}

TEST(Variant, EmptyDiffersFromEmptyTextAndFalse) {
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_NE(Variant(), Variant(L""));
    EXPECT_NE(Variant(), Variant(false));
    EXPECT_EQ(Variant(L"x"), Variant(std::wstring(L"x")));
}

}  // namespace
