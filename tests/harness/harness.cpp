/*
 * Hands tests private resources of the session and takes them back afterwards: scratch folders,
 * marked drives, registry keys, windows and a desktop. The harness passes its settings in SUITE_
 * environment variables, read through Env, where an empty result means unset. Deletion goes
 * through a guard first: RemoveScratchTree asks IsBelowScratch, ClearHarnessDrive asks
 * IsHarnessDrive, and both then call RemoveTreeWithoutLinks, which relies on its caller for where
 * it works. The classes undo their work in their destructors, and a failed setup is recorded with
 * ADD_FAILURE, so the test carries on.
 */
#include "harness/harness.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cwctype>
#include <vector>
#include "harness/desktop_process.h"
#include "runtime/core/app_info.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"

namespace harness {
namespace {

std::wstring Env(const wchar_t* name) {
    wchar_t buf[1024];
    DWORD n = ::GetEnvironmentVariableW(name, buf, 1024);
    // For a value that does not fit, the call returns the size it needs, so n >= 1024 means buf
    // holds nothing usable. Unset, empty and overlong values all come back empty.
    return n && n < 1024 ? std::wstring(buf, n) : std::wstring();
}

std::wstring FullPath(std::wstring_view path) {
    std::wstring in(path);
    // With no buffer the call returns the length including the terminating null, and the second
    // call returns it without: 5, then 4 for "C:\a". The resize below drops the spare character.
    DWORD n = ::GetFullPathNameW(in.c_str(), 0, nullptr, nullptr);
    if (!n) return {};
    std::wstring out(n, L'\0');
    n = ::GetFullPathNameW(in.c_str(), n, out.data(), nullptr);
    out.resize(n);
    while (out.size() > 3 && out.back() == L'\\') out.pop_back();
    return out;
}

std::wstring Lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(::towlower(c));
    return s;
}

// Atomic, so that threads making scratch folders at the same time still get different numbers.
std::atomic<int> g_counter{0};

}  // namespace

std::wstring ScratchRoot() {
    std::wstring root = Env(L"SUITE_SCRATCH");
    if (root.empty()) {
        // Outside the harness (a developer's Windows machine): a folder of our own under TEMP.
        wchar_t tmp[MAX_PATH];
        DWORD n = ::GetTempPathW(MAX_PATH, tmp);
        // GetTempPathW ends its result with a backslash, so no separator is added here.
        root = std::wstring(tmp, n) + L"suite-scratch";
    }
    ::CreateDirectoryW(root.c_str(), nullptr);
    // Resolved the same way as the paths IsBelowScratch compares with it, or the prefix test there
    // could not match.
    return FullPath(root);
}

bool IsBelowScratch(std::wstring_view path) {
    std::wstring root = Lower(ScratchRoot());
    std::wstring full = Lower(FullPath(path));
    if (root.empty() || full.empty() || full.find(L"..") != std::wstring::npos) return false;
    // The backslash test keeps out siblings that merely share the prefix: with the root
    // "c:\scratch" (10 characters), "c:\scratch-other" has "-" at index 10 and is refused.
    return full == root || (full.size() > root.size() && full.compare(0, root.size(), root) == 0 && full[root.size()] == L'\\');
}

ScratchFolder::ScratchFolder(std::wstring_view name) {
    path_ = ScratchRoot() + L"\\" + std::wstring(name) + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(++g_counter);
    // Process ids are reused, so an earlier run that ended without its destructors may have left a
    // folder of this very name.
    RemoveScratchTree(path_);
    if (!::CreateDirectoryW(path_.c_str(), nullptr)) ADD_FAILURE() << "cannot create the scratch folder";
}

ScratchFolder::~ScratchFolder() { RemoveScratchTree(path_); }

std::wstring ScratchFolder::WriteFile(std::wstring_view name, std::string_view bytes) const {
    std::wstring p = *this / name;
    rt::UniqueFile f(::CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // The leading :: is needed: inside this class a plain WriteFile would name the member
    // function. A short write counts as a failure too.
    if (!f || !::WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written != bytes.size())
        ADD_FAILURE() << "cannot write a scratch file";
    return p;
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
    // Sharing for writing lets a test read a file, such as a log, that another program still has
    // open for writing.
    rt::UniqueFile f(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!f) return std::nullopt;
    LARGE_INTEGER size{};
    // Files above 1 GiB are refused as well, which also keeps the size within the DWORD that
    // ReadFile takes.
    if (!::GetFileSizeEx(f.get(), &size) || size.QuadPart > (1LL << 30)) return std::nullopt;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    // An empty file skips the read and gives an empty string, which callers can tell from nullopt.
    if (!bytes.empty() && (!::ReadFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size()))
        return std::nullopt;
    return bytes;
}

namespace {

// Removes a tree through no link: a link is left alone, since removing it from Windows code under
// Wine would act on its target.
bool RemoveTreeWithoutLinks(const std::wstring& path) {
    DWORD attr = ::GetFileAttributesW(path.c_str());
    // Nothing there counts as removed, so cleaning up before the first use succeeds.
    if (attr == INVALID_FILE_ATTRIBUTES) return true;
    // The false travels up to the caller, and the folders above the link stay too, since
    // RemoveDirectoryW refuses a folder that is not empty.
    if (attr & FILE_ATTRIBUTE_REPARSE_POINT) return false;
    if (!(attr & FILE_ATTRIBUTE_DIRECTORY)) {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        return ::DeleteFileW(path.c_str()) != 0;
    }
    bool ok = true;
    WIN32_FIND_DATAW fd;
    rt::UniqueFind find(::FindFirstFileW((path + L"\\*").c_str(), &fd));
    if (find) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            // The recursive call stands left of && so that it still runs after an earlier failure;
            // the other way round, the first failure would leave the remaining entries in place.
            ok = RemoveTreeWithoutLinks(path + L"\\" + name) && ok;
        } while (::FindNextFileW(find.get(), &fd));
    }
    // The search holds the folder open, so it has to end before the folder can be removed.
    find.reset();
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ::RemoveDirectoryW(path.c_str()) != 0 && ok;
}

}  // namespace

bool RemoveScratchTree(const std::wstring& path) {
    // IsBelowScratch accepts the root itself, so the root needs its own refusal: only what lies
    // below it may go.
    if (!IsBelowScratch(path) || Lower(FullPath(path)) == Lower(ScratchRoot())) return false;
    return RemoveTreeWithoutLinks(path);
}

namespace {

// What identifies one kind of drive: the environment variable that holds its letter, the file that
// must lie at its root, and the reason reported when the variable gives no drive.
struct HarnessDriveKind {
    const wchar_t* variable;
    const wchar_t* marker;
    const char* unset;
};

const HarnessDriveKind kWipeDrive{L"SUITE_WIPE_DRIVE", L".suite-wipe-drive",
                                  "the harness mapped no wipe drive (SUITE_WIPE_DRIVE unset)"};
const HarnessDriveKind kUsbDrive{L"SUITE_USB_DRIVE", L".suite-usb-drive",
                                 "the harness mapped no removable drive (SUITE_USB_DRIVE unset)"};
const HarnessDriveKind kLoopDrive{L"SUITE_LOOP_DRIVE", L".suite-loop-drive",
                                  "the harness mapped no loop drive (SUITE_LOOP_DRIVE unset: no loop mount here)"};

// Checks run from the mapping to the marker to the size, and the first that fails gives the
// reason. Nothing is cached, so a drive that loses its marker is refused from the next call on.
std::optional<std::wstring> HarnessDrive(const HarnessDriveKind& kind, std::string* why) {
    auto refuse = [&](const char* reason) -> std::optional<std::wstring> {
        // IsHarnessDrive passes no string, as it needs only the answer.
        if (why) *why = reason;
        return std::nullopt;
    };
    std::wstring drive = Env(kind.variable);
    // Exactly a letter and a colon, as in "W:"; an unset variable arrives here as an empty string.
    if (drive.size() != 2 || drive[1] != L':') return refuse(kind.unset);
    std::wstring root = drive + L"\\";
    if (::GetFileAttributesW((root + kind.marker).c_str()) == INVALID_FILE_ATTRIBUTES)
        return refuse("the drive does not carry the harness's marker file");
    ULARGE_INTEGER total{};
    if (!::GetDiskFreeSpaceExW(root.c_str(), nullptr, &total, nullptr)) return refuse("the drive's size cannot be read");
    if (total.QuadPart == 0 || total.QuadPart > 256ull * 1024 * 1024) return refuse("the drive is larger than 256 MiB");
    return drive;
}

}  // namespace

std::optional<std::wstring> WipeDrive(std::string* why) { return HarnessDrive(kWipeDrive, why); }

std::optional<std::wstring> UsbDrive(std::string* why) {
    std::optional<std::wstring> drive = HarnessDrive(kUsbDrive, why);
    if (drive && ::GetDriveTypeW((*drive + L"\\").c_str()) != DRIVE_REMOVABLE) {
        if (why) *why = "the emulator does not report the drive as removable";
        return std::nullopt;
    }
    return drive;
}

std::optional<std::wstring> LoopDrive(std::string* why) { return HarnessDrive(kLoopDrive, why); }

std::wstring LoopDriveImage() { return Env(L"SUITE_LOOP_IMAGE"); }

bool IsHarnessDrive(std::wstring_view root) {
    // Accepts "W:" and "W:\" but not "W" or "W:\x", so a folder on a harness drive does not pass
    // for the drive.
    if (root.size() < 2 || root[1] != L':' || (root.size() > 2 && root.substr(2) != L"\\")) return false;
    for (const HarnessDriveKind* kind : {&kWipeDrive, &kUsbDrive, &kLoopDrive}) {
        std::optional<std::wstring> drive = HarnessDrive(*kind, nullptr);
        if (drive && ::towupper((*drive)[0]) == ::towupper(root[0])) return true;
    }
    return false;
}

bool ClearHarnessDrive(std::wstring_view drive) {
    if (!IsHarnessDrive(drive)) return false;
    const std::wstring root = std::wstring(drive.substr(0, 2)) + L"\\";
    // Names are collected first and deleted after the search has ended, so the deletions cannot
    // disturb the listing.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    rt::UniqueFind find(::FindFirstFileW((root + L"*").c_str(), &fd));
    if (find) {
        do {
            const std::wstring name = fd.cFileName;
            // The marker begins with ".suite-" and must survive, or IsHarnessDrive would refuse
            // the drive afterwards. rfind with position 0 tests for a prefix.
            if (name == L"." || name == L".." || name == L"lost+found" || name.rfind(L".suite-", 0) == 0 ||
                name.rfind(L".windows-", 0) == 0)
                continue;
            names.push_back(name);
        } while (::FindNextFileW(find.get(), &fd));
    }
    find.reset();
    bool ok = true;
    for (const std::wstring& name : names) ok = RemoveTreeWithoutLinks(root + name) && ok;
    return ok;
}

bool RemakeDriveMarker(std::wstring_view drive) {
    for (const HarnessDriveKind* kind : {&kWipeDrive, &kUsbDrive, &kLoopDrive}) {
        const std::wstring mapped = Env(kind->variable);
        // Goes by the mapped letter alone: HarnessDrive would refuse the drive, as the marker is
        // just what is gone.
        if (mapped.size() != 2 || drive.size() < 2 || ::towupper(drive[0]) != ::towupper(mapped[0])) continue;
        rt::UniqueFile f(::CreateFileW((mapped + L"\\" + kind->marker).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        return static_cast<bool>(f);
    }
    return false;
}

// The name carries the process id but no counter, so keys alive at the same time in one process
// need different names. A leftover of the same name is deleted first, so the key starts empty.
TestRegistryKey::TestRegistryKey(std::wstring_view name, HKEY root)
    : root_(root), subKey_(L"Software\\SuiteTests\\" + std::wstring(name) + L"-" + std::to_wstring(::GetCurrentProcessId())) {
    ::RegDeleteTreeW(root_, subKey_.c_str());
    rt::UniqueKey k;
    if (::RegCreateKeyExW(root_, subKey_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.put(), nullptr) != ERROR_SUCCESS) {
        k.release();
        ADD_FAILURE() << "cannot create the test registry key";
    }
}

TestRegistryKey::~TestRegistryKey() { ::RegDeleteTreeW(root_, subKey_.c_str()); }

std::wstring TestRegistryKey::keyPath() const {
    const wchar_t* rootName = root_ == HKEY_LOCAL_MACHINE ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER";
    return std::wstring(rootName) + L"\\" + subKey_;
}

void TestRegistryKey::WriteRaw(std::wstring_view sub, std::wstring_view name, DWORD type, const void* data, DWORD size) const {
    std::wstring path = sub.empty() ? subKey_ : subKey_ + L"\\" + std::wstring(sub);
    rt::UniqueKey k;
    // Opens the key if it exists and otherwise creates it along with any missing parents, so `sub`
    // may be several levels deep.
    if (::RegCreateKeyExW(root_, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.put(), nullptr) != ERROR_SUCCESS) {
        k.release();
        ADD_FAILURE() << "cannot open the test registry key";
        return;
    }
    // The ANSI call, so text bytes are stored as an ANSI program would store them.
    if (::RegSetValueExA(k.get(), rt::ToAnsi(name).c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
        ADD_FAILURE() << "cannot write a raw registry value";
}

TestWindow::TestWindow(DWORD style, DWORD exStyle) {
    // A static local, so the class is registered once per process; a second registration of the
    // same name would fail.
    static const ATOM cls = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SuiteTestWindow";
        // Windows takes a system colour in place of a brush as its index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        return ::RegisterClassW(&wc);
    }();
    (void)cls;
    hwnd_ = ::CreateWindowExW(exStyle, L"SuiteTestWindow", L"suite test", style, 10, 10, 200, 150, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) ADD_FAILURE() << "cannot create a test window (is there a display?)";
}

// DestroyWindow works only on the thread that created the window, so the object must end on the
// thread that made it.
TestWindow::~TestWindow() {
    if (hwnd_) ::DestroyWindow(hwnd_);
}

std::wstring TakeTestEndFile() {
    std::wstring path = Env(L"SUITE_TEST_END_FILE");
    ::SetEnvironmentVariableW(L"SUITE_TEST_END_FILE", nullptr);
    return path;
}

bool WriteTestEnd(const std::wstring& path) {
    rt::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    static const char kPassed[] = "passed\n";
    DWORD written = 0;
    // sizeof counts the terminating null, so 7 bytes are written, not 8.
    return file && ::WriteFile(file.get(), kPassed, sizeof kPassed - 1, &written, nullptr) && written == sizeof kPassed - 1;
}

bool EnterTestDesktop() {
    const std::wstring name = Env(L"SUITE_DESKTOP");
    if (name.empty()) return true;
    // Held for the life of the process: the desktop goes with its last handle. The thread joins it
    // before its desktop process starts, so that it is never without a user meanwhile.
    static HDESK desktop = ::CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    // Each step runs only if the one before succeeded. SetThreadDesktop fails for a thread that
    // already has windows or hooks on its current desktop.
    return desktop && ::SetThreadDesktop(desktop) && StartDesktopProcess(name);
}

std::wstring ThreadDesktopName() {
    wchar_t name[256] = {};
    DWORD needed = 0;
    // The size is passed in bytes, hence sizeof and not the number of characters.
    if (!::GetUserObjectInformationW(::GetThreadDesktop(::GetCurrentThreadId()), UOI_NAME, name, sizeof name, &needed))
        return {};
    return name;
}

namespace {
// x:\tests\bin\<test>.exe -> x:\<sibling>
std::wstring BuildFolderChild(const wchar_t* child) {
    std::wstring folder = rt::ProgramFolder();  // ...\tests\bin
    // Each round cuts the last backslash and what follows: "x:\tests\bin" becomes "x:\tests", then
    // "x:", and the child is appended as "x:\suite". A folder with too few levels gives an empty
    // string.
    for (int up = 0; up < 2; ++up) {
        size_t slash = folder.find_last_of(L'\\');
        if (slash == std::wstring::npos) return {};
        folder.resize(slash);
    }
    return folder + L"\\" + child;
}
}  // namespace

std::wstring SuiteFolder() { return BuildFolderChild(L"suite"); }
std::wstring TestDataFolder() { return BuildFolderChild(L"tests\\data"); }

}  // namespace harness
