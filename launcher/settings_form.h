// Form1: the settings window. It opens the set-password window and the language dialog, and adds
// or removes the monitor's start-with-Windows value.
#pragma once
#include <string>
#include "common/advanced_registry.h"
#include "runtime/forms/form.h"

namespace launcher {

inline constexpr wchar_t kRunKeyPath[] = L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValue[] = L"Gaugeline";

class SettingsForm : public rt::Form {
public:
    // The start-with-Windows value lives under `runKeyPath`.
    explicit SettingsForm(std::wstring runKeyPath = kRunKeyPath);

    // The value written for the monitor: its path in quotes, so a folder with blanks in its name
    // cannot be cut at the first blank.
    static std::wstring StartCommand();

protected:
    void OnLoad() override;
    void OnUnload(int16_t& cancel) override;

private:
    void ShowStartState();
    void Apply();
    std::wstring runKeyPath_;
    std::unique_ptr<common::AdvancedRegistryCM> registry_;
};

}  // namespace launcher
