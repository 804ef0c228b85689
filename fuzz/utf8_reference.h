#pragma once
// A second UTF-8 reader, for the fuzz targets to hold the platform's conversions against. It is
// written from the Unicode table of well-formed byte sequences (the allowed range of each byte
// after a lead byte) rather than from the lead byte's bit pattern and a range check of the
// decoded value, as platform/utf16.cpp is, so that the two are unlikely to share a mistake.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// The length of the well-formed sequence that starts at text[pos], or 0 when none does.
inline size_t WellFormedLength(std::string_view text, size_t pos) {
  const auto byte = [&](size_t i) {
    return pos + i < text.size() ? static_cast<int>(static_cast<uint8_t>(text[pos + i])) : -1;
  };
  const auto in = [](int value, int low, int high) { return value >= low && value <= high; };
  const int lead = byte(0);
  if (in(lead, 0x00, 0x7F)) return 1;
  size_t length = 0;
  int low = 0x80;  // the range of the second byte; the later ones are always 80..BF
  int high = 0xBF;
  if (in(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (lead == 0xE0) {
    length = 3;
    low = 0xA0;
  } else if (in(lead, 0xE1, 0xEC) || in(lead, 0xEE, 0xEF)) {
    length = 3;
  } else if (lead == 0xED) {
    length = 3;
    high = 0x9F;
  } else if (lead == 0xF0) {
    length = 4;
    low = 0x90;
  } else if (in(lead, 0xF1, 0xF3)) {
    length = 4;
  } else if (lead == 0xF4) {
    length = 4;
    high = 0x8F;
  } else {
    return 0;
  }
  if (!in(byte(1), low, high)) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!in(byte(i), 0x80, 0xBF)) return 0;
  }
  return length;
}

inline bool IsWellFormedUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = WellFormedLength(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

// The text as UTF-16: every well-formed sequence as its code point, every other byte as one
// U+FFFD.
inline std::u16string ReferenceUtf16(std::string_view text) {
  static constexpr uint8_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  std::u16string units;
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = WellFormedLength(text, pos);
    if (length == 0) {
      units += u'\uFFFD';
      ++pos;
      continue;
    }
    char32_t cp = static_cast<uint8_t>(text[pos]) & kLeadBits[length];
    for (size_t i = 1; i < length; ++i) cp = cp << 6 | (static_cast<uint8_t>(text[pos + i]) & 0x3F);
    if (cp >= 0x10000) {
      units += static_cast<char16_t>(0xD800 | ((cp - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
    pos += length;
  }
  return units;
}

}  // namespace fuzz
