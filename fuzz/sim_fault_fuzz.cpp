// Arbitrary bytes as the text of a simulated fault (--sim-fault). Text the parser takes must be
// exactly a fault's name, or a numbered fault's name, a colon and a decimal request number of 1
// or more, and its written-out form must give the same fault again. Text it refuses must come
// with a reason that quotes it, so the user sees what was not understood.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_require.h"
#include "sim/fault_spec.h"

namespace {

constexpr const char* kTarget = "sim_fault_fuzz";

using Kind = sim::FaultSpec::Kind;

// The name of each fault, as --sim-fault and the README write it.
std::string_view NameOf(Kind kind) {
  switch (kind) {
    case Kind::Fail:
      return "fail";
    case Kind::Unplug:
      return "unplug";
    case Kind::StuckBusy:
      return "stuck-busy";
    case Kind::Worn:
      return "worn";
    case Kind::NoFlashId:
      return "no-flash-id";
    case Kind::MutexHeld:
      return "mutex-held";
  }
  return {};
}

bool IsNumbered(Kind kind) {
  return kind == Kind::Fail || kind == Kind::Unplug;
}

// Decimal digits without the leading zeros the parser lets pass.
std::string_view Significant(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

void CheckTaken(std::string_view text, const sim::FaultSpec& fault) {
  const std::string_view name = NameOf(fault.kind);
  if (!IsNumbered(fault.kind)) {
    fuzz::Require(text == name && fault.request == 0, kTarget, "took more than a fault's name");
    return;
  }
  fuzz::Require(text.size() > name.size() + 1 && text.starts_with(name) && text[name.size()] == ':',
                kTarget, "took a numbered fault without its name and a colon");
  const std::string_view digits = text.substr(name.size() + 1);
  fuzz::Require(digits.find_first_not_of("0123456789") == std::string_view::npos, kTarget,
                "took a request number with more than decimal digits");
  fuzz::Require(fault.request >= 1 && Significant(digits) == std::to_string(fault.request), kTarget,
                "the request number differs from the digits");

  std::string error;
  const std::optional<sim::FaultSpec> again =
      sim::ParseFaultSpec(std::string(name) + ":" + std::to_string(fault.request), error);
  fuzz::Require(again && again->kind == fault.kind && again->request == fault.request, kTarget,
                "a fault's written-out form gives another fault");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const std::optional<sim::FaultSpec> fault = sim::ParseFaultSpec(text, error)) {
    CheckTaken(text, *fault);
  } else {
    fuzz::Require(error.starts_with("\"" + std::string(text) + "\""), kTarget,
                  "refused without quoting the text");
  }
  return 0;
}
