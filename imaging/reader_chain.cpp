#include "imaging/reader_chain.h"

#include "imaging/bmp_reader.h"
#include "imaging/gif_reader.h"
#include "imaging/ico_reader.h"
#include "imaging/image32.h"
#include "imaging/png_decoder.h"
#include "imaging/png_reader.h"

namespace imaging {
namespace {

const uint8_t* First(const ReaderBytes& source) { return source.bytes.data() + source.start; }

ReaderResult PngFromBytes(const ReaderBytes& source, cImage32& image) {
    return ReadPngStream(First(source), size_t(source.length), image);
}

ReaderResult GifFromBytes(const ReaderBytes& source, cImage32& image) {
    return ReadGifStream(First(source), size_t(source.length), image);
}

ReaderResult IconFromBytes(const ReaderBytes& source, cImage32& image) {
    return ReadIconStream(First(source), size_t(source.length), source.iconCx, source.iconCy, image);
}

ReaderResult BmpFromBytes(const ReaderBytes& source, cImage32& image) {
    return ReadBmpStream(First(source), size_t(source.length), image);
}

}  // namespace

bool SourceInRange(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length) {
    return offset >= 0 && length >= 0 && size_t(offset) <= bytes.size() && size_t(length) <= bytes.size() - size_t(offset);
}

const std::vector<ImageReader>& ImageReaders() {
    static const std::vector<ImageReader> readers = {
        {"PNG", HasPngSignature, ReadPngFile, PngFromBytes},
        {"GIF", nullptr, nullptr, GifFromBytes},
        // iconCx and iconCy choose the entry.
        {"ICO/CUR", nullptr, nullptr, IconFromBytes},
        // Last: besides BMP it takes any format the system picture loader reads.
        {"BMP", nullptr, nullptr, BmpFromBytes},
    };
    return readers;
}

Refusal LoadThroughReaders(const std::wstring& fileName, const ReaderBytes& source, cImage32& image,
                           WholeFileReader readFile, std::vector<uint8_t>& fileBytes) {
    image.DestroyDIB();
    const bool fromFile = !fileName.empty();
    bool haveBytes = !fromFile;
    for (const ImageReader& reader : ImageReaders()) {
        ReaderResult result{false, Refusal::NotRecognised};
        if (fromFile && reader.LoadFile) {
            result = reader.LoadFile(fileName, image);
            // A file that cannot be opened is offered to no reader.
            if (!result.taken && result.refusal == Refusal::UnreadableSource) return result.refusal;
        } else {
            if (!haveBytes) {
                if (!readFile(fileName, fileBytes)) return Refusal::UnreadableSource;
                haveBytes = true;
            }
            const ReaderBytes here =
                fromFile ? ReaderBytes{fileBytes, 0, int32_t(fileBytes.size()), source.iconCx, source.iconCy} : source;
            if (reader.Sniff && !reader.Sniff(here.bytes.data() + here.start, size_t(here.length))) continue;
            result = reader.LoadBytes(here, image);
        }
        if (result.taken) {
            if (image.handle()) return Refusal::None;
            return result.refusal == Refusal::None ? Refusal::ImageNotCreated : result.refusal;
        }
    }
    return image.handle() ? Refusal::None : Refusal::NotRecognised;
}

}  // namespace imaging
