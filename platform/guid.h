#pragma once
// GUIDs as a small value type: the identifiers of device categories, topology node types and
// property sets of the camera's video function.
//
// Text form: 8-4-4-4-12 hexadecimal digits, in braces or not, any case on input; lower case in
// braces on output ("{5a215226-3289-4156-894a-5c557cdf9664}"). Wire form (16 bytes): the first
// three fields little-endian, the last eight bytes as written, as a GUID lies in memory on the
// host and in a USB descriptor.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};

  constexpr bool operator==(const Guid&) const = default;
  constexpr bool IsNull() const { return *this == Guid{}; }
};

namespace guid_detail {

constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The 32 digits of the 8-4-4-4-12 form, or nothing when text is not exactly that form.
constexpr std::optional<Guid> Parse(std::string_view text) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return std::nullopt;
  uint8_t bytes[16] = {};
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    const int digit = HexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    bytes[count / 2] = static_cast<uint8_t>(bytes[count / 2] << 4 | digit);
    ++count;
  }
  Guid guid;
  guid.data1 =
      uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  guid.data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  guid.data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) guid.data4[static_cast<size_t>(i)] = bytes[8 + i];
  return guid;
}

}  // namespace guid_detail

// The GUID written in text, or nothing when the text is not a GUID.
constexpr std::optional<Guid> ParseGuid(std::string_view text) {
  return guid_detail::Parse(text);
}

// For constants: a malformed literal does not compile.
consteval Guid GuidLiteral(std::string_view text) {
  const std::optional<Guid> guid = guid_detail::Parse(text);
  if (!guid) throw std::invalid_argument("not a GUID");
  return *guid;
}

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in lower case, or without the braces.
std::string FormatGuid(const Guid& guid, bool braces = true);

// The wire form and back.
std::array<uint8_t, 16> GuidBytes(const Guid& guid);
Guid GuidFromBytes(const uint8_t* bytes);

}  // namespace platform
