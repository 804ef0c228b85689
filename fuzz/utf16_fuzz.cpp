// Arbitrary bytes through both text conversions. Read as UTF-8, they must give what a second,
// independent reader gives (each well-formed sequence kept, one U+FFFD for every other byte)
// and, when well-formed, come back unchanged. Read as UTF-16LE units, they must give
// well-formed UTF-8 that reads back as the same units, an unpaired surrogate as U+FFFD.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_require.h"
#include "fuzz/utf8_reference.h"
#include "platform/utf16.h"

namespace {

constexpr const char* kTarget = "utf16_fuzz";

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The units with every surrogate that is not half of a pair replaced by U+FFFD.
std::u16string WithoutUnpairedSurrogates(std::u16string_view units) {
  std::u16string kept(units);
  for (size_t i = 0; i < kept.size(); ++i) {
    if (IsHighSurrogate(kept[i]) && i + 1 < kept.size() && IsLowSurrogate(kept[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(kept[i]) || IsLowSurrogate(kept[i])) {
      kept[i] = u'\uFFFD';
    }
  }
  return kept;
}

void CheckUtf8(std::string_view bytes) {
  const std::u16string units = platform::Utf16FromUtf8(bytes);
  fuzz::Require(units == fuzz::ReferenceUtf16(bytes), kTarget,
                "UTF-8 read otherwise than the reference reader reads it");
  const std::string back = platform::Utf8FromUtf16(units);
  fuzz::Require(fuzz::IsWellFormedUtf8(back), kTarget, "UTF-16 written as malformed UTF-8");
  if (fuzz::IsWellFormedUtf8(bytes)) {
    fuzz::Require(back == bytes, kTarget, "well-formed UTF-8 changed on a round trip");
  }
}

void CheckUtf16(const uint8_t* data, size_t size) {
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  const std::string text = platform::Utf8FromUtf16(units);
  fuzz::Require(fuzz::IsWellFormedUtf8(text), kTarget, "UTF-16 written as malformed UTF-8");
  fuzz::Require(platform::Utf16FromUtf8(text) == WithoutUnpairedSurrogates(units), kTarget,
                "UTF-16 changed on a round trip through UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckUtf16(data, size);
  return 0;
}
