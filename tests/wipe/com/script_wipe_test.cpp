// A script client wipes one file through the registered library while a person answers the
// library's consent box: the script runs as its own process, the test finds that process's real
// box on the display, checks what it asks and presses one of its buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/program_run.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"

namespace {

constexpr DWORD kPollMs = 50;
constexpr DWORD kRunBoundMs = 90000;
constexpr UINT kReplyBoundMs = 5000;

// The library registered for creation by ProgID while the scope lasts, through its own exports.
class Registration {
public:
    Registration() : dll_(::LoadLibraryW((harness::SuiteFolder() + L"\\Hollowmark.dll").c_str())) {
        if (dll_) {
            auto exported = [&](const char* name) {
                return reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
                    reinterpret_cast<void (*)()>(::GetProcAddress(dll_.get(), name)));
            };
            unregister_ = exported("DllUnregisterServer");
            auto registerServer = exported("DllRegisterServer");
            registered_ = registerServer && unregister_ && registerServer() == S_OK;
        }
    }
    ~Registration() {
        if (unregister_) unregister_();
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    bool registered() const { return registered_; }

private:
    rt::UniqueModule dll_;
    HRESULT(STDAPICALLTYPE* unregister_)() = nullptr;
    bool registered_ = false;
};

struct DialogSeen {
    std::wstring title;
    std::wstring text;
    std::set<int> buttons;  // control ids of the box's push buttons
};

struct ScriptRun {
    bool finished = false;
    DWORD exitCode = 0;
    std::string output;
    std::vector<DialogSeen> dialogs;
};

std::wstring TextOf(HWND window) {
    wchar_t buffer[4096] = {};
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, kReplyBoundMs,
                               &length))
        return {};
    return std::wstring(buffer, std::min<size_t>(length, 4095));
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    int n = ::GetClassNameW(window, name, 64);
    return std::wstring(name, n > 0 ? n : 0);
}

// A visible dialog-class top-level window of the given process, or null.
HWND DialogOf(DWORD processId) {
    struct Search {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != s->processId || !::IsWindowVisible(window) || ClassOf(window) != L"#32770") return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DialogSeen Describe(HWND dialog) {
    DialogSeen seen;
    seen.title = TextOf(dialog);
    struct Walk {
        DialogSeen* seen;
    } walk{&seen};
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) CALLBACK -> BOOL {
            auto* w = reinterpret_cast<Walk*>(param);
            std::wstring cls = ClassOf(child);
            if (_wcsicmp(cls.c_str(), L"Button") == 0) w->seen->buttons.insert(::GetDlgCtrlID(child));
            else if (_wcsicmp(cls.c_str(), L"Static") == 0) w->seen->text += TextOf(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    return seen;
}

// Presses the button as a click would; false when the box has no such button.
bool Press(HWND dialog, int buttonId) {
    HWND button = ::GetDlgItem(dialog, buttonId);
    DWORD_PTR ignored = 0;
    return button && ::SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kReplyBoundMs, &ignored);
}

// Runs the script under the script host and answers the first box it shows with `answer`. Any
// later box is recorded and dismissed with its first button so that the run can end; a run that
// does not end within the bound is ended and reported unfinished.
ScriptRun RunScriptAnswering(const std::wstring& script, int answer) {
    ScriptRun run;
    harness::RunningProgram host(L"cscript.exe //nologo \"" + script + L"\"");
    if (!host.started()) return run;
    const ULONGLONG deadline = ::GetTickCount64() + kRunBoundMs;
    HWND current = nullptr;
    int currentAnswer = 0;
    bool pressed = false;
    while (!host.WaitFor(kPollMs)) {
        if (::GetTickCount64() > deadline) {
            host.End();
            run.output = host.output();
            return run;
        }
        HWND dialog = DialogOf(host.id());
        if (!dialog) continue;
        if (dialog != current) {
            current = dialog;
            run.dialogs.push_back(Describe(dialog));
            const std::set<int>& buttons = run.dialogs.back().buttons;
            currentAnswer = run.dialogs.size() == 1 ? answer : (buttons.empty() ? IDOK : *buttons.begin());
            pressed = false;
        }
        // A box still closing after its press is not pressed again.
        if (!pressed) pressed = Press(dialog, currentAnswer);
    }
    run.finished = true;
    run.exitCode = host.exitCode();
    run.output = host.output();
    return run;
}

std::wstring Names(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    rt::UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &fd));
    if (find) {
        do {
            std::wstring name = fd.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (::FindNextFileW(find.get(), &fd));
    }
    std::sort(names.begin(), names.end());
    std::wstring joined;
    for (const auto& n : names) joined += (joined.empty() ? L"" : L"|") + n;
    return joined;
}

// The script finds its target in `folder` by the start of its name, through the scripting
// runtime's file-system object: the script host reads its own text in the ANSI code page, so a
// name outside it reaches the script only this way, as it would in a user's script.
std::wstring WriteScript(const harness::ScratchFolder& scripts, const std::wstring& folder, const std::string& namePrefix) {
    // Errors are carried to the end and printed: the script host would end silently on one.
    return scripts.WriteFile(L"wipe one file.vbs",
                             "On Error Resume Next\r\n"
                             "Set files = CreateObject(\"Scripting.FileSystemObject\")\r\n"
                             "For Each f In files.GetFolder(\"" + rt::ToUtf8(folder) + "\").Files\r\n"
                             "  If Left(f.Name, " + std::to_string(namePrefix.size()) + ") = \"" + namePrefix +
                                 "\" Then target = f.Path\r\n"
                                 "Next\r\n"
                                 "Set wipe = CreateObject(\"Erasmith.cWipe\")\r\n"
                                 "wipe.TypeTarget = 1\r\n"
                                 "wipe.WipeMethod = 2\r\n"
                                 "wipe.Passes = 1\r\n"
                                 "wipe.CurrentPattern = \"Random data\"\r\n"
                                 "result = wipe.BeginProcessing(Array(target, \"\"))\r\n"
                                 "If Err.Number <> 0 Then\r\n"
                                 "  WScript.Echo \"ERROR=\" & Err.Number & \" \" & Err.Description\r\n"
                                 "Else\r\n"
                                 "  WScript.Echo \"RESULT=\" & CStr(result)\r\n"
                                 "End If\r\n");
}

class ScriptWipe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registration_.registered());
        target_ = targets_.WriteFile(L"wipe me \u03A9.bin", std::string(900, 'T'));
        keep_ = targets_.WriteFile(L"keep.bin", std::string(700, 'K'));
        ASSERT_TRUE(harness::IsBelowScratch(target_));
        const std::wstring& folder = targets_.path();
        ASSERT_TRUE(std::all_of(folder.begin(), folder.end(), [](wchar_t c) { return c >= 0x20 && c < 0x7F && c != L'"'; }));
        script_ = WriteScript(scripts_, folder, "wipe me");
    }

    // Runs the script, answers its box with `answer` and checks that the box was the library's
    // consent question for one file of 900 bytes and that the script printed `result`.
    void RunAnswering(int answer, const std::string& result) {
        ScriptRun run = RunScriptAnswering(script_, answer);
        ASSERT_TRUE(run.finished) << "the script did not end; output: " << run.output;
        ASSERT_FALSE(run.dialogs.empty()) << "no box was shown; output: " << run.output;
        const DialogSeen& box = run.dialogs.front();
        EXPECT_EQ(box.title, L"Erasmith DLL");
        EXPECT_EQ(box.text, L"Are you sure you want to wipe \r\n" + target_ +
                                L"\r\n\r\nConsisting of:\r\n          1 files\r\n          Totaling 900 bytes");
        EXPECT_EQ(box.buttons, (std::set<int>{IDOK, IDCANCEL})) << "an OK and Cancel question";
        EXPECT_EQ(run.dialogs.size(), 1u) << "a further box: " << rt::ToUtf8(run.dialogs.back().text);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_NE(run.output.find("RESULT=" + result), std::string::npos) << run.output;
    }

    Registration registration_;
    harness::ScratchFolder targets_{L"script-wipe"};
    harness::ScratchFolder scripts_{L"script-wipe-source"};
    std::wstring target_, keep_, script_;
};

TEST_F(ScriptWipe, OkWipesTheFileAndLeavesItsNeighbour) {
    RunAnswering(IDOK, "True");
    EXPECT_EQ(Names(targets_.path()), L"keep.bin") << "neither the file nor a renamed remnant of it stays";
    EXPECT_EQ(harness::ReadFileBytes(keep_), std::string(700, 'K'));
}

TEST_F(ScriptWipe, CancelLeavesEveryFileAsItWas) {
    RunAnswering(IDCANCEL, "False");
    EXPECT_EQ(harness::ReadFileBytes(target_), std::string(900, 'T'));
    EXPECT_EQ(harness::ReadFileBytes(keep_), std::string(700, 'K'));
    EXPECT_EQ(Names(targets_.path()), L"keep.bin|wipe me \u03A9.bin");
}

}  // namespace
