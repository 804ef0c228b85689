// The driver side of the BDA property set; each property mirrors the host's vidbda_
// operation that sends it.

#include "sim/bda_property_camera.h"

#include <cstring>
#include <vector>

#include "sim/property_frame.h"

namespace sim {
namespace {

using namespace property_frame;

// The only property ids Request answers; any other id fails.
enum : uint32_t {
  BDA_PROP_REG_ADDR = 0x1005,
  BDA_PROP_REG_DATA = 0x1006,
  BDA_PROP_I2C_XFER = 0x1036,
};

// The slave value in A that addresses the chip's own register file instead of the I2C bus.
constexpr uint8_t kChipItself = 0xFF;

bool ValidWidth(uint32_t width) {
  return width >= 1 && width <= 4;
}

}  // namespace

// REG_ADDR and REG_DATA share address_ and width_, which start at 0 and 1. A REG_DATA request
// before any REG_ADDR therefore uses one byte at address 0.
bool BdaPropertyCamera::Request(uint32_t id, bool get, uint8_t* frame, uint32_t length) {
  switch (id) {
    case BDA_PROP_I2C_XFER:
      return length == kLong && Transfer(get, frame);
    case BDA_PROP_REG_ADDR: {
      const uint32_t parameter = Read32(frame, kParameter);
      // REG_ADDR is SET only. For example, parameter 0x00123402 latches address 0x1234 with width
      // 2. Bits above the 16-bit address are dropped.
      if (length != kShort || get || !ValidWidth(parameter & 0xFF)) return false;
      address_ = static_cast<uint16_t>(parameter >> 8);
      width_ = static_cast<uint8_t>(parameter & 0xFF);
      return true;
    }
    case BDA_PROP_REG_DATA:
      if (length != kShort) return false;
      if (get) {
        Write32(frame, kParameter, chip_.RegRead(address_, width_));
      } else {
        chip_.RegWrite(address_, width_, Read32(frame, kParameter));
      }
      return true;
    default:
      return false;
  }
}

bool BdaPropertyCamera::Transfer(bool get, uint8_t* frame) {
  const auto slave = static_cast<uint8_t>(Read32(frame, kA));
  const uint32_t b = Read32(frame, kB);
  const uint32_t c = Read32(frame, kC);
  uint8_t* payload = frame + kPayloadAt;
  // Both counts are bounded by the payload before any use, so every later loop and copy stays
  // inside the frame.
  if (b > kPayload || c > kPayload) return false;
  if (slave == kChipItself) {
    // The register address is the single byte payload[0], so only addresses 0x00 to 0xFF are
    // reachable on this path.
    if (b < 1) return false;
    const uint8_t address = payload[0];
    if (get) {
      // On GET, B must be exactly 1 (the address byte) and C is the width. For example, C=2 with
      // value 0x1234 returns payload 0x34, 0x12 followed by zeros.
      if (b != 1 || !ValidWidth(c)) return false;
      const uint32_t value = chip_.RegRead(address, static_cast<uint8_t>(c));
      std::memset(payload, 0, kPayload);
      for (uint32_t i = 0; i < c; ++i) payload[i] = static_cast<uint8_t>(value >> (8 * i));
      return true;
    }
    // On SET, B counts the address byte plus the value bytes. For example, B=3 writes the 2-byte
    // value in payload[1..2], little-endian.
    const uint32_t width = b - 1;
    if (!ValidWidth(width)) return false;
    uint32_t value = 0;
    for (uint32_t i = 0; i < width; ++i) value |= uint32_t{payload[1 + i]} << (8 * i);
    chip_.RegWrite(address, static_cast<uint8_t>(width), value);
    return true;
  }
  if (!get) return chip_.I2cWrite(slave, payload, b, /*legacy=*/false);
  std::vector<uint8_t> data(c);
  // When B is 0, the sub-address write is skipped. The read goes to a separate buffer, and the
  // payload is replaced only after both steps succeed.
  if ((b > 0 && !chip_.I2cWrite(slave, payload, b, /*legacy=*/false)) ||
      !chip_.I2cRead(slave, data.data(), c, /*legacy=*/false)) {
    return false;
  }
  std::memset(payload, 0, kPayload);
  std::memcpy(payload, data.data(), c);
  return true;
}

}  // namespace sim
