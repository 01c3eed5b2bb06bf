#include "imaging/png_reader.h"

#include "imaging/gdiplus_png.h"
#include "imaging/image32.h"
#include "imaging/optional_libraries.h"
#include "imaging/picture_header.h"
#include "imaging/plain_png.h"
#include "imaging/png_decoder.h"
#include "runtime/core/handles.h"

namespace {

// The file read chunk by chunk: never loaded whole.
class FileSource : public imaging::PngSource {
public:
    FileSource(HANDLE file, uint64_t size) : file_(file), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, void* dst, size_t n) override {
        if (offset > size_ || n > size_ - offset) return false;
        LARGE_INTEGER at;
        at.QuadPart = LONGLONG(offset);
        if (!::SetFilePointerEx(file_, at, nullptr, FILE_BEGIN)) return false;
        auto* p = static_cast<uint8_t*>(dst);
        while (n > 0) {
            const DWORD want = n > 0x40000000u ? 0x40000000u : DWORD(n);
            DWORD got = 0;
            if (!::ReadFile(file_, p, want, &got, nullptr) || got == 0) return false;
            p += got;
            n -= got;
        }
        return true;
    }

private:
    HANDLE file_;
    uint64_t size_;
};

// Plain PNGs premultiplied rounded, as GDI+ leaves them (and as the icon button's own decoding of
// them does); any other PNG truncated.
imaging::PngDecodeOptions Options(imaging::PngSource& source) {
    if (imaging::IsPlainPng(source)) return imaging::SystemLikeOptions(imaging::Zlib());
    imaging::PngDecodeOptions options;
    options.zlib = imaging::Zlib();
    return options;
}

// Files shorter than this are offered to GDI+ only; they cannot hold a whole PNG.
constexpr uint64_t kSmallestTestedFile = 56;

// GDI+ decodes what it is given before its size can be asked: it sees only pictures whose header
// claims no more than the cap (the own decoder refuses the others itself).
bool OfferedToGdiPlus(const uint8_t* head, size_t size) {
    return imaging::ReadPictureHeader(head, size, imaging::kMaxDecodedPixels).refusal == imaging::Refusal::None;
}

}  // namespace

namespace imaging {

ReaderResult ReadPngStream(const uint8_t* data, size_t size, cImage32& image) {
    if (!HasPngSignature(data, size)) return {false, Refusal::NotRecognised};
    if (OfferedToGdiPlus(data, size) && LoadWithGdiPlus(data, size, L"", image)) return {true, Refusal::None};
    MemorySource source(data, size);
    return {true, DecodePngChunks(source, image, Options(source))};
}

ReaderResult ReadPngFile(const std::wstring& fileName, cImage32& image) {
    rt::UniqueFile file(::CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size)) return {false, Refusal::UnreadableSource};
    const uint64_t length = uint64_t(size.QuadPart);
    FileSource source(file.get(), length);
    uint8_t head[kSmallestTestedFile];
    const size_t headSize = size_t(length < sizeof head ? length : sizeof head);
    if (!source.Read(0, head, headSize)) return {false, Refusal::NotRecognised};
    if (length < kSmallestTestedFile) {
        const bool loaded = OfferedToGdiPlus(head, headSize) && LoadWithGdiPlus(nullptr, 0, fileName, image);
        return {loaded, loaded ? Refusal::None : Refusal::NotRecognised};
    }
    if (!HasPngSignature(head, headSize)) return {false, Refusal::NotRecognised};
    if (OfferedToGdiPlus(head, headSize) && LoadWithGdiPlus(nullptr, 0, fileName, image)) return {true, Refusal::None};
    return {true, DecodePngChunks(source, image, Options(source))};
}

}  // namespace imaging

bool cPngReader::LoadStream(const std::vector<uint8_t>& Stream, cImage32& dibClass, int32_t streamOffset,
                            int32_t streamLength) {
    if (streamOffset < 0 || streamLength < 0 || size_t(streamOffset) > Stream.size() ||
        size_t(streamLength) > Stream.size() - size_t(streamOffset))
        return false;
    return imaging::ReadPngStream(Stream.data() + streamOffset, size_t(streamLength), dibClass).taken;
}

bool cPngReader::LoadFile(const std::wstring& FileName, cImage32& dibClass) {
    return imaging::ReadPngFile(FileName, dibClass).taken;
}

bool cPngReader::SaveTo(const std::wstring& FileName, std::vector<uint8_t>& outStream, cImage32& cHost) {
    return imaging::SaveWithGdiPlus(FileName, outStream, cHost);
}
