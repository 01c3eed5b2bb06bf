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

// The maker's page of the product (also the help page) and its support address.
inline constexpr wchar_t kProductWebPage[] = L"http://www.quillmoor.example/tidewell6/";
inline constexpr wchar_t kSupportMail[] = L"support@quillmoor.example";

// Empty until SetProductStrings runs.
const ProductStrings& Product();
void SetProductStrings();

}  // namespace launcher
