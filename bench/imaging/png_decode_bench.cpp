// Decodes PNG files with the own reader (own inflater, as when zlib is absent) and with libpng,
// libspng and stb_image, and inflates each file's image data with the own inflater and with zlib.
// One line per file:
//   <file> FAIL                                    (the own reader refused it)
//   <file> <width> <height> <fnv1a64> libpng=R spng=R stb=R zlib-inflate=R
// where the hash covers the bytes as cImage32 holds them (B, G, R, A premultiplied, rows bottom-up)
// and each ratio R is the peer's time divided by ours (above 1: ours is faster). Without arguments
// it runs over the vendored PngSuite and sample images.
#include "imaging/inflater.h"
#include "imaging/memory_image.h"
#include "imaging/png_decoder.h"
#include "tests/imaging/pixel_hash.h"
#include "tests/imaging/png_test_files.h"

#include <spng.h>
#include <zlib.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

using pngtest::Bytes;
using pngtest::ReadFile;
using Clock = std::chrono::steady_clock;

// Times several calls together; each runs in batches long enough to time, and the batches of all of
// them alternate, so a busy moment on the machine does not fall on one of them alone. The result
// is the best seconds per call of each.
std::vector<double> SecondsPerCall(const std::vector<std::function<void()>>& calls) {
    std::vector<int> reps(calls.size(), 1);
    for (size_t c = 0; c < calls.size(); ++c) {
        for (;;) {
            const auto start = Clock::now();
            for (int i = 0; i < reps[c]; ++i) calls[c]();
            if (std::chrono::duration<double>(Clock::now() - start).count() > 0.01 || reps[c] >= (1 << 24)) break;
            reps[c] *= 2;
        }
    }
    std::vector<double> best(calls.size(), 1e30);
    for (int round = 0; round < 9; ++round) {
        for (size_t c = 0; c < calls.size(); ++c) {
            const auto start = Clock::now();
            for (int i = 0; i < reps[c]; ++i) calls[c]();
            best[c] = std::min(best[c], std::chrono::duration<double>(Clock::now() - start).count() / reps[c]);
        }
    }
    return best;
}

bool DecodeOwn(const Bytes& png, imaging::MemoryImage& image) {
    if (!imaging::HasPngSignature(png.data(), png.size())) return false;
    imaging::MemorySource source(png.data(), png.size());
    return imaging::DecodePngChunks(source, image, imaging::PngDecodeOptions{}) == imaging::Refusal::None;
}

// libpng to 8-bit RGBA, the nearest to what the own reader produces.
bool DecodeLibpng(const Bytes& data, Bytes& rgba) {
    int width = 0, height = 0;
    return pngtest::ReadRgba8WithLibpng(data, rgba, width, height);
}

bool DecodeSpng(const Bytes& data, Bytes& rgba) {
    spng_ctx* ctx = spng_ctx_new(0);
    bool ok = ctx && spng_set_png_buffer(ctx, data.data(), data.size()) == 0;
    size_t size = 0;
    ok = ok && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    if (ok) {
        rgba.resize(size);
        ok = spng_decode_image(ctx, rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
    }
    spng_ctx_free(ctx);
    return ok;
}

bool DecodeStb(const Bytes& data) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(data.data(), int(data.size()), &w, &h, &n, 4);
    stbi_image_free(pixels);
    return pixels != nullptr;
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The zlib stream of all IDAT chunks.
Bytes ImageData(const Bytes& png) {
    Bytes idat;
    for (size_t pos = 8; pos + 12 <= png.size();) {
        const size_t length = BigEndian32(&png[pos]);
        if (length > png.size() - pos - 12) break;
        if (std::memcmp(&png[pos + 4], "IDAT", 4) == 0)
            idat.insert(idat.end(), png.begin() + pos + 8, png.begin() + pos + 8 + length);
        pos += 12 + length;
    }
    return idat;
}

std::string Ratio(double peer, double ours) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", peer / ours);
    return text;
}

void BenchFile(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const Bytes png = ReadFile(path);
    imaging::MemoryImage image;
    if (!DecodeOwn(png, image)) {
        std::printf("%s FAIL\n", name.c_str());
        return;
    }
    const uint64_t hash = pngtest::Fnv1a64(image.BitsPointer(), image.ByteCount());
    Bytes scratch;
    std::vector<std::function<void()>> calls = {[&] {
        imaging::MemoryImage again;
        DecodeOwn(png, again);
    }};
    // Every decoder writes into a new image each time, as a caller that keeps the picture would. A
    // peer that refuses the file is not timed.
    const char* peers[] = {"libpng", "spng", "stb"};
    const std::function<void()> peerCalls[] = {
        [&] {
            Bytes fresh;
            DecodeLibpng(png, fresh);
        },
        [&] {
            Bytes fresh;
            DecodeSpng(png, fresh);
        },
        [&] { DecodeStb(png); },
    };
    const bool accepted[] = {DecodeLibpng(png, scratch), DecodeSpng(png, scratch), DecodeStb(png)};
    size_t peerIndex[3] = {};
    for (int p = 0; p < 3; ++p) {
        if (!accepted[p]) continue;
        peerIndex[p] = calls.size();
        calls.push_back(peerCalls[p]);
    }

    // The same stream through both inflaters, into a buffer of the decompressed size.
    const Bytes idat = ImageData(png);
    Bytes out(size_t(image.Width()) * image.Height() * 8 + size_t(image.Height()) * 2 + 64);
    uLongf size = uLongf(out.size());
    const bool inflatable = uncompress(out.data(), &size, idat.data(), uLong(idat.size())) == Z_OK;
    out.resize(size);
    const size_t inflaterIndex = calls.size();
    if (inflatable) {
        calls.push_back([&] { imaging::Inflate(out.data(), out.size(), idat.data(), idat.size()); });
        calls.push_back([&] {
            uLongf n = uLongf(out.size());
            uncompress(out.data(), &n, idat.data(), uLong(idat.size()));
        });
    }
    const std::vector<double> t = SecondsPerCall(calls);
    std::string line = name + " " + std::to_string(image.Width()) + " " + std::to_string(image.Height()) + " " +
                       pngtest::HashText(hash);
    for (int p = 0; p < 3; ++p)
        line += std::string(" ") + peers[p] + "=" + (accepted[p] ? Ratio(t[peerIndex[p]], t[0]) : std::string("refused"));
    if (inflatable) line += " zlib-inflate=" + Ratio(t[inflaterIndex + 1], t[inflaterIndex]);
    std::printf("%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Every decoder allocates its image anew on each call. Keeping freed memory in the process
    // (no trimming, no separate mappings for big blocks) gives all of them warm memory, so the
    // ratios compare decoding rather than page faults.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    std::vector<std::string> files(argv + 1, argv + argc);
    if (files.empty()) {
        for (const char* folder : {SUITE_PNGSUITE, SUITE_PNG_SAMPLES}) {
            const auto found = pngtest::PngFilesIn(folder);
            files.insert(files.end(), found.begin(), found.end());
        }
    }
    std::printf("# ratios: peer time / own time (above 1: the own reader is faster)\n");
    for (const std::string& f : files) BenchFile(f);
    return 0;
}
