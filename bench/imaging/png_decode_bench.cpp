// The own PNG decoder and its inflater against libpng, libspng, stb_image, zlib and libdeflate, all
// measured in the same run on the same files: the vendored PngSuite and sample images ("small") and
// generated large images ("large", see generated_images.h).
//
// One line per file:
//   <file> <width> <height> <fnv1a64> libpng=R spng=R stb=R unchecked=R zlib=R libdeflate=R copy=R mem=M
// R is a peer's time divided by the own decoder's (above 1: the own one is faster). The own decoder
// tests chunk checksums as libpng and libspng do; "unchecked" is its time without them, divided by
// its time with them. zlib and libdeflate decompress the file's image data as one raw deflate
// stream (zlib through one reused stream) against the own inflater on the same data; "copy" is
// the time of only copying the decoded bytes, in pieces as long as the longest stored block, over
// the own inflater's: near 1, the stream is mostly stored blocks and every inflater is bound by
// that copy (no inflater can be much faster than it there). M is the own decoder's peak heap
// during one decode divided by libpng's (both include the decoded picture). The hash covers the
// bytes as cImage32 holds them. A file that a decoder refuses, or whose pixels differ from
// libpng's, is listed but left out of the summary, so every ratio of the summary comes from the
// same files. Without file arguments it runs over the vendored and the generated images;
// "--small" or "--large" keeps one of the two sets.
#include "bench/imaging/generated_images.h"
#include "bench/imaging/heap_meter.h"
#include "imaging/inflater.h"
#include "imaging/memory_image.h"
#include "imaging/png_decoder.h"
#include "tests/imaging/host_zlib.h"
#include "tests/imaging/pixel_hash.h"
#include "tests/imaging/png_test_files.h"

#include <libdeflate.h>
#include <spng.h>
#include <zlib.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using pngtest::Bytes;
using Clock = std::chrono::steady_clock;

// Times several calls together; each runs in batches long enough to time, and the batches of all of
// them alternate, so a busy moment on the machine does not fall on one of them alone. The result
// is the best seconds per call of each. A call is slower after one that left much memory to write
// back, for longer than one call: each batch starts with an untimed call, and the order of the
// batches runs forwards and backwards in turn, so no call always follows the same one.
std::vector<double> SecondsPerCall(const std::vector<std::function<void()>>& calls, int rounds) {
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
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < calls.size(); ++k) {
            const size_t c = round % 2 ? calls.size() - 1 - k : k;
            calls[c]();
            const auto start = Clock::now();
            for (int i = 0; i < reps[c]; ++i) calls[c]();
            best[c] = std::min(best[c], std::chrono::duration<double>(Clock::now() - start).count() / reps[c]);
        }
    }
    return best;
}

bool DecodeOwn(const Bytes& png, imaging::MemoryImage& image, bool checksums) {
    // zlib's crc32 alone: chunk checksums tested, decompression by the own inflater.
    static const pngtest::HostZlib kChecksums(false);
    if (!imaging::HasPngSignature(png.data(), png.size())) return false;
    imaging::MemorySource source(png.data(), png.size());
    imaging::PngDecodeOptions options;
    options.zlib = checksums ? &kChecksums : nullptr;
    return imaging::DecodePngChunks(source, image, options) == imaging::Refusal::None;
}

// Each peer decodes to 8-bit RGBA, the nearest to what the own reader produces, into a new buffer
// that it does not have to clear first.
struct Picture {
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> rgba;
    size_t size = 0;
};

bool DecodeLibpng(const Bytes& data, Picture& picture) {
    int width = 0, height = 0;
    return pngtest::ReadRgba8WithLibpng(
        data,
        [&](size_t size) {
            picture.size = size;
            picture.rgba.reset(static_cast<uint8_t*>(std::malloc(size)));
            return picture.rgba.get();
        },
        width, height);
}

bool DecodeSpng(const Bytes& data, Picture& picture) {
    spng_ctx* ctx = spng_ctx_new(0);
    bool ok = ctx && spng_set_png_buffer(ctx, data.data(), data.size()) == 0;
    ok = ok && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &picture.size) == 0;
    if (ok) {
        picture.rgba.reset(static_cast<uint8_t*>(std::malloc(picture.size)));
        ok = spng_decode_image(ctx, picture.rgba.get(), picture.size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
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

// libpng's pixels as the own reader holds them: premultiplied B, G, R, A, bottom row first.
bool SameAsLibpng(const Bytes& png, const imaging::MemoryImage& image) {
    const pngtest::Pixels reference = pngtest::DecodeWithLibpng(png);
    return reference.ok && reference.width == image.Width() && reference.height == image.Height() &&
           std::memcmp(reference.bgra.data(), image.BitsPointer(), image.ByteCount()) == 0;
}

// The zlib stream of all IDAT chunks.
Bytes ImageData(const Bytes& png) {
    Bytes idat;
    for (size_t pos = 8; pos + 12 <= png.size();) {
        const size_t length = pngtest::BigEndian32(&png[pos]);
        if (length > png.size() - pos - 12) break;
        if (std::memcmp(&png[pos + 4], "IDAT", 4) == 0)
            idat.insert(idat.end(), png.begin() + pos + 8, png.begin() + pos + 8 + length);
        pos += 12 + length;
    }
    return idat;
}

// Peak heap of one call beyond what was held before it.
size_t PeakBytesOf(const std::function<void()>& call) {
    const size_t before = pngbench::HeapInUse();
    pngbench::ResetPeak();
    call();
    return pngbench::HeapPeak() - before;
}

// Ratio columns of the summary, in print order.
const char* const kColumns[] = {"libpng", "spng", "stb", "unchecked", "zlib", "libdeflate", "copy", "mem"};

struct FileResult {
    bool measured = false;  // every decoder took the file and the pixels agree
    std::map<std::string, double> ratios;
};

std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

FileResult BenchFile(const std::string& path, const std::string& name, int rounds) {
    FileResult result;
    const Bytes png = pngtest::ReadFile(path);
    imaging::MemoryImage image;
    if (!DecodeOwn(png, image, true)) {
        std::printf("%s excluded: refused by the own decoder\n", name.c_str());
        return result;
    }
    std::string line = name + " " + std::to_string(image.Width()) + " " + std::to_string(image.Height()) + " " +
                       pngtest::HashText(pngtest::Fnv1a64(image.BitsPointer(), image.ByteCount()));
    Picture scratch;
    const bool accepted[] = {DecodeLibpng(png, scratch), DecodeSpng(png, scratch), DecodeStb(png)};
    const char* peers[] = {"libpng", "spng", "stb"};
    for (int p = 0; p < 3; ++p) {
        if (!accepted[p]) {
            std::printf("%s excluded: refused by %s\n", line.c_str(), peers[p]);
            return result;
        }
    }
    if (!SameAsLibpng(png, image)) {
        std::printf("%s excluded: pixels differ from libpng's\n", line.c_str());
        return result;
    }

    const Bytes idat = ImageData(png);
    Bytes out(image.ByteCount() * 2 + size_t(image.Height()) * 8 + 64);  // room for 16-bit samples and filter bytes
    libdeflate_decompressor* deflate = libdeflate_alloc_decompressor();
    size_t expected = 0;
    const bool inflatable = idat.size() > 2 && libdeflate_deflate_decompress(deflate, idat.data() + 2, idat.size() - 2,
                                                                            out.data(), out.size(), &expected) ==
                                                   LIBDEFLATE_SUCCESS;
    z_stream z{};
    inflateInit2(&z, -15);

    // Every decoder makes a new picture each time, as a caller that keeps the picture would.
    std::vector<std::function<void()>> calls = {
        [&] {
            imaging::MemoryImage fresh;
            DecodeOwn(png, fresh, true);
        },
        [&] {
            Picture fresh;
            DecodeLibpng(png, fresh);
        },
        [&] {
            Picture fresh;
            DecodeSpng(png, fresh);
        },
        [&] { DecodeStb(png); },
        [&] {
            imaging::MemoryImage fresh;
            DecodeOwn(png, fresh, false);
        },
    };
    const std::vector<double> t = SecondsPerCall(calls, rounds);
    result.ratios["libpng"] = t[1] / t[0];
    result.ratios["spng"] = t[2] / t[0];
    result.ratios["stb"] = t[3] / t[0];
    result.ratios["unchecked"] = t[4] / t[0];
    // The inflaters apart from the decoders, which leave much more memory behind them.
    if (inflatable) {
        std::vector<std::function<void()>> inflaters;
        inflaters.push_back([&] { imaging::Inflate(out.data(), expected, idat.data(), idat.size()); });
        inflaters.push_back([&] {
            inflateReset(&z);
            z.next_in = const_cast<Bytef*>(idat.data() + 2);
            z.avail_in = uInt(idat.size() - 2);
            z.next_out = out.data();
            z.avail_out = uInt(expected);
            inflate(&z, Z_FINISH);
        });
        inflaters.push_back([&] {
            size_t produced = 0;
            libdeflate_deflate_decompress(deflate, idat.data() + 2, idat.size() - 2, out.data(), expected, &produced);
        });
        const Bytes decoded(out.begin(), out.begin() + ptrdiff_t(expected));
        inflaters.push_back([&] {
            for (size_t at = 0; at < expected; at += 65535)
                std::memcpy(out.data() + at, decoded.data() + at, std::min<size_t>(65535, expected - at));
        });
        const std::vector<double> ti = SecondsPerCall(inflaters, rounds);
        result.ratios["zlib"] = ti[1] / ti[0];
        result.ratios["libdeflate"] = ti[2] / ti[0];
        result.ratios["copy"] = ti[3] / ti[0];
    }
    inflateEnd(&z);
    libdeflate_free_decompressor(deflate);

    const size_t own = PeakBytesOf(calls[0]);
    const size_t libpng = PeakBytesOf(calls[1]);
    result.ratios["mem"] = double(own) / double(libpng);
    for (const char* column : kColumns) {
        const auto found = result.ratios.find(column);
        if (found != result.ratios.end()) line += std::string(" ") + column + "=" + Fixed(found->second);
    }
    line += " (peak KiB own " + Fixed(own / 1024.0) + ", libpng " + Fixed(libpng / 1024.0) + ")";
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    result.measured = true;
    return result;
}

void Summarise(const char* set, const std::vector<FileResult>& results) {
    size_t measured = 0;
    for (const FileResult& r : results) measured += r.measured;
    std::printf("# %s images: %zu measured of %zu\n", set, measured, results.size());
    for (const char* column : kColumns) {
        std::vector<double> v;
        for (const FileResult& r : results) {
            const auto found = r.ratios.find(column);
            if (r.measured && found != r.ratios.end()) v.push_back(found->second);
        }
        if (v.empty()) continue;
        std::sort(v.begin(), v.end());
        const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        std::printf("#   %-10s min %s  median %s  max %s\n", column, Fixed(v.front()).c_str(), Fixed(median).c_str(),
                    Fixed(v.back()).c_str());
    }
}

std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays in the process below 32 MiB (no trimming), so repeated small decodes of
    // every decoder find warm memory; pictures above that come fresh from the system for all alike.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    bool small = true, large = true;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--small") large = false;
        else if (arg == "--large") small = false;
        else files.push_back(arg);
    }
    std::printf("# ratios: peer time / own time (above 1: the own decoder is faster); mem: own peak / libpng peak\n");
    if (!files.empty()) {
        std::vector<FileResult> results;
        for (const std::string& f : files) results.push_back(BenchFile(f, FileName(f), 9));
        Summarise("listed", results);
        return 0;
    }
    std::vector<FileResult> smallResults, largeResults;
    if (small) {
        for (const char* folder : {SUITE_PNGSUITE, SUITE_PNG_SAMPLES})
            for (const std::string& f : pngtest::PngFilesIn(folder)) {
                // Damaged samples show the decoders' refusals, not their speed.
                if (FileName(f).rfind("invalid-", 0) == 0) continue;
                smallResults.push_back(BenchFile(f, FileName(f), 9));
            }
    }
    if (large) {
        for (const pngbench::GeneratedImage& g : pngbench::LargeImages(SUITE_GENERATED_IMAGES))
            largeResults.push_back(BenchFile(g.path, g.name, 5));
    }
    if (small) Summarise("small", smallResults);
    if (large) Summarise("large", largeResults);
    return 0;
}
