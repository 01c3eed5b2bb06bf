/*
 * Decodes and encodes PNG data in memory through libpng and assembles PNG files byte by byte, so
 * that a decoder can be compared with an independent one. For decoding, bytes pass through a read
 * cursor into libpng, come out as top-down RGBA and are then turned into the bottom-up
 * premultiplied layout. Encoding gathers libpng's output in a byte array. A libpng error jumps
 * back to the setjmp of the running call, which frees the libpng structures before it reports the
 * failure. The builder bypasses libpng and checks none of its values, so it can also make invalid
 * files.
 */
#include "png_test_files.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pngtest {

// A folder that can't be opened gives an empty list. The ending is compared case-sensitively and a
// file named just ".png" is left out. Sorting gives a stable order, which readdir doesn't promise.
std::vector<std::string> PngFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) files.push_back(folder + "/" + name);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// An unreadable file gives no bytes instead of an error. The stream buffer iterators copy
// whitespace bytes too, which formatted reading would skip.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void PutBigEndian32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// The loop condition keeps the 8 bytes of length and type inside the data. A damaged length that
// leads past the end stops the search with 0.
size_t FindChunk(const Bytes& png, const char* type) {
    for (size_t pos = 8; pos + 8 <= png.size();) {
        if (std::memcmp(&png[pos + 4], type, 4) == 0) return pos;
        pos += 12 + size_t(BigEndian32(&png[pos]));
    }
    return 0;
}

namespace {

// Borrows the data, which must outlive the libpng call. `pos` counts the bytes handed out and
// never passes the size.
struct ReadCursor {
    const Bytes* data;
    size_t pos;
};

void ReadCallback(png_structp png, png_bytep out, png_size_t n) {
    auto* c = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // libpng expects exactly n bytes and has no way to take fewer, so truncated data must end in
    // an error. png_error doesn't return, and the copy below isn't reached.
    if (c->pos + n > c->data->size()) png_error(png, "read past the end");
    std::memcpy(out, c->data->data() + c->pos, n);
    c->pos += n;
}

void WriteCallback(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// The output is a vector in memory, so there is nothing to flush.
void FlushCallback(png_structp) {}

// Drops warnings; after one libpng goes on decoding.
void Quiet(png_structp, png_const_charp) {}

// Errors end the call through the jump buffer without printing anything.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

bool ReadRgba8WithLibpng(const Bytes& data, Bytes& rgba, int& width, int& height) {
    return ReadRgba8WithLibpng(
        data,
        [&](size_t size) {
            // Called once the header is known. If decoding fails later, `rgba` keeps its size and
            // whatever rows were written, so its content counts only when the result is true.
            rgba.resize(size);
            return rgba.data();
        },
        width, height);
}

bool ReadRgba8WithLibpng(const Bytes& data, const std::function<uint8_t*(size_t)>& buffer, int& width, int& height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, Quiet);
    png_infop info = png_create_info_struct(png);
    ReadCursor cursor{&data, 0};
    // Declared before setjmp so that an error jumping back stays within its lifetime and its
    // memory is freed on return.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &cursor, ReadCallback);
    png_read_info(png, info);
    png_set_expand(png);
    // Cuts off the low byte instead of rounding: 0x12FF becomes 0x12.
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Gives images without alpha an opaque fourth byte; those that have alpha by now keep theirs.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transformations and precede the row size query, which otherwise would
    // describe the rows as stored in the file.
    png_read_update_info(png, info);
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    // Checked before the buffer is requested, since the row pointers below assume 4 bytes a pixel
    // and longer rows would be written past its end.
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row size");
    uint8_t* const rgba = buffer(size_t(width) * height * 4);
    rows.resize(height);
    for (int y = 0; y < height; ++y) rows[y] = rgba + size_t(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

Pixels DecodeWithLibpng(const Bytes& data) {
    Pixels result;
    Bytes rgba;
    // Returns a fresh Pixels because width and height may already be set when libpng fails
    // halfway.
    if (!ReadRgba8WithLibpng(data, rgba, result.width, result.height)) return Pixels{};
    const int width = result.width, height = result.height;
    result.ok = true;
    result.bgra.resize(rgba.size());
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba.data() + size_t(y) * width * 4;
        // Turns the row order round: in an image 4 rows high, source row 0 goes to row 3.
        uint8_t* dst = result.bgra.data() + size_t(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x, src += 4, dst += 4) {
            const unsigned a = src[3];
            // Swaps red and blue on the way. The division truncates, so 101 at alpha 128 gives
            // 12928 / 255 = 50, not 51.
            dst[0] = uint8_t(src[2] * a / 255);
            dst[1] = uint8_t(src[1] * a / 255);
            dst[2] = uint8_t(src[0] * a / 255);
            dst[3] = uint8_t(a);
        }
    }
    return result;
}

Bytes EncodeWithLibpng(const ImageSpec& spec) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, Quiet);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not encode the test image");
    }
    png_set_write_fn(png, &out, WriteCallback, FlushCallback);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType, spec.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Three bytes an entry, matching libpng's colour struct, so 6 bytes make 2 entries.
    if (!spec.palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(spec.palette.data()), int(spec.palette.size() / 3));
    if (!spec.transparency.empty()) {
        if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()), nullptr);
        } else {
            png_color_16 key{};
            // The key is one big-endian 16-bit sample for grey and three for RGB, whatever the bit
            // depth, so `transparency` must hold 2 or 6 bytes. Bytes 1 and 2 give 258. A palette
            // image has one alpha byte per entry instead.
            const Bytes& t = spec.transparency;
            if (spec.colourType == PNG_COLOR_TYPE_GRAY) {
                key.gray = png_uint_16((t[0] << 8) | t[1]);
            } else {
                key.red = png_uint_16((t[0] << 8) | t[1]);
                key.green = png_uint_16((t[2] << 8) | t[3]);
                key.blue = png_uint_16((t[4] << 8) | t[5]);
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_write_info(png, info);
    // Packed size without the filter byte: 10 pixels of 1-bit grey take 2 bytes. `samples` must
    // hold this many bytes for each row, in plain row order even when the output is interlaced.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(spec.height);
    for (int y = 0; y < spec.height; ++y) rows[y] = const_cast<png_bytep>(spec.samples.data() + size_t(y) * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Lays out length at 0, type at 4, data at 8 and the CRC behind the data. The length counts the
// data alone, while the CRC covers type and data. An empty chunk is 12 bytes.
PngBuilder& PngBuilder::Chunk(const char* type, const Bytes& data) {
    const size_t at = bytes_.size();
    bytes_.resize(at + 12 + data.size());
    PutBigEndian32(&bytes_[at], uint32_t(data.size()));
    std::memcpy(&bytes_[at + 4], type, 4);
    if (!data.empty()) std::memcpy(&bytes_[at + 8], data.data(), data.size());
    const uLong crc = crc32(0, &bytes_[at + 4], uInt(4 + data.size()));
    PutBigEndian32(&bytes_[at + 8 + data.size()], uint32_t(crc));
    return *this;
}

PngBuilder& PngBuilder::Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, uint8_t interlace,
                               uint8_t compression, uint8_t filter) {
    Bytes d(13);
    PutBigEndian32(&d[0], width);
    PutBigEndian32(&d[4], height);
    d[8] = depth;
    d[9] = colour;
    d[10] = compression;
    d[11] = filter;
    // Interlace is the last byte of IHDR although the parameter comes before compression and
    // filter.
    d[12] = interlace;
    return Chunk("IHDR", d);
}

PngBuilder& PngBuilder::ImageData(const Bytes& filtered) {
    // `size` goes in as the room available and comes back as the length used, so the buffer is cut
    // to it before it becomes the chunk's data.
    uLongf size = compressBound(uLong(filtered.size()));
    Bytes z(size);
    compress2(z.data(), &size, filtered.data(), uLong(filtered.size()), 9);
    z.resize(size);
    return Chunk("IDAT", z);
}

}  // namespace pngtest
