// The icon button's decoded icon, kept between redraws: decoded again only when the path, or the
// file's last-write time or size, changes. A file that cannot be found means no icon.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>

class cImage32;

namespace launcher_controls::icon_button {

class IconCache {
public:
    IconCache();
    ~IconCache();
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    // The decoded image of `path` at the 256 x 256 icon size, or nullptr when the file is missing
    // or cannot be decoded (a failed decode is remembered for the same file, too).
    cImage32* Get(const std::wstring& path);
    // Decodes done so far by this cache.
    uint64_t Decodes() const { return decodes_; }

private:
    struct Key {
        std::wstring path;
        FILETIME written{};
        uint64_t size = 0;
        bool operator==(const Key& o) const;
    };

    std::unique_ptr<cImage32> image_;  // null after a failed decode
    Key key_;
    bool held_ = false;  // key_ describes the last decode
    uint64_t decodes_ = 0;
};

}  // namespace launcher_controls::icon_button
