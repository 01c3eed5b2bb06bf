// cImage32: the DIB section and its DC, loading through the chain, fitting, drawing, copying, saving.
#include "imaging/image32.h"
#include "imaging/optional_libraries.h"
#include "runtime/core/dib_surface.h"
#include "harness/harness.h"
#include "runtime/core/message_box.h"
#include "runtime/core/windows_version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

std::wstring SuiteImage(const wchar_t* name) {
    return harness::TestDataFolder() + L"\\imaging\\pngsuite\\" + name;
}

// A file that can't be read comes back as an empty vector, so a test that needs the bytes has to
// check for that itself.
std::vector<uint8_t> FileBytes(const std::wstring& path) {
    auto bytes = harness::ReadFileBytes(path);
    return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>();
}

// An image of `pixels` (B, G, R, A each, bottom row first).
void Fill(cImage32& image, int32_t width, int32_t height, std::initializer_list<uint8_t> pixels, bool alpha) {
    // A failed ASSERT here leaves only Fill, not the calling test, which then goes on with
    // whatever image it has.
    ASSERT_TRUE(image.InitializeDIB(width, height));
    // Checked before the copy, because the copy length comes from the list: 2 x 2 pixels need
    // exactly 16 values.
    ASSERT_EQ(pixels.size(), size_t(width) * height * 4);
    // At 32 bits a row needs no padding, so the whole image is one run of width * height * 4
    // bytes.
    std::memcpy(image.BitsPointer(), pixels.begin(), pixels.size());
    // The alpha flag and the type are set after InitializeDIB, which leaves a new image with no
    // alpha and type 0.
    image.SetAlpha(alpha);
    image.SetImageType(imaging::kImagePng);
}

// A 32-bit bottom-up DIB in a memory DC, filled with one colour (0x00RRGGBB as stored).
class Canvas {
public:
    Canvas(int width, int height, uint32_t colour)
        : dib_(rt::DibSurface::Create(width, height, rt::DibRows::BottomUp)) {
        dib_.Fill(colour);
    }
    HDC dc() const { return dib_.Dc(); }
    // The pixel at (x, y) counted from the top, as 0x00RRGGBB.
    uint32_t At(int x, int y) const { return dib_.Pixel(x, y) & 0xffffff; }

private:
    rt::DibSurface dib_;
};

// Loads here go through the own decoder, with zlib from the installation folder.
class OwnDecoder : public testing::Environment {
public:
    // gtest calls this once before the first test and TearDown after the last, so the library
    // choice holds for every test in the program, not only those of this suite.
    void SetUp() override { choice_ = std::make_unique<imaging::ScopedLibraryChoice>(harness::SuiteFolder(), false); }
    void TearDown() override { choice_.reset(); }

private:
    std::unique_ptr<imaging::ScopedLibraryChoice> choice_;
};
// Registered during static initialisation, so it is in place before the tests are run. gtest takes
// ownership of the object, so nothing here deletes it.
testing::Environment* const kOwnDecoder = testing::AddGlobalTestEnvironment(new OwnDecoder);

}  // namespace

TEST(Image32, InitializeDIB) {
    cImage32 image;
    // The sign of the height is dropped: -7 gives a 7-row image, and a row of 10 pixels takes 10 *
    // 4 = 40 bytes.
    ASSERT_TRUE(image.InitializeDIB(10, -7));
    EXPECT_EQ(image.Width(), 10);
    EXPECT_EQ(image.Height(), 7);
    EXPECT_EQ(image.ScanWidth(), 40);
    BITMAP bm{};
    ASSERT_EQ(::GetObjectW(image.handle(), sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmHeight, 7);
    const uint8_t* bits = image.BitsPointer();
    EXPECT_TRUE(std::all_of(bits, bits + 10 * 7 * 4, [](uint8_t b) { return b == 0; }));
    EXPECT_FALSE(image.Alpha());
    EXPECT_EQ(image.ImageType(), 0);

    // The first refusal meets the 10 x 7 image made above, so it also shows that a failed call
    // drops the present image. 70000 x 70000 would need 19,600,000,000 bytes, more than 32 bits
    // can count.
    for (auto size : {std::pair<int, int>{10, 0}, {-1, 5}, {0, 5}, {70000, 70000}}) {
        EXPECT_FALSE(image.InitializeDIB(size.first, size.second)) << size.first << "x" << size.second;
        EXPECT_EQ(image.handle(), nullptr);
        EXPECT_EQ(image.BitsPointer(), nullptr);
        EXPECT_EQ(image.Width(), 0);
    }
}

// The code is 0 for NT and for an unknown version, 1 for Windows 95 and 3 for later 9x. The minor
// version alone can give 3, as with 4.10 build 1998. Otherwise the low word of the build decides,
// read as signed: 0x0BB8 is 3000 and gives 3, 0xC000 is -16384 and gives 1.
TEST(Image32, PlatformCodeFromTheSystemsVersion) {
    struct Case {
        const char* what;
        std::optional<rt::WindowsVersion> version;
        int32_t code;
    } cases[] = {
        {"NT family", rt::WindowsVersion{VER_PLATFORM_WIN32_NT, 5, 1, 2600}, 0},
        {"no answer", std::nullopt, 0},
        {"Windows 95", rt::WindowsVersion{VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950}, 1},
        {"9x minor 10", rt::WindowsVersion{VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1998}, 3},
        // Only the low word of a 9x build number counts; a negative one is below 3000.
        {"build 3000 in the low word", rt::WindowsVersion{VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0x04000BB8}, 3},
        {"low word negative", rt::WindowsVersion{VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0x0000C000}, 1},
    };
    for (const Case& c : cases) {
        // Declared before the seam that refers to it, so it is destroyed after the seam has been
        // taken away.
        rt::FixedVersionFacts facts(c.version);
        rt::ScopedVersionFacts seam(facts);
        EXPECT_EQ(imaging::DetectPlatformCode(), c.code) << c.what;
        // An image built without an argument finds its platform code in the constructor, so it has
        // to be built while the seam is in place.
        EXPECT_EQ(cImage32().platformCode(), c.code) << c.what;
    }
}

TEST(Image32, OwnDeviceContext) {
    cImage32 image;
    image.ManageOwnDC(true);
    ASSERT_TRUE(image.InitializeDIB(4, 4));
    HDC first = image.LoadDIBinDC(true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(::GetCurrentObject(first, OBJ_BITMAP), image.handle());
    // Asking again while the DC is held returns the same one instead of making a second.
    EXPECT_EQ(image.LoadDIBinDC(true), first);
    // False gives up the selection and returns null, but with ManageOwnDC on the DC itself lives
    // until the image is destroyed.
    EXPECT_EQ(image.LoadDIBinDC(false), nullptr);
    EXPECT_EQ(::GetObjectType(first), DWORD(OBJ_MEMDC)) << "kept while ManageOwnDC is true";
    image.DestroyDIB();
    // GetObjectType returns 0 for a handle that no longer names a GDI object, which is how the
    // deletion is seen.
    EXPECT_EQ(::GetObjectType(first), 0u) << "deleted with the image";

    cImage32 unmanaged;
    ASSERT_TRUE(unmanaged.InitializeDIB(4, 4));
    HDC temporary = unmanaged.LoadDIBinDC(true);
    ASSERT_NE(temporary, nullptr);
    unmanaged.LoadDIBinDC(false);
    EXPECT_EQ(::GetObjectType(temporary), 0u);
    // After the temporary DC is gone, the image can still be selected into a new one; the call
    // after this releases it again.
    EXPECT_EQ(unmanaged.LoadDIBinDC(true) != nullptr, true);
    unmanaged.LoadDIBinDC(false);
    cImage32 empty;
    EXPECT_EQ(empty.LoadDIBinDC(true), nullptr);
}

// The smaller of the two ratios is used for both sides: 20 x 10 into 40 x 15 at mode 0 takes 1.5,
// not 2, and gives 30 x 15. Modes 0 and 2 enlarge, while 1, 5 and -1 leave a smaller image at its
// own size. Results are cut, not rounded: 48 x 32 into 40 x 40 gives a height of 26.67, so 26, and
// a width of 39 where exact arithmetic would give 40.
TEST(Image32, ScaleImage) {
    struct Case {
        int w, h, destW, destH, mode, newW, newH;
    } cases[] = {
        {32, 32, 256, 256, 1, 32, 32}, {32, 32, 256, 256, 0, 256, 256}, {32, 32, 256, 256, 2, 256, 256},
        {32, 32, 256, 256, 5, 32, 32}, {48, 32, 40, 40, 0, 39, 26},     {48, 32, 40, 40, 1, 39, 26},
        {20, 10, 40, 15, 1, 20, 10},   {20, 10, 40, 15, 0, 30, 15},     {20, 10, 40, 15, -1, 20, 10},
    };
    for (const Case& c : cases) {
        cImage32 image;
        ASSERT_TRUE(image.InitializeDIB(c.w, c.h));
        int32_t w = -1, h = -1;
        image.ScaleImage(c.destW, c.destH, w, h, c.mode);
        EXPECT_EQ(w, c.newW) << c.w << "x" << c.h << " into " << c.destW << "x" << c.destH << " mode " << c.mode;
        EXPECT_EQ(h, c.newH) << c.w << "x" << c.h << " into " << c.destW << "x" << c.destH << " mode " << c.mode;
    }
    cImage32 empty;
    // Recognisable values, to show that with no image the outputs are left as the caller set them.
    int32_t w = 7, h = 8;
    empty.ScaleImage(100, 100, w, h, 0);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
}

TEST(Image32, RenderBlendsPremultipliedPixels) {
    // Top row: opaque red, fully transparent; bottom row: half-transparent green (premultiplied), white.
    cImage32 image;
    // The bottom row comes first in the list, so the green and white pixels are given before the
    // red and the transparent one.
    Fill(image, 2, 2, {0, 128, 0, 128, 255, 255, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0}, true);
    Canvas canvas(4, 4, 0x000000ff);  // blue
    // The width is passed by reference: 0 asks for the image's own width, which Render writes
    // back. The height is passed by value, so nothing comes back for it.
    int32_t dX = 0;
    ASSERT_TRUE(image.Render(canvas.dc(), 1, 1, dX, 0, 100));
    EXPECT_EQ(dX, 2) << "the natural width goes back to the caller";
    EXPECT_EQ(canvas.At(1, 1), 0xff0000u);
    EXPECT_EQ(canvas.At(2, 1), 0x0000ffu) << "alpha 0 leaves the background";
    EXPECT_EQ(canvas.At(2, 2), 0xffffffu);
    EXPECT_EQ(canvas.At(1, 2), 0x00807fu) << "128 green over blue: 128 + 255 * 127 / 255";
    EXPECT_EQ(canvas.At(0, 0), 0x0000ffu) << "nothing outside the target";
    EXPECT_EQ(canvas.At(3, 3), 0x0000ffu);
}

// The level is opacity * 255 / 100 with halves rounded to the even number: 50 gives 127.5 and so
// 128, but 30 gives 76.5 and so 76. The sign is ignored and values above 100 wrap: 150 draws as
// 50, while 200 and -100 draw at full strength.
TEST(Image32, RenderOpacity) {
    // Opaque white over black: each channel comes out as the constant alpha itself.
    struct Case {
        int32_t opacity;
        uint8_t level;
    } cases[] = {{100, 255}, {200, 255}, {-100, 255}, {50, 128}, {150, 128}, {10, 26}, {30, 76}, {70, 178}, {90, 230}};
    // The pixel is opaque, so the blend with per-pixel alpha and the one without it must give the
    // same result.
    for (bool alpha : {true, false}) {
        for (const Case& c : cases) {
            cImage32 image;
            Fill(image, 1, 1, {255, 255, 255, 255}, alpha);
            Canvas canvas(1, 1, 0);
            int32_t dX = 1;
            ASSERT_TRUE(image.Render(canvas.dc(), 0, 0, dX, 1, c.opacity));
            // The multiplication puts the level into all three channels: 128 becomes 0x808080.
            EXPECT_EQ(canvas.At(0, 0), uint32_t(c.level) * 0x010101u) << "opacity " << c.opacity << " alpha " << alpha;
        }
    }
    cImage32 image;
    Fill(image, 1, 1, {255, 255, 255, 255}, false);
    Canvas canvas(1, 1, 0x123456);
    int32_t dX = 0;
    // Opacity 0 counts as success although nothing is drawn; only a missing DC or a missing image
    // makes Render fail.
    EXPECT_TRUE(image.Render(canvas.dc(), 0, 0, dX, 0, 0));
    EXPECT_EQ(canvas.At(0, 0), 0x123456u) << "opacity 0 draws nothing";
    EXPECT_FALSE(image.Render(nullptr, 0, 0, dX, 0, 100));
    cImage32 empty;
    EXPECT_FALSE(empty.Render(canvas.dc(), 0, 0, dX, 0, 100));
}

TEST(Image32, RenderScalesAndOnWindows95DrawsOpaque) {
    cImage32 image;
    Fill(image, 1, 1, {0, 0, 128, 128}, true);  // half-transparent red
    Canvas canvas(4, 4, 0x0000ff);
    // The 1 x 1 image is stretched to 3 x 2, so (2, 1) is the last pixel covered and (3, 1) and
    // (2, 2) lie just outside it.
    int32_t dX = 3;
    ASSERT_TRUE(image.Render(canvas.dc(), 0, 0, dX, 2, 100));
    // Red is already premultiplied and stays 128 (0x80); the blue behind it keeps 255 * 127 / 255
    // = 127 (0x7f).
    EXPECT_EQ(canvas.At(2, 1), 0x80007fu);
    EXPECT_EQ(canvas.At(3, 1), 0x0000ffu);
    EXPECT_EQ(canvas.At(2, 2), 0x0000ffu);

    // The constructor argument sets the platform code directly; 1 is the code for Windows 95, so
    // this path can be tested on any system.
    cImage32 old(1);
    Fill(old, 1, 1, {0, 0, 128, 128}, true);
    EXPECT_TRUE(old.isWin95Alpha());
    EXPECT_FALSE(image.isWin95Alpha());
    Canvas plain(2, 2, 0x0000ff);
    dX = 2;
    ASSERT_TRUE(old.Render(plain.dc(), 0, 0, dX, 2, 30));
    // A blend would have left some blue. The plain copy writes the premultiplied red of 128
    // unchanged.
    EXPECT_EQ(plain.At(1, 1), 0x800000u) << "copied as stored, whatever the opacity";
}

TEST(Image32, RenderWithOwnDeviceContextLeavesTheSelection) {
    cImage32 image;
    image.ManageOwnDC(true);
    Fill(image, 1, 1, {1, 2, 3, 255}, true);
    Canvas canvas(1, 1, 0);
    int32_t dX = 0;
    // No selection is held at this point, so Render has to select the bitmap for itself.
    ASSERT_TRUE(image.Render(canvas.dc(), 0, 0, dX, 0, 100));
    EXPECT_EQ(canvas.At(0, 0), 0x030201u);
    HDC own = image.LoadDIBinDC(true);
    // A bitmap can be selected into only one DC at a time, so while the image's own DC holds it,
    // Render must draw from that DC and must not deselect it afterwards.
    ASSERT_TRUE(image.Render(canvas.dc(), 0, 0, dX, 0, 100));
    EXPECT_EQ(::GetCurrentObject(own, OBJ_BITMAP), image.handle()) << "held selection kept";
    image.LoadDIBinDC(false);
}

TEST(Image32, CopyImageTo) {
    cImage32 source;
    // The last argument makes the source keep the file's bytes, without which the second copy
    // below would have nothing to pass on.
    ASSERT_TRUE(source.LoadPicture_File(SuiteImage(L"basn6a08.png"), 0, 0, true));
    cImage32 target;
    // The target starts with another size, so the copy has to replace its bitmap and not merely
    // write into it.
    ASSERT_TRUE(target.InitializeDIB(3, 3));
    source.CopyImageTo(&target, false);
    // Both sizes are asserted before the memory comparison, which reads as many bytes from the
    // target as the source has.
    ASSERT_EQ(target.Width(), source.Width());
    ASSERT_EQ(target.Height(), source.Height());
    EXPECT_EQ(std::memcmp(target.BitsPointer(), source.BitsPointer(), size_t(source.ScanWidth()) * source.Height()), 0);
    EXPECT_EQ(target.Alpha(), source.Alpha());
    EXPECT_EQ(target.ImageType(), 10);
    std::vector<uint8_t> kept;
    // The source does hold its original bytes here, so it is the false argument that keeps them
    // out of the copy.
    EXPECT_FALSE(target.GetOrginalFormat(kept));
    source.CopyImageTo(&target, true);
    ASSERT_TRUE(target.GetOrginalFormat(kept));
    EXPECT_EQ(kept, FileBytes(SuiteImage(L"basn6a08.png")));

    cImage32 empty;
    empty.CopyImageTo(&target, true);
    EXPECT_EQ(target.Width(), 32) << "copying no image changes nothing";
}

TEST(Image32, SaveToStreamWritesA32BitBmp) {
    cImage32 image;
    Fill(image, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, true);
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(image.SaveToStream(bmp));
    // The length 62 is 14 + 40 bytes of headers and 2 * 1 * 4 of pixels, which start at offset 54.
    // The pixel bytes, alpha included, are written as they stand in memory, neither reordered nor
    // un-premultiplied.
    const std::vector<uint8_t> expected = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 8, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // info header
        1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(bmp, expected);
    cImage32 empty;
    // A failed save must not clear or change the caller's vector.
    std::vector<uint8_t> untouched = {9};
    EXPECT_FALSE(empty.SaveToStream(untouched));
    EXPECT_EQ(untouched, std::vector<uint8_t>{9});
}

TEST(Image32, SaveToFileReplacesOnlyAfterSuccess) {
    harness::ScratchFolder folder(L"image32_save");
    cImage32 image;
    Fill(image, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, true);
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(image.SaveToStream(bmp));
    const std::string bmpText(bmp.begin(), bmp.end());

    const std::wstring fresh = folder / L"fresh.bmp";
    // The question is asked for, but there is no file yet to confirm replacing.
    ASSERT_TRUE(image.SaveToFile(fresh, true));
    EXPECT_EQ(harness::ReadFileBytes(fresh), bmpText);

    // An existing read-only file is replaced without a question when none is asked for.
    const std::wstring readOnly = folder.WriteFile(L"old.bmp", "old");
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    // Windows refuses to overwrite or replace a read-only file, so SaveToFile has to deal with the
    // attribute to succeed.
    EXPECT_TRUE(image.SaveToFile(readOnly, false));
    EXPECT_EQ(harness::ReadFileBytes(readOnly), bmpText);

    // The question, and No keeps the file.
    rt::RecordingMessageBoxes boxes;
    // Declared after the recorder, so the redirection ends before the recorder is destroyed.
    rt::ScopedMessageBoxes scope(boxes);
    const std::wstring asked = folder.WriteFile(L"asked.bmp", "keep");
    // The answer is queued before the save, since SaveToFile asks and reads the reply within the
    // one call.
    boxes.Answer(IDNO);
    EXPECT_FALSE(image.SaveToFile(asked, true));
    // Asserted, not just expected, because the lines below index the first box.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, L"Overwrite current file?");
    EXPECT_EQ(boxes.shown()[0].title, L"Overwrite Confirmation");
    // MB_DEFBUTTON2 makes No the default, so pressing Enter by reflex keeps the existing file.
    EXPECT_EQ(boxes.shown()[0].flags, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(harness::ReadFileBytes(asked), "keep");
    boxes.Answer(IDYES);
    EXPECT_TRUE(image.SaveToFile(asked, true));
    EXPECT_EQ(harness::ReadFileBytes(asked), bmpText);

    // A file that cannot be replaced (held open without sharing) stays whole, and no temporary
    // file is left beside it.
    const std::wstring locked = folder.WriteFile(L"locked.bmp", "locked");
    {
        // Share mode 0 denies any other open, read or delete. The block closes the handle before
        // the contents are read back, which would otherwise fail as well.
        rt::UniqueFile hold(::CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(hold);
        EXPECT_FALSE(image.SaveToFile(locked, false));
    }
    EXPECT_EQ(harness::ReadFileBytes(locked), "locked");
    WIN32_FIND_DATAW found{};
    // The search covers the whole scratch folder, so it also catches a temporary file left by any
    // of the earlier saves.
    rt::UniqueFind find(::FindFirstFileW((folder / L"*.tmp").c_str(), &found));
    EXPECT_FALSE(find) << "temporary file left behind";

    EXPECT_FALSE(image.SaveToFile(folder / L"missing\\x.bmp", false));
    EXPECT_FALSE(image.SaveToFile(L"", false));
    cImage32 empty;
    EXPECT_FALSE(empty.SaveToFile(folder / L"empty.bmp", false));
}

TEST(Image32, LoadPictureFileRules) {
    harness::ScratchFolder folder(L"image32_load");
    const std::wstring png = SuiteImage(L"basn6a08.png");
    cImage32 image;
    // The wanted size does not scale a PNG: 256 x 256 is asked for and the image keeps its own 32
    // x 32.
    ASSERT_TRUE(image.LoadPicture_File(png, 256, 256, true));
    EXPECT_EQ(image.Width(), 32);
    EXPECT_EQ(image.ImageType(), 10);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(image.GetOrginalFormat(kept));
    EXPECT_EQ(kept, FileBytes(png)) << "the file's bytes exactly";

    // Early refusals keep the present image.
    EXPECT_FALSE(image.LoadPicture_File(folder / L"missing.png"));
    EXPECT_FALSE(image.LoadPicture_File(folder.WriteFile(L"56.bin", std::string(56, 'x'))));
    EXPECT_FALSE(image.LoadPicture_File(folder.path()));
    EXPECT_EQ(image.Width(), 32);
    EXPECT_TRUE(image.GetOrginalFormat(kept));

    // An unreadable source of 57 bytes or more reaches the readers and leaves no image.
    EXPECT_FALSE(image.LoadPicture_File(folder.WriteFile(L"100.bin", std::string(100, 'x'))));
    EXPECT_EQ(image.handle(), nullptr);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.ImageType(), 0);
    EXPECT_FALSE(image.GetOrginalFormat(kept));

    // Without SaveFormat nothing is kept.
    ASSERT_TRUE(image.LoadPicture_File(png));
    EXPECT_FALSE(image.GetOrginalFormat(kept));
}

TEST(Image32, LoadPictureStreamRanges) {
    const std::vector<uint8_t> png = FileBytes(SuiteImage(L"basn6a08.png"));
    ASSERT_FALSE(png.empty());
    cImage32 reference;
    ASSERT_TRUE(reference.LoadPicture_Stream(png));
    const size_t pixelBytes = size_t(reference.ScanWidth()) * reference.Height();

    // The PNG sits between 100 bytes of 0xAB and 50 of 0xCD, so a reader that ignored the start
    // would meet no PNG signature.
    std::vector<uint8_t> larger(100 + png.size() + 50, 0xCD);
    std::fill(larger.begin(), larger.begin() + 100, 0xAB);
    std::copy(png.begin(), png.end(), larger.begin() + 100);
    const std::vector<uint8_t> before = larger;
    cImage32 image;
    ASSERT_TRUE(image.LoadPicture_Stream(larger, 0, 0, 100, int32_t(png.size()), true));
    EXPECT_EQ(std::memcmp(image.BitsPointer(), reference.BitsPointer(), pixelBytes), 0);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(image.GetOrginalFormat(kept));
    EXPECT_EQ(kept, larger) << "the whole array is kept";
    EXPECT_EQ(larger, before) << "the caller's bytes are not written";

    // The last four bytes of a PNG are the checksum of its IEND chunk, so this range cuts into
    // that. The range itself is valid, so the readers run and the present image is lost.
    EXPECT_FALSE(image.LoadPicture_Stream(larger, 0, 0, 100, int32_t(png.size()) - 1)) << "one byte short";
    EXPECT_EQ(image.handle(), nullptr);
    EXPECT_TRUE(image.LoadPicture_Stream(png, 0, 0, -5, 0)) << "start below the array: from its first byte";
    EXPECT_TRUE(image.LoadPicture_Stream(larger, 0, 0, 100, 0)) << "length 0: to the end (bytes after IEND are ignored)";

    // Refusals that leave the image alone.
    ASSERT_TRUE(image.LoadPicture_Stream(png));
    EXPECT_FALSE(image.LoadPicture_Stream({}));
    EXPECT_FALSE(image.LoadPicture_Stream(png, 0, 0, 0, 56));
    // The length alone would fit the array, but counted from 100 it ends 100 bytes past the end.
    EXPECT_FALSE(image.LoadPicture_Stream(larger, 0, 0, 100, int32_t(larger.size()))) << "range past the end";
    EXPECT_EQ(image.Width(), 32);
}

// A loaded PNG drawn at twice its size with opacity 50 over black: each image pixel covers a 2 x 2
// block, every channel at about half strength (constant alpha 128).
TEST(Image32, LoadedPngDrawsScaledWithOpacity) {
    cImage32 image;
    ASSERT_TRUE(image.LoadPicture_File(SuiteImage(L"basn2c08.png"), 256, 256, false));
    ASSERT_EQ(image.Width(), 32);
    Canvas canvas(66, 66, 0);
    int32_t dX = 64;
    // The 64 x 64 target at (1, 1) covers 1 to 64 both ways, leaving a border one pixel wide on
    // the 66 x 66 canvas to show any drawing outside it.
    ASSERT_TRUE(image.Render(canvas.dc(), 1, 1, dX, 64, 50));
    int worst = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The rows are stored bottom first, so row y from the top is row 31 - y in memory.
            const uint8_t* p = image.BitsPointer() + (size_t(31 - y) * 32 + x) * 4;
            // Over black only the image's share remains: a channel of 200 gives 200 * 128 / 255 =
            // 100.4, cut to 100.
            const uint32_t expected = (uint32_t(p[2] * 128 / 255) << 16) | (uint32_t(p[1] * 128 / 255) << 8) |
                                      uint32_t(p[0] * 128 / 255);
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const uint32_t got = canvas.At(1 + 2 * x + dx, 1 + 2 * y + dy);
                    // Only the largest difference is kept, so one check after the loops stands for
                    // 32 * 32 * 4 * 3 = 12288 comparisons.
                    for (int shift : {0, 8, 16})
                        worst = std::max(worst, std::abs(int((got >> shift) & 0xff) - int((expected >> shift) & 0xff)));
                }
            }
        }
    }
    EXPECT_LE(worst, 1) << "the blend rounds, the formula truncates";
    EXPECT_EQ(canvas.At(0, 0), 0u) << "nothing outside the target";
    EXPECT_EQ(canvas.At(65, 65), 0u);
}

TEST(Image32, LoadPictureResource) {
    const std::vector<uint8_t> png = FileBytes(SuiteImage(L"basn6a08.png"));
    cImage32 reference;
    ASSERT_TRUE(reference.LoadPicture_Stream(png));
    cImage32 image;
    ASSERT_TRUE(image.LoadPicture_Resource(MAKEINTRESOURCEW(101), L"PNG"));
    ASSERT_EQ(image.Width(), 32);
    EXPECT_EQ(image.ImageType(), 10);
    // The resource must decode to the same pixels as the suite's file, so the two have to be kept
    // the same picture.
    EXPECT_EQ(std::memcmp(image.BitsPointer(), reference.BitsPointer(), size_t(image.ScanWidth()) * image.Height()), 0);
    std::vector<uint8_t> kept;
    EXPECT_FALSE(image.GetOrginalFormat(kept)) << "resource bytes are not kept";

    // A range inside the resource: the PNG starts at its first byte, so a later start is no PNG.
    cImage32 ranged;
    EXPECT_TRUE(ranged.LoadPicture_Resource(MAKEINTRESOURCEW(101), L"PNG", ::GetModuleHandleW(nullptr), 0, 0, 0,
                                            int32_t(png.size())));
    // Length 0 runs to the end of the resource, so only the start is wrong: without its first byte
    // the PNG signature no longer matches.
    EXPECT_FALSE(ranged.LoadPicture_Resource(MAKEINTRESOURCEW(101), L"PNG", nullptr, 0, 0, 1, 0));

    // A missing resource destroys the present image.
    EXPECT_FALSE(image.LoadPicture_Resource(MAKEINTRESOURCEW(102), L"PNG"));
    EXPECT_EQ(image.handle(), nullptr);
    // Loaded again so that the next refusal has an image to destroy; there the number exists but
    // not under that type.
    ASSERT_TRUE(image.LoadPicture_Resource(MAKEINTRESOURCEW(101), L"PNG"));
    EXPECT_FALSE(image.LoadPicture_Resource(MAKEINTRESOURCEW(101), L"GIF"));
    EXPECT_EQ(image.Width(), 0);
}
