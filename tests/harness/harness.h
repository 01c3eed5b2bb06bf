// What every Windows test may use of the Wine session: a private scratch folder, the dedicated wipe
// drive, a throw-away registry key, a plain window, and the installation folder of this build.
#pragma once
#include <windows.h>
#include <optional>
#include <string>
#include <string_view>

#include "harness/program_run.h"

namespace harness {

// The session's scratch root (C:\scratch under the harness). Tests write nowhere else.
std::wstring ScratchRoot();

// True when `path` is the scratch root or lies below it (compared after full-path resolution).
bool IsBelowScratch(std::wstring_view path);

// A fresh folder below the scratch root, deleted with its contents when the scope ends. Reparse
// points inside it are never followed.
class ScratchFolder {
public:
    explicit ScratchFolder(std::wstring_view name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::wstring& path() const { return path_; }
    std::wstring operator/(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }
    // Creates a file with the given bytes and returns its path.
    std::wstring WriteFile(std::wstring_view name, std::string_view bytes) const;
private:
    std::wstring path_;
};

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::wstring& path);

// Removes a folder tree without following reparse points; refuses anything outside the scratch root.
bool RemoveScratchTree(const std::wstring& path);

// The harness's wipe drive ("W:") when it is mapped, marked as ours and at most 256 MiB; otherwise
// nullopt and `why` says what is missing.
std::optional<std::wstring> WipeDrive(std::string* why = nullptr);

// The harness's removable drive ("U:", a tmpfs the emulator reports as removable) and its loop
// drive ("V:", an ext2 image whose file LoopDriveImage names, reported as removable too), on the
// same terms as WipeDrive.
std::optional<std::wstring> UsbDrive(std::string* why = nullptr);
std::optional<std::wstring> LoopDrive(std::string* why = nullptr);
std::wstring LoopDriveImage();

// True when `root` ("X:" or "X:\") is one of the harness's own drives above, marked as ours now.
// Tests that fill or empty a drive assert it before every such call.
bool IsHarnessDrive(std::wstring_view root);

// Writes the marker file of one of the harness's drives again (a USB drive wipe deletes it).
bool RemakeDriveMarker(std::wstring_view drive);

// Removes everything at the root of one of the harness's drives but the harness's own files,
// through no link (links stay); refuses any other drive.
bool ClearHarnessDrive(std::wstring_view drive);

// HKEY_CURRENT_USER\Software\SuiteTests\<name>-<pid>, created now and deleted with its subtree.
class TestRegistryKey {
public:
    explicit TestRegistryKey(std::wstring_view name, HKEY root = HKEY_CURRENT_USER);
    ~TestRegistryKey();
    TestRegistryKey(const TestRegistryKey&) = delete;
    TestRegistryKey& operator=(const TestRegistryKey&) = delete;
    HKEY root() const { return root_; }
    const std::wstring& subKey() const { return subKey_; }
    // The same key as a key path text, "HKEY_CURRENT_USER\Software\SuiteTests\...".
    std::wstring keyPath() const;
    // Writes raw bytes as a value of any type, as another (ANSI) program could.
    void WriteRaw(std::wstring_view sub, std::wstring_view name, DWORD type, const void* data, DWORD size) const;
private:
    HKEY root_;
    std::wstring subKey_;
};

// A plain top-level window (not shown) on the session's display.
class TestWindow {
public:
    explicit TestWindow(DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = 0);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND hwnd() const { return hwnd_; }
private:
    HWND hwnd_ = nullptr;
};

// The file in which a test program run by the harness (scripts/wine-run) reports that its run ended
// with every test passed; removed from the environment so that no child program inherits it. Empty
// when the harness asked for none.
std::wstring TakeTestEndFile();
bool WriteTestEnd(const std::wstring& path);

// Moves the calling thread onto the Windows desktop named by SUITE_DESKTOP, made now if need be,
// before it makes any window: scripts/wine-run names one for a test that runs on a display of its
// own. True when the variable is unset or the desktop was entered.
bool EnterTestDesktop();
// The name of the calling thread's desktop, which programs the test starts are given too.
std::wstring ThreadDesktopName();

// The installation folder of this build (x:\suite), holding the deliverables and their assets.
std::wstring SuiteFolder();
// Test data copied into the build folder (x:\tests\data).
std::wstring TestDataFolder();

}  // namespace harness

// Skips the current test with the reason when the session has no wipe drive.
#define SKIP_WITHOUT_WIPE_DRIVE(var)                                       \
    std::string var##_why;                                                 \
    auto var = ::harness::WipeDrive(&var##_why);                           \
    if (!var) GTEST_SKIP() << "no wipe drive: " << var##_why

// The same for the removable drive and the loop drive.
#define SKIP_WITHOUT_USB_DRIVE(var)                                        \
    std::string var##_why;                                                 \
    auto var = ::harness::UsbDrive(&var##_why);                            \
    if (!var) GTEST_SKIP() << "no removable drive: " << var##_why
#define SKIP_WITHOUT_LOOP_DRIVE(var)                                       \
    std::string var##_why;                                                 \
    auto var = ::harness::LoopDrive(&var##_why);                           \
    if (!var) GTEST_SKIP() << "no loop drive: " << var##_why
