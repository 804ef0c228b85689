#pragma once
// A control request on endpoint 0 as the device sees it, and what it comes to.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace kernel_bench {

// The 8-byte setup packet, its 16-bit fields little-endian as USB sends them.
struct SetupPacket {
  uint8_t requestType = 0;
  uint8_t request = 0;
  uint16_t value = 0;
  uint16_t index = 0;
  uint16_t length = 0;

  bool In() const { return (requestType & 0x80) != 0; }
  // bmRequestType bits 5..6: 0 standard, 1 class, 2 vendor.
  uint8_t Type() const { return (requestType >> 5) & 0x03; }
  // bmRequestType bits 0..4: 0 device, 1 interface, 2 endpoint.
  uint8_t Recipient() const { return requestType & 0x1F; }
  uint8_t ValueHigh() const { return static_cast<uint8_t>(value >> 8); }
  uint8_t ValueLow() const { return static_cast<uint8_t>(value); }
  uint8_t IndexHigh() const { return static_cast<uint8_t>(index >> 8); }
  uint8_t IndexLow() const { return static_cast<uint8_t>(index); }

  static SetupPacket From(const std::array<uint8_t, 8>& bytes) {
    return SetupPacket{bytes[0], bytes[1], static_cast<uint16_t>(bytes[2] | bytes[3] << 8),
                       static_cast<uint16_t>(bytes[4] | bytes[5] << 8),
                       static_cast<uint16_t>(bytes[6] | bytes[7] << 8)};
  }
};

inline constexpr uint8_t kTypeStandard = 0;
inline constexpr uint8_t kTypeClass = 1;
inline constexpr uint8_t kRecipientDevice = 0;
inline constexpr uint8_t kRecipientInterface = 1;
inline constexpr uint8_t kRecipientEndpoint = 2;

// The device's answer: a stall (the host sees -EPIPE), or success with the data stage of an IN
// request (at most wLength bytes; an OUT request has none).
struct ControlOutcome {
  bool stall = false;
  std::vector<uint8_t> data;

  static ControlOutcome Stall() { return ControlOutcome{true, {}}; }
  static ControlOutcome Ack() { return ControlOutcome{}; }
  static ControlOutcome Data(std::vector<uint8_t> bytes) {
    return ControlOutcome{false, std::move(bytes)};
  }
};

}  // namespace kernel_bench
