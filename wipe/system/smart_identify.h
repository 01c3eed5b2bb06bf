// The SMART requests that fetch an IDE disk's identity, and the serial, model and firmware fields
// of its IDENTIFY DEVICE reply. Pure: builds and reads byte blocks, talks to no device.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace wipe {

// The command block sent with the SMART requests (the platform's command structure without its
// trailing data byte).
using SmartCommandBlock = std::array<uint8_t, 32>;

inline constexpr size_t kSmartReplyHeader = 16;
inline constexpr size_t kIdentifyDataSize = 512;
inline constexpr size_t kIdentifyReplySize = kSmartReplyHeader + kIdentifyDataSize;

// Enables SMART operations on drive `drive`.
SmartCommandBlock EnableSmartCommand(uint8_t drive);
// Asks drive `drive` for its 512 bytes of identify data.
SmartCommandBlock IdentifyCommand(uint8_t drive);

// The three identity fields, each byte pair exchanged back into reading order (identify data
// holds two characters per 16-bit word, the first in the high byte). Bytes, not yet text.
struct DriveIdentity {
    std::string serial;
    std::string model;
    std::string firmware;
};

// The identity fields of an identify reply of `length` bytes (header, then the identify data);
// nothing when the reply is too short to hold all three.
std::optional<DriveIdentity> ParseIdentifyReply(const uint8_t* reply, size_t length);

}  // namespace wipe
