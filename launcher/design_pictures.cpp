#include "launcher/design_pictures.h"

#include <map>
#include <vector>
#include "imaging/image32.h"

namespace launcher {

std::shared_ptr<rt::Picture> PictureFromImage(const cImage32& image) {
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0 || !image.BitsPointer()) return nullptr;
    // The image is bottom-up; pictures are made from rows top first.
    std::vector<uint32_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
    const auto* bits = reinterpret_cast<const uint32_t*>(image.BitsPointer());
    for (int y = 0; y < h; ++y)
        std::copy(bits + static_cast<size_t>(h - 1 - y) * w, bits + static_cast<size_t>(h - y) * w,
                  rows.begin() + static_cast<size_t>(y) * w);
    return rt::Picture::FromPremultipliedPixels(w, h, rows.data());
}

std::shared_ptr<rt::Picture> DesignPicture(const std::wstring& name) {
    static std::map<std::wstring, std::shared_ptr<rt::Picture>> loaded;
    auto found = loaded.find(name);
    if (found != loaded.end()) return found->second;
    std::shared_ptr<rt::Picture> picture;
    if (::FindResourceW(nullptr, name.c_str(), L"PNG")) {
        cImage32 image;
        if (image.LoadPicture_Resource(name.c_str(), L"PNG")) picture = PictureFromImage(image);
    }
    loaded[name] = picture;
    return picture;
}

std::shared_ptr<rt::Picture> HandPointer() {
    static const std::shared_ptr<rt::Picture> hand =
        rt::Picture::FromIcon(rt::UniqueIcon(::CopyIcon(::LoadCursorW(nullptr, IDC_HAND))));
    return hand;
}

std::shared_ptr<rt::Picture> WindowIcon() {
    static const std::shared_ptr<rt::Picture> icon = rt::Picture::FromIcon(rt::UniqueIcon(static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))));
    return icon;
}

}  // namespace launcher
