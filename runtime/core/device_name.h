// The names Windows opens as a device whatever folder they are in. The one rule every check of a
// file or path name in the suite uses: the programs' language-file setting and the wipe library's
// targets alike.
#pragma once
#include <string_view>

namespace rt {

// True for CON, PRN, AUX, NUL, CONIN$, CONOUT$ and CLOCK$, and for COM or LPT followed by one digit
// or by one of the superscripts one to three, in any letter case, whatever follows the name's first
// "." or ":" (an extension, a stream) and with blanks before that. A name that begins with a blank
// is none: the system keeps leading blanks as part of the name.
bool IsDeviceName(std::wstring_view name);

}  // namespace rt
