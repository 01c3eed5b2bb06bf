// The BMP, GIF and icon readers on public sample images (used in place from their Debian packages)
// and on icon and cursor samples built with icotool: every decodable sample matches its reference
// pixel for pixel after premultiplying; every broken one is refused within a bounded memory use.
#include "imaging/gif_frame.h"
#include "imaging/image32.h"
#include "imaging/optional_libraries.h"
#include "imaging/png_decoder.h"
#include "imaging/reader_chain.h"
#include "harness/harness.h"
#include "runtime/core/text.h"
#include "chain_load.h"
#include "imaging/pixel_hash.h"
#include "sample_pixels.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <map>

namespace {

using samples::Pixels;

std::wstring DataFolder(const wchar_t* sub) { return harness::TestDataFolder() + L"\\imaging\\" + sub; }

std::vector<std::wstring> FilesIn(const std::wstring& folder, const wchar_t* pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return names;
}

std::string Text(const std::wstring& s) { return rt::ToUtf8(s); }

// A PNG reference through the image's PNG reader, which its own tests hold to libpng's pixels.
Pixels PngReference(const std::wstring& path) {
    cImage32 image;
    if (!image.LoadPicture_File(path)) return {};
    return samples::Held(image);
}

// The same premultiplied truncating, as the icon reader premultiplies (the PNG reader rounds plain
// PNGs, as GDI+ does).
Pixels TruncatedPngReference(const std::wstring& path) {
    const std::string bytes = harness::ReadFileBytes(path).value_or("");
    imaging::MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    imaging::PngDecodeOptions truncated;
    truncated.premultiplication = imaging::Premultiplication::Truncated;
    cImage32 image;
    if (imaging::DecodePngChunks(source, image, truncated) != imaging::Refusal::None) return {};
    return samples::Held(image);
}

struct Loaded {
    bool ok;
    Pixels pixels;
    int32_t kind;
};

Loaded Load(const std::wstring& path, int32_t cx = 0, int32_t cy = 0) {
    cImage32 image;
    const bool ok = image.LoadPicture_File(path, cx, cy);
    return {ok, samples::Held(image), image.ImageType()};
}

// "key = value" lines of a test description; keys of a "[name]" section other than "config" are
// given as "name.key".
std::map<std::string, std::string> ReadSettings(const std::wstring& path) {
    std::map<std::string, std::string> settings;
    const std::string text = harness::ReadFileBytes(path).value_or("");
    std::string section;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (line.size() > 2 && line.front() == '[') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t eq = line.find(" =");
        if (eq == std::string::npos || line[0] == '#') continue;
        const std::string key = (section == "config" ? "" : section + ".") + line.substr(0, eq);
        settings[key] = eq + 3 <= line.size() ? line.substr(eq + 3) : "";
    }
    return settings;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// The reference's colours under the alpha bytes of a 32-bit top-down BMP, premultiplied.
Pixels WithBmpAlpha(Pixels reference, const std::string& bmp) {
    const size_t offset = uint8_t(bmp[10]) | (uint8_t(bmp[11]) << 8);
    for (int32_t y = 0; y < reference.height; ++y) {
        for (int32_t x = 0; x < reference.width; ++x) {
            uint8_t* p = &reference.bgra[(size_t(reference.height - 1 - y) * reference.width + x) * 4];
            const unsigned a = uint8_t(bmp[offset + (size_t(y) * reference.width + x) * 4 + 3]);
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] * a / 255);
            p[3] = uint8_t(a);
        }
    }
    return reference;
}

// The working set's peak: under Wine the private bytes leave out what the system's decoders hold.
SIZE_T PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

class SampleImages : public ::testing::Test {
protected:
    // The PNG references are read by the own decoder, never by GDI+.
    imaging::ScopedLibraryChoice choice_{harness::SuiteFolder(), false};
};

}  // namespace

TEST_F(SampleImages, BmpFilesMatchTheirReferences) {
    const std::wstring xImage = DataFolder(L"packages\\x-image"), reftests = DataFolder(L"packages\\pixbuf\\reftests");
    enum Expect {
        kExact,
        // The reference shows the colours opaque; the file's alpha bytes carry straight alpha.
        kFileAlpha,
        // The system loader ignores the file's alpha mask: the pixels the reference holds opaque match.
        kWhereOpaque,
    };
    struct Case {
        std::wstring bmp, reference;
        Expect expect;
        int32_t kind;
    } cases[] = {
        {xImage + L"\\colormap.bmp", xImage + L"\\colormap.png", kExact, imaging::kImageBitmap},
        {xImage + L"\\video-001.bmp", xImage + L"\\video-001.png", kExact, imaging::kImageBitmap},
        {xImage + L"\\yellow_rose-small.bmp", xImage + L"\\yellow_rose-small.png", kFileAlpha,
         imaging::kImageBitmapStraightAlpha},
        {xImage + L"\\yellow_rose-small-v5.bmp", xImage + L"\\yellow_rose-small-v5.png", kExact,
         imaging::kImageBitmapStraightAlpha},
        {reftests + L"\\mandatory-bitmasks.bmp", reftests + L"\\mandatory-bitmasks.bmp.ref.png", kWhereOpaque,
         imaging::kImageBitmap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.bmp));
        Pixels reference = PngReference(c.reference);
        ASSERT_GT(reference.width, 0) << "reference " << Text(c.reference) << " (scripts/setup.sh installs it)";
        const Loaded got = Load(c.bmp);
        ASSERT_TRUE(got.ok);
        EXPECT_EQ(got.kind, c.kind);
        Pixels compared = got.pixels;
        if (c.expect == kFileAlpha) reference = WithBmpAlpha(reference, *harness::ReadFileBytes(c.bmp));
        if (c.expect == kWhereOpaque) {
            size_t opaque = 0;
            for (size_t i = 3; i < reference.bgra.size() && compared.bgra.size() == reference.bgra.size(); i += 4) {
                if (reference.bgra[i] == 255) ++opaque;
                else std::copy(&reference.bgra[i - 3], &reference.bgra[i + 1], &compared.bgra[i - 3]);
            }
            EXPECT_GT(opaque, reference.bgra.size() / 16) << "pixels compared";
        }
        EXPECT_EQ(samples::FirstDifference(compared, reference), "");
    }
}

// The Go image samples against the reference list that gif_reference_test holds to stb_image.
TEST_F(SampleImages, GoGifsMatchTheReferenceList) {
    const auto reference =
        pngtest::ParseReferenceList(harness::ReadFileBytes(DataFolder(L"gif_references.txt")).value_or(""));
    ASSERT_GE(reference.size(), 4u);
    const std::wstring folder = DataFolder(L"packages\\go-image");
    for (const auto& [name, line] : reference) {
        SCOPED_TRACE(name);
        cImage32 image;
        ASSERT_TRUE(image.LoadPicture_File(folder + L"\\" + rt::FromUtf8(name)));
        const Pixels held = samples::Held(image);
        EXPECT_EQ(pngtest::ReferenceLine(name, held.width, held.height,
                                         pngtest::Fnv1a64(held.bgra.data(), held.bgra.size())),
                  line);
    }
    // Its image data begin without a clear code, which the reference decoder refuses.
    cImage32 triangle;
    ASSERT_TRUE(triangle.LoadPicture_File(folder + L"\\triangle-001.gif"));
    EXPECT_EQ(triangle.Width(), 256);
    EXPECT_EQ(triangle.Height(), 128);
}

// The GIF suite lists its tests (a "#" marks those its own decoder leaves out); each names its
// input, its logical screen and the pixels of its frames. The first frame is compared where it lies
// inside the screen. A test without frames is a broken file.
TEST_F(SampleImages, GifSuiteFirstFrames) {
    const std::wstring suite = DataFolder(L"packages\\pixbuf\\gif-test-suite");
    std::vector<std::string> tests;
    for (std::string name : Split(harness::ReadFileBytes(suite + L"\\TESTS").value_or("")))
        if (!name.empty() && name[0] != '#') tests.push_back(name);
    ASSERT_GE(tests.size(), 60u) << Text(suite) << " (scripts/setup.sh installs it)";
    int matched = 0, refused = 0;
    for (const std::string& test : tests) {
        SCOPED_TRACE(test);
        auto settings = ReadSettings(suite + L"\\" + rt::FromUtf8(test) + L".conf");
        const std::wstring input = suite + L"\\" + rt::FromUtf8(settings["input"]);
        const std::string firstFrame = settings["frames"].substr(0, settings["frames"].find(','));
        // Through the readers themselves: many files of the suite are below the image's smallest source.
        const std::string bytes = harness::ReadFileBytes(input).value_or("");
        cImage32 image;
        const bool loaded = samples::LoadThroughChain(bytes, image) == imaging::Refusal::None;
        if (test == "plain-text") {
            // A plain-text extension is skipped like any other; the frame after it is read.
            EXPECT_TRUE(loaded);
            EXPECT_EQ(image.Width(), 40);
            continue;
        }
        if (test == "invalid-colors") {
            // Its one pixel has an index the two-colour table lacks: transparent, not read past the table.
            ASSERT_TRUE(loaded);
            EXPECT_TRUE(image.Alpha());
            EXPECT_EQ(samples::Held(image).bgra, std::vector<uint8_t>(4, 0));
            continue;
        }
        if (firstFrame.empty()) {
            EXPECT_FALSE(loaded) << "a broken GIF";
            refused += !loaded;
            continue;
        }
        ASSERT_TRUE(loaded);
        EXPECT_EQ(image.ImageType(), imaging::kImageGif);
        const imaging::GifFrame frame = imaging::PlanGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                         imaging::kMaxDecodedPixels)
                                            .frame;
        const int32_t screenW = std::stoi(settings["width"]), screenH = std::stoi(settings["height"]);
        const std::wstring pixels = suite + L"\\" + rt::FromUtf8(settings[firstFrame + ".pixels"]);
        const Pixels screen = samples::FromRgba(harness::ReadFileBytes(pixels).value_or(""), screenW, screenH);
        ASSERT_EQ(screen.width, screenW) << "reference pixels";
        const Pixels held = samples::Held(image);
        ASSERT_EQ(held.width, frame.width);
        ASSERT_EQ(held.height, frame.height);
        const int32_t w = std::max(0, std::min<int32_t>(frame.left + frame.width, screenW) - frame.left);
        const int32_t h = std::max(0, std::min<int32_t>(frame.top + frame.height, screenH) - frame.top);
        const std::string difference = samples::FirstDifference(samples::Crop(held, 0, 0, w, h),
                                                                samples::Crop(screen, frame.left, frame.top, w, h));
        EXPECT_EQ(difference, "");
        matched += difference.empty();
    }
    std::printf("GIF suite: %d of %zu first frames matched, %d broken files refused\n", matched, tests.size(), refused);
}

// Icons and cursors built with icotool from pictures drawn by make_icon_samples.py, each source
// picture the reference of its entry; and the icon reference tests of the pixbuf samples.
TEST_F(SampleImages, IconsAndCursorsMatchTheirSources) {
    const std::wstring icons = DataFolder(L"icons"), reftests = DataFolder(L"packages\\pixbuf\\reftests");
    struct Case {
        std::wstring file;
        int32_t cx, cy;
        std::wstring reference;
        int32_t kind;
    } cases[] = {
        {icons + L"\\depth1.ico", 0, 0, icons + L"\\d1_16.png", imaging::kImageIconMasked},
        {icons + L"\\depth4.ico", 0, 0, icons + L"\\d4_32.png", imaging::kImageIconMasked},
        {icons + L"\\depth8.ico", 0, 0, icons + L"\\d8_48.png", imaging::kImageIconMasked},
        {icons + L"\\depth24.ico", 0, 0, icons + L"\\d24_24.png", imaging::kImageIconMasked},
        {icons + L"\\depth32.ico", 0, 0, icons + L"\\d32_32.png", imaging::kImageIconAlpha},
        {icons + L"\\nonsquare.ico", 0, 0, icons + L"\\d4_32x16.png", imaging::kImageIconMasked},
        {icons + L"\\png256.ico", 256, 256, icons + L"\\png_256.png", imaging::kImagePngIconEntry},
        {icons + L"\\hotspot.cur", 0, 0, icons + L"\\arrow_32.png", imaging::kImageCursorAlpha},
        // Entries 16, 32 and 48 pixels at 32 bits and a 256-pixel PNG: the wanted size chooses.
        {icons + L"\\several.ico", 0, 0, icons + L"\\d32_32.png", imaging::kImageIconAlpha},
        {icons + L"\\several.ico", 16, 16, icons + L"\\d1_16.png", imaging::kImageIconAlpha},
        {icons + L"\\several.ico", 48, 48, icons + L"\\d8_48.png", imaging::kImageIconAlpha},
        {icons + L"\\several.ico", 100, 100, icons + L"\\png_256.png", imaging::kImagePngIconEntry},
        {reftests + L"\\squares.ico", 0, 0, reftests + L"\\squares.ico.ref.png", imaging::kImageIconMasked},
        // Its reference shows the largest entry.
        {reftests + L"\\bug785447.ico", 128, 128, reftests + L"\\bug785447.ico.ref.png", imaging::kImageIconAlpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.file) + " at " + std::to_string(c.cx));
        const Pixels reference =
            c.kind == imaging::kImagePngIconEntry ? PngReference(c.reference) : TruncatedPngReference(c.reference);
        ASSERT_GT(reference.width, 0) << "reference " << Text(c.reference);
        const Loaded got = Load(c.file, c.cx, c.cy);
        ASSERT_TRUE(got.ok);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(samples::FirstDifference(got.pixels, reference), "");
    }
}

// Damaged and deliberately malformed files: those known broken are refused; the randomly modified
// ones may load or not, but none may crash or take unbounded memory.
TEST_F(SampleImages, BrokenFilesAreRefusedWithinBoundedMemory) {
    const std::wstring fail = DataFolder(L"packages\\pixbuf\\fail"), modified = DataFolder(L"packages\\pixbuf\\randomly-modified");
    int refused = 0, total = 0;
    for (const wchar_t* pattern : {L"*.bmp", L"*.gif", L"*.ico"}) {
        for (const std::wstring& name : FilesIn(fail, pattern)) {
            SCOPED_TRACE(Text(name));
            const std::string bytes = harness::ReadFileBytes(fail + L"\\" + name).value_or("");
            cImage32 image;
            const imaging::Refusal refusal = samples::LoadThroughChain(bytes, image);
            EXPECT_NE(refusal, imaging::Refusal::None);
            EXPECT_EQ(image.handle(), nullptr);
            refused += refusal != imaging::Refusal::None;
            ++total;
        }
    }
    EXPECT_GE(total, 10);
    int loaded = 0, tried = 0;
    for (const wchar_t* pattern : {L"*.bmp", L"*.gif", L"*.ico"}) {
        for (const std::wstring& name : FilesIn(modified, pattern)) {
            cImage32 image;
            loaded += samples::LoadThroughChain(harness::ReadFileBytes(modified + L"\\" + name).value_or(""), image) ==
                      imaging::Refusal::None;
            ++tried;
        }
    }
    EXPECT_GE(tried, 5);
    EXPECT_LT(PeakMemory(), SIZE_T(512) << 20) << "peak memory of the whole test";
    std::printf("broken files: %d of %d refused; randomly modified: %d of %d loaded; peak %zu MiB\n", refused, total,
                loaded, tried, size_t(PeakMemory() >> 20));
}
