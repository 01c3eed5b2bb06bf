// What the caption table tests share: the header line as a file holds it, and the filled entries.
#pragma once
#include <map>
#include <string>
#include "common/language.h"

namespace language_test {

// Entry 0 as a language file writes it (the header is plain ASCII, so any code page reads it).
inline std::string HeaderLine() {
    return "0000" + std::string(common::kLanguageHeader.begin(), common::kLanguageHeader.end());
}

// The entries of the table that hold text.
inline std::map<int, std::wstring> Filled() {
    std::map<int, std::wstring> filled;
    for (int id = 0; id <= common::CaptionTableBound(); ++id) {
        std::wstring text = common::LangText(id);
        if (!text.empty()) filled[id] = text;
    }
    return filled;
}

}  // namespace language_test
