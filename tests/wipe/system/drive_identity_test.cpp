// The drive identity of an IDE disk: the SMART command blocks, the identify-data parser, and the
// request chain of GetMfrInfo against recorded devices (no request ever reaches a real disk).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system_fakes.h"
#include "wipe/system/disk_info.h"
#include "wipe/system/smart_identify.h"

namespace {

using wipe::DeviceRequest;

// An identify reply (header, then identify data) whose fields hold the texts, padded with
// blanks, two characters per 16-bit word with the first in the high byte.
std::vector<uint8_t> IdentifyReply(std::string serial, std::string firmware, std::string model) {
    // Starts as zeros, so whatever lies outside the three fields is zero, the 16 header bytes
    // included.
    std::vector<uint8_t> reply(wipe::kIdentifyReplySize, 0);
    // Writes one text into its field. The offset counts from the identify data, hence the 16 added
    // for the header. The text is taken by value because it is padded, or cut, to the field size.
    // The size must be even, since two characters are swapped at a time: "SN" is stored as N, S.
    auto put = [&](size_t offset, size_t size, std::string text) {
        text.resize(size, ' ');
        for (size_t i = 0; i < size; i += 2) {
            reply[16 + offset + i] = static_cast<uint8_t>(text[i + 1]);
            reply[16 + offset + i + 1] = static_cast<uint8_t>(text[i]);
        }
    };
    put(20, 20, serial);
    put(46, 8, firmware);
    put(54, 40, model);
    return reply;
}

// The parser puts the characters back in order but keeps the padding: 6 characters and 14 blanks
// fill the serial field of 20. Trimming happens later, in GetMfrInfo.
TEST(SmartIdentify, FieldsComeBackInReadingOrder) {
    const auto reply = IdentifyReply("SN0001", "FW1.0", "Hard Disk X1");
    auto identity = wipe::ParseIdentifyReply(reply.data(), reply.size());
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->serial, "SN0001" + std::string(14, ' '));
    EXPECT_EQ(identity->firmware, "FW1.0   ");
    EXPECT_EQ(identity->model, "Hard Disk X1" + std::string(28, ' '));
    // As stored: the model field starts with the bytes a, H, d, r.
    EXPECT_EQ(std::string(reply.begin() + 16 + 54, reply.begin() + 16 + 58), "aHdr");
}

TEST(SmartIdentify, AReplyTooShortForTheModelFieldIsNotRead) {
    const auto reply = IdentifyReply("S", "F", "Model");
    // The model field is the last one read and ends at 54 + 40 = 94 bytes of identify data. With
    // the header, 110 bytes are the least the parser accepts; 109 give no identity at all, not
    // even the serial, which would have fitted.
    EXPECT_FALSE(wipe::ParseIdentifyReply(reply.data(), 16 + 93));
    EXPECT_FALSE(wipe::ParseIdentifyReply(reply.data(), 0));
    EXPECT_FALSE(wipe::ParseIdentifyReply(nullptr, reply.size()));
    auto identity = wipe::ParseIdentifyReply(reply.data(), 16 + 94);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->model.substr(0, 5), "Model");
}

TEST(SmartIdentify, CommandBlocks) {
    const std::vector<uint8_t> enable = [] {
        auto b = wipe::EnableSmartCommand(3);
        return std::vector<uint8_t>(b.begin(), b.end());
    }();
    // The block is 32 bytes: the buffer size in the first four, the seven registers from byte 4
    // and the drive number at byte 12. Comparing the whole block also proves that the bytes in
    // between stay zero.
    std::vector<uint8_t> expected(32, 0);
    // features, sector count, sector number, cylinder low/high, drive/head, command; drive number
    const uint8_t registers[] = {0xD8, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0};
    std::copy(std::begin(registers), std::end(registers), expected.begin() + 4);
    // The drive number goes only here. The drive/head register is 0xA0 for drive 3 and for drive 5
    // alike.
    expected[12] = 3;
    EXPECT_EQ(enable, expected);

    auto id = wipe::IdentifyCommand(5);
    std::vector<uint8_t> identify(id.begin(), id.end());
    expected.assign(32, 0);
    expected[1] = 0x02;  // buffer size 512, little-endian
    const uint8_t identifyRegisters[] = {0, 1, 1, 0, 0, 0xA0, 0xEC};
    std::copy(std::begin(identifyRegisters), std::end(identifyRegisters), expected.begin() + 4);
    expected[12] = 5;
    EXPECT_EQ(identify, expected);
}

// The fields start with a marker text, so an output that GetMfrInfo fails to set shows up as "in"
// instead of passing for an empty answer.
struct MfrInfo {
    std::wstring serial = L"in", model = L"in", firmware = L"in";
};

MfrInfo Ask(int32_t drive) {
    MfrInfo info;
    wipe::DiskInfo disk;
    disk.GetMfrInfo(info.serial, info.model, info.firmware, drive);
    return info;
}

// A disk that answers all three SMART requests. Tests vary the identify reply or mark one of the
// requests as failing.
FakeDevices::Device SmartDisk(std::vector<uint8_t> identify) {
    FakeDevices::Device disk;
    disk.replies[DeviceRequest::SmartVersion] = {true, std::vector<uint8_t>(24, 1)};
    disk.replies[DeviceRequest::SmartCommand] = {true, std::vector<uint8_t>(16, 0)};
    disk.replies[DeviceRequest::SmartReceive] = {true, std::move(identify)};
    return disk;
}

TEST(GetMfrInfo, ReadsTheIdentityThroughTheSmartRequests) {
    FakeDevices devices;
    auto identify = IdentifyReply(" SN0001", "FW1.0", "Hard Disk X1");
    // Because of the byte swap, the last stored byte is not the last character but the one before
    // it. The text is thus 12 characters, 26 blanks, the NUL and one final blank. Only that final
    // blank is trimmed, as the NUL stops the trimming there.
    identify[16 + 54 + 39] = 0;  // a NUL stays in the text; only blanks are trimmed
    devices.devices[L"\\\\.\\PhysicalDrive2"] = SmartDisk(identify);
    wipe::ScopedDeviceRequests scope(devices);

    MfrInfo info = Ask(enuSECONDARY_MASTER);
    // The recorded serial begins with a blank, so this shows trimming at the front as well as at
    // the end.
    EXPECT_EQ(info.serial, L"SN0001");
    EXPECT_EQ(info.firmware, L"FW1.0");
    EXPECT_EQ(info.model, L"Hard Disk X1" + std::wstring(26, L' ') + std::wstring(1, L'\0'));

    ASSERT_EQ(devices.opened.size(), 1u);
    EXPECT_EQ(devices.opened[0].second, static_cast<DWORD>(GENERIC_READ | GENERIC_WRITE));
    // The order matters: ask for the SMART version, enable SMART, then read the identity. The
    // drive number in both command blocks is the number of the physical drive that was opened.
    ASSERT_EQ(devices.sent.size(), 3u);
    EXPECT_EQ(devices.sent[0].request, DeviceRequest::SmartVersion);
    EXPECT_EQ(devices.sent[1].request, DeviceRequest::SmartCommand);
    auto enable = wipe::EnableSmartCommand(2);
    EXPECT_EQ(devices.sent[1].input, std::vector<uint8_t>(enable.begin(), enable.end()));
    EXPECT_EQ(devices.sent[2].request, DeviceRequest::SmartReceive);
    auto read = wipe::IdentifyCommand(2);
    EXPECT_EQ(devices.sent[2].input, std::vector<uint8_t>(read.begin(), read.end()));
    EXPECT_EQ(devices.sent[2].outputSize, wipe::kIdentifyReplySize);
    // The count of open handles must be back at zero, on success here and on each failure in the
    // next test.
    EXPECT_EQ(devices.open, 0);
}

TEST(GetMfrInfo, AnyBreakInTheChainReadsNotPresent) {
    const auto good = IdentifyReply("SN0001", "FW1.0", "Hard Disk X1");
    const struct {
        const char* what;
        DWORD openError;
        // Geometry stands for no failing request: SmartDisk has no reply for it, so nothing is
        // switched off. The first row fails on opening and the last on the length of its reply.
        DeviceRequest failing;
        size_t replySize;
        size_t requestsSent;
    } cases[] = {
        {"the disk does not open", ERROR_ACCESS_DENIED, DeviceRequest::Geometry, good.size(), 0},
        {"no SMART driver", 0, DeviceRequest::SmartVersion, good.size(), 1},
        {"SMART cannot be enabled", 0, DeviceRequest::SmartCommand, good.size(), 2},
        {"identify refused", 0, DeviceRequest::SmartReceive, good.size(), 3},
        {"identify reply too short for the model", 0, DeviceRequest::Geometry, 16 + 93, 3},
    };
    for (const auto& c : cases) {
        FakeDevices devices;
        auto reply = good;
        reply.resize(c.replySize);
        FakeDevices::Device disk = SmartDisk(reply);
        disk.openError = c.openError;
        // The count check comes first because operator[] would otherwise add a reply for a request
        // that the disk does not have.
        if (disk.replies.count(c.failing)) disk.replies[c.failing].ok = false;
        devices.devices[L"\\\\.\\PhysicalDrive0"] = disk;
        wipe::ScopedDeviceRequests scope(devices);
        MfrInfo info = Ask(enuPRIMARY_MASTER);
        EXPECT_EQ(info.serial, L"[Not present]") << c.what;
        EXPECT_EQ(info.model, L"[Unknown]") << c.what;
        EXPECT_EQ(info.firmware, L"[Unknown]") << c.what;
        // The number of requests shows where the chain stopped: nothing more may be sent after the
        // first failure. The short reply needs all three, since it is only found out when it is
        // parsed.
        EXPECT_EQ(devices.sent.size(), c.requestsSent) << c.what;
        EXPECT_EQ(devices.open, 0) << c.what;
    }
}

// Valid numbers are 0 to 7. Those outside must be rejected before a device name is built, and the
// outputs then read the same as for a missing disk.
TEST(GetMfrInfo, NumbersBeyondTheEightIdePositionsOpenNothing) {
    for (int32_t drive : {8, -1, 128, 0x7FFFFFFF}) {
        FakeDevices devices;
        wipe::ScopedDeviceRequests scope(devices);
        MfrInfo info = Ask(drive);
        EXPECT_EQ(info.serial, L"[Not present]");
        EXPECT_EQ(info.model, L"[Unknown]");
        EXPECT_EQ(info.firmware, L"[Unknown]");
        EXPECT_TRUE(devices.opened.empty()) << drive;
    }
    // The last valid position still reaches the device. No disk is recorded there, so the opening
    // fails, but the attempt is noted, and that is all this checks.
    FakeDevices devices;
    wipe::ScopedDeviceRequests scope(devices);
    Ask(enuQUARTIARY_SLAVE);
    ASSERT_EQ(devices.opened.size(), 1u);
    EXPECT_EQ(devices.opened[0].first, L"\\\\.\\PhysicalDrive7");
}

}  // namespace
