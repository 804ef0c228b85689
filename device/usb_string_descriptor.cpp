/*
 * Converts between UTF-8 text and a fixed-size USB string descriptor: a length byte, the type
 * byte, then UTF-16 code units, low byte first. Encoding cuts the text to kStringDescriptorUnits
 * units without splitting a surrogate pair and zero-fills the rest of the buffer. Decoding
 * believes the length byte only up to that same capacity, and stops early at a zero unit.
 */
#include "device/usb_string_descriptor.h"

#include <algorithm>
#include <cstring>

#include "platform/utf16.h"

size_t EncodeStringDescriptor(std::string_view utf8, uint8_t out[kStringDescriptorSize]) {
  // The text ends at a NUL, as a C string does.
  const std::u16string units = platform::Utf16FromUtf8(utf8.substr(0, utf8.find('\0')));
  size_t stored = std::min(units.size(), kStringDescriptorUnits);
  // Never keep half of a surrogate pair.
  if (stored == kStringDescriptorUnits && units.size() > stored && units[stored - 1] >= 0xD800 &&
      units[stored - 1] <= 0xDBFF) {
    --stored;
  }
  std::memset(out, 0, kStringDescriptorSize);
  // For "Cam", stored is 3, so out[0] is 8 and out[2..7] are 'C',0,'a',0,'m',0.
  out[0] = static_cast<uint8_t>(2 + 2 * stored);
  out[1] = kStringDescriptorType;
  for (size_t i = 0; i < stored; ++i) {
    out[2 + 2 * i] = units[i] & 0xFF;
    out[3 + 2 * i] = units[i] >> 8;
  }
  return stored;
}

std::string DecodeStringDescriptor(const uint8_t descriptor[kStringDescriptorSize]) {
  // A length byte under 2 gives no units, and an odd length rounds down: 7 declares 2 units.
  const size_t declared = descriptor[0] < 2 ? 0 : (descriptor[0] - 2u) / 2u;
  const size_t count = std::min(declared, kStringDescriptorUnits);
  std::u16string units;
  for (size_t i = 0; i < count; ++i) {
    const char16_t unit =
        static_cast<char16_t>(descriptor[2 + 2 * i] | (descriptor[3 + 2 * i] << 8));
    if (unit == 0) break;
    units += unit;
  }
  return platform::Utf8FromUtf16(units);
}
