// The start-up password lock: the stored password, the check the main window runs last in its
// load (psk), the prompt window Form4 and the set-password window Form3.
#pragma once
#include <optional>
#include <string>
#include "runtime/forms/form.h"

namespace launcher {

// The stored password: plain text in the per-user settings store; empty or missing means no lock.
// nullopt when a value is stored that cannot be read as text (another type, or larger than any
// password): the launcher stays locked, and no entry matches it.
std::optional<std::wstring> StoredPassword();
// True when the store took the text.
bool StorePassword(const std::wstring& password);

// Form4: asks for the password at start-up. Only the right password goes on; every other way of
// leaving it ends the program. The stored password is kept in a member, never as a window's text.
class PasswordPromptForm : public rt::Form {
public:
    PasswordPromptForm();

protected:
    void OnLoad() override;
    void OnQueryUnload(int16_t& cancel, int16_t unloadMode) override;

private:
    void Check();
    std::optional<std::wstring> password_;
};

// Form3: sets or removes the password.
class SetPasswordForm : public rt::Form {
public:
    SetPasswordForm();

protected:
    void OnLoad() override;

private:
    void Save();
    void Remove();
};

struct PasswordWindowSet {
    PasswordPromptForm prompt;
    SetPasswordForm setter;
};
// The two windows, made once.
PasswordWindowSet& PasswordWindows();

// The main window's check: with a password stored (or a value that cannot be read as one), hides
// and disables `main` and holds here in the prompt until it is answered.
void psk(rt::Form& main);

}  // namespace launcher
