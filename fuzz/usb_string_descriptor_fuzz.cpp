// Arbitrary bytes as a USB string descriptor read from the camera's flash (the first 62 bytes,
// zero where the input is shorter) and as a text to store in one. A decoded text must be
// well-formed UTF-8 of at most 30 UTF-16 units that stores back into a descriptor decoding to
// the same text. A stored text must leave a descriptor whose length byte counts the units it
// holds, with zeros behind them, and which decodes to as many of the text's first units (up to
// its first NUL) as fit, never half a surrogate pair.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/usb_string_descriptor.h"
#include "fuzz/fuzz_require.h"
#include "fuzz/utf8_reference.h"
#include "platform/utf16.h"

namespace {

constexpr const char* kTarget = "usb_string_descriptor_fuzz";

void CheckStored(const uint8_t descriptor[kStringDescriptorSize], size_t units) {
  fuzz::Require(units <= kStringDescriptorUnits, kTarget, "more units stored than fit");
  fuzz::Require(descriptor[0] == 2 + 2 * units, kTarget, "length byte differs from the units");
  fuzz::Require(descriptor[1] == kStringDescriptorType, kTarget, "type byte is not 3");
  fuzz::Require(std::all_of(descriptor + 2 + 2 * units, descriptor + kStringDescriptorSize,
                            [](uint8_t b) { return b == 0; }),
                kTarget, "bytes behind the text are not zero");
}

void CheckDecoded(const uint8_t* data, size_t size) {
  uint8_t descriptor[kStringDescriptorSize] = {};
  std::copy_n(data, std::min(size, kStringDescriptorSize), descriptor);
  const std::string text = DecodeStringDescriptor(descriptor);
  fuzz::Require(fuzz::IsWellFormedUtf8(text), kTarget, "decoded text is malformed UTF-8");
  const std::u16string units = platform::Utf16FromUtf8(text);
  fuzz::Require(units.size() <= kStringDescriptorUnits, kTarget, "decoded more than 30 units");
  fuzz::Require(units.find(u'\0') == std::u16string::npos, kTarget, "decoded text holds a NUL");

  uint8_t stored[kStringDescriptorSize];
  fuzz::Require(EncodeStringDescriptor(text, stored) == units.size(), kTarget,
                "a decoded text does not fit a descriptor again");
  CheckStored(stored, units.size());
  fuzz::Require(DecodeStringDescriptor(stored) == text, kTarget,
                "a decoded text changed on a round trip");
}

void CheckEncoded(std::string_view text) {
  const std::u16string wanted = platform::Utf16FromUtf8(text.substr(0, text.find('\0')));
  uint8_t stored[kStringDescriptorSize];
  const size_t units = EncodeStringDescriptor(text, stored);
  CheckStored(stored, units);
  // All that fits, less the high half of a pair that would be cut in two.
  const size_t room = std::min(wanted.size(), kStringDescriptorUnits);
  fuzz::Require(
      units == room || (units == room - 1 && wanted[units] >= 0xD800 && wanted[units] <= 0xDBFF),
      kTarget, "stored fewer units than fit");
  fuzz::Require(platform::Utf16FromUtf8(DecodeStringDescriptor(stored)) == wanted.substr(0, units),
                kTarget, "a stored text does not decode to its first units");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDecoded(data, size);
  CheckEncoded(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
