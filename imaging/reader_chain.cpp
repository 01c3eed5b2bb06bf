/*
 * Turns picture bytes or a file into an image by offering them to a fixed table of format readers
 * until one takes them. Small adapters give the differing reader functions one signature, so the
 * table can hold plain function pointers. A file goes first to the readers that open files
 * themselves, then is read whole for the rest of the table.
 */
#include "imaging/reader_chain.h"

#include "imaging/bmp_reader.h"
#include "imaging/gif_reader.h"
#include "imaging/ico_reader.h"
#include "imaging/image32.h"
#include "imaging/png_decoder.h"
#include "imaging/png_reader.h"

namespace imaging {
namespace {

ReaderResult PngFromBytes(const PictureBytes& picture, cImage32& image) {
    return ReadPngStream(picture.data, picture.size, image);
}

ReaderResult GifFromBytes(const PictureBytes& picture, cImage32& image) {
    return ReadGifStream(picture.data, picture.size, image);
}

ReaderResult IconFromBytes(const PictureBytes& picture, cImage32& image) {
    return ReadIconStream(picture.data, picture.size, picture.iconCx, picture.iconCy, image);
}

ReaderResult BmpFromBytes(const PictureBytes& picture, cImage32& image) {
    return ReadBmpStream(picture.data, picture.size, image, picture.iconCx, picture.iconCy);
}

// The image's handle outranks the reader's answer: a picture counts as success whatever reason
// came with it. A taken source with Refusal::None but no handle becomes ImageNotCreated, so None
// is never returned without a picture.
Refusal Outcome(const ReaderResult& result, const cImage32& image) {
    if (image.handle()) return Refusal::None;
    if (!result.taken) return Refusal::NotRecognised;
    return result.refusal == Refusal::None ? Refusal::ImageNotCreated : result.refusal;
}

}  // namespace

bool SourceInRange(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length) {
    // The offset is tested first, so the subtraction cannot wrap: with 10 bytes and offset 8,
    // length 2 passes and 3 fails.
    return offset >= 0 && length >= 0 && size_t(offset) <= bytes.size() && size_t(length) <= bytes.size() - size_t(offset);
}

const std::vector<ImageReader>& ImageReaders() {
    // Readers with a LoadFile must stand before those without, because the file loop in
    // LoadThroughReaders stops at the first null one.
    static const std::vector<ImageReader> readers = {
        {"PNG", HasPngSignature, ReadPngFile, PngFromBytes},
        {"GIF", nullptr, nullptr, GifFromBytes},
        // iconCx and iconCy choose the entry.
        {"ICO/CUR", nullptr, nullptr, IconFromBytes},
        // Last: besides BMP it takes any format the system picture loader reads, and hands a picture
        // behind picture-stream prefixes to the readers again.
        {"BMP", nullptr, nullptr, BmpFromBytes},
    };
    return readers;
}

ReaderResult OfferToReaders(const PictureBytes& picture, cImage32& image, size_t firstReader) {
    const std::vector<ImageReader>& readers = ImageReaders();
    for (size_t i = firstReader; i < readers.size(); ++i) {
        if (readers[i].Sniff && !readers[i].Sniff(picture.data, picture.size)) continue;
        const ReaderResult result = readers[i].LoadBytes(picture, image);
        if (result.taken) return result;
    }
    return {false, Refusal::NotRecognised};
}

Refusal LoadThroughReaders(const std::wstring& fileName, const ReaderBytes& source, cImage32& image,
                           WholeFileReader readFile, std::vector<uint8_t>& fileBytes) {
    image.DestroyDIB();
    // The range is not checked here: start and length must already lie inside the bytes, as a
    // negative length would become a huge size_t.
    PictureBytes picture{source.bytes.data() + source.start, size_t(source.length), source.iconCx, source.iconCy};
    size_t next = 0;
    if (!fileName.empty()) {
        const std::vector<ImageReader>& readers = ImageReaders();
        for (; next < readers.size() && readers[next].LoadFile; ++next) {
            const ReaderResult result = readers[next].LoadFile(fileName, image);
            // A file that cannot be opened is offered to no reader.
            if (!result.taken && result.refusal == Refusal::UnreadableSource) return result.refusal;
            if (result.taken) return Outcome(result, image);
        }
        if (!readFile(fileName, fileBytes)) return Refusal::UnreadableSource;
        // Taken only after the read, since filling the vector can move its storage. `next` is
        // already past the readers that tried the file themselves, so PNG is not tried twice.
        picture.data = fileBytes.data();
        picture.size = fileBytes.size();
    }
    return Outcome(OfferToReaders(picture, image, next), image);
}

}  // namespace imaging
