#pragma once
// Register values on the wire: `length` bytes (1 to 4), least significant first.

#include <cstdint>

inline constexpr uint8_t kMaxRegisterLength = 4;

inline bool ValidRegisterLength(uint8_t length) {
  return length >= 1 && length <= kMaxRegisterLength;
}

// value with its low `length` bytes replaced by bytes; the others stay. (By value: the
// request records are packed, so their fields cannot be bound to references.)
inline uint32_t WithRegisterBytes(uint32_t value, const uint8_t* bytes, uint8_t length) {
  for (uint8_t i = 0; i < length && i < kMaxRegisterLength; ++i) {
    value = (value & ~(uint32_t{0xFF} << (8 * i))) | uint32_t{bytes[i]} << (8 * i);
  }
  return value;
}

inline void LoadRegisterBytes(uint32_t value, uint8_t length, uint8_t* bytes) {
  for (uint8_t i = 0; i < length && i < kMaxRegisterLength; ++i) {
    bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

// The chip generation a chip id (register 0x0000) means to the video-stack transports: 2 for
// a low byte of 0xB0..0xBF, else 0.
inline uint8_t ChipGenerationOfVideoChipId(uint32_t chipId) {
  return (chipId & 0xF0) == 0xB0 ? 2 : 0;
}
