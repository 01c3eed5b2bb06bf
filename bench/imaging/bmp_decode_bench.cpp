// The BMP reader's direct path (header checks, row copy, alpha analysis and premultiplying) against
// stb_image on 32-bit uncompressed BMPs, both from memory. One line per file:
//   <file> FAIL
//   <file> <width> <height> <fnv1a64> stb=R
// where the hash covers the pixels as cImage32 holds them and R is stb_image's time divided by
// ours (above 1: ours is faster; the goal is at least 1). Without arguments it runs over the
// packaged 32-bit sample and over made-up large pictures, opaque and with straight alpha.
#include "imaging/bmp_decoder.h"
#include "imaging/memory_image.h"
#include "imaging/png_decoder.h"
#include "tests/imaging/image_bytes.h"
#include "tests/imaging/pixel_hash.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using imagebytes::Bytes;

bool DecodeOurs(const Bytes& file, imaging::MemoryImage& image) {
    const imaging::BmpPlan plan = imaging::PlanBmp(file.data(), file.size(), imaging::kMaxDecodedPixels);
    return plan.route == imaging::BmpRoute::Direct && imaging::DecodeBmpDirect(file.data(), plan, image) == imaging::Refusal::None;
}

bool DecodeStb(const Bytes& file) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 4);
    stbi_image_free(pixels);
    return pixels != nullptr;
}

// Best seconds per call over a few rounds, each long enough to time.
template <typename F>
double SecondsPerCall(F&& call) {
    using Clock = std::chrono::steady_clock;
    int reps = 1;
    for (;;) {
        const auto start = Clock::now();
        for (int i = 0; i < reps; ++i) call();
        if (std::chrono::duration<double>(Clock::now() - start).count() > 0.02 || reps >= (1 << 22)) break;
        reps *= 2;
    }
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < reps; ++i) call();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / reps);
    }
    return best;
}

// A width x height 32-bit bottom-up BMP of varied colours, opaque or with straight alpha.
Bytes MadeUp(int width, int height, bool straightAlpha) {
    Bytes file = imagebytes::Bmp(width, height, 32);
    for (size_t i = 54, p = 0; i < file.size(); i += 4, ++p) {
        file[i] = uint8_t(p * 7);
        file[i + 1] = uint8_t(p >> 3);
        file[i + 2] = uint8_t(p * 13 >> 5);
        file[i + 3] = straightAlpha ? uint8_t(p % 251 + 4) : 255;
    }
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, Bytes>> files;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        files.emplace_back(argv[i], Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    if (files.empty()) {
        const char* sample = "/usr/share/gocode/src/golang.org/x/image/testdata/yellow_rose-small.bmp";
        std::ifstream in(sample, std::ios::binary);
        files.emplace_back("yellow_rose-small.bmp", Bytes(std::istreambuf_iterator<char>(in), {}));
        files.emplace_back("made-up 1024x768 opaque", MadeUp(1024, 768, false));
        files.emplace_back("made-up 1024x768 straight alpha", MadeUp(1024, 768, true));
        files.emplace_back("made-up 64x64 straight alpha", MadeUp(64, 64, true));
    }
    for (const auto& entry : files) {
        const std::string& name = entry.first;
        const Bytes& file = entry.second;
        imaging::MemoryImage image;
        if (!DecodeOurs(file, image)) {
            std::printf("%s FAIL\n", name.c_str());
            continue;
        }
        const uint64_t hash = pngtest::Fnv1a64(image.BitsPointer(), image.ByteCount());
        const double ours = SecondsPerCall([&] { DecodeOurs(file, image); });
        const double stb = SecondsPerCall([&] { DecodeStb(file); });
        std::printf("%s %d %d %s stb=%.2f\n", name.c_str(), image.Width(), image.Height(),
                    pngtest::HashText(hash).c_str(), stb / ours);
    }
    return 0;
}
