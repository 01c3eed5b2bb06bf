// The own inflater against zlib's deflate output, and hand-built streams for every code it must
// refuse or accept.
#include "imaging/inflater.h"
#include "imaging/png_rows.h"
#include "refusal_print.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using imaging::Inflate;
using imaging::InflateRaw;
using imaging::Refusal;
using Bytes = std::vector<uint8_t>;

namespace {

// Writes DEFLATE bits: plain values least significant bit first, Huffman codes most significant
// bit first.
class BitWriter {
public:
    void Bits(uint32_t value, unsigned n) {
        for (unsigned i = 0; i < n; ++i) Put((value >> i) & 1);
    }
    void Code(uint32_t code, unsigned n) {
        for (unsigned i = n; i-- > 0;) Put((code >> i) & 1);
    }
    // The fixed code of a literal/length symbol.
    void Fixed(unsigned symbol) {
        if (symbol < 144) Code(0x30 + symbol, 8);
        else if (symbol < 256) Code(0x190 + symbol - 144, 9);
        else if (symbol < 280) Code(symbol - 256, 7);
        else Code(0xc0 + symbol - 280, 8);
    }
    Bytes Zlib() const {
        Bytes out = {0x78, 0x01};
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        return out;
    }
    const Bytes& Raw() const { return bytes_; }

private:
    void Put(unsigned bit) {
        if (used_ == 0) bytes_.push_back(0);
        bytes_.back() |= uint8_t(bit << used_);
        used_ = (used_ + 1) & 7;
    }
    Bytes bytes_;
    unsigned used_ = 0;
};

// Canonical codes for a list of code lengths, as the decoder assigns them.
std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t>& lengths) {
    unsigned count[16] = {}, next[16] = {};
    for (uint8_t l : lengths) ++count[l];
    count[0] = 0;
    for (unsigned len = 1, code = 0; len < 16; ++len) next[len] = code = (code + count[len - 1]) << 1;
    std::vector<uint32_t> codes(lengths.size());
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s]) codes[s] = next[lengths[s]]++;
    return codes;
}

// A dynamic block header whose code lengths are sent as plain 4-bit code-length symbols 0..15
// (every code-length symbol 0..15 gets length 4). Returns the literal and distance codes.
struct DynamicCodes {
    std::vector<uint32_t> lit, dist;
    std::vector<uint8_t> litLen, distLen;
};
DynamicCodes WriteDynamicHeader(BitWriter& w, const std::vector<uint8_t>& litLen, const std::vector<uint8_t>& distLen,
                                bool final = true) {
    w.Bits(final, 1);
    w.Bits(2, 2);
    w.Bits(unsigned(litLen.size() - 257), 5);
    w.Bits(unsigned(distLen.size() - 1), 5);
    w.Bits(19 - 4, 4);
    static const unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::vector<uint8_t> clLen(19, 0);
    for (unsigned s = 0; s < 16; ++s) clLen[s] = 4;
    for (unsigned i = 0; i < 19; ++i) w.Bits(clLen[order[i]], 3);
    const auto clCodes = CanonicalCodes(clLen);
    for (uint8_t l : litLen) w.Code(clCodes[l], 4);
    for (uint8_t l : distLen) w.Code(clCodes[l], 4);
    return {CanonicalCodes(litLen), CanonicalCodes(distLen), litLen, distLen};
}

Bytes Deflate(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY, int windowBits = 15) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, strategy), Z_OK);
    Bytes out(deflateBound(&z, data.size()) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes SampleData(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes data(size);
    // Runs, repeats and noise, so every code kind and distance range appears.
    for (size_t i = 0; i < size;) {
        const unsigned kind = rng() % 3;
        const size_t n = std::min<size_t>(size - i, 1 + rng() % 300);
        for (size_t k = 0; k < n; ++k, ++i) {
            if (kind == 0) data[i] = uint8_t(rng());
            else if (kind == 1) data[i] = uint8_t(i / 7);
            else data[i] = i >= 1000 ? data[i - 1000 + rng() % 3] : uint8_t(k);
        }
    }
    return data;
}

struct Decoded {
    Refusal refusal;
    bool ok;
    Bytes out;
    size_t produced;
};
Decoded InflateBytes(const Bytes& stream, size_t outSize, bool raw = false) {
    Decoded d{Refusal::None, false, Bytes(outSize, 0xEE), 0};
    d.refusal = raw ? InflateRaw(d.out.data(), outSize, stream.data(), stream.size(), &d.produced)
                    : Inflate(d.out.data(), outSize, stream.data(), stream.size(), &d.produced);
    d.ok = d.refusal == Refusal::None;
    return d;
}

// Every test runs over both builds of the hot loop (see SetInflateLoop).
class Inflater : public testing::TestWithParam<imaging::InflateLoop> {
protected:
    void SetUp() override { imaging::SetInflateLoop(GetParam()); }
    void TearDown() override { imaging::SetInflateLoop(imaging::InflateLoop::Fastest); }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Loops, Inflater, testing::Values(imaging::InflateLoop::Fastest, imaging::InflateLoop::Generic),
                         [](const testing::TestParamInfo<imaging::InflateLoop>& info) {
                             return info.param == imaging::InflateLoop::Generic ? "Generic" : "Fastest";
                         });

TEST_P(Inflater, DecodesWhatZlibEncodes) {
    struct Case {
        size_t size;
        int level, strategy, windowBits;
    } cases[] = {
        {0, 6, Z_DEFAULT_STRATEGY, 15},  {1, 6, Z_DEFAULT_STRATEGY, 15},    {70000, 0, Z_DEFAULT_STRATEGY, 15},
        {5000, 1, Z_DEFAULT_STRATEGY, 15}, {200000, 6, Z_DEFAULT_STRATEGY, 15}, {200000, 9, Z_DEFAULT_STRATEGY, 15},
        {100000, 6, Z_FILTERED, 15},     {100000, 6, Z_HUFFMAN_ONLY, 15},   {100000, 6, Z_RLE, 15},
        {100000, 6, Z_FIXED, 15},        {100000, 9, Z_DEFAULT_STRATEGY, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " level " << c.level << " strategy " << c.strategy);
        const Bytes data = SampleData(c.size, unsigned(c.size + c.level));
        const Decoded d = InflateBytes(Deflate(data, c.level, c.strategy, c.windowBits), data.size());
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.produced, data.size());
        EXPECT_TRUE(d.out == data);
    }
}

TEST_P(Inflater, StoredBlocks) {
    const Bytes abc = {0x78, 0x01, 0x01, 0x03, 0x00, 0xfc, 0xff, 'a', 'b', 'c'};
    Decoded d = InflateBytes(abc, 3);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.out, (Bytes{'a', 'b', 'c'}));

    Bytes badComplement = abc;
    badComplement[5] = 0xfd;
    EXPECT_EQ(InflateBytes(badComplement, 3).refusal, Refusal::BadStoredLength);

    // Header bytes are not checked: any two bytes before valid DEFLATE data will do.
    Bytes zeroHeader = abc;
    zeroHeader[0] = zeroHeader[1] = 0;
    EXPECT_TRUE(InflateBytes(zeroHeader, 3).ok);

    Bytes shortData(abc.begin(), abc.end() - 1);
    EXPECT_EQ(InflateBytes(shortData, 3).refusal, Refusal::CompressedDataEnds);
}

// Stored blocks in a row, as incompressible data comes: each next header is read straight from the
// input. A block the run cannot take whole (a bad length, input that ends inside it, the output's
// end inside it, another block type) goes the general way with the same result.
TEST_P(Inflater, StoredBlocksInARow) {
    const std::vector<size_t> sizes = {100, 0, 300, 70, 5};
    Bytes expected;
    std::vector<size_t> headerAt;  // where each block's header byte lies in the zlib stream
    Bytes stream = {0x78, 0x01};
    for (size_t b = 0; b < sizes.size(); ++b) {
        headerAt.push_back(stream.size());
        const uint16_t len = uint16_t(sizes[b]);
        stream.push_back(0);  // not final, stored; the last block's header becomes a fixed block below
        for (uint8_t byte : {uint8_t(len), uint8_t(len >> 8), uint8_t(~len), uint8_t(~len >> 8)}) stream.push_back(byte);
        for (size_t i = 0; i < sizes[b]; ++i) {
            const uint8_t v = uint8_t(b * 37 + i * 11);
            stream.push_back(v);
            expected.push_back(v);
        }
    }
    // A final fixed block after the run: one literal and the end of the block.
    BitWriter w;
    w.Bits(1, 1);
    w.Bits(1, 2);
    w.Fixed('z');
    w.Fixed(256);
    stream.insert(stream.end(), w.Raw().begin(), w.Raw().end());
    expected.push_back('z');

    Decoded whole = InflateBytes(stream, expected.size() + 16);
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(whole.produced, expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), whole.out.begin()));

    // The output ends inside the third and inside the fourth block.
    for (size_t size : {size_t(200), expected.size() - 20}) {
        Decoded cut = InflateBytes(stream, size);
        ASSERT_TRUE(cut.ok) << size;
        EXPECT_EQ(cut.produced, size);
        EXPECT_TRUE(std::equal(cut.out.begin(), cut.out.end(), expected.begin())) << size;
    }

    Bytes badLength = stream;
    badLength[headerAt[2] + 3] ^= 1;
    EXPECT_EQ(InflateBytes(badLength, expected.size()).refusal, Refusal::BadStoredLength);

    Bytes endsInside(stream.begin(), stream.begin() + ptrdiff_t(headerAt[2] + 5 + 150));
    EXPECT_EQ(InflateBytes(endsInside, expected.size()).refusal, Refusal::CompressedDataEnds);

    // A final stored block ends the run.
    Bytes finalStored(stream.begin(), stream.begin() + ptrdiff_t(headerAt[4]));
    finalStored.push_back(1);
    for (uint8_t byte : {uint8_t(2), uint8_t(0), uint8_t(0xfd), uint8_t(0xff), uint8_t('x'), uint8_t('y')})
        finalStored.push_back(byte);
    Bytes finalExpected(expected.begin(), expected.begin() + 470);
    finalExpected.push_back('x');
    finalExpected.push_back('y');
    Decoded ended = InflateBytes(finalStored, finalExpected.size() + 16);
    ASSERT_TRUE(ended.ok);
    EXPECT_EQ(ended.produced, finalExpected.size());
    EXPECT_TRUE(std::equal(finalExpected.begin(), finalExpected.end(), ended.out.begin()));
}

TEST_P(Inflater, OutputSizeBounds) {
    const Bytes data = SampleData(4000, 7);
    const Bytes stream = Deflate(data, 6);
    // Shorter stream than buffer: success, the rest untouched.
    Decoded d = InflateBytes(stream, data.size() + 100);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.produced, data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), d.out.begin()));
    EXPECT_EQ(d.out.back(), 0xEE);
    // Longer stream than buffer: stops with the buffer full, nothing written past it.
    for (size_t size : {size_t(1), size_t(1000), size_t(3999)}) {
        d = InflateBytes(stream, size);
        ASSERT_TRUE(d.ok) << size;
        EXPECT_EQ(d.produced, size);
        EXPECT_TRUE(std::equal(d.out.begin(), d.out.end(), data.begin()));
    }
}

TEST_P(Inflater, FixedCodesRunOfSevens) {
    // One literal 7, then length 258 at distance 1, then length 41 at distance 1.
    BitWriter w;
    w.Bits(1, 1);
    w.Bits(1, 2);
    w.Fixed(7);
    w.Fixed(285);
    w.Code(0, 5);
    w.Fixed(273);  // lengths 35..42: base 35, 3 extra bits
    w.Bits(6, 3);
    w.Code(0, 5);
    w.Fixed(256);
    const Decoded d = InflateBytes(w.Zlib(), 300);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.out, Bytes(300, 7));
}

// A back-reference that reaches the end of the output is copied exactly, without the word copies'
// overshoot; short distances repeat a pattern of fewer bytes than a word. Every distance below 40
// (each way a copy is cut into words and blocks) and lengths around the word sizes, with the output
// ending at the match's end or inside it, and with room past it for the copies that overshoot.
TEST_P(Inflater, BackReferencesEndingAtTheOutputEnd) {
    static constexpr uint16_t kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr uint16_t kDistanceBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49};
    auto extraBits = [](unsigned code, unsigned firstWithExtra) {
        return code < firstWithExtra ? 0u : (code - firstWithExtra) / 2 + 1;
    };
    for (unsigned distance = 1; distance < 40; ++distance) {
        for (unsigned length : {3u, 7u, 8u, 9u, 15u, 16u, 17u, 23u, 31u, 33u, 40u, 258u}) {
            BitWriter w;
            w.Bits(1, 1);
            w.Bits(1, 2);
            Bytes expected;
            for (unsigned i = 0; i < distance; ++i) {
                w.Fixed('a' + i);
                expected.push_back(uint8_t('a' + i));
            }
            unsigned lc = 28;
            while (kLengthBase[lc] > length) --lc;
            w.Fixed(257 + lc);
            if (lc >= 8 && lc < 28) w.Bits(length - kLengthBase[lc], (lc - 8) / 4 + 1);
            unsigned dc = 11;
            while (kDistanceBase[dc] > distance) --dc;
            w.Code(dc, 5);
            w.Bits(distance - kDistanceBase[dc], extraBits(dc, 4));
            w.Fixed(256);
            for (unsigned i = 0; i < length; ++i) expected.push_back(expected[expected.size() - distance]);
            for (size_t cut : {size_t(0), size_t(1), size_t(5)}) {
                if (cut >= length) continue;
                SCOPED_TRACE(testing::Message() << "distance " << distance << " length " << length << " cut " << cut);
                const size_t size = expected.size() - cut;
                const Decoded d = InflateBytes(w.Zlib(), size);
                ASSERT_TRUE(d.ok);
                EXPECT_EQ(d.produced, size);
                EXPECT_TRUE(std::equal(d.out.begin(), d.out.end(), expected.begin()));
            }
            SCOPED_TRACE(testing::Message() << "distance " << distance << " length " << length << " with room");
            const Decoded roomy = InflateBytes(w.Zlib(), expected.size() + 64);
            ASSERT_TRUE(roomy.ok);
            EXPECT_EQ(roomy.produced, expected.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), roomy.out.begin()));
        }
    }
}

TEST_P(Inflater, RefusesInvalidStreams) {
    struct Case {
        const char* what;
        Bytes stream;
        bool raw;
        Refusal refusal;
    };
    std::vector<Case> cases;
    auto fixed = [](std::initializer_list<unsigned> symbols, std::initializer_list<unsigned> dists = {}) {
        BitWriter w;
        w.Bits(1, 1);
        w.Bits(1, 2);
        auto dist = dists.begin();
        for (unsigned s : symbols) {
            w.Fixed(s);
            if (s > 256 && s < 286) w.Code(dist == dists.end() ? 0 : *dist++, 5);
        }
        return w.Raw();
    };
    cases.push_back({"block type 3", Bytes{0x07, 0x00}, true, Refusal::BadBlockType});
    cases.push_back({"reserved length symbol 286", fixed({'a', 286, 256}), true, Refusal::BadCode});
    cases.push_back({"reserved length symbol 287", fixed({'a', 287, 256}), true, Refusal::BadCode});
    cases.push_back({"reserved distance code 30", fixed({'a', 257, 256}, {30}), true, Refusal::BadCode});
    cases.push_back({"reserved distance code 31", fixed({'a', 257, 256}, {31}), true, Refusal::BadCode});
    cases.push_back({"distance before the first byte", fixed({'a', 257, 256}, {1}), true, Refusal::BadDistance});
    cases.push_back({"no end of block", fixed({'a', 'b'}), true, Refusal::CompressedDataEnds});
    cases.push_back({"empty input", Bytes{}, true, Refusal::CompressedDataEnds});
    cases.push_back({"zlib header only", Bytes{0x78, 0x9c}, false, Refusal::CompressedDataEnds});
    // A dynamic block header: final, type 2, the counts, then `codeLengths` 3-bit code-length lengths.
    auto dynamicStart = [](BitWriter& w, unsigned hlit, unsigned hdist, unsigned codeLengths, unsigned length) {
        w.Bits(1, 1);
        w.Bits(2, 2);
        w.Bits(hlit, 5);
        w.Bits(hdist, 5);
        w.Bits(codeLengths - 4, 4);
        for (unsigned i = 0; i < codeLengths; ++i) w.Bits(length, 3);
    };
    {
        BitWriter w;
        dynamicStart(w, 30, 0, 19, 4);  // 287 literal/length codes
        cases.push_back({"too many length codes", w.Raw(), true, Refusal::BadCodeSet});
    }
    // Four code-length codes 16, 17, 18 and 0 of length 2: 0 -> 00, 16 -> 01, 17 -> 10, 18 -> 11.
    {
        BitWriter w;
        dynamicStart(w, 0, 0, 4, 2);
        w.Code(1, 2);  // 16 first: nothing to repeat
        w.Bits(0, 2);
        cases.push_back({"repeat without a previous length", w.Raw(), true, Refusal::BadCodeSet});
    }
    {
        BitWriter w;
        dynamicStart(w, 0, 0, 4, 2);
        for (int i = 0; i < 3; ++i) {  // 18: 138 zeros, three times = 414 > 258
            w.Code(3, 2);
            w.Bits(127, 7);
        }
        cases.push_back({"zero run past the code lengths", w.Raw(), true, Refusal::BadCodeSet});
    }
    std::vector<uint8_t> lit(257, 0);
    lit['a'] = 1;
    lit[256] = 2;  // 'a' 1 bit, end 2 bits: one code left unused -> incomplete
    {
        BitWriter w;
        WriteDynamicHeader(w, lit, {1});
        cases.push_back({"incomplete literal code", w.Raw(), true, Refusal::BadCodeSet});
    }
    {
        std::vector<uint8_t> over = lit;
        over['b'] = 1;  // three codes of at most 2 bits in a 1-bit slot: over-subscribed
        BitWriter w;
        WriteDynamicHeader(w, over, {1});
        cases.push_back({"over-subscribed literal code", w.Raw(), true, Refusal::BadCodeSet});
    }
    {
        std::vector<uint8_t> noEnd(257, 0);
        noEnd['a'] = 1;
        noEnd['b'] = 1;
        BitWriter w;
        WriteDynamicHeader(w, noEnd, {1});
        cases.push_back({"literal code without end of block", w.Raw(), true, Refusal::BadCodeSet});
    }
    {
        std::vector<uint8_t> l(258, 0);
        l['a'] = 1;
        l[256] = 2;
        l[257] = 2;
        BitWriter w;
        const auto codes = WriteDynamicHeader(w, l, {0});  // no distance codes, then a length code
        w.Code(codes.lit['a'], 1);
        w.Code(codes.lit[257], 2);
        w.Code(0, 1);
        cases.push_back({"match with no distance code", w.Raw(), true, Refusal::BadCode});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InflateBytes(c.stream, 64, c.raw).refusal, c.refusal);
    }
}

TEST_P(Inflater, AcceptsOneShortDistanceCodeAndNone) {
    std::vector<uint8_t> l(258, 0);
    l['a'] = 2;
    l[256] = 2;
    l[257] = 1;  // length 3
    {
        // Only distance code 0 (distance 1), of length 1: an incomplete set that RFC 1951 allows.
        BitWriter w;
        const auto codes = WriteDynamicHeader(w, l, {1});
        w.Code(codes.lit['a'], 2);
        w.Code(codes.lit[257], 1);
        w.Code(codes.dist[0], 1);
        w.Code(codes.lit[256], 2);
        const Decoded d = InflateBytes(w.Raw(), 4, true);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.out, (Bytes{'a', 'a', 'a', 'a'}));
    }
    {
        // No distance codes at all, literals only.
        std::vector<uint8_t> lits(257, 0);
        lits['x'] = 1;
        lits[256] = 1;
        BitWriter w;
        const auto codes = WriteDynamicHeader(w, lits, {0});
        w.Code(codes.lit['x'], 1);
        w.Code(codes.lit['x'], 1);
        w.Code(codes.lit[256], 1);
        const Decoded d = InflateBytes(w.Raw(), 2, true);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.out, (Bytes{'x', 'x'}));
    }
    {
        // A single literal/length code of length 1: a stream of nothing but the end code.
        std::vector<uint8_t> endOnly(257, 0);
        endOnly[256] = 1;
        BitWriter w;
        const auto codes = WriteDynamicHeader(w, endOnly, {0});
        w.Code(codes.lit[256], 1);
        const Decoded d = InflateBytes(w.Raw(), 2, true);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.produced, 0u);
    }
}

// A complete literal code of 282 symbols, 275 of them 12 to 15 bits long: the longest codes go
// through second-level tables, both under the short root a small output gets and under the long
// root of a large output, and literal pairs form only from the short codes.
TEST_P(Inflater, LongCodesThroughSecondLevelTables) {
    std::vector<uint8_t> lit(286, 0);
    const unsigned shortSymbols[7] = {'a', 'b', 'c', 'd', 'e', 256, 'f'};
    const uint8_t shortLengths[7] = {1, 2, 3, 4, 5, 8, 11};  // 1993/2048 of the code space
    for (int i = 0; i < 7; ++i) lit[shortSymbols[i]] = shortLengths[i];
    std::vector<unsigned> longLiterals15, longLiterals12;
    unsigned placed = 0;
    for (unsigned s = 0; s < 282; ++s) {
        if (lit[s]) continue;
        static const uint8_t chain[5] = {12, 13, 14, 15, 15};
        lit[s] = chain[placed % 5];
        if (s < 256 && lit[s] == 15) longLiterals15.push_back(s);
        if (s < 256 && lit[s] == 12) longLiterals12.push_back(s);
        ++placed;
    }
    ASSERT_EQ(placed, 275u);
    BitWriter w;
    const auto codes = WriteDynamicHeader(w, lit, {1});
    Bytes expected;
    for (unsigned s : {longLiterals15.front(), longLiterals15.back(), longLiterals12.back(), unsigned('a'),
                       longLiterals15[longLiterals15.size() / 2]}) {
        w.Code(codes.lit[s], lit[s]);
        expected.push_back(uint8_t(s));
    }
    w.Code(codes.lit[256], lit[256]);
    for (size_t outSize : {expected.size(), size_t(70000)}) {
        const Decoded d = InflateBytes(w.Raw(), outSize, true);
        ASSERT_TRUE(d.ok) << "output of " << outSize << ": " << imaging::RefusalText(d.refusal);
        ASSERT_EQ(d.produced, expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), d.out.begin()));
    }
}

TEST_P(Inflater, TruncatedInputFailsUnlessTheOutputIsComplete) {
    const Bytes data = SampleData(3000, 11);
    for (int level : {0, 1, 9}) {
        const Bytes stream = Deflate(data, level);
        for (size_t cut = 0; cut < stream.size(); ++cut) {
            const Bytes part(stream.begin(), stream.begin() + cut);
            const Decoded d = InflateBytes(part, data.size());
            // Success only when every byte came from real input.
            if (d.ok) {
                ASSERT_EQ(d.produced, data.size()) << "level " << level << " cut " << cut;
                ASSERT_TRUE(d.out == data) << "level " << level << " cut " << cut;
            }
        }
        // Cutting into the deflate data proper must fail.
        EXPECT_EQ(InflateBytes(Bytes(stream.begin(), stream.begin() + stream.size() / 2), data.size()).refusal,
                  Refusal::CompressedDataEnds);
    }
}

TEST_P(Inflater, RandomInputEndsInBoundedTime) {
    std::mt19937 rng(5);
    Bytes out(1 << 16);
    for (int round = 0; round < 2000; ++round) {
        Bytes junk(1 + rng() % 200);
        for (auto& b : junk) b = uint8_t(rng());
        size_t produced = 0;
        Inflate(out.data(), out.size(), junk.data(), junk.size(), &produced);
        ASSERT_LE(produced, out.size());
    }
}

namespace {

// A stream handed over in pieces of one size, the last one shorter.
class Pieces : public imaging::InflateInput {
public:
    Pieces(const Bytes& data, size_t piece) : data_(data), piece_(piece) {}
    bool Next(const uint8_t*& data, size_t& size) override {
        if (at_ >= data_.size()) return false;
        data = data_.data() + at_;
        size = std::min(piece_, data_.size() - at_);
        at_ += size;
        return true;
    }

private:
    const Bytes& data_;
    size_t piece_;
    size_t at_ = 0;
};

}  // namespace

// The PNG decoder inflates in pieces (one per image-data chunk) into a window that slides along the
// output and reads it in rows: every split, window and row length gives the bytes and the refusal
// of one piece into one buffer. Small windows and pieces of one byte put block headers, stored
// blocks, code lengths and back-references across every boundary.
TEST_P(Inflater, PiecesAndSlidingWindowGiveTheSameResult) {
    const Bytes data = SampleData(100000, 3);
    std::vector<std::pair<std::string, Bytes>> streams;
    for (int level : {0, 1, 6, 9}) streams.push_back({"level " + std::to_string(level), Deflate(data, level)});
    streams.push_back({"fixed codes", Deflate(data, 6, Z_FIXED)});
    Bytes damaged = Deflate(data, 6);
    damaged[damaged.size() / 2] ^= 0x5a;
    streams.push_back({"damaged", damaged});
    Bytes cut = Deflate(data, 1);
    cut.resize(cut.size() * 3 / 4);
    streams.push_back({"cut short", cut});
    struct Split {
        size_t piece, batch, row;
    } splits[] = {{1, 7, 1}, {7, 100, 333}, {4096, 4096, 1000}, {1 << 20, 1 << 20, 70000}};
    for (const auto& [what, stream] : streams) {
        const Decoded whole = InflateBytes(stream, data.size() + 10);
        if (what == "cut short") EXPECT_EQ(whole.refusal, Refusal::CompressedDataEnds);
        for (const Split& s : splits) {
            SCOPED_TRACE(what + ", pieces of " + std::to_string(s.piece) + ", window step " + std::to_string(s.batch) +
                         ", rows of " + std::to_string(s.row));
            Pieces pieces(stream, s.piece);
            imaging::Inflater inflater(pieces, stream.size(), whole.out.size(), true);
            imaging::InflatedRows rows(inflater, whole.out.size(), s.row, s.batch);
            Bytes got;
            while (got.size() < whole.out.size()) {
                const size_t length = std::min(s.row, whole.out.size() - got.size());
                const uint8_t* row = rows.Next(length);
                if (!row) break;
                got.insert(got.end(), row, row + length);
            }
            EXPECT_EQ(rows.refusal(), whole.refusal);
            const size_t compared = std::min(got.size(), whole.produced);
            EXPECT_TRUE(std::equal(got.begin(), got.begin() + compared, whole.out.begin()));
            if (whole.ok) {
                ASSERT_EQ(got.size(), whole.out.size());
                EXPECT_TRUE(std::all_of(got.begin() + whole.produced, got.end(), [](uint8_t b) { return b == 0; }))
                    << "past the data the rows read as zeros";
            }
        }
    }
}
