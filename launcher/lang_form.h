// LangForm: the language dialog. A click on a language file loads it at once and re-captions the
// dialog and the tray menu; Save records the choice for the next start of both programs.
#pragma once
#include <string>
#include "runtime/forms/form.h"

namespace launcher {

// Where the machine-wide language choice lives.
inline constexpr wchar_t kProductKeyPath[] = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\Tidewell 6";

class LangForm : public rt::Form {
public:
    // The files of `installFolder`'s Lang folder; the choice is saved under `productKeyPath`.
    explicit LangForm(std::wstring installFolder = {}, std::wstring productKeyPath = kProductKeyPath);

    // Loads the selected file into the caption table.
    void Lang();

protected:
    void OnLoad() override;

private:
    void FileClicked();
    void Save();
    std::wstring installFolder_;
    std::wstring productKeyPath_;
};

}  // namespace launcher
