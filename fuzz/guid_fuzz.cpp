// Arbitrary bytes as GUID text, and their first 16 (zero where the input is shorter) as a
// GUID's wire form. Text the parser takes must be the 8-4-4-4-12 form, in braces or not, that
// the formatter writes back in lower case; every GUID must come back unchanged from its text,
// in either case and with or without braces, and from its wire form.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_require.h"
#include "platform/guid.h"

namespace {

constexpr const char* kTarget = "guid_fuzz";

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

std::string Raised(std::string_view text) {
  std::string raised(text);
  for (char& c : raised) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return raised;
}

void CheckRoundTrips(const platform::Guid& guid) {
  const std::string braced = platform::FormatGuid(guid);
  const std::string bare = platform::FormatGuid(guid, false);
  fuzz::Require(braced == "{" + bare + "}", kTarget, "the braced form is not the bare one braced");
  fuzz::Require(Lowered(braced) == braced, kTarget, "formatted in upper case");
  fuzz::Require(platform::ParseGuid(braced) == guid && platform::ParseGuid(bare) == guid &&
                    platform::ParseGuid(Raised(braced)) == guid,
                kTarget, "a GUID changed on a round trip through its text");
  const std::array<uint8_t, 16> wire = platform::GuidBytes(guid);
  fuzz::Require(platform::GuidFromBytes(wire.data()) == guid, kTarget,
                "a GUID changed on a round trip through its wire form");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<platform::Guid> guid = platform::ParseGuid(text)) {
    const bool braced = text.size() == 38;
    fuzz::Require(Lowered(text) == platform::FormatGuid(*guid, braced), kTarget,
                  "took text that is not a GUID's form");
    CheckRoundTrips(*guid);
  }

  std::array<uint8_t, 16> wire{};
  std::copy_n(data, std::min(size, wire.size()), wire.begin());
  const platform::Guid fromWire = platform::GuidFromBytes(wire.data());
  fuzz::Require(platform::GuidBytes(fromWire) == wire, kTarget,
                "wire bytes changed on a round trip through a GUID");
  CheckRoundTrips(fromWire);
  return 0;
}
