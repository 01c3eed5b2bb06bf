// The Wine session is what the other tests rely on: these show it is in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "harness/harness.h"
#include "runtime/core/app_info.h"
#include "runtime/core/text.h"
#include "runtime/core/handles.h"

namespace {

TEST(WineSession, NoDriveReachesTheLinuxRoot) {
    EXPECT_EQ(::GetDriveTypeW(L"Z:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST(WineSession, ScratchFolderIsWritableAndCleanedUp) {
    std::wstring kept;
    {
        harness::ScratchFolder dir(L"session");
        kept = dir.path();
        std::wstring f = dir.WriteFile(L"a.bin", "abc");
        ASSERT_TRUE(::CreateDirectoryW((dir / L"sub").c_str(), nullptr));
        dir.WriteFile(L"sub\\b.bin", "x");
        ::SetFileAttributesW((dir / L"sub\\b.bin").c_str(), FILE_ATTRIBUTE_READONLY);
        auto bytes = harness::ReadFileBytes(f);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, "abc");
        EXPECT_TRUE(harness::IsBelowScratch(dir.path()));
    }
    EXPECT_EQ(::GetFileAttributesW(kept.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(WineSession, ScratchGuardRefusesOtherPlaces) {
    EXPECT_FALSE(harness::IsBelowScratch(L"C:\\windows"));
    EXPECT_FALSE(harness::IsBelowScratch(harness::ScratchRoot() + L"\\..\\windows"));
    EXPECT_FALSE(harness::IsBelowScratch(harness::ScratchRoot() + L"-other"));
    EXPECT_FALSE(harness::RemoveScratchTree(L"C:\\windows\\system32\\drivers"));
    EXPECT_NE(::GetFileAttributesW(L"C:\\windows\\system32"), INVALID_FILE_ATTRIBUTES);
}

TEST(WineSession, WipeDriveIsSmallAndOurs) {
    SKIP_WITHOUT_WIPE_DRIVE(drive);
    ULARGE_INTEGER total{};
    ASSERT_TRUE(::GetDiskFreeSpaceExW((*drive + L"\\").c_str(), nullptr, &total, nullptr));
    EXPECT_LE(total.QuadPart, 256ull * 1024 * 1024);
    EXPECT_NE(::GetFileAttributesW((*drive + L"\\.suite-wipe-drive").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The drives the wipe tests fill or empty are the harness's own: C:, the build folder's X: and
// texts that are no drive never pass the check those tests make before each such call.
TEST(WineSession, OnlyTheHarnessDrivesPassTheWipeCheck) {
    for (const wchar_t* other : {L"C:", L"C:\\", L"X:\\", L"Z:\\", L"", L"W", L"W:\\x"}) {
        EXPECT_FALSE(harness::IsHarnessDrive(other)) << ::testing::PrintToString(std::wstring(other));
    }
    std::string why;
    if (auto usb = harness::UsbDrive(&why)) {
        EXPECT_EQ(::GetDriveTypeW((*usb + L"\\").c_str()), static_cast<UINT>(DRIVE_REMOVABLE));
        EXPECT_TRUE(harness::IsHarnessDrive(*usb + L"\\"));
    }
    if (auto loop = harness::LoopDrive(&why)) {
        EXPECT_EQ(::GetDriveTypeW((*loop + L"\\").c_str()), static_cast<UINT>(DRIVE_REMOVABLE));
        EXPECT_TRUE(harness::IsHarnessDrive(*loop));
        EXPECT_NE(::GetFileAttributesW(harness::LoopDriveImage().c_str()), INVALID_FILE_ATTRIBUTES);
    }
    if (auto wipe = harness::WipeDrive(&why)) {
        EXPECT_EQ(::GetDriveTypeW((*wipe + L"\\").c_str()), static_cast<UINT>(DRIVE_FIXED));
        EXPECT_TRUE(harness::IsHarnessDrive(*wipe + L"\\"));
    }
}

TEST(WineSession, WindowsGetADisplayAndTheInstalledFonts) {
    harness::TestWindow w;
    ASSERT_NE(w.hwnd(), nullptr);
    rt::WindowDC dc(w.hwnd());
    ASSERT_NE(dc.get(), nullptr);
    bool tahoma = false;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy(lf.lfFaceName, L"Tahoma");
    ::EnumFontFamiliesExW(dc.get(), &lf, [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM p) CALLBACK -> int {
        *reinterpret_cast<bool*>(p) = true;
        return 0;
    }, reinterpret_cast<LPARAM>(&tahoma), 0);
    EXPECT_TRUE(tahoma);
}

// The faces the suite's forms and controls ask for are drawn with the session's own fonts, whatever
// else the machine has installed (the harness's prefix, scripts/wine-harness): the emulator's Tahoma,
// Marlett and Webdings, and DejaVu Sans in place of the faces that are not there. A font is known by
// its full name (a face drawn in place of another takes that one's family name).
std::string FontDrawnFor(HDC dc, const wchar_t* face, bool bold) {
    rt::UniqueFont font(::CreateFontW(-11, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                      face));
    rt::ScopedSelect chosen(dc, font.get());
    const UINT size = ::GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size == 0) return "(no outline font)";
    std::vector<char> buffer(size);
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (::GetOutlineTextMetricsW(dc, size, metrics) == 0) return "(no outline font)";
    return rt::ToUtf8(
        reinterpret_cast<const wchar_t*>(buffer.data() + reinterpret_cast<size_t>(metrics->otmpFullName)));
}

TEST(WineSession, FacesAreDrawnWithTheSessionsOwnFonts) {
    rt::WindowDC dc(nullptr);
    const struct {
        const wchar_t* face;
        bool bold;
        const char* font;
    } rows[] = {
        {L"Tahoma", false, "Wine Tahoma Regular"},
        {L"Tahoma", true, "Wine Tahoma Bold"},
        {L"MS Sans Serif", false, "DejaVu Sans"},
        {L"MS Sans Serif", true, "DejaVu Sans Bold"},
        {L"Arial", false, "DejaVu Sans"},
        {L"Arial", true, "DejaVu Sans Bold"},
        {L"Webdings", false, "FontForge 2.0 : Webdings : 18-2-2023"},
        {L"Marlett", false, "FontForge 2.0 : Marlett : 18-2-2023"},
        // Dialogs and message boxes.
        {L"MS Shell Dlg", false, "Wine Tahoma Regular"},
        {L"MS Shell Dlg 2", true, "Wine Tahoma Bold"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(rt::ToUtf8(row.face) + (row.bold ? " bold" : ""));
        EXPECT_EQ(FontDrawnFor(dc.get(), row.face, row.bold), row.font);
    }
    // The system's own texts: message boxes, menus, captions.
    NONCLIENTMETRICSW metrics{sizeof metrics};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    for (const LOGFONTW* font : {&metrics.lfMessageFont, &metrics.lfMenuFont, &metrics.lfCaptionFont})
        EXPECT_STREQ(font->lfFaceName, L"Tahoma");
}

TEST(WineSession, OffersNoFontOfTheMachine) {
    rt::WindowDC dc(nullptr);
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    std::set<std::string> families;
    ::EnumFontFamiliesExW(dc.get(), &all, [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM p) CALLBACK -> int {
        std::wstring name = font->lfFaceName;
        if (!name.empty() && name[0] == L'@') name.erase(0, 1);  // the vertical writing form of a face
        reinterpret_cast<std::set<std::string>*>(p)->insert(rt::ToUtf8(name));
        return 1;
    }, reinterpret_cast<LPARAM>(&families), 0);
    // The harness's fonts and the two faces it maps to DejaVu Sans.
    EXPECT_EQ(families, (std::set<std::string>{"Arial", "DejaVu Sans", "MS Sans Serif", "Marlett", "Tahoma", "Webdings"}));
}

TEST(WineSession, InstallationFolderHoldsTheDeliverables) {
    std::wstring suite = harness::SuiteFolder();
    for (const wchar_t* name : {L"Tidewell6.exe", L"Gaugeline.exe", L"Hollowmark.dll", L"zlib.dll"})
        EXPECT_NE(::GetFileAttributesW((suite + L"\\" + name).c_str()), INVALID_FILE_ATTRIBUTES) << "missing";
}

TEST(WineSession, TestRegistryKeyIsMadeAndRemoved) {
    std::wstring sub;
    {
        harness::TestRegistryKey key(L"session");
        sub = key.subKey();
        HKEY k = nullptr;
        ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
        ::RegCloseKey(k);
    }
    HKEY k = nullptr;
    EXPECT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
}

// --- programs started from a test ---

const wchar_t kChildVariable[] = L"SUITE_HARNESS_CHILD";

// Runs only as the child of the tests below: tells its desktop, then ends with 7 or, told to
// stay, waits until it is ended.
TEST(ProgramRun, Child) {
    wchar_t mode[16] = {};
    if (!::GetEnvironmentVariableW(kChildVariable, mode, 16)) GTEST_SKIP() << "runs as a child process only";
    std::printf("desktop=%s\n", rt::ToUtf8(harness::ThreadDesktopName()).c_str());
    std::fflush(stdout);
    if (std::wstring(mode) == L"stay") ::WaitForSingleObject(::GetCurrentProcess(), INFINITE);
    std::exit(7);
}

DWORD RunChild(const wchar_t* mode, std::string& output, DWORD boundMs = harness::kProgramBoundMs) {
    ::SetEnvironmentVariableW(kChildVariable, mode);
    const DWORD code =
        harness::RunProgram(L"\"" + rt::ProgramPath() + L"\" --gtest_filter=ProgramRun.Child", &output, boundMs);
    ::SetEnvironmentVariableW(kChildVariable, nullptr);
    return code;
}

TEST(ProgramRun, OutputAndExitCodeOfAProgramThatEnds) {
    std::string output;
    EXPECT_EQ(RunChild(L"end", output), 7u) << output;
    EXPECT_NE(output.find("desktop=" + rt::ToUtf8(harness::ThreadDesktopName()) + "\r\n"), std::string::npos)
        << "on the test's own desktop: " << output;
}

TEST(ProgramRun, AProgramThatOutlivesItsBoundIsEnded) {
    std::string output;
    EXPECT_EQ(RunChild(L"stay", output, 1000), 9999u) << "ended by the runner, not left behind";
}

TEST(ProgramRun, AProgramStartsOnTheDesktopOfTheThreadThatStartsIt) {
    const std::wstring name = L"harness-test-" + std::to_wstring(::GetCurrentProcessId());
    std::string output;
    DWORD code = 0;
    std::thread starter([&] {
        // A new thread has no windows yet, so it may change desktops.
        HDESK desktop = ::CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        ASSERT_NE(desktop, nullptr);
        ASSERT_TRUE(::SetThreadDesktop(desktop));
        code = RunChild(L"end", output);
        ::CloseDesktop(desktop);
    });
    starter.join();
    EXPECT_EQ(code, 7u) << output;
    EXPECT_NE(output.find("desktop=" + rt::ToUtf8(name) + "\r\n"), std::string::npos) << output;
}

}  // namespace
