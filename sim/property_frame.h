#pragma once
// The frames of the vendor property sets as the camera's driver sees them: one buffer that is
// both the request and its answer. Bytes 0-15 the set, 16-19 the property id, 20-23 the flags;
// then a short frame (32 bytes) carries one 32-bit parameter at 24, a long frame (104 bytes)
// three 32-bit numbers A, B, C at 24, 28, 32 and a payload of 68 bytes from 36.

#include <cstdint>

namespace sim::property_frame {

inline constexpr uint32_t kShort = 32;
inline constexpr uint32_t kLong = 104;
inline constexpr uint32_t kPayload = 68;
inline constexpr uint32_t kParameter = 24;
inline constexpr uint32_t kA = 24;
inline constexpr uint32_t kB = 28;
inline constexpr uint32_t kC = 32;
inline constexpr uint32_t kPayloadAt = 36;

inline uint32_t Read32(const uint8_t* frame, uint32_t at) {
  return uint32_t{frame[at]} | uint32_t{frame[at + 1]} << 8 | uint32_t{frame[at + 2]} << 16 |
         uint32_t{frame[at + 3]} << 24;
}

inline void Write32(uint8_t* frame, uint32_t at, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) frame[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace sim::property_frame
