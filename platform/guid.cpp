/*
 * Converts a Guid to its lower-case text form, and between a Guid and its 16-byte wire form, where
 * the first three fields are stored little-endian and data4 is copied as it is.
 */
#include "platform/guid.h"

#include <cstdio>

namespace platform {

std::string FormatGuid(const Guid& guid, bool braces) {
  char text[40];
  const auto& d = guid.data4;
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.data1,
                guid.data2, guid.data3, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
  return braces ? "{" + std::string(text) + "}" : std::string(text);
}

std::array<uint8_t, 16> GuidBytes(const Guid& guid) {
  std::array<uint8_t, 16> bytes{};
  // Least significant byte first: data1 0x11223344 gives the bytes 44 33 22 11.
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = (guid.data1 >> (8 * i)) & 0xFF;
  bytes[4] = guid.data2 & 0xFF;
  bytes[5] = guid.data2 >> 8;
  bytes[6] = guid.data3 & 0xFF;
  bytes[7] = guid.data3 >> 8;
  for (size_t i = 0; i < 8; ++i) bytes[8 + i] = guid.data4[i];
  return bytes;
}

// bytes must point at 16 readable bytes; the reverse of GuidBytes.
Guid GuidFromBytes(const uint8_t* bytes) {
  Guid guid;
  guid.data1 = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
               uint32_t{bytes[3]} << 24;
  guid.data2 = static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
  guid.data3 = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
  for (size_t i = 0; i < 8; ++i) guid.data4[i] = bytes[8 + i];
  return guid;
}

}  // namespace platform
