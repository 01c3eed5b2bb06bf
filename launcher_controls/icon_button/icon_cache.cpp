#include "launcher_controls/icon_button/icon_cache.h"

#include "imaging/image32.h"
#include "imaging/optional_libraries.h"
#include "imaging/plain_png.h"
#include "runtime/core/file_bytes.h"
#include "runtime/core/start_timeline.h"

namespace launcher_controls::icon_button {

namespace {

constexpr int32_t kIconSize = 256;  // picks among the images of an icon file
// Larger files go the image library's way, which reads them piece by piece.
constexpr uint64_t kLargestPlainFile = 4u << 20;

// A plain PNG icon file is decoded by the own decoder, which gives its pixels as the system's
// decoder would: the library's PNG reader would start the system's decoder for it, which costs
// more than the whole decoding.
bool DecodePlainFile(const std::wstring& path, cImage32& image) {
    std::vector<uint8_t> bytes;
    if (!rt::ReadWholeFile(path, bytes, kLargestPlainFile)) return false;
    return imaging::DecodePlainPng(bytes.data(), bytes.size(), image, imaging::Zlib()) == imaging::Refusal::None &&
           image.BitsPointer();
}

}  // namespace

IconCache::IconCache() = default;
IconCache::~IconCache() = default;

bool IconCache::Key::operator==(const Key& o) const {
    return path == o.path && written.dwLowDateTime == o.written.dwLowDateTime &&
           written.dwHighDateTime == o.written.dwHighDateTime && size == o.size;
}

cImage32* IconCache::Get(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    if (path.empty() || !::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &facts) ||
        (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        image_.reset();
        held_ = false;
        return nullptr;
    }
    Key key{path, facts.ftLastWriteTime, (uint64_t(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow};
    if (held_ && key == key_) return image_.get();
    rt::start_timeline::Span span("icon files decoded");
    auto image = std::make_unique<cImage32>();
    ++decodes_;
    const bool loaded =
        (DecodePlainFile(path, *image) || image->LoadPicture_File(path, kIconSize, kIconSize, false)) &&
        image->Width() > 0 && image->Height() > 0;
    image_ = loaded ? std::move(image) : nullptr;
    key_ = std::move(key);
    held_ = true;
    return image_.get();
}

}  // namespace launcher_controls::icon_button
