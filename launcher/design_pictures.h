// The pictures of the launcher's windows: built into the program as PNG resources and read through
// cImage32, so they keep their alpha. A picture that is missing (or a program without them, such as
// a test) is simply none.
#pragma once
#include <memory>
#include <string>
#include "runtime/forms/picture_object.h"

class cImage32;

namespace launcher {

// The built-in picture of that resource name, loaded once and shared; nullptr when missing.
std::shared_ptr<rt::Picture> DesignPicture(const std::wstring& name);

// The picture of a loaded image; nullptr for an empty image.
std::shared_ptr<rt::Picture> PictureFromImage(const cImage32& image);

// The system's hand pointer as a picture, for controls with a custom mouse pointer.
std::shared_ptr<rt::Picture> HandPointer();

// The program's window icon (icon resource 1).
std::shared_ptr<rt::Picture> WindowIcon();

}  // namespace launcher
