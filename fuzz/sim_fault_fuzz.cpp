// Arbitrary bytes as the text of a simulated fault (--sim-fault). Text the parser takes must be
// exactly a fault's name, or a numbered fault's name, a colon and a decimal request number of 1
// or more, either of them with @ and the decimal number of one camera of a session (0 to 23;
// never for the machine-wide mutex-held); its written-out form must give the same fault again.
// Text it refuses must come with a reason that quotes it, so the user sees what was not
// understood.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_require.h"
#include "sim/injected_fault.h"

namespace {

constexpr const char* kTarget = "sim_fault_fuzz";

using Kind = sim::InjectedFault::Kind;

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

constexpr int kLastCamera = 23;  // a session keeps at most 24 cameras

bool IsDecimal(std::string_view digits) {
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// Decimal digits without the leading zeros the parser lets pass.
std::string_view Significant(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? digits.substr(0, 1) : digits.substr(first);
}

void CheckForm(std::string_view form, const sim::InjectedFault& fault) {
  const std::string_view name = NameOf(fault.kind);
  if (!IsNumbered(fault.kind)) {
    fuzz::Require(form == name && fault.request == 0, kTarget, "took more than a fault's name");
    return;
  }
  fuzz::Require(form.size() > name.size() && form.starts_with(name) && form[name.size()] == ':',
                kTarget, "took a numbered fault without its name and a colon");
  const std::string_view digits = form.substr(name.size() + 1);
  fuzz::Require(IsDecimal(digits), kTarget, "took a request number with more than decimal digits");
  fuzz::Require(fault.request >= 1 && Significant(digits) == std::to_string(fault.request), kTarget,
                "the request number differs from the digits");
}

void CheckTaken(std::string_view text, const sim::InjectedFault& fault) {
  const size_t at = text.find('@');
  if (at == std::string_view::npos) {
    fuzz::Require(!fault.camera, kTarget, "a fault of one camera without @");
  } else {
    const std::string_view index = text.substr(at + 1);
    fuzz::Require(fault.camera && *fault.camera >= 0 && *fault.camera <= kLastCamera &&
                      IsDecimal(index) && Significant(index) == std::to_string(*fault.camera),
                  kTarget, "the camera differs from the number after @");
    fuzz::Require(fault.kind != Kind::MutexHeld, kTarget, "the machine's mutex held for a camera");
  }
  CheckForm(text.substr(0, at), fault);

  std::string written(NameOf(fault.kind));
  if (IsNumbered(fault.kind)) written += ":" + std::to_string(fault.request);
  if (fault.camera) written += "@" + std::to_string(*fault.camera);
  std::string error;
  const std::optional<sim::InjectedFault> again = sim::ParseInjectedFault(written, error);
  fuzz::Require(again && again->kind == fault.kind && again->request == fault.request &&
                    again->camera == fault.camera,
                kTarget, "a fault's written-out form gives another fault");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const std::optional<sim::InjectedFault> fault = sim::ParseInjectedFault(text, error)) {
    CheckTaken(text, *fault);
  } else {
    fuzz::Require(error.starts_with("\"" + std::string(text) + "\""), kTarget,
                  "refused without quoting the text");
  }
  return 0;
}
