// The start-up password lock: the set-password window, the prompt, the check the main window runs
// while it loads, and the store refusing a write.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>
#include <optional>
#include <vector>
#include "common/language.h"
#include "launcher/password_lock.h"
#include "runtime/core/handles.h"
#include "runtime/core/message_box.h"
#include "runtime/core/settings_store.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/program_end.h"

namespace {

using launcher::PasswordWindows;

// The key where the settings of Quillmoor and Marrowfen2007 lie in the registry. The tests read
// the value through rt::GetSetting, but clear, protect or plant it here directly.
const wchar_t kSection[] = L"Software\\VB and VBA Program Settings\\Quillmoor\\Marrowfen2007";

class PasswordLock : public ::testing::Test {
protected:
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSection);
        // Every message the tests look for gets a text that names its number, so an expected "text
        // 1354" tells which message came up, whatever the language files say.
        for (int id = 1353; id <= 1359; ++id) common::SetLangText(id, L"text " + std::to_wstring(id));
    }
    void TearDown() override {
        // PasswordWindows() hands the same two forms to each test, so a form left loaded would
        // carry its entries and state into the next one.
        if (PasswordWindows().prompt.IsLoaded()) PasswordWindows().prompt.Unload();
        if (PasswordWindows().setter.IsLoaded()) PasswordWindows().setter.Unload();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSection);
    }
    void Type(rt::Form& form, const wchar_t* box, const std::wstring& text) { form.Find<rt::TextBox>(box)->SetText(text); }
    // Raises the event directly, without mouse input, so the handler's effects can be checked on
    // the next line.
    void Press(rt::Form& form, const wchar_t* button) { form.FindControl(button)->Raise(L"Click"); }
    // At least one box must have been shown before this is called, since back() on an empty list
    // is undefined.
    const rt::MessageBoxRequest& LastBox() { return boxes_.shown().back(); }

    // Each recorder is declared before the scope that installs it. Members are destroyed in
    // reverse order, so the scope is gone before the recorder it refers to.
    rt::RecordingMessageBoxes boxes_;
    rt::ScopedMessageBoxes boxScope_{boxes_};
    // Counts the requests to end the program, so that a cancelled prompt leaves the test process
    // running.
    rt::RecordingProgramEnd end_;
    rt::ScopedProgramEnd endScope_{end_};
    // What the prompt lets in: the main window, hidden and disabled as the check leaves it.
    rt::Form main_{L"Launcher", {{L"ClientWidth", 3000}, {L"ClientHeight", 2000}}, std::vector<rt::ControlSpec>{}};
};

TEST_F(PasswordLock, TheSetWindowStoresOnlyTwoEqualEntriesAndRemovesTheLock) {
    rt::Form& setter = PasswordWindows().setter;
    setter.Load();
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        std::wstring message;
    };
    // One empty entry is enough for message 1353, and it is also the answer when both are empty
    // and so equal. The last two pairs differ by case and by a trailing space: the comparison
    // neither folds nor trims.
    const Case refused[] = {{L"", L"x", L"text 1353"}, {L"x", L"", L"text 1353"}, {L"", L"", L"text 1353"},
                            {L"abc", L"abC", L"text 1354"}, {L"abc", L"abc ", L"text 1354"}};
    for (const Case& c : refused) {
        Type(setter, L"Text1", c.first);
        Type(setter, L"Text2", c.second);
        Press(setter, L"StyleButton2");
        EXPECT_EQ(LastBox().text, c.message);
        // The mask drops the button bits, so just the icon is compared.
        EXPECT_EQ(LastBox().flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        // The default "(none)" tells a value that was not written from one that was written empty.
        EXPECT_EQ(rt::GetSetting(L"Quillmoor", L"Marrowfen2007", L"KlmatAlSar", L"(none)"), L"(none)");
    }
    Type(setter, L"Text1", L"Se cret");
    Type(setter, L"Text2", L"Se cret");
    Press(setter, L"StyleButton2");
    EXPECT_EQ(LastBox().text, L"The passwords was saved");
    EXPECT_EQ(launcher::StoredPassword(), L"Se cret");
    EXPECT_TRUE(setter.IsLoaded()) << "the window stays open";
    Press(setter, L"StyleButton3");
    EXPECT_EQ(LastBox().text, L"text 1355");
    EXPECT_EQ(LastBox().flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(rt::GetSetting(L"Quillmoor", L"Marrowfen2007", L"KlmatAlSar", L"(none)"), L"") << "the value stays, empty";
    Press(setter, L"StyleButton1");
    EXPECT_FALSE(setter.IsLoaded());
}

TEST_F(PasswordLock, SavingAndRemovingSayWhenTheStoreRefusesTheWrite) {
    // The section may be read but not written, as for a user without the right.
    HKEY key = nullptr;
    // The handle needs full access because the next steps change the key's own permissions through
    // it.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kSection, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    rt::UniqueKey section(key);
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    // A protected list with one entry: everyone may read the key. Protection keeps inherited
    // entries out, which could otherwise still grant writing.
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly, nullptr));
    ASSERT_EQ(::RegSetKeySecurity(section.get(), DACL_SECURITY_INFORMATION, readOnly), ERROR_SUCCESS);
    ::LocalFree(readOnly);
    rt::Form& setter = PasswordWindows().setter;
    setter.Load();
    Type(setter, L"Text1", L"Secret");
    Type(setter, L"Text2", L"Secret");
    Press(setter, L"StyleButton2");
    // The wording of the failure is left open; what matters is that success is not claimed.
    EXPECT_NE(LastBox().text, L"The passwords was saved");
    Press(setter, L"StyleButton3");
    EXPECT_NE(LastBox().text, L"text 1355");
    // One box for each press. Without this count, a silent second refusal would pass, because
    // LastBox() would still be the first one.
    EXPECT_EQ(boxes_.shown().size(), 2u);
}

TEST_F(PasswordLock, ThePromptLetsInOnlyTheExactPassword) {
    ASSERT_TRUE(launcher::StorePassword(L"Secret"));
    common::SetLangText(1357, L"Enter it");
    main_.Load();
    // Set up as the check leaves it, so that the later expectations show the right password both
    // showing and enabling the window.
    main_.SetEnabled(false);
    rt::Form& prompt = PasswordWindows().prompt;
    prompt.Show();
    const struct {
        const wchar_t* entry;
        // An empty entry has its own message; an entry wrong by case or by a trailing space gets
        // the general refusal.
        const wchar_t* message;
    } wrong[] = {{L"", L"text 1358"}, {L"secret", L"text 1359"}, {L"Secret ", L"text 1359"}};
    for (const auto& w : wrong) {
        Type(prompt, L"Text1", w.entry);
        Press(prompt, L"StyleButton1");
        EXPECT_EQ(LastBox().text, w.message);
        EXPECT_EQ(prompt.Find<rt::TextBox>(L"Text1")->Text(), w.entry) << "the entry stays as typed";
        EXPECT_TRUE(prompt.IsVisible());
        EXPECT_FALSE(main_.Enabled());
    }
    Type(prompt, L"Text1", L"Secret");
    Press(prompt, L"StyleButton1");
    EXPECT_FALSE(prompt.IsVisible());
    EXPECT_TRUE(prompt.IsLoaded()) << "hidden, not unloaded";
    EXPECT_TRUE(main_.IsVisible());
    EXPECT_TRUE(main_.Enabled());
    EXPECT_EQ(end_.calls, 0);
}

// Adds the text of a window and of the windows below it to the vector passed in lp. A nested
// window can be added more than once, which does not matter when searching for a text.
BOOL CALLBACK CollectTexts(HWND hwnd, LPARAM lp) {
    wchar_t text[256] = L"";
    ::GetWindowTextW(hwnd, text, 256);
    reinterpret_cast<std::vector<std::wstring>*>(lp)->push_back(text);
    ::EnumChildWindows(hwnd, &CollectTexts, lp);
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

TEST_F(PasswordLock, NoWindowEverHoldsTheStoredPasswordAsItsText) {
    ASSERT_TRUE(launcher::StorePassword(L"Hush-4711"));
    PasswordWindows().prompt.Show();
    std::vector<std::wstring> texts;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectTexts, reinterpret_cast<LPARAM>(&texts));
    // Guards the loop below, which would pass without checking anything if no windows were
    // collected.
    EXPECT_GT(texts.size(), 3u);
    for (const std::wstring& t : texts) EXPECT_EQ(t.find(L"Hush-4711"), std::wstring::npos);
}

TEST_F(PasswordLock, CancelAndEveryOtherWayOfClosingThePromptEndTheProgram) {
    ASSERT_TRUE(launcher::StorePassword(L"Secret"));
    rt::Form& prompt = PasswordWindows().prompt;
    prompt.Show();
    // The recorded end returns to the caller, so the same prompt can be closed in the next way and
    // the count goes up by one each time.
    Press(prompt, L"StyleButton2");
    EXPECT_EQ(end_.calls, 1) << "Cancel";
    ::SendMessageW(prompt.Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(end_.calls, 2) << "the close box";
    prompt.Show();
    ::SendMessageW(prompt.Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(end_.calls, 3) << "the system menu";
}

// Plays the user while psk waits: the timer is set before the call, and the callback runs when the
// waiting code dispatches messages.
void CALLBACK AnswerPrompt(HWND, UINT, UINT_PTR timer, DWORD) {
    rt::Form& prompt = PasswordWindows().prompt;
    // The timer may fire before the prompt is up. It is left running then, and the next tick tries
    // again.
    if (!prompt.IsVisible()) return;
    ::KillTimer(nullptr, timer);
    prompt.Find<rt::TextBox>(L"Text1")->SetText(L"Secret");
    prompt.FindControl(L"StyleButton1")->Raise(L"Click");
}

TEST_F(PasswordLock, TheCheckHoldsTheMainWindowBackUntilThePromptIsAnswered) {
    main_.Show();
    launcher::psk(main_);
    EXPECT_FALSE(PasswordWindows().prompt.IsLoaded()) << "no password: no prompt";
    EXPECT_TRUE(main_.IsVisible());

    ASSERT_TRUE(launcher::StorePassword(L"Secret"));
    ::SetTimer(nullptr, 0, 10, &AnswerPrompt);
    // Does not return until the prompt has been answered, so everything below describes the state
    // after the right password.
    launcher::psk(main_);
    EXPECT_TRUE(PasswordWindows().prompt.IsLoaded());
    EXPECT_FALSE(PasswordWindows().prompt.IsVisible());
    EXPECT_TRUE(main_.IsVisible());
    EXPECT_TRUE(main_.Enabled());
}

// What a user meets at a prompt: each entry typed and confirmed in turn, and the message it
// brought; then the prompt is put away, so the check returns.
struct PromptTries {
    std::vector<std::wstring> entries;
    // Tells a prompt that refused its entries from one that did not come up.
    bool shown = false;
    std::vector<std::wstring> messages;
    const rt::RecordingMessageBoxes* boxes = nullptr;
};
// A timer callback has no parameter for the caller's data, so the tries reach it through this
// pointer. It must be set before the timer can fire and points to a local of the test.
PromptTries* g_tries = nullptr;

void CALLBACK TryEntries(HWND, UINT, UINT_PTR timer, DWORD) {
    rt::Form& prompt = PasswordWindows().prompt;
    if (!prompt.IsVisible()) return;
    ::KillTimer(nullptr, timer);
    g_tries->shown = true;
    for (const std::wstring& entry : g_tries->entries) {
        prompt.Find<rt::TextBox>(L"Text1")->SetText(entry);
        prompt.FindControl(L"StyleButton1")->Raise(L"Click");
        // An entry that brought no box at all is recorded as an empty text, so the messages stay
        // in step with the entries.
        g_tries->messages.push_back(g_tries->boxes->shown().empty() ? L"" : g_tries->boxes->shown().back().text);
    }
    // Hiding the prompt ends the wait without a password having been accepted.
    prompt.Hide();
}

TEST_F(PasswordLock, AStoredValueThatIsNotTextKeepsTheLockAndNothingOpensIt) {
    const DWORD number = 4711;
    const wchar_t text[] = L"Secret";
    // The literal's own terminator serves as the second closing zero that a REG_MULTI_SZ needs.
    const wchar_t list[] = L"Secret\0Other\0";
    // 524,289 characters and the terminator make 1,048,580 bytes, four more than a mebibyte.
    const std::wstring huge((1u << 19) + 1, L'S');
    const struct {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
        // Texts that a loose conversion could take the value for. The number 4711 is 0x1267, so
        // its bytes read as text give the character \x1267; the digits 536563726574 spell Secret
        // in hexadecimal.
        std::vector<std::wstring> entries;
    } cases[] = {
        {"REG_DWORD", REG_DWORD, &number, sizeof number, {L"4711", L"\x1267"}},
        {"REG_BINARY", REG_BINARY, text, sizeof text - sizeof(wchar_t), {L"Secret", L"536563726574"}},
        {"REG_MULTI_SZ", REG_MULTI_SZ, list, sizeof list, {L"Secret", L"Other", L"Secret Other"}},
        {"REG_SZ over a mebibyte", REG_SZ, huge.c_str(), static_cast<DWORD>((huge.size() + 1) * sizeof(wchar_t)),
         {L"S", L"SSSSSSSS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HKEY raw = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kSection, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw, nullptr),
                  ERROR_SUCCESS);
        rt::UniqueKey section(raw);
        ASSERT_EQ(::RegSetValueExW(section.get(), L"KlmatAlSar", 0, c.type, static_cast<const BYTE*>(c.data), c.size),
                  ERROR_SUCCESS);
        // The value counts as no readable password, yet the prompt must still come up below:
        // unreadable is not the same as absent.
        EXPECT_FALSE(launcher::StoredPassword().has_value());

        if (PasswordWindows().prompt.IsLoaded()) PasswordWindows().prompt.Unload();
        main_.Show();
        PromptTries tries{c.entries};
        // The empty entry goes last and expects 1358, while the others expect 1359. It must not
        // open the lock by matching a password that could not be read.
        tries.entries.push_back(L"");
        tries.boxes = &boxes_;
        g_tries = &tries;
        ::SetTimer(nullptr, 0, 10, &TryEntries);
        launcher::psk(main_);
        g_tries = nullptr;
        EXPECT_TRUE(tries.shown) << "the prompt shows";
        std::vector<std::wstring> refused(c.entries.size(), L"text 1359");
        refused.push_back(L"text 1358");
        EXPECT_EQ(tries.messages, refused);
        // The prompt was put away without the right password, so the check returns with the main
        // window still held back.
        EXPECT_FALSE(main_.IsVisible());
        EXPECT_FALSE(main_.Enabled());
    }
}

}  // namespace
