// The product strings the about box shows: set once at start-up, after the main window is shown.
#pragma once
#include <string>

namespace launcher {

struct ProductStrings {
    std::wstring version;   // ProductVersion
    std::wstring build;     // ProductBuild
    std::wstring webPage;   // ProductWebPage
    std::wstring supportMail;  // SupportMail
};

// Empty until SetProductStrings runs.
const ProductStrings& Product();
void SetProductStrings();

}  // namespace launcher
