// The disk class's volume, space and cluster members: the harness's own drive for real, recorded
// drives for the cases no drive of the session can show, and the error boxes of each member.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "harness/harness.h"
#include "runtime/core/message_box.h"
#include "system_fakes.h"
#include "wipe/base/path_utils.h"
#include "wipe/system/disk_info.h"

namespace {

using wipe::DiskInfo;

// What the caller's name and file system strings hold after a failed read: 260 blanks, not an
// empty string, so a test for empty() would not detect the failure.
const std::wstring kBlanks(260, L' ');

// Builds the whole text of an error box, tabs and carriage returns included. The tests compare it
// for equality, so a change to the layout of the box shows up in each test that expects one.
std::wstring ErrorBox(const std::wstring& routine, const std::wstring& text) {
    return L"Module: \tclsDiskInfo\rRoutine:\t" + routine + L"\rError:  \t" + text;
}

TEST(VolumeInfo, TheHarnessDriveHasNoLabelAndItsSerialInSignedHalves) {
    SKIP_WITHOUT_WIPE_DRIVE(drive);
    DiskInfo disk;
    std::wstring name = L"before", fileSystem, serial;
    disk.GetVolumeInfo(*drive, name, fileSystem, serial);
    EXPECT_EQ(name, L"No_Label");
    // The high half 0x1234 is 4660. The low half 0xABCD is 43981, which as a signed 16-bit number
    // is 43981 - 65536 = -21555. The separator and the minus sign together give the double dash.
    EXPECT_EQ(serial, L"4660--21555");  // the harness gives W: the serial 0x1234ABCD
    EXPECT_FALSE(fileSystem.empty());
    // A name cut from a fixed buffer must end at its terminator; a NUL left inside the string
    // would make later comparisons and concatenations go wrong.
    EXPECT_EQ(fileSystem.find(L'\0'), std::wstring::npos);
    EXPECT_EQ(disk.record().volumeSerial, serial);
    EXPECT_EQ(disk.record().fileSystem, fileSystem);
}

// Each half of the serial is padded to four digits with the sign in front: 0x0012 is 18 and reads
// 0018, 0xFFFF is -1 and reads -0001. The limits of the signed range are in the last row, 32767
// and -32768. A label of blanks alone counts as no label, but blanks around a real label are kept,
// as in " Backup ".
TEST(VolumeInfo, LabelsAndSerialsOfRecordedVolumes) {
    const struct {
        const wchar_t* label;
        DWORD serial;
        DWORD flags;
        const wchar_t* name;
        const wchar_t* serialText;
        const wchar_t* flagsText;
    } cases[] = {
        {L"", 0x1234ABCD, 0x3, L"No_Label", L"4660--21555", L"Case preserved when saved"},
        {L"   ", 0x00120034, 0, L"No_Label", L"0018-0052", L""},
        {L"DATA", 0xABCD1234, 0, L"DATA", L"-21555-4660", L""},
        {L" Backup ", 0xFFFFFFFF, 1, L" Backup ", L"-0001--0001", L"Case preserved when saved"},
        {L"ZERO", 0, 0, L"ZERO", L"0000-0000", L""},
        {L"HIGH", 0x7FFF8000, 0, L"HIGH", L"32767--32768", L""},
    };
    for (const auto& c : cases) {
        FakeDrives drives;
        // The volume is recorded under its root, with the backslash, while the call below passes
        // only the letter and colon.
        drives.volumes[L"Q:\\"] = {c.label, L"exFAT", c.serial, c.flags};
        // The fake is declared before the scope that refers to it, so it is destroyed after the
        // scope has ended. The other tests that use a scope keep the same order.
        wipe::ScopedDriveFacts scope(drives);
        DiskInfo disk;
        std::wstring name, fileSystem, serial;
        disk.GetVolumeInfo(L"Q:", name, fileSystem, serial);
        EXPECT_EQ(name, c.name) << c.label;
        EXPECT_EQ(fileSystem, L"exFAT");
        EXPECT_EQ(serial, c.serialText) << std::hex << c.serial;
        // The record inside the object must agree with the strings handed back. A new DiskInfo for
        // each row keeps the values of an earlier row from satisfying this check.
        EXPECT_EQ(disk.record().volumeName, c.name);
        EXPECT_EQ(disk.record().fileSystemFlags, c.flagsText);
    }
}

// No volume is recorded for Q:, so the read fails. The outputs are then treated differently: name
// and file system are overwritten with blanks, while the serial keeps what the caller put in. A
// caller that reuses one serial string would therefore still see the previous drive's value.
TEST(VolumeInfo, AVolumeThatCannotBeReadLeavesBlanksAndTheSerialAsItWas) {
    FakeDrives drives;
    wipe::ScopedDriveFacts scope(drives);
    DiskInfo disk;
    std::wstring name = L"old", fileSystem = L"old", serial = L"caller's";
    disk.GetVolumeInfo(L"Q:", name, fileSystem, serial);
    EXPECT_EQ(name, kBlanks);
    EXPECT_EQ(fileSystem, kBlanks);
    EXPECT_EQ(serial, L"caller's");
}

TEST(DiskSpace, TheHarnessDriveAddsUp) {
    SKIP_WITHOUT_WIPE_DRIVE(drive);
    DiskInfo disk;
    const int64_t free = disk.GetDiskSpaceInfo(*drive, enuFreespace);
    // The path behind the drive does not exist and need not: only the drive part counts.
    const int64_t total = disk.GetDiskSpaceInfo(*drive + L"\\any\\path", enuTotalSize);
    const int64_t used = disk.GetDiskSpaceInfo(*drive, enuUsedSpace);
    EXPECT_GT(total, 0);
    EXPECT_LE(total, 256LL * 1024 * 1024);
    EXPECT_GT(free, 0);
    // The figures come from three separate calls, so this equality holds only as long as nothing
    // writes to the drive between them.
    EXPECT_EQ(used, total - free);
    // A choice outside the enumeration, above or below, gives 0 and not one of the real figures.
    EXPECT_EQ(disk.GetDiskSpaceInfo(*drive, static_cast<enumDiskSpace>(7)), 0);
    EXPECT_EQ(disk.GetDiskSpaceInfo(*drive, static_cast<enumDiskSpace>(-1)), 0);
    // The internal function the free-space wipe calls gives the same figure.
    EXPECT_EQ(wipe::DriveSpaceOf(*drive, enuTotalSize), total);
}

TEST(DiskSpace, ExtendedFiguresAndTheClusterFiguresOfOlderSystems) {
    FakeDrives drives;
    // Q: has both kinds of figures, and the extended ones must win: its clusters would give 40,960
    // bytes free, but 300 is expected. R: has clusters only, of 8 * 512 = 4,096 bytes, so 10 free
    // clusters are 40,960 bytes, 100 in total are 409,600, and the difference of 368,640 is in
    // use.
    drives.SetClusters(L'Q', {8, 512, 10, 100});
    // The order is available, total, free, as the expected values show: 100 available, 1000 in
    // total, 300 free and so 700 used.
    drives.SetSpace(L'Q', {100, 1000, 300});
    drives.SetClusters(L'R', {8, 512, 10, 100});  // no extended call for R:
    wipe::ScopedDriveFacts scope(drives);
    const struct {
        wchar_t letter;
        int choice;
        int64_t expected;
    } cases[] = {
        {L'Q', enuFreespace, 300},
        {L'Q', enuTotalSize, 1000},
        {L'Q', enuUsedSpace, 700},
        {L'Q', enuAvailSpace, 100},
        {L'Q', 7, 0},
        {L'Q', -1, 0},
        {L'R', enuFreespace, 40960},
        {L'R', enuTotalSize, 409600},
        {L'R', enuUsedSpace, 368640},
        {L'R', enuAvailSpace, 40960},  // the free space: there is no other figure
        {L'R', 4, 0},
        {L'S', enuFreespace, 0},  // nothing known
    };
    for (const auto& c : cases) {
        DiskInfo disk;
        EXPECT_EQ(disk.GetDiskSpaceInfo(std::wstring(1, c.letter) + L":\\folder", c.choice), c.expected)
            << static_cast<char>(c.letter) << " " << c.choice;
    }
    // One request for the free space fills the rest of the record too: the cluster figures, and
    // the used and available bytes from the extended figures. The drive is given here as a bare
    // letter, without a colon.
    DiskInfo disk;
    disk.GetDiskSpaceInfo(L"Q", enuFreespace);
    EXPECT_EQ(disk.record().sectorsPerCluster, 8);
    EXPECT_EQ(disk.record().totalClusters, 100);
    EXPECT_EQ(disk.record().usedBytes, 700);
    EXPECT_EQ(disk.record().availableBytes, 100);
}

// A cluster is 64 * 512 = 32,768 bytes, and 70,000 of them pass the signed 32-bit limit of
// 2,147,483,647. The free space asked for is only 10 clusters, or 327,680 bytes, and would fit.
// The call fails all the same, so the larger figures are worked out whatever the choice.
TEST(DiskSpace, ClusterFiguresBeyond32BitsAreAnOverflowBox) {
    FakeDrives drives;
    drives.SetClusters(L'R', {64, 512, 10, 70000});  // 2,293,760,000 bytes
    wipe::ScopedDriveFacts scope(drives);
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes boxScope(boxes);
    DiskInfo disk;
    // The overflow is reported in a box and does not leave the method as an exception; the caller
    // gets 0, the same value as for an unknown drive.
    EXPECT_EQ(disk.GetDiskSpaceInfo(L"R:", enuFreespace), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, ErrorBox(L"GetDiskSpaceInfo", L"Overflow"));
}

TEST(ClusterSize, TheHarnessDrive) {
    SKIP_WITHOUT_WIPE_DRIVE(drive);
    DiskInfo disk;
    EXPECT_EQ(disk.GetClusterSize(*drive), 4096);  // a tmpfs of 4 KiB pages
    // The internal function must accept the drive with a trailing backslash as well.
    EXPECT_EQ(wipe::ClusterSizeOf(*drive + L"\\"), 4096);
}

// When the system gives cluster figures, the result is sectors per cluster times bytes per sector,
// whatever the file system: 128 * 512 = 65,536 for the NTFS row. Without them the size comes from
// the file system name, in either case of letters, and for FAT32 from the total size. Each FAT32
// limit still belongs to the smaller cluster: exactly 8,191 MiB gives 4,096, one byte more gives
// 8,192.
TEST(ClusterSize, TheVolumesOwnFiguresComeFirstAndTheTableOnlyWhenThereAreNone) {
    // This must be 64 bits wide: 8191 * mib is 8,588,886,016 and would overflow an int.
    const int64_t mib = 1024 * 1024;
    const struct {
        const char* what;
        wipe::ClusterFacts clusters;  // 0 sectors: the system gives no cluster figures
        const wchar_t* fileSystem;
        uint64_t total;
        int32_t expected;
    } cases[] = {
        {"exFAT with 32 KiB clusters", {64, 512, 1, 1}, L"exFAT", 1 << 30, 32768},
        {"NTFS formatted with 64 KiB clusters", {128, 512, 1, 1}, L"NTFS", 1 << 30, 65536},
        {"FAT16", {4, 512, 1, 1}, L"FAT", 1 << 28, 2048},
        {"UDF with 2 KiB sectors", {1, 2048, 1, 1}, L"UDF", 1 << 30, 2048},
        {"no figures, NTFS", {}, L"ntfs", 1 << 30, 4096},
        {"no figures, FAT32 of 8,191 MiB", {}, L"FAT32", 8191 * mib, 4096},
        {"no figures, FAT32 one byte more", {}, L"FAT32", 8191 * mib + 1, 8192},
        {"no figures, FAT32 of 16,383 MiB", {}, L"FAT32", 16383 * mib, 8192},
        {"no figures, FAT32 one byte more", {}, L"fat32", 16383 * mib + 1, 16384},
        {"no figures, FAT32 of 32,767 MiB", {}, L"FAT32", 32767 * mib, 16384},
        {"no figures, FAT32 one byte more", {}, L"FAT32", 32767 * mib + 1, 32768},
    };
    for (const auto& c : cases) {
        FakeDrives drives;
        // Rows with empty figures register nothing, which makes the system call fail for Q: and
        // sends the method to its table.
        if (c.clusters.sectorsPerCluster) drives.SetClusters(L'Q', c.clusters);
        drives.SetVolume(L'Q', {L"", c.fileSystem, 1, 0});
        drives.SetSpace(L'Q', {c.total, c.total, c.total});
        wipe::ScopedDriveFacts scope(drives);
        rt::RecordingMessageBoxes boxes;
        rt::ScopedMessageBoxes boxScope(boxes);
        DiskInfo disk;
        EXPECT_EQ(disk.GetClusterSize(L"Q:"), c.expected) << c.what;
        // Falling back to the table is a normal path and must not bother the user with a box.
        EXPECT_TRUE(boxes.shown().empty()) << c.what;
    }
}

// FAT is no problem when the system gives cluster figures, as the FAT16 row of the previous test
// shows, but the table has no entry for it. Without figures it ends like CDFS: one box naming the
// root of the drive, and a size of 0 that a caller must not divide by.
TEST(ClusterSize, AnUnknownFileSystemWithoutFiguresIsReported) {
    for (const wchar_t* fileSystem : {L"FAT", L"CDFS"}) {
        FakeDrives drives;
        drives.SetVolume(L'D', {L"", fileSystem, 1, 0});
        wipe::ScopedDriveFacts scope(drives);
        rt::RecordingMessageBoxes boxes;
        rt::ScopedMessageBoxes boxScope(boxes);
        DiskInfo disk;
        EXPECT_EQ(disk.GetClusterSize(L"D:"), 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  ErrorBox(L"GetClusterSize", L"Drive D:\\ has an unknown or obsolete file system installed."));
        EXPECT_EQ(boxes.shown()[0].title, L"Hollowmark v1.5.158 Error");
    }
}

TEST(SpecificTypeOfDrive, ComparesTheTypeOfTheFirstLetter) {
    FakeDrives drives;
    drives.types[L"Q:"] = DRIVE_REMOVABLE;
    wipe::ScopedDriveFacts scope(drives);
    DiskInfo disk;
    EXPECT_TRUE(disk.SpecificTypeOfDrive(L"Q:\\some\\folder", enuRemovable));
    EXPECT_FALSE(disk.SpecificTypeOfDrive(L"Q", enuFixed));
    // Both the long path and the bare letter are reduced to the same query, letter and colon.
    EXPECT_EQ(drives.typeQueries, (std::vector<std::wstring>{L"Q:", L"Q:"}));
    // A blank drive is false even when the caller asks for a bad root, because the method returns
    // before it queries a type.
    EXPECT_FALSE(disk.SpecificTypeOfDrive(L"", enuBadRoot));
    EXPECT_FALSE(disk.SpecificTypeOfDrive(L"   ", enuBadRoot));
    EXPECT_EQ(drives.typeQueries.size(), 2u);  // blank drives ask nothing
}

// The value is divided by 1024 until a unit fits, then cut, not rounded: 2047 / 1024 is 1.999 and
// shows as 1 KB with no decimals. Decimals are held between 0 and 5, so 9 gives five and -3 gives
// none. Negative, infinite and NaN values read as zero bytes. Past TB the number is still scaled,
// but the unit is empty and the blank before it stays.
TEST(DisplayNumber, UnitsDecimalsAndValuesWithoutASize) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int decimals;
        const wchar_t* expected;
    } cases[] = {
        {1536, 1, L"1.5 KB"},
        {1536, 0, L"1 KB"},
        {0, 1, L"0.0 Bytes"},
        {-5, 1, L"0.0 Bytes"},
        {1023, 1, L"1,023.0 Bytes"},
        {1024, 1, L"1.0 KB"},
        {2047, 0, L"1 KB"},  // truncated, not rounded
        {1536, 9, L"1.50000 KB"},
        {1536, -3, L"1 KB"},
        {1.5 * 1024 * 1024 * 1024, 2, L"1.50 GB"},
        {3.0 * 1024 * 1024 * 1024 * 1024, 1, L"3.0 TB"},
        {1024.0 * 1024 * 1024 * 1024 * 1024, 1, L"1.0 "},  // beyond TB: no unit
        {inf, 1, L"0.0 Bytes"},
        {-inf, 1, L"0.0 Bytes"},
        {std::nan(""), 1, L"0.0 Bytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiskInfo::DisplayNumber(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
}

TEST(CreateDirStructure, CreatesMissingLevelsOnceAndRefusesWhatItCannotMake) {
    harness::ScratchFolder dir(L"dirstructure");
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes boxScope(boxes);
    DiskInfo disk;
    EXPECT_TRUE(disk.CreateDirStructure(dir / L"a\\b"));
    EXPECT_TRUE(wipe::IsPathAFolder(dir / L"a\\b"));
    // True means that folders were made, not that the path is there. A caller that only needs the
    // folder must check for it separately, since an existing one gives false without a box.
    EXPECT_FALSE(disk.CreateDirStructure(dir / L"a\\b\\"));    // exists already
    EXPECT_FALSE(disk.CreateDirStructure(L"Q:\\nowhere\\x"));  // no such root
    EXPECT_TRUE(boxes.shown().empty());

    // A plain file stands where a folder level is needed. Unlike the two refusals above, this one
    // is reported in a box, and nothing may be left behind at the target path.
    dir.WriteFile(L"file", "x");
    EXPECT_FALSE(disk.CreateDirStructure(dir / L"file\\c"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, ErrorBox(L"CreateDirStructure", L"Path/File access error"));
    EXPECT_EQ(::GetFileAttributesW((dir / L"file\\c").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
