// Loads each file named on the command line through cImage32 and, as the peer, through the bare
// system picture loader followed by GetDIBits into 32-bit rows (what the GIF reader does besides
// its own walk, rebuild and colouring). One line per file:
//   <file> FAIL
//   <file> <width> <height> <fnv1a64> loader+GetDIBits=R
// where the hash covers the pixels as cImage32 holds them and R is the peer's time divided by ours
// (above 1: ours is faster; for GIF the goal is at least 0.8, at most 1.25 times the peer's time).
// Without arguments it runs over the packaged GIF and BMP samples the tests use.
#include "bench/common/bench_timer.h"
#include "imaging/image32.h"
#include "imaging/picture_object.h"
#include "runtime/core/dib_info.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"
#include "tests/imaging/pixel_hash.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadAll(const std::wstring& path) {
    rt::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart > (1 << 30)) return {};
    std::vector<uint8_t> bytes(size_t(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && !::ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &read, nullptr)) return {};
    return bytes;
}

// The peer: the system loader on the file's bytes, then the bitmap's rows as 32-bit pixels.
bool LoaderAndGetDIBits(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels) {
    imaging::PictureRef picture = imaging::BytesToPicture(bytes.data(), bytes.size());
    if (!picture) return false;
    BITMAP bm{};
    const HBITMAP bitmap = static_cast<HBITMAP>(imaging::PictureHandle(picture.get()));
    if (!::GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth < 1 || bm.bmHeight < 1) return false;
    pixels.resize(size_t(bm.bmWidth) * size_t(bm.bmHeight) * 4);
    BITMAPINFO info = rt::DibInfo(bm.bmWidth, bm.bmHeight);
    rt::WindowDC screen(nullptr);
    return ::GetDIBits(screen.get(), bitmap, 0, UINT(bm.bmHeight), pixels.data(), &info, DIB_RGB_COLORS) ==
           bm.bmHeight;
}

std::vector<std::wstring> DefaultFiles(const std::wstring& self) {
    // bench\bin\image_load_bench.exe in the build folder; the tests' data lie beside.
    const std::wstring build = self.substr(0, self.rfind(L"\\bench\\"));
    const std::wstring packages = build + L"\\tests\\data\\imaging\\packages";
    std::vector<std::wstring> files;
    for (const wchar_t* name : {L"go-image\\video-001.gif", L"go-image\\video-001.interlaced.gif",
                                L"go-image\\video-005.gray.gif", L"go-image\\triangle-001.gif",
                                L"pixbuf\\gif-test-suite\\four-colors.gif", L"pixbuf\\gif-test-suite\\transparent.gif",
                                L"x-image\\video-001.bmp", L"x-image\\colormap.bmp", L"x-image\\yellow_rose-small.bmp"})
        files.push_back(packages + L"\\" + name);
    return files;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> files(argv + 1, argv + argc);
    if (files.empty()) {
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        files = DefaultFiles(self);
    }
    for (const std::wstring& path : files) {
        const std::string name = rt::ToUtf8(path.substr(path.find_last_of(L"\\/") + 1));
        const std::vector<uint8_t> bytes = ReadAll(path);
        cImage32 image;
        if (bytes.empty() || !image.LoadPicture_Stream(bytes)) {
            std::printf("%s FAIL\n", name.c_str());
            continue;
        }
        const uint64_t hash =
            pngtest::Fnv1a64(image.BitsPointer(), size_t(image.ScanWidth()) * size_t(image.Height()));
        std::vector<uint8_t> pixels;
        // Alternating rounds, so that a busy moment of the machine does not fall on one side alone.
        std::optional<double> ours = 1e30, peer = 1e30;
        for (int round = 0; round < 25 && ours && peer; ++round) {
            const auto a = bench::Best(1, [&] { return image.LoadPicture_Stream(bytes); });
            const auto b = bench::Best(1, [&] { return LoaderAndGetDIBits(bytes, pixels); });
            ours = a ? std::optional<double>(std::min(*ours, *a)) : std::nullopt;
            peer = b ? std::optional<double>(std::min(*peer, *b)) : std::nullopt;
        }
        std::printf("%s %d %d %s", name.c_str(), image.Width(), image.Height(), pngtest::HashText(hash).c_str());
        if (ours && peer) std::printf(" loader+GetDIBits=%.2f\n", *peer / *ours);
        else std::printf(" loader+GetDIBits=none\n");
    }
    return 0;
}
