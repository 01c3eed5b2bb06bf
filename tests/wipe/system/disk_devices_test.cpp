// The disk class's device queries: recorded devices for what the session's drives cannot show,
// the harness drive for real, and the refusal on systems older than Windows 2000.
#include <gtest/gtest.h>

#include <cstring>

#include "harness/harness.h"
#include "runtime/core/message_box.h"
#include "runtime/core/win32_error.h"
#include "system_fakes.h"
#include "wipe/system/disk_info.h"

namespace {

using wipe::DeviceRequest;
using wipe::DiskInfo;

// Checks how DiskInfo classifies drives, reads their geometry, tests readiness, locks media and
// fills its drive record. Most tests run on fakes: they register drive types, volume figures and
// canned replies keyed by device path, call DiskInfo, then compare the result with the boxes shown
// and the devices opened. A path that is not registered acts as a missing device, while a
// registered path without a reply opens but fails its request. The last test repeats the geometry
// and record queries on a real harness drive, and only under the emulator. This text is the
// expected box whenever the reported system is too old.
const std::wstring kRefusal =
    L"This application is not designed to execute on operating systems earlier than Windows 2000.";

// Returns the structure as raw bytes because the fake devices reply with byte buffers, just as a
// device request fills one.
std::vector<uint8_t> Geometry(int64_t cylinders, MEDIA_TYPE media, DWORD tracks, DWORD sectors, DWORD bytes) {
    DISK_GEOMETRY g{};
    g.Cylinders.QuadPart = cylinders;
    g.MediaType = media;
    g.TracksPerCylinder = tracks;
    g.SectorsPerTrack = sectors;
    g.BytesPerSector = bytes;
    std::vector<uint8_t> raw(sizeof g);
    std::memcpy(raw.data(), &g, sizeof g);
    return raw;
}

// Only the leading DWORD carries the type; the rest of the reply stays zero.
std::vector<uint8_t> DeviceType(DWORD type) {
    std::vector<uint8_t> raw(16, 0);
    std::memcpy(raw.data(), &type, sizeof type);
    return raw;
}

// A modern system for the version checks, whatever the session's own version.
struct Fixture : ::testing::Test {
    // Tests may still change these facts after the scopes are in place, as the older-system test
    // does.
    FakeEdition edition = [] {
        FakeEdition e;
        e.major = 6;
        e.minor = 1;
        return e;
    }();
    FakeDrives drives;
    FakeDevices devices;
    rt::RecordingMessageBoxes boxes;
    // The scopes follow the fakes they refer to, so they are torn down first and no lookup can
    // reach a destroyed fake.
    wipe::ScopedEditionFacts editionScope{edition};
    wipe::ScopedDriveFacts driveScope{drives};
    wipe::ScopedDeviceRequests deviceScope{devices};
    rt::ScopedMessageBoxes boxScope{boxes};
};

using DeviceQueries = Fixture;

TEST_F(DeviceQueries, DriveDescriptions) {
    // Z: is left out on purpose to get the missing-root text, and V: has a type outside the known
    // set, which yields an empty description. Both spellings, with and without the backslash, must
    // be recognised.
    drives.types = {{L"A:", DRIVE_REMOVABLE}, {L"b:\\", DRIVE_REMOVABLE},
                    {L"F:", DRIVE_REMOVABLE}, {L"C:", DRIVE_FIXED},
                    {L"N:", DRIVE_REMOTE},    {L"R:", DRIVE_RAMDISK},
                    {L"U:", DRIVE_UNKNOWN},   {L"E:", DRIVE_CDROM},
                    {L"G:", DRIVE_CDROM},     {L"V:", 9}};
    // Windows reports both drives as DRIVE_CDROM, so the device type in the reply decides: 2 gives
    // the CD text and 51 the DVD text.
    devices.devices[L"\\\\.\\E:"].replies[DeviceRequest::MediaTypes] = {true, DeviceType(2)};
    devices.devices[L"\\\\.\\G:"].replies[DeviceRequest::MediaTypes] = {true, DeviceType(51)};
    const struct {
        const wchar_t* drive;
        const wchar_t* text;
    } cases[] = {
        {L"A:", L"Floppy drive"},
        {L"b:\\", L"Floppy drive"},
        {L"F:", L"USB drive"},
        {L"C:", L"Physical hard drive"},
        {L"N:", L"Remote (network) drive"},
        {L"R:", L"Ramdisk"},
        {L"U:", L"Drive type cannot be determined"},
        {L"Z:", L"Root directory does not exist"},
        {L"E:", L"CD-ROM drive"},
        {L"G:", L"DVD drive"},
        {L"V:", L""},
    };
    DiskInfo disk;
    for (const auto& c : cases) EXPECT_EQ(disk.GetDriveDescription(c.drive), c.text) << c.drive;
    EXPECT_TRUE(boxes.shown().empty());
    // Only the two optical drives need a device; the others are described from their drive type,
    // with the letters A and B separating floppies from USB drives.
    ASSERT_EQ(devices.opened.size(), 2u);
    EXPECT_EQ(devices.opened[0],
              std::make_pair(std::wstring(L"\\\\.\\E:"), static_cast<DWORD>(GENERIC_READ | GENERIC_WRITE)));
}

TEST_F(DeviceQueries, AnOpticalDriveThatDoesNotNameItsTypeIsReportedAndStaysOptical) {
    drives.types = {{L"e:\\", DRIVE_CDROM}, {L"C:", DRIVE_FIXED}};
    devices.devices[L"\\\\.\\E:"];  // opens, but the media-type request fails
    DiskInfo disk;
    EXPECT_EQ(disk.GetDriveDescription(L"e:\\"), L"Optical Drive (CD or DVD)");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, L"Module: \tclsDiskInfo\rRoutine:\tIsCDRomDrive\rError:  \tType mismatch");
    // The failed request falls back to the plain optical type, so the caller still gets a usable
    // answer.
    EXPECT_EQ(disk.IsCDRomDrive(L"e:\\"), DRIVE_CDROM);
    EXPECT_EQ(disk.IsCDRomDrive(L"C:"), DRIVE_FIXED);
    EXPECT_EQ(devices.opened.size(), 2u);  // the fixed drive opened nothing
    // Both opened handles were closed again although their requests failed.
    EXPECT_EQ(devices.open, 0);
}

TEST_F(DeviceQueries, MediaInfoOfPhysicalDisksAndVolumes) {
    devices.devices[L"\\\\.\\PHYSICALDRIVE0"].replies[DeviceRequest::Geometry] = {
        true, Geometry(100, FixedMedia, 255, 63, 4096)};
    devices.devices[L"\\\\.\\PHYSICALDRIVE6"];  // opens; its geometry request fails
    devices.devices[L"\\\\.\\Q:"].replies[DeviceRequest::Geometry] = {true, Geometry(80, F3_1Pt44_512, 2, 18, 512)};
    const struct {
        const wchar_t* drive;
        bool result;
        int32_t bytes;
        const wchar_t* opened;
        DWORD access;
    } cases[] = {
        {L"0", true, 4096, L"\\\\.\\PHYSICALDRIVE0", 0},
        {L" 6.5 ", true, 0, L"\\\\.\\PHYSICALDRIVE6", 0},  // halves to even
        {L"Q:\\", true, 512, L"\\\\.\\Q:", GENERIC_READ},
        {L"K", false, 0, L"\\\\.\\K:", GENERIC_READ},  // no device: no box
    };
    for (const auto& c : cases) {
        devices.opened.clear();
        DiskInfo disk;
        // Starting at -1 shows that a failing call really writes 0 instead of leaving the argument
        // untouched.
        int32_t bytes = -1;
        EXPECT_EQ(disk.GetMediaInfo(c.drive, bytes), c.result) << c.drive;
        EXPECT_EQ(bytes, c.bytes) << c.drive;
        ASSERT_EQ(devices.opened.size(), 1u) << c.drive;
        EXPECT_EQ(devices.opened[0], std::make_pair(std::wstring(c.opened), c.access));
    }
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(devices.open, 0);
}

TEST_F(DeviceQueries, MediaInfoRefusesDiskNumbersOutsideZeroToSeven) {
    const std::wstring expected =
        L"Module: \tclsDiskInfo\rRoutine:\tGetMediaInfo\rError:  \tInvalid disk identifier value.\r\n" +
        std::wstring(10, L' ') + L"Ex:  0 = First physical disk\r\n" + std::wstring(15, L' ') +
        L"1 = Second physical disk, Etc.";
    // 7.5 rounds to the even 8 and so falls outside the range, and 1e3 is read as the number 1000,
    // not as a volume name.
    for (const wchar_t* drive : {L"8", L"-1", L"7.5", L"1e3"}) {
        boxes.clear();
        DiskInfo disk;
        int32_t bytes = 77;
        EXPECT_FALSE(disk.GetMediaInfo(drive, bytes)) << drive;
        EXPECT_EQ(bytes, 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, expected);
    }
    // The range check comes before any attempt to open a disk.
    EXPECT_TRUE(devices.opened.empty());
}

TEST_F(DeviceQueries, AVolumeThatRefusesToOpenSaysWhy) {
    // Unlike a missing device, which fails silently, a volume that exists but denies access is
    // reported with the system's error text.
    devices.devices[L"\\\\.\\Q:"].openError = ERROR_ACCESS_DENIED;
    DiskInfo disk;
    int32_t bytes = 0;
    EXPECT_FALSE(disk.GetMediaInfo(L"Q", bytes));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, L"GetMediaInfo error:\r\n" + rt::Win32ErrorText(ERROR_ACCESS_DENIED));
    // Guards the comparison above against an error text that is empty on both sides; the first
    // letter is left out so its case does not matter.
    EXPECT_NE(rt::Win32ErrorText(ERROR_ACCESS_DENIED).find(L"ccess"), std::wstring::npos);
    EXPECT_EQ(boxes.shown()[0].flags & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(DeviceQueries, ReadinessAndTheEjectionLock) {
    devices.devices[L"\\\\.\\Q:"].replies[DeviceRequest::CheckVerify] = {true, {}};
    devices.devices[L"\\\\.\\R:"];
    DiskInfo disk;
    EXPECT_TRUE(disk.IsDeviceReady(L"Q:\\"));
    // R: opens but fails the verify request and S: does not open at all; both simply count as not
    // ready.
    EXPECT_FALSE(disk.IsDeviceReady(L"R:\\"));
    EXPECT_FALSE(disk.IsDeviceReady(L"S:\\"));
    // The readiness checks sent requests of their own, which would upset the count below.
    devices.sent.clear();
    disk.DeviceLock(L"Q", true);
    disk.DeviceLock(L"Q", false);
    ASSERT_EQ(devices.sent.size(), 2u);
    EXPECT_EQ(devices.sent[0].request, DeviceRequest::MediaRemoval);
    // The request carries a single byte, 1 to lock and 0 to release. Q: has no reply for it, so
    // the request fails, and that stays silent too.
    EXPECT_EQ(devices.sent[0].input, std::vector<uint8_t>{1});
    EXPECT_EQ(devices.sent[1].input, std::vector<uint8_t>{0});
    EXPECT_EQ(devices.open, 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DeviceQueries, DriveRecordGathersEverything) {
    drives.types[L"Q:"] = DRIVE_FIXED;
    drives.SetClusters(L'Q', {8, 512, 100, 1000});
    // The figures are the bytes available to the caller, the total and the free bytes. Used space
    // is total minus free, 3 MB - 2 MB = 1 MB, and does not depend on the available figure.
    drives.SetSpace(L'Q', {1536 * 1024, 3 * 1024 * 1024, 2 * 1024 * 1024});
    drives.SetVolume(L'Q', {L"DATA", L"NTFS", 0x1234ABCD, 1});
    devices.devices[L"\\\\.\\Q:"].replies[DeviceRequest::Geometry] = {true, Geometry(390, FixedMedia, 255, 63, 512)};
    DiskInfo disk;
    // Only the drive part of the path matters.
    disk.GetDriveInfo(L"Q:\\anything");
    const wipe::DriveRecord& r = disk.record();
    EXPECT_EQ(r.description, L"Physical hard drive");
    EXPECT_EQ(r.media, L"Fixed hard disk");
    EXPECT_EQ(r.capacity, L"3.0 MB");
    EXPECT_EQ(r.volumeName, L"DATA");
    // The serial is split into two signed 16-bit halves joined by a hyphen: 0x1234 is 4660, and
    // 0xABCD is 43981 - 65536 = -21555, hence the double hyphen.
    EXPECT_EQ(r.volumeSerial, L"4660--21555");
    EXPECT_EQ(r.fileSystem, L"NTFS");
    EXPECT_EQ(r.fileSystemFlags, L"Case preserved when saved");
    EXPECT_EQ(r.bytesPerSector, 512);
    EXPECT_EQ(r.sectorsPerTrack, 63);
    EXPECT_EQ(r.tracksPerCylinder, 255);
    EXPECT_EQ(r.cylinders, 390);
    EXPECT_EQ(r.sectorsPerCluster, 8);
    EXPECT_EQ(r.freeClusters, 100);
    EXPECT_EQ(r.totalClusters, 1000);
    EXPECT_EQ(r.freeBytes, 2 * 1024 * 1024);
    EXPECT_EQ(r.usedBytes, 1024 * 1024);
    EXPECT_EQ(r.availableBytes, 1536 * 1024);
    EXPECT_EQ(disk.geometry().MediaType, FixedMedia);

    // A blank drive leaves the record as it was; another drive starts it afresh.
    disk.GetDriveInfo(L"  ");
    EXPECT_EQ(disk.record().volumeName, L"DATA");
    disk.GetDriveInfo(L"Z");
    EXPECT_EQ(disk.record().volumeName, L"");
    EXPECT_EQ(disk.record().media, L"<Unknown>");
    EXPECT_EQ(disk.record().description, L"Root directory does not exist");
}

TEST_F(DeviceQueries, OlderSystemsAreRefusedBeforeAnyDeviceOpens) {
    edition.platform = VER_PLATFORM_WIN32_WINDOWS;
    edition.major = 4;
    drives.types[L"E:"] = DRIVE_CDROM;
    drives.SetClusters(L'Q', {8, 1024, 1, 2});
    DiskInfo disk;
    int32_t bytes = 5;
    EXPECT_FALSE(disk.GetMediaInfo(L"0", bytes));
    EXPECT_FALSE(disk.IsDeviceReady(L"Q"));
    disk.DeviceLock(L"Q", true);
    EXPECT_EQ(disk.IsCDRomDrive(L"E:"), DRIVE_CDROM);  // refused media type: a conversion error
    // Three calls give one refusal each. IsCDRomDrive adds a fourth and then the box for the
    // conversion error that follows from it.
    ASSERT_EQ(boxes.shown().size(), 5u);
    for (int i : {0, 1, 2, 3}) EXPECT_EQ(boxes.shown()[i].text, kRefusal) << i;
    EXPECT_TRUE(devices.opened.empty());

    // The record keeps the sector size of the cluster figures, or 512.
    disk.GetDriveInfo(L"Q");
    // Geometry is refused here, so Q: takes 1024 from its cluster figures, while T: has none and
    // gets the default.
    EXPECT_EQ(disk.record().bytesPerSector, 1024);
    disk.GetDriveInfo(L"T");
    EXPECT_EQ(disk.record().bytesPerSector, 512);
    EXPECT_TRUE(devices.opened.empty());
}

// Under the emulator a volume answers the geometry request with a fixed hard disk of 512-byte
// sectors and fails the verify request.
TEST(DeviceQueriesOnTheHarnessDrive, GeometryAndRecord) {
    SKIP_WITHOUT_WIPE_DRIVE(drive);
    // The exact values below hold only under Wine, recognised by this ntdll export; elsewhere the
    // test is skipped.
    if (!::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) GTEST_SKIP() << "emulator facts";
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes boxScope(boxes);
    DiskInfo disk;
    int32_t bytes = 0;
    EXPECT_TRUE(disk.GetMediaInfo(*drive, bytes));
    EXPECT_EQ(bytes, 512);
    disk.GetDriveInfo(*drive);
    EXPECT_EQ(disk.record().description, L"Physical hard drive");
    EXPECT_EQ(disk.record().media, L"Fixed hard disk");
    EXPECT_EQ(disk.record().volumeSerial, L"4660--21555");
    EXPECT_EQ(disk.record().volumeName, L"No_Label");
    EXPECT_GT(disk.record().totalBytes, 0);
    // The size of the real drive varies, so the expected text is built from the total the record
    // itself reports.
    EXPECT_EQ(disk.record().capacity, DiskInfo::DisplayNumber(static_cast<double>(disk.record().totalBytes), 1));
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
