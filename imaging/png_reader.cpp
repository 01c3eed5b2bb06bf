#include "imaging/png_reader.h"

#include "imaging/gdiplus_png.h"
#include "imaging/image32.h"
#include "imaging/optional_libraries.h"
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

imaging::PngDecodeOptions Options() {
    imaging::PngDecodeOptions options;
    options.zlib = imaging::Zlib();
    return options;
}

// Files shorter than this are offered to GDI+ only; they cannot hold a whole PNG.
constexpr uint64_t kSmallestTestedFile = 56;

}  // namespace

bool cPngReader::LoadStream(const std::vector<uint8_t>& Stream, cImage32& dibClass, int32_t streamOffset,
                            int32_t streamLength) {
    if (streamOffset < 0 || streamLength < 0 || size_t(streamOffset) > Stream.size() ||
        size_t(streamLength) > Stream.size() - size_t(streamOffset))
        return false;
    const uint8_t* data = Stream.data() + streamOffset;
    if (!imaging::HasPngSignature(data, size_t(streamLength))) return false;
    if (imaging::LoadWithGdiPlus(data, size_t(streamLength), L"", dibClass)) return true;
    imaging::MemorySource source(data, size_t(streamLength));
    imaging::DecodePngChunks(source, dibClass, Options());
    return true;
}

bool cPngReader::LoadFile(const std::wstring& FileName, cImage32& dibClass) {
    rt::UniqueFile file(::CreateFileW(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size)) return false;
    const uint64_t length = uint64_t(size.QuadPart);
    if (length < kSmallestTestedFile) return imaging::LoadWithGdiPlus(nullptr, 0, FileName, dibClass);
    FileSource source(file.get(), length);
    uint8_t signature[imaging::kPngSignatureSize];
    if (!source.Read(0, signature, sizeof signature) || !imaging::HasPngSignature(signature, sizeof signature))
        return false;
    if (imaging::LoadWithGdiPlus(nullptr, 0, FileName, dibClass)) return true;
    imaging::DecodePngChunks(source, dibClass, Options());
    return true;
}

bool cPngReader::SaveTo(const std::wstring& FileName, std::vector<uint8_t>& outStream, cImage32& cHost) {
    return imaging::SaveWithGdiPlus(FileName, outStream, cHost);
}
