#pragma once
// One request of the vendor property sets (SYS and BDA), sent to the device as a whole: a
// single buffer that is both the property and its data, so the answer comes back in it.
//
//   bytes 0-15  the set         16-19 the property id      20-23 flags: 1 GET, 2 SET
//   short (32 bytes):  24-27 a 32-bit parameter, 28-31 zero
//   long (104 bytes):  24-27 A, 28-31 B, 32-35 C, 36-103 a payload of 68 bytes
// Every field little-endian; bytes not set are 0.

#include <cstdint>

#include "platform/guid.h"
#include "platform/video.h"

inline constexpr uint32_t kLongFramePayload = 68;

class PropertyFrame {
 public:
  enum class Size { Short, Long };

  PropertyFrame(const platform::Guid& set, uint32_t id, bool get, Size size);

  void SetParameter(uint32_t value) { Put(kParameterAt, value); }
  uint32_t Parameter() const { return Take(kParameterAt); }
  // The long frame's numbers and payload.
  void SetCounts(uint32_t a, uint32_t b, uint32_t c);
  uint8_t* payload() { return bytes_ + kPayloadAt; }
  // Zeroes everything after the header (bytes 24 on).
  void ClearBody();

  // One request; true when the device answers with a success status.
  bool Send(platform::VideoDevice* device);

 private:
  static constexpr uint32_t kHeader = 24;
  static constexpr uint32_t kParameterAt = 24;
  static constexpr uint32_t kPayloadAt = 36;
  static constexpr uint32_t kLong = kPayloadAt + kLongFramePayload;

  void Put(uint32_t at, uint32_t value);
  uint32_t Take(uint32_t at) const;

  uint8_t bytes_[kLong] = {};
  uint32_t size_;
};
