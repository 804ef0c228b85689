/*
 * Small parsers for sysfs text: a file's first line, strict hexadecimal numbers, and a digit-aware
 * order for device names.
 */
#include "platform/linux/sysfs_text.h"

#include <fstream>

namespace platform::linux_backend {

std::optional<std::string> ReadFirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  // getline drops the line end; an empty file gives nothing.
  if (!in || !std::getline(in, line)) return std::nullopt;
  return line;
}

bool ParseHex(std::string_view text, uint32_t& value) {
  // At most eight digits, so the value fits in 32 bits; no 0x prefix or spaces are accepted.
  if (text.empty() || text.size() > 8) return false;
  value = 0;
  for (char c : text) {
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    value = value << 4 | digit;
  }
  return true;
}

bool NaturalLess(const std::string& a, const std::string& b) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      size_t endA = i;
      size_t endB = j;
      while (endA < a.size() && isDigit(a[endA])) ++endA;
      while (endB < b.size() && isDigit(b[endB])) ++endB;
      std::string_view numberA(a.data() + i, endA - i);
      std::string_view numberB(b.data() + j, endB - j);
      while (numberA.size() > 1 && numberA.front() == '0') numberA.remove_prefix(1);
      while (numberB.size() > 1 && numberB.front() == '0') numberB.remove_prefix(1);
      // With leading zeros stripped, the longer digit run is the larger number: "2" against "10"
      // returns true by length, so hidraw2 sorts first.
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
      if (numberA != numberB) return numberA < numberB;
      i = endA;
      j = endB;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // The name that ran out first is a prefix and sorts first; when both ended together (hidraw02
  // and hidraw2), plain string order breaks the tie.
  if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
  return a < b;
}

}  // namespace platform::linux_backend
