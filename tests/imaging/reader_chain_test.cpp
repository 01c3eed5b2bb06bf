// The image's reader chain under Wine: which reason a load through the readers gives for files and
// byte ranges that no reader takes, that a reader takes but cannot decode, and that decode.
#include "imaging/reader_chain.h"

#include "imaging/image32.h"
#include "imaging/optional_libraries.h"
#include "harness/harness.h"
#include "refusal_print.h"

#include <gtest/gtest.h>

namespace {

using imaging::Refusal;

std::wstring SuiteImage(const wchar_t* name) { return harness::TestDataFolder() + L"\\imaging\\pngsuite\\" + name; }

// A file that cannot be read gives an empty vector, just as an empty file does, so callers test
// for emptiness before they index into the bytes.
std::vector<uint8_t> FileBytes(const std::wstring& path) {
    auto bytes = harness::ReadFileBytes(path);
    return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>();
}

// The file reader handed to the chain. It replaces whatever `bytes` held, even on failure, and an
// empty file counts as unreadable.
bool ReadWhole(const std::wstring& path, std::vector<uint8_t>& bytes) {
    bytes = FileBytes(path);
    return !bytes.empty();
}

Refusal LoadBytes(const std::vector<uint8_t>& bytes, cImage32& image) {
    std::vector<uint8_t> fileBytes;
    // The path passed below is empty, so these bytes are the load's only source.
    const imaging::ReaderBytes source{bytes, 0, int32_t(bytes.size()), 0, 0};
    return imaging::LoadThroughReaders(L"", source, image, ReadWhole, fileBytes);
}

}  // namespace

TEST(ReaderChain, ReasonOfEachOutcome) {
    // Stays in scope to the end of the test, so that all four cases load under the same library
    // choice.
    imaging::ScopedLibraryChoice choice(harness::SuiteFolder(), false);
    const std::vector<uint8_t> png = FileBytes(SuiteImage(L"basn6a08.png"));
    ASSERT_FALSE(png.empty());
    std::vector<uint8_t> badCrc = png;
    // IEND fills the last 12 bytes and the IDAT checksum the 4 before them, so size - 20 is the
    // fourth-last data byte. Flipping one bit leaves the length and the stored checksum as they
    // were, and only the sum no longer agrees.
    badCrc[png.size() - 20] ^= 1;  // inside the last IDAT
    // Only the end of IEND's checksum is lost. The pixel data are complete, and the load must be
    // refused all the same.
    std::vector<uint8_t> truncated(png.begin(), png.end() - 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Refusal refusal;
    } cases[] = {
        {"a PNG", png, Refusal::None},
        {"bytes no reader takes", std::vector<uint8_t>(100, 'x'), Refusal::NotRecognised},
        {"a PNG with a damaged IDAT", badCrc, Refusal::BadChecksum},
        {"a PNG without its last byte", truncated, Refusal::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage32 image;
        EXPECT_EQ(LoadBytes(c.bytes, image), c.refusal);
        // A refusal must leave no bitmap behind. The image is new for each case, so a handle
        // cannot come from an earlier one.
        EXPECT_EQ(image.handle() != nullptr, c.refusal == Refusal::None);
    }
}

TEST(ReaderChain, FilesAreOpenedOnceAndPngReadsItsOwn) {
    imaging::ScopedLibraryChoice choice(harness::SuiteFolder(), false);
    harness::ScratchFolder folder(L"reader_chain");
    const std::vector<uint8_t> none;
    // A length of zero leaves the file at the path as the source of each load below.
    const imaging::ReaderBytes noBytes{none, 0, 0, 0, 0};
    std::vector<uint8_t> fileBytes;
    cImage32 image;
    EXPECT_EQ(imaging::LoadThroughReaders(folder / L"missing.png", noBytes, image, ReadWhole, fileBytes),
              Refusal::UnreadableSource);
    EXPECT_EQ(imaging::LoadThroughReaders(SuiteImage(L"basn6a08.png"), noBytes, image, ReadWhole, fileBytes),
              Refusal::None);
    EXPECT_EQ(image.Width(), 32);
    // ReadWhole would have put the whole file into fileBytes, so an empty vector shows that it was
    // not used for this PNG.
    EXPECT_TRUE(fileBytes.empty()) << "the PNG reader reads the file chunk by chunk";
    const std::wstring text = folder.WriteFile(L"text.bin", std::string(100, 'x'));
    EXPECT_EQ(imaging::LoadThroughReaders(text, noBytes, image, ReadWhole, fileBytes), Refusal::NotRecognised);
    // The image still held the 32-pixel picture of the load before. A refused load must drop it,
    // not leave the old picture in place.
    EXPECT_EQ(image.handle(), nullptr);
}
