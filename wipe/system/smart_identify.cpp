/*
 * Builds the command blocks that enable SMART and request identify data, then cuts three text
 * fields out of the reply. Both commands start from CommandBlock, which fills the shared
 * registers, and add their own. ParseIdentifyReply checks the length once before Swapped reads at
 * fixed offsets.
 */
#include "wipe/system/smart_identify.h"

#include <utility>

namespace wipe {
namespace {

// Register positions in the command block.
constexpr size_t kBufferSize = 0;
constexpr size_t kFeatures = 4;
constexpr size_t kSectorCount = 5;
constexpr size_t kSectorNumber = 6;
constexpr size_t kCylinderLow = 7;
constexpr size_t kCylinderHigh = 8;
constexpr size_t kDriveHead = 9;
constexpr size_t kCommand = 10;
constexpr size_t kDriveNumber = 12;

constexpr uint8_t kSmartCommand = 0xB0;
constexpr uint8_t kEnableOperations = 0xD8;
constexpr uint8_t kIdentifyDevice = 0xEC;

// Byte ranges of the fields inside the identify data.
struct Field {
    size_t offset;
    size_t size;
};
constexpr Field kSerial{20, 20};
constexpr Field kFirmware{46, 8};
constexpr Field kModel{54, 40};

SmartCommandBlock CommandBlock(uint8_t drive, uint32_t bufferSize) {
    SmartCommandBlock block{};
    // Stores the size low byte first, whatever the host's byte order: 512 becomes 00 02 00 00.
    for (size_t i = 0; i < 4; ++i) block[kBufferSize + i] = static_cast<uint8_t>(bufferSize >> (8 * i));
    block[kSectorCount] = 1;
    block[kSectorNumber] = 1;
    block[kDriveHead] = 0xA0;
    block[kDriveNumber] = drive;
    return block;
}

// Exchanges neighbouring bytes, so "BADC" becomes "ABCD". The field keeps its full width,
// including any padding blanks.
std::string Swapped(const uint8_t* data, Field field) {
    std::string text(reinterpret_cast<const char*>(data + field.offset), field.size);
    for (size_t i = 0; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
    return text;
}

}  // namespace

SmartCommandBlock EnableSmartCommand(uint8_t drive) {
    SmartCommandBlock block = CommandBlock(drive, 0);
    block[kFeatures] = kEnableOperations;
    // The ATA standard requires this pair in the cylinder registers for SMART commands.
    block[kCylinderLow] = 0x4F;
    block[kCylinderHigh] = 0xC2;
    block[kCommand] = kSmartCommand;
    return block;
}

SmartCommandBlock IdentifyCommand(uint8_t drive) {
    SmartCommandBlock block = CommandBlock(drive, kIdentifyDataSize);
    block[kCommand] = kIdentifyDevice;
    return block;
}

std::optional<DriveIdentity> ParseIdentifyReply(const uint8_t* reply, size_t length) {
    // The model field ends last, so this one test covers all three: 16 + 54 + 40 makes 110 bytes
    // the shortest accepted reply.
    if (!reply || length < kSmartReplyHeader + kModel.offset + kModel.size) return std::nullopt;
    const uint8_t* data = reply + kSmartReplyHeader;
    return DriveIdentity{Swapped(data, kSerial), Swapped(data, kModel), Swapped(data, kFirmware)};
}

}  // namespace wipe
