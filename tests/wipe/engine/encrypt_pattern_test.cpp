// The encryption method: the cipher and hash a tick count selects, the encryption of one chunk,
// and the engine with and without a cryptographic provider.
#include <gtest/gtest.h>

#include <algorithm>

#include "Erasmith.h"
#include "engine_fakes.h"
#include "harness/harness.h"
#include "wipe/engine/encrypt_cipher.h"
#include "wipe/engine/encrypt_provider.h"

namespace {

using enginetest::EngineRig;
using enginetest::Filled;

TEST(ChooseAlgorithms, LastDigitPicksTheCipherAndTheDigitBeforeItTheHash) {
    struct Case {
        uint32_t tick;
        bool enhanced;
        ALG_ID cipher, hash;
    } cases[] = {
        {47, true, CALG_RC2, CALG_MD2},          {1000047, false, CALG_RC2, CALG_MD2},
        {120, true, CALG_3DES, CALG_SHA1},       {120, false, CALG_DES, CALG_SHA1},
        {5, true, CALG_DES, CALG_MD2},           // one digit: hash index 0
        {4294967295u, true, CALG_DES, CALG_MD2},  // -1: the minus sign stands before the digit
        {2147483658u, true, CALG_3DES, CALG_MD4},  // read as -2147483638
        {93, true, CALG_RC2, CALG_SHA1},
    };
    for (const Case& c : cases) {
        wipe::CipherChoice choice = wipe::ChooseAlgorithms(c.tick, c.enhanced);
        EXPECT_EQ(choice.cipher, c.cipher) << c.tick;
        EXPECT_EQ(choice.hash, c.hash) << c.tick;
    }
    for (uint32_t digit = 0; digit < 10; ++digit) EXPECT_NE(wipe::ChooseAlgorithms(digit, false).cipher, ALG_ID{CALG_3DES});
}

class EncryptDataTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(provider_.GetProviderHandle(), 0u); }
    wipe::CipherKey Key(ALG_ID cipher, ALG_ID hash) {
        wipe::CipherKey key;
        key.password.assign(30, 0x61);
        key.cipher = cipher;
        key.hash = hash;
        return key;
    }
    wipe::CipherProvider provider_;
};

TEST_F(EncryptDataTest, EveryTableCipherAndHashKeepsTheLengthAndHidesTheData) {
    for (ALG_ID cipher : {CALG_3DES, CALG_DES, CALG_RC4, CALG_RC2}) {
        for (ALG_ID hash : {CALG_MD2, CALG_MD5, CALG_SHA1, CALG_MD4}) {
            SCOPED_TRACE(testing::Message() << std::hex << cipher << " " << hash);
            std::vector<uint8_t> data(4096, 'A');
            wipe::EncryptData(provider_.handle(), data, Key(cipher, hash));
            ASSERT_EQ(data.size(), 4096u);
            EXPECT_NE(data, std::vector<uint8_t>(4096, 'A'));
            EXPECT_NE(data, std::vector<uint8_t>(4096, 0)) << "the provider refused this pair";
        }
    }
}

TEST_F(EncryptDataTest, ChunksTooShortForABlockAreEncryptedToo) {
    for (ALG_ID cipher : {CALG_DES, CALG_3DES, CALG_RC2, CALG_RC4}) {
        SCOPED_TRACE(testing::Message() << std::hex << cipher);
        for (size_t n : {2u, 3u, 4u}) {
            std::vector<uint8_t> data(n, 'A');
            wipe::EncryptData(provider_.handle(), data, Key(cipher, CALG_MD5));
            ASSERT_EQ(data.size(), n);
            EXPECT_NE(data, std::vector<uint8_t>(n, 0)) << n << " bytes became zeros";
            EXPECT_NE(data, std::vector<uint8_t>(n, 'A')) << n << " bytes kept";
        }
    }
    // No provider at all: zeros, never the data itself.
    std::vector<uint8_t> none(64, 'A');
    wipe::EncryptData(0, none, Key(CALG_RC4, CALG_SHA1));
    EXPECT_EQ(none, std::vector<uint8_t>(64, 0));
}

class EncryptPatternTest : public ::testing::Test {
protected:
    harness::ScratchFolder dir_{L"encrypt-pattern"};
};

TEST_F(EncryptPatternTest, EachPassEncryptsThePreviousPassAndTheLengthStays) {
    std::string original = Filled(100000, 'A');
    std::wstring path = dir_.WriteFile(L"enc.bin", original);
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_ENCRYPT;
    rig.settings.Passes = 2;
    rig.settings.ZeroLastWrite = true;  // not used by this method
    ASSERT_TRUE(rig.Overwrite(path));
    const auto& w = rig.files.writes;
    ASSERT_EQ(w.size(), 8u);  // 4 chunks, 2 passes
    std::string content = *harness::ReadFileBytes(path);
    ASSERT_EQ(content.size(), original.size());
    EXPECT_EQ(content.substr(0, 61440), std::string(w[4].bytes.begin(), w[4].bytes.end()));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(w[i].bytes, w[i + 4].bytes);
        EXPECT_NE(w[i].bytes, std::vector<uint8_t>(w[i].bytes.size(), 'A'));
    }
    EXPECT_EQ(rig.files.reads, 8);  // every chunk read before it is encrypted
    EXPECT_TRUE(rig.random.pools.empty());
}

TEST_F(EncryptPatternTest, KeyMaterialIsMadeForEveryChunkOfEveryPass) {
    std::wstring path = dir_.WriteFile(L"keys.bin", Filled(20 * 61440, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_ENCRYPT;
    rig.settings.Passes = 2;
    ASSERT_TRUE(rig.Overwrite(path));
    EXPECT_EQ(rig.files.writes.size(), 40u);
    ASSERT_EQ(rig.random.withinLengths.size(), 40u);
    ASSERT_EQ(rig.random.values.size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_GE(rig.random.values[i], 20);
        EXPECT_LE(rig.random.values[i], 60);
        EXPECT_EQ(rig.random.withinLengths[i], rig.random.values[i] + 1);  // 21 to 61 bytes
    }
}

// A provider that hashes but cannot encrypt with any cipher of the tables: every chunk comes out
// as zeros, which over zeros would overwrite nothing. That is a failed write: the run ends and the
// file is not reported overwritten.
TEST_F(EncryptPatternTest, AChunkThatWouldStayAsItWasFailsLikeAFailedWrite) {
    rt::UniqueCryptProv probe;
    if (!::CryptAcquireContextW(probe.put(), nullptr, nullptr, PROV_DSS, CRYPT_VERIFYCONTEXT))
        GTEST_SKIP() << "no provider without ciphers here";
    std::wstring path = dir_.WriteFile(L"zeros.bin", Filled(5000, '\0'));
    EngineRig rig;
    rig.acquireWith = [](bool& enhanced) {
        enhanced = true;
        rt::UniqueCryptProv dss;
        ::CryptAcquireContextW(dss.put(), nullptr, nullptr, PROV_DSS, CRYPT_VERIFYCONTEXT);
        return dss;
    };
    rig.settings.WipeMethod = WIPE_ENCRYPT;
    EXPECT_FALSE(rig.Overwrite(path));
    EXPECT_TRUE(rig.files.writes.empty());
    EXPECT_TRUE(wipe::StopRequested());
    EXPECT_EQ(harness::ReadFileBytes(path), Filled(5000, '\0'));
}

// The XOR of two byte runs of the same length.
std::string Xor(const std::string& a, const std::string& b) {
    std::string out(a.size(), '\0');
    for (size_t i = 0; i < a.size(); ++i) out[i] = static_cast<char>(a[i] ^ b[i]);
    return out;
}

// Under a stream cipher, one key gives every chunk the same keystream: a chunk encrypted twice is
// its original again, and two chunks encrypted once XOR to the XOR of their originals. Every chunk
// of every pass gets key material of its own, so neither can happen.
TEST_F(EncryptPatternTest, NoChunkKeepsItsBytesOrSharesAKeystreamWithAnother) {
    constexpr size_t kChunk = 61440, kChunks = 6;
    std::string original;
    uint32_t state = 99;
    for (size_t i = 0; i < kChunk * kChunks; ++i) original += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    for (int32_t passes : {1, 2}) {
        SCOPED_TRACE(testing::Message() << passes << " passes");
        std::wstring path = dir_.WriteFile(L"stream" + std::to_wstring(passes) + L".bin", original);
        EngineRig rig;
        rig.clock.tick = 1006;  // every tick count ends in 6: the stream cipher (RC4) every time
        rig.clock.step = 200;
        rig.settings.WipeMethod = WIPE_ENCRYPT;
        rig.settings.Passes = passes;
        ASSERT_TRUE(rig.Overwrite(path));
        const std::string wiped = *harness::ReadFileBytes(path);
        ASSERT_EQ(wiped.size(), original.size());
        for (size_t i = 0; i < kChunks; ++i) {
            const std::string c = wiped.substr(i * kChunk, kChunk), p = original.substr(i * kChunk, kChunk);
            EXPECT_NE(c, p) << "chunk " << i << " holds its original bytes";
            for (size_t j = i + 1; j < kChunks; ++j) {
                EXPECT_NE(Xor(c, wiped.substr(j * kChunk, kChunk)), Xor(p, original.substr(j * kChunk, kChunk)))
                    << "chunks " << i << " and " << j << " share a keystream";
            }
        }
    }
}

TEST_F(EncryptPatternTest, AReadBackMismatchIsReportedAsEncrypted) {
    std::wstring path = dir_.WriteFile(L"verify.bin", Filled(5000, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_ENCRYPT;
    rig.settings.VerifyData = true;
    rig.settings.LogData = true;
    rig.files.spoilReads = true;
    EXPECT_FALSE(rig.Overwrite(path));
    std::vector<std::wstring> log = rig.events.logLines();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find(L"Position:  4096   Pattern:  Encrypted"), std::wstring::npos);
}

TEST_F(EncryptPatternTest, WithoutAProviderTheFileIsLeftAloneAndFails) {
    std::wstring path = dir_.WriteFile(L"noprov.bin", Filled(5000, 'A'));
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EngineRig rig;
    rig.providerAvailable = false;
    rig.settings.WipeMethod = WIPE_ENCRYPT;
    rig.settings.LogData = true;
    EXPECT_FALSE(rig.Overwrite(path));
    EXPECT_EQ(rig.acquisitions, 2);  // at construction, and again when the engine needs it
    EXPECT_EQ(rig.files.opens, 0);
    EXPECT_NE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(harness::ReadFileBytes(path), Filled(5000, 'A'));
    EXPECT_EQ(rig.events.logLines(), std::vector<std::wstring>{L"     File:  " + path + L"\r\n" + std::wstring(23, L' ') + L"0 "});
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_NE(rig.boxes.shown()[0].text.find(L"EncryptPattern"), std::wstring::npos);
    EXPECT_NE(rig.boxes.shown()[0].text.find(L"ERROR File:  " + path + L"\r\n0 "), std::wstring::npos);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(EncryptPatternTest, AReleasedProviderIsAcquiredAgainOnItsNextUse) {
    std::wstring path = dir_.WriteFile(L"release.bin", Filled(3000, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_ENCRYPT;
    ASSERT_TRUE(rig.Overwrite(path));
    ASSERT_TRUE(rig.Overwrite(path));
    EXPECT_EQ(rig.acquisitions, 1);  // kept between files
    rig.engine().ReleaseProvider();
    rig.engine().ReleaseProvider();  // twice is harmless
    ASSERT_TRUE(rig.Overwrite(path));
    EXPECT_EQ(rig.acquisitions, 2);
}

}  // namespace
