// The array routines of the random-data class on arrays as callers hand them over: Variants
// holding arrays of Variants, texts or numbers, directly or by reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>

#include "runtime/core/com_ptr.h"
#include "runtime/core/message_box.h"
#include "wipe/prng/prng.h"
#include "wipe/base/stop_flag.h"

namespace {

// Element values for building test arrays.
struct Value {
    // Long and Double use the number and Text uses the text; Empty and Null use neither.
    enum Kind { Empty, Long, Double, Text, Null } kind;
    double number = 0;
    std::wstring text;
};
Value E() { return {Value::Empty, 0, {}}; }
// The int is held as a double, which is exact for every 32-bit value, and VariantArray casts it
// back.
Value L(int n) { return {Value::Long, static_cast<double>(n), {}}; }
Value D(double d) { return {Value::Double, d, {}}; }
Value T(std::wstring t) { return {Value::Text, 0, std::move(t)}; }
Value N() { return {Value::Null, 0, {}}; }

// A Variant holding a one-dimensional Variant array with lower bound 0.
struct VariantArray {
    // Owns the array and, through it, the strings in its elements.
    rt::UniqueVariant holder;
    explicit VariantArray(const std::vector<Value>& values) {
        // The new elements start zeroed, which is VT_EMPTY, so an Empty value needs no work in the
        // switch below.
        SAFEARRAY* a = ::SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.size()));
        auto* slots = static_cast<VARIANT*>(a->pvData);
        for (size_t i = 0; i < values.size(); ++i) {
            const Value& v = values[i];
            switch (v.kind) {
                case Value::Empty: break;
                case Value::Null: slots[i].vt = VT_NULL; break;
                case Value::Long: slots[i].vt = VT_I4; slots[i].lVal = static_cast<LONG>(v.number); break;
                case Value::Double: slots[i].vt = VT_R8; slots[i].dblVal = v.number; break;
                // The string is allocated for the element, which owns it from here on; destroying
                // the array frees it.
                case Value::Text: slots[i].vt = VT_BSTR; slots[i].bstrVal = ::SysAllocString(v.text.c_str()); break;
            }
        }
        holder.vt = VT_ARRAY | VT_VARIANT;
        holder.parray = a;
    }
    SAFEARRAY* array() const { return holder.parray; }
    // Read afresh on each call, so it follows an array that the tested routine has shrunk.
    size_t size() const { return array()->rgsabound[0].cElements; }
    const VARIANT& at(size_t i) const { return static_cast<const VARIANT*>(array()->pvData)[i]; }
    // A value that is not text comes back as its type number in angle brackets, so a 32-bit number
    // reads "<3>". Tests can thus check the kind of an element without a failed cast.
    std::wstring textAt(size_t i) const { return at(i).vt == VT_BSTR ? std::wstring(at(i).bstrVal) : L"<" + std::to_wstring(at(i).vt) + L">"; }
    // Meant for 32-bit numbers and doubles only; any other kind would be read as a double.
    double numberAt(size_t i) const { return at(i).vt == VT_I4 ? at(i).lVal : at(i).dblVal; }
};

// A Variant holding a typed array of 32-bit numbers.
struct LongArray {
    // The elements are bare 32-bit numbers with no type of their own, unlike those of
    // VariantArray, so the routines under test meet a different memory layout.
    rt::UniqueVariant holder;
    explicit LongArray(const std::vector<int32_t>& values) {
        SAFEARRAY* a = ::SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
        std::copy(values.begin(), values.end(), static_cast<int32_t*>(a->pvData));
        holder.vt = VT_ARRAY | VT_I4;
        holder.parray = a;
    }
    std::vector<int32_t> values() const {
        auto* p = static_cast<const int32_t*>(holder.parray->pvData);
        return std::vector<int32_t>(p, p + holder.parray->rgsabound[0].cElements);
    }
};

class PrngArraysTest : public ::testing::Test {
protected:
    // The stop flag lives outside the fixture and refused calls set it. Left on, it would make
    // later tests end early.
    void TearDown() override { wipe::SetStopProcessing(false); }
    // Returns the latest box and forgets them all. An empty text means that none was shown, which
    // is how the tests check for silence; earlier boxes are lost, so a test that cares about their
    // number must count them first.
    std::wstring TakeBox() {
        std::wstring text = boxes_.shown().empty() ? std::wstring() : boxes_.shown().back().text;
        boxes_.clear();
        return text;
    }
    // Builds the full text of an error box, so each refusal is checked for the routine it names as
    // well as for its message.
    static std::wstring ErrorBox(const wchar_t* routine, const std::wstring& text) {
        return std::wstring(L"Module: \tclsRandom\rRoutine:\t") + routine + L"\rError:  \t" + text;
    }
    wipe::Prng prng_;
    rt::RecordingMessageBoxes boxes_;
    // Must come after the boxes it refers to, so that it is destroyed before them.
    rt::ScopedMessageBoxes scope_{boxes_};
};

TEST_F(PrngArraysTest, WhichValuesHoldAUsableArray) {
    VariantArray values({L(1), L(2)});
    rt::UniqueVariant empty, number, neverDimensioned, noElements, byRef, throughVariant;
    number.vt = VT_I4;
    neverDimensioned.vt = VT_ARRAY | VT_VARIANT;
    noElements.vt = VT_ARRAY | VT_I4;
    noElements.parray = ::SafeArrayCreateVector(VT_I4, 0, 0);
    // A by-reference Variant needs the address of an array pointer, so this local must live as
    // long as byRef uses it.
    SAFEARRAY* shared = values.array();
    byRef.vt = VT_BYREF | VT_ARRAY | VT_VARIANT;
    byRef.pparray = &shared;
    throughVariant.vt = VT_BYREF | VT_VARIANT;
    throughVariant.pvarVal = &values.holder;
    EXPECT_EQ(wipe::Prng::IsArrayInitialized(empty), 0);
    EXPECT_EQ(wipe::Prng::IsArrayInitialized(number), 0);
    EXPECT_EQ(wipe::Prng::IsArrayInitialized(neverDimensioned), 0);
    EXPECT_EQ(wipe::Prng::IsArrayInitialized(noElements), 0);
    EXPECT_NE(wipe::Prng::IsArrayInitialized(values.holder), 0);
    EXPECT_NE(wipe::Prng::IsArrayInitialized(byRef), 0);
    EXPECT_NE(wipe::Prng::IsArrayInitialized(throughVariant), 0);
    // A reference to a reference is no valid Variant, least of all one that leads to itself.
    VARIANT twice, circle;
    twice.vt = circle.vt = VT_BYREF | VT_VARIANT;
    twice.pvarVal = &throughVariant;
    circle.pvarVal = &circle;
    EXPECT_EQ(wipe::Prng::IsArrayInitialized(twice), 0);
    EXPECT_EQ(wipe::Prng::IsArrayInitialized(circle), 0);
    byRef.vt = VT_EMPTY;          // borrowed: not ours to clear
    throughVariant.vt = VT_EMPTY;
}

// The last element is a spare and not part of the data. The second "a" repeats its neighbour and "
// b" equals "b" once trimmed, which makes two repeats and leaves three values plus the spare.
TEST_F(PrngArraysTest, RemoveDupesDropsRepeatsOfTheLeftNeighbourAndBlanks) {
    VariantArray data({T(L"a"), T(L"a"), T(L"b"), T(L" b"), T(L"c"), E()});
    int32_t dupes = -1;
    EXPECT_TRUE(prng_.RemoveDupes(data.holder, true, dupes));
    EXPECT_EQ(dupes, 2);
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data.textAt(0), L"a");
    EXPECT_EQ(data.textAt(1), L"b");
    EXPECT_EQ(data.textAt(2), L"c");
    EXPECT_EQ(data.at(3).vt, VT_EMPTY);

    struct Case {
        bool caseSensitive;
        std::vector<Value> values;
        std::vector<std::wstring> kept;
        int32_t dupes;
    } cases[] = {
        {true, {T(L"A"), T(L"a"), E()}, {L"A", L"a"}, 0},
        {false, {T(L"A"), T(L"a"), E()}, {L"A"}, 1},
        {true, {T(L"x"), T(L"  "), T(L"y"), T(L""), T(L""), E()}, {L"x", L"y"}, 1},
        {true, {L(1), D(1.0), T(L"1 "), L(2), E()}, {L"<3>", L"<3>"}, 2},
        {true, {E()}, {}, 0},
    };
    for (const Case& c : cases) {
        VariantArray a(c.values);
        int32_t n = -1;
        EXPECT_TRUE(prng_.RemoveDupes(a.holder, c.caseSensitive, n));
        EXPECT_EQ(n, c.dupes);
        // The spare comes on top of the kept values, so even an array with no data still has one
        // element.
        ASSERT_EQ(a.size(), c.kept.size() + 1);
        for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(a.textAt(i), c.kept[i]) << i;
    }
    EXPECT_EQ(TakeBox(), L"");
}

TEST_F(PrngArraysTest, RemoveDupesRefusals) {
    rt::UniqueVariant notAnArray;
    int32_t n = 0;
    EXPECT_FALSE(prng_.RemoveDupes(notAnArray, true, n));
    EXPECT_EQ(TakeBox(), ErrorBox(L"RemoveDupes", L"Incoming array has not been properly initialized."));
    // A refusal also raises the stop flag, so it has to be lowered before the next call or that
    // call would end without its own message.
    EXPECT_TRUE(wipe::StopRequested());
    wipe::SetStopProcessing(false);

    // A fixed-size array cannot shrink: refused before anything moves.
    VariantArray fixed({T(L"a"), T(L"a"), E()});
    fixed.array()->fFeatures |= FADF_FIXEDSIZE;
    EXPECT_FALSE(prng_.RemoveDupes(fixed.holder, true, n));
    EXPECT_EQ(TakeBox(), ErrorBox(L"RemoveDupes", L"This array is fixed or temporarily locked"));
    fixed.array()->fFeatures &= static_cast<USHORT>(~FADF_FIXEDSIZE);
    // The size and the repeated "a" are unchanged, which shows that the refusal came before any
    // value was moved.
    EXPECT_EQ(fixed.size(), 3u);
    EXPECT_EQ(fixed.textAt(1), L"a");
    wipe::SetStopProcessing(false);

    VariantArray withNull({T(L"a"), N(), E()});
    EXPECT_FALSE(prng_.RemoveDupes(withNull.holder, true, n));
    EXPECT_EQ(TakeBox(), ErrorBox(L"RemoveDupes", L"Invalid use of Null"));
    wipe::SetStopProcessing(false);

    // An element that refers to itself has no text.
    VariantArray withCircle({T(L"a"), L(0), E()});
    auto* slots = static_cast<VARIANT*>(withCircle.array()->pvData);
    slots[1].vt = VT_BYREF | VT_VARIANT;
    slots[1].pvarVal = &slots[1];
    EXPECT_FALSE(prng_.RemoveDupes(withCircle.holder, true, n));
    EXPECT_EQ(TakeBox(), ErrorBox(L"RemoveDupes", L"Type mismatch"));
    slots[1].vt = VT_EMPTY;  // not a value the array owns
}

// A stop requested beforehand makes the call return false without a box: it is no error, and the
// caller gets the array back untouched.
TEST_F(PrngArraysTest, AStoppedRemoveDupesLeavesTheArrayAsItWas) {
    VariantArray data({T(L"a"), T(L"a"), T(L"b"), E()});
    wipe::SetStopProcessing(true);
    int32_t n = 0;
    EXPECT_FALSE(prng_.RemoveDupes(data.holder, true, n));
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data.textAt(1), L"a");
    EXPECT_EQ(TakeBox(), L"");
}

// With so few values the outcome is fixed, not random, so exact results can be checked: the ends
// change places, a middle value stays, and the spare text is kept.
TEST_F(PrngArraysTest, ReshuffleOfTwoOrThreeValuesExchangesTheEnds) {
    VariantArray two({L(1), L(2), T(L"spare")});
    prng_.ReshuffleData(two.holder);
    EXPECT_EQ(two.numberAt(0), 2);
    EXPECT_EQ(two.numberAt(1), 1);
    EXPECT_EQ(two.textAt(2), L"spare");
    VariantArray three({L(1), L(2), L(3), E()});
    prng_.ReshuffleData(three.holder);
    EXPECT_EQ(three.numberAt(0), 3);
    EXPECT_EQ(three.numberAt(1), 2);
    EXPECT_EQ(three.numberAt(2), 1);
}

TEST_F(PrngArraysTest, ReshuffleKeepsTheValuesInANewOrder) {
    std::vector<Value> values;
    for (int i = 0; i < 100; ++i) values.push_back(T(L"v" + std::to_wstring(i)));
    values.push_back(T(L"spare"));
    VariantArray data(values);
    prng_.ReshuffleData(data.holder);
    std::set<std::wstring> seen;
    int inPlace = 0;
    for (size_t i = 0; i < 100; ++i) {
        // A set, so a value that was lost or doubled makes it smaller than 100.
        seen.insert(data.textAt(i));
        inPlace += data.textAt(i) == L"v" + std::to_wstring(i);
    }
    EXPECT_EQ(seen.size(), 100u);
    // "spare" sorts before "v0", so it would stand first here if it had been mixed in with the
    // values.
    EXPECT_EQ(*seen.begin(), L"v0");
    // A fair shuffle leaves about one value in its place on average, so 20 is far out of reach by
    // chance.
    EXPECT_LT(inPlace, 20);
    EXPECT_EQ(data.at(100).vt, VT_EMPTY) << "the spare is emptied";

    // Typed arrays keep their type.
    std::vector<int32_t> numbers(11);
    for (int i = 0; i < 10; ++i) numbers[i] = i * 7;
    LongArray typed(numbers);
    prng_.ReshuffleData(typed.holder);
    std::vector<int32_t> after = typed.values();
    ASSERT_EQ(after.size(), 11u);
    // The spare is left out of the sort; its 0 would otherwise mix with the data.
    std::sort(after.begin(), after.begin() + 10);
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 10, numbers.begin()));
    EXPECT_EQ(after[10], 0);
    EXPECT_EQ(TakeBox(), L"");
}

// Pearson's statistic of how often each of the 24 orders of four values came out, all equally
// likely when the draw is fair. With 23 degrees of freedom it exceeds 90 with a probability below
// one in ten thousand million; a draw that never leaves some value in some place goes far past it.
double OrderSpread(const std::function<std::array<int32_t, 4>()>& draw, int draws) {
    // Keyed by the whole order, so each of the possible arrangements has its own count.
    std::map<std::array<int32_t, 4>, int> seen;
    for (int i = 0; i < draws; ++i) ++seen[draw()];
    const double expected = draws / 24.0;
    double statistic = 0;
    for (const auto& [order, count] : seen) statistic += (count - expected) * (count - expected) / expected;
    // An order with a count of 0 adds (0 - expected)^2 / expected, which is just the expected
    // count. The loop above cannot see these, as they have no entry in the map.
    statistic += (24 - static_cast<double>(seen.size())) * expected;  // orders that never came out
    return statistic;
}

TEST_F(PrngArraysTest, EveryOrderOfTheValuesIsEquallyLikely) {
    // 6,000 draws, so each order is expected 250 times.
    constexpr int kDraws = 24 * 250;
    const double reshuffled = OrderSpread(
        [&] {
            // Built anew for each draw, so every result is measured from the same starting order
            // and not from the last shuffle.
            VariantArray data({L(1), L(2), L(3), L(4), E()});
            prng_.ReshuffleData(data.holder);
            return std::array<int32_t, 4>{static_cast<int32_t>(data.numberAt(0)), static_cast<int32_t>(data.numberAt(1)),
                                          static_cast<int32_t>(data.numberAt(2)), static_cast<int32_t>(data.numberAt(3))};
        },
        kDraws);
    EXPECT_LT(reshuffled, 90.0);
    const double drawn = OrderSpread(
        [&] {
            // The final false turns sorting off; sorted results would all be the same order.
            std::vector<int32_t> d = prng_.NonRepeatingNbrs(4, 1, 4, 1, false);
            return std::array<int32_t, 4>{d[0], d[1], d[2], d[3]};
        },
        kDraws);
    EXPECT_LT(drawn, 90.0);
    EXPECT_EQ(TakeBox(), L"");
}

TEST_F(PrngArraysTest, ReshuffleRefusals) {
    const std::wstring ranges = L"\r\nAcceptable ranges:  Min = 2   Max = 32,767";
    // One value and the spare: the spare does not count towards the minimum of two.
    VariantArray one({L(1), E()});
    prng_.ReshuffleData(one.holder);
    EXPECT_EQ(TakeBox(), ErrorBox(L"ReshuffleData", L"Not enough data in the array." + ranges));
    EXPECT_TRUE(wipe::StopRequested());
    wipe::SetStopProcessing(false);

    rt::UniqueVariant none;
    prng_.ReshuffleData(none);
    EXPECT_EQ(TakeBox(), ErrorBox(L"ReshuffleData", L"Incoming array has not been properly initialized." + ranges));
    wipe::SetStopProcessing(false);

    // 32,768 values and a spare, one value above the limit.
    LongArray tooMany(std::vector<int32_t>(32769, 5));
    prng_.ReshuffleData(tooMany.holder);
    EXPECT_EQ(TakeBox(), ErrorBox(L"ReshuffleData", L"Array has exceeded the number of entries." + ranges));
}

// The result is one longer than the quantity asked for, with a 0 as spare at the end, and is
// sorted upwards unless the caller says otherwise.
TEST_F(PrngArraysTest, DistinctNumbersFromARange) {
    std::vector<int32_t> drawn = prng_.NonRepeatingNbrs(5, 1, 10);
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.begin() + 5));
    EXPECT_EQ(std::set<int32_t>(drawn.begin(), drawn.begin() + 5).size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(drawn[i] >= 1 && drawn[i] <= 10);
    EXPECT_EQ(drawn[5], 0);

    // Asking for all 20 numbers of the range leaves nothing to chance, so the downward order can
    // be checked number by number.
    std::vector<int32_t> down = prng_.NonRepeatingNbrs(20, 100, 119, 1, true, false);
    ASSERT_EQ(down.size(), 21u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(down[static_cast<size_t>(i)], 119 - i);

    // The largest request allowed. Every number of the range must come out exactly once, and
    // unsorted.
    std::vector<int32_t> all = prng_.NonRepeatingNbrs(32767, 1, 32767, 1, false);
    ASSERT_EQ(all.size(), 32768u);
    EXPECT_EQ(std::set<int32_t>(all.begin(), all.end() - 1).size(), 32767u);
    EXPECT_FALSE(std::is_sorted(all.begin(), all.end() - 1));
    EXPECT_EQ(TakeBox(), L"");
}

// A refused request still returns two zeros, so an empty result is not the sign of failure; the
// box and the stop flag are.
TEST_F(PrngArraysTest, DistinctNumberRequestsThatAreRefused) {
    const std::wstring ranges = L"Acceptable ranges:  Min = 1   Max = 32,767";
    struct Case {
        int32_t quantity, minValue, maxValue;
        std::wstring message;
    } cases[] = {
        {0, 1, 10, L"Need to request at least one value to be returned."},
        {1, -1, 10, L"Not enough data in the array.\r\nMinimum requested:  -1\r\nMaximum requested:  10\r\n" + ranges},
        {1, 5, 5, L"Smallest value cannot be greater \r\nthan or equal to the maximum value.\r\nMinimum requested:  5\r\n" + ranges},
        {1, 1, 40000, L"Array has exceeded maximum quantity.\r\nMaximum requested:  40,000\r\n" + ranges},
        {11, 1, 10, L"Requested return quantity is greater than the \r\nnumber of values to select from.\r\nRequested:  11\r\nSelection qty:  10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prng_.NonRepeatingNbrs(c.quantity, c.minValue, c.maxValue), (std::vector<int32_t>{0, 0}));
        EXPECT_EQ(TakeBox(), ErrorBox(L"NonRepeatingNbrs", c.message));
        EXPECT_TRUE(wipe::StopRequested());
        wipe::SetStopProcessing(false);
    }
    // 32,768 values to shuffle: the reshuffle refuses and reports it; the draw ends quietly.
    EXPECT_EQ(prng_.NonRepeatingNbrs(1, 0, 32767), (std::vector<int32_t>{0, 0}));
    // Counted before TakeBox, which would hide a second box from the draw itself.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(TakeBox(), ErrorBox(L"ReshuffleData", L"Array has exceeded the number of entries.\r\nAcceptable ranges:  Min = 2   Max = 32,767"));
}

// The expected values are 2i + 1, that is 1, 3, 5, 7, 9, and 9 - 2i for the way down. The spare
// takes no part in either direction.
TEST_F(PrngArraysTest, CombSortOrdersTheValuesBeforeTheSpare) {
    VariantArray up({L(5), L(3), L(9), L(1), L(7), T(L"spare")});
    EXPECT_TRUE(prng_.CombSort(up.holder));
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(up.numberAt(i), 2 * i + 1);
    EXPECT_EQ(up.textAt(5), L"spare");
    VariantArray down({L(5), L(3), L(9), L(1), L(7), E()});
    EXPECT_TRUE(prng_.CombSort(down.holder, false));
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(down.numberAt(i), 9 - 2 * i);

    // Numbers before texts, texts by character codes, Empty beside numbers as 0.
    VariantArray mixed({T(L"b"), D(2.5), T(L"B"), L(-1), E(), T(L"a"), E()});
    EXPECT_TRUE(prng_.CombSort(mixed.holder));
    EXPECT_EQ(mixed.numberAt(0), -1);
    EXPECT_EQ(mixed.at(1).vt, VT_EMPTY);
    EXPECT_EQ(mixed.numberAt(2), 2.5);
    EXPECT_EQ(mixed.textAt(3), L"B");
    EXPECT_EQ(mixed.textAt(4), L"a");
    EXPECT_EQ(mixed.textAt(5), L"b");

    std::vector<int32_t> numbers(5001);
    // 7,919 and 5,003 share no factor, so the remainders are 5,000 different numbers in a
    // scattered order, from negative to positive.
    for (size_t i = 0; i < 5000; ++i) numbers[i] = static_cast<int32_t>((i * 7919) % 5003) - 2500;
    LongArray typed(numbers);
    EXPECT_TRUE(prng_.CombSort(typed.holder));
    // Sorts all but the spare, so the comparison below also checks that its 0 stayed at the end.
    std::sort(numbers.begin(), numbers.end() - 1);
    EXPECT_EQ(typed.values(), numbers);
    EXPECT_EQ(TakeBox(), L"");
}

// Typed arrays of every number kind, both directions; the spare keeps its value and place.
TEST_F(PrngArraysTest, CombSortOfTypedNumberArrays) {
    // Builds an array of the given type from doubles, sorts it and returns it as doubles, so one
    // list of expected values serves every type. The last value passed in is the spare.
    auto sorted = [&](VARTYPE type, std::vector<double> values, bool ascending) {
        rt::UniqueVariant holder;
        holder.vt = static_cast<VARTYPE>(VT_ARRAY | type);
        holder.parray = ::SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
        for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
            rt::UniqueVariant v;
            // Each value starts as a double and is converted to the array's type first, because
            // SafeArrayPutElement copies raw bytes and does not convert.
            v.vt = VT_R8;
            v.dblVal = values[static_cast<size_t>(i)];
            ::VariantChangeType(&v, &v, 0, type);
            ::SafeArrayPutElement(holder.parray, &i, type == VT_R8 ? static_cast<void*>(&v.dblVal) : &v.lVal);
        }
        EXPECT_TRUE(prng_.CombSort(holder, ascending));
        std::vector<double> out;
        for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
            rt::UniqueVariant v;
            // The type has to be set by hand: the element arrives as bare bytes, and the
            // conversion back to a double relies on it.
            v.vt = type;
            ::SafeArrayGetElement(holder.parray, &i, type == VT_R8 ? static_cast<void*>(&v.dblVal) : &v.lVal);
            ::VariantChangeType(&v, &v, 0, VT_R8);
            out.push_back(v.dblVal);
        }
        return out;
    };
    // 99 stays behind 255 because it is the spare, not because of its size.
    EXPECT_EQ(sorted(VT_UI1, {200, 3, 255, 0, 7, 99}, true), (std::vector<double>{0, 3, 7, 200, 255, 99}));
    // Both ends of the 16-bit range are included, where comparing by a 16-bit difference would
    // overflow.
    EXPECT_EQ(sorted(VT_I2, {-300, 12, 32767, -32768, 5, 1}, false), (std::vector<double>{32767, 12, 5, -300, -32768, 1}));
    EXPECT_EQ(sorted(VT_I4, {4, -2147483647.0 - 1, 2147483647, 0, 9}, true),
              (std::vector<double>{-2147483647.0 - 1, 0, 4, 2147483647, 9}));
    // -1e-300 and -0.25 must keep their order, which a comparison by whole numbers would lose.
    EXPECT_EQ(sorted(VT_R8, {2.5, -0.25, 1e300, -1e-300, 7}, false), (std::vector<double>{1e300, 2.5, -1e-300, -0.25, 7}));
    EXPECT_EQ(TakeBox(), L"");
}

TEST_F(PrngArraysTest, CombSortRefusals) {
    rt::UniqueVariant notAnArray;
    notAnArray.vt = VT_I4;
    // Unlike RemoveDupes, the sort turns down a value that is no array without a box and without
    // raising the stop flag; the caller learns of it only from the result.
    EXPECT_FALSE(prng_.CombSort(notAnArray));
    EXPECT_EQ(TakeBox(), L"");
    EXPECT_FALSE(wipe::StopRequested());

    VariantArray withObject({L(1), L(2), E()});
    auto* slots = static_cast<VARIANT*>(withObject.array()->pvData);
    // Turns a plain number into an error value, a kind that has no place in the order of numbers
    // and texts.
    slots[1].vt = VT_ERROR;
    EXPECT_FALSE(prng_.CombSort(withObject.holder));
    EXPECT_EQ(TakeBox(), ErrorBox(L"CombSort", L"Type mismatch"));
    EXPECT_TRUE(wipe::StopRequested());
    wipe::SetStopProcessing(false);

    // An element that refers to itself is refused like any value that cannot be ordered.
    VariantArray withCircle({T(L"b"), L(0), T(L"a"), E()});
    slots = static_cast<VARIANT*>(withCircle.array()->pvData);
    slots[1].vt = VT_BYREF | VT_VARIANT;
    // Following this reference to its end would never finish, so the sort has to give up on it and
    // report a mismatch.
    slots[1].pvarVal = &slots[1];
    EXPECT_FALSE(prng_.CombSort(withCircle.holder));
    EXPECT_EQ(TakeBox(), ErrorBox(L"CombSort", L"Type mismatch"));
    slots[1].vt = VT_EMPTY;  // not a value the array owns
}

}  // namespace
