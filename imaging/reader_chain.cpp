#include "imaging/reader_chain.h"

#include "imaging/image32.h"
#include "imaging/png_decoder.h"
#include "imaging/png_reader.h"

namespace imaging {
namespace {

ReaderResult PngFromBytes(const ReaderBytes& source, cImage32& image) {
    return ReadPngStream(source.bytes.data() + source.start, size_t(source.length), image);
}

}  // namespace

const std::vector<ImageReader>& ImageReaders() {
    // PNG first; the GIF, ICO/CUR and BMP readers follow it in this order as they join.
    static const std::vector<ImageReader> readers = {
        {"PNG", HasPngSignature, ReadPngFile, PngFromBytes},
        // GIF
        // ICO/CUR (iconCx, iconCy choose the entry)
        // BMP and the system picture loader (last: it takes any format that loader reads)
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
