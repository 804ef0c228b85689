// The camera side of the Aveo extension unit; each command mirrors the host's vidxu_Aveo_
// operation that sends it.

#include "sim/aveo_xu_camera.h"

#include <cstring>

namespace sim {
namespace {

// Set and Get both accept only this selector; any other selector fails either call.
constexpr uint32_t AVEO_XU_CMD = 2;

enum : uint8_t {
  kRegisterAddress = 0x01,
  kRegisterWriteData = 0x03,
  kI2cWrite = 0x05,
  kI2cRead = 0xE0,
};

// Bit 4 of the mode byte, which is frame byte 6.
constexpr uint8_t kModeTwoByteSubAddress = 0x10;

// The sub-address of an I2C frame in the order it goes on the bus.
size_t SubAddress(const uint8_t* frame, uint8_t out[2]) {
  // With the bit set, sub-b (frame[4]) goes out before sub-a (frame[3]). For example, sub-a 0x34
  // and sub-b 0x12 give 0x12, 0x34. The return value is the count, 1 or 2.
  if (frame[6] & kModeTwoByteSubAddress) {
    out[0] = frame[4];
    out[1] = frame[3];
    return 2;
  }
  out[0] = frame[3];
  return 1;
}

}  // namespace

// Each Set first drops any staged reply. A Get after a write, a failed command or an unknown code
// therefore fails instead of returning an older answer.
bool AveoXuCamera::Set(uint32_t selector, const uint8_t* d, uint32_t length) {
  if (selector != AVEO_XU_CMD || length != kFrame) return false;
  replyReady_ = false;
  std::memset(reply_, 0, sizeof reply_);
  uint8_t sub[2] = {};
  switch (d[0]) {
    case kRegisterAddress: {
      // The address is latched for later 03 writes and read at once. For example, value 0xABCD is
      // staged as reply bytes 0xCD, 0xAB.
      address_ = static_cast<uint16_t>(d[1] | d[2] << 8);
      const uint32_t value = chip_.RegRead(address_, 2);
      reply_[0] = kRegisterAddress;
      reply_[1] = value & 0xFF;
      reply_[2] = (value >> 8) & 0xFF;
      replyReady_ = true;
      return true;
    }
    case kRegisterWriteData:
      // Writes at the address the last 01 command latched, which is 0 before any.
      chip_.RegWrite(address_, 2, static_cast<uint32_t>(d[1] | d[2] << 8));
      return true;
    case kI2cWrite: {
      uint8_t bytes[3] = {};
      const size_t subLength = SubAddress(d, sub);
      // There are at most two sub-address bytes plus the one data byte, so three bytes always
      // suffice.
      std::memcpy(bytes, sub, subLength);
      bytes[subLength] = d[1];
      return chip_.I2cWrite(d[5], bytes, subLength + 1, /*legacy=*/false);
    }
    case kI2cRead: {
      const size_t subLength = SubAddress(d, sub);
      uint8_t byte = 0;
      // The read sends the sub-address as a write, then reads one byte from the same slave. If
      // either is refused, no reply is staged.
      if (!chip_.I2cWrite(d[5], sub, subLength, /*legacy=*/false) ||
          !chip_.I2cRead(d[5], &byte, 1, /*legacy=*/false)) {
        return false;
      }
      reply_[0] = kI2cRead;
      reply_[1] = byte;
      replyReady_ = true;
      return true;
    }
    default:
      return false;
  }
}

// A reply is handed out once: a second Get without a new Set fails.
bool AveoXuCamera::Get(uint32_t selector, uint8_t* data, uint32_t length) {
  if (selector != AVEO_XU_CMD || length != kFrame || !replyReady_) return false;
  std::memcpy(data, reply_, kFrame);
  replyReady_ = false;
  return true;
}

}  // namespace sim
