// The pictures of the launcher's windows: built into the program as PNG resources and decoded with
// their alpha. A picture that is missing (or a program without them, such as
// a test) is simply none.
#pragma once
#include <memory>
#include <string>
#include "runtime/forms/picture_object.h"

namespace imaging {
class PixelHolder;
}

namespace launcher {

// The built-in picture of that resource name, loaded once and shared; nullptr when missing.
std::shared_ptr<rt::Picture> DesignPicture(const std::wstring& name);

// That resource decoded afresh, without the cache; nullptr when missing or unreadable.
std::shared_ptr<rt::Picture> DecodeDesignPicture(const std::wstring& name);

// The picture of a loaded image; nullptr for an empty image.
std::shared_ptr<rt::Picture> PictureFromImage(const imaging::PixelHolder& image);

// The system's hand pointer as a picture, for controls with a custom mouse pointer.
std::shared_ptr<rt::Picture> HandPointer();

// The program's window icon (icon resource 1).
std::shared_ptr<rt::Picture> WindowIcon();

}  // namespace launcher
