/*
 * Turns fault words of the form "name" or "name:N" into FaultSpec values and applies them to a
 * SimBench. Request-numbered faults go to the HID transport or the video system, depending on the
 * bench's face. Flash faults change the camera's SpiFlash directly. mutex-held is only reported
 * through HoldsMutex, for use when the bench is made, so ApplyFaults skips it.
 */
#include "sim/fault_spec.h"

#include <charconv>

#include "sim/sim_bench.h"
#include "sim/spi_flash.h"

namespace sim {
namespace {

// numbered tells whether the kind needs ":N".
struct NamedKind {
  std::string_view name;
  FaultSpec::Kind kind;
  bool numbered;
};

constexpr NamedKind kKinds[] = {
    {"fail", FaultSpec::Kind::Fail, true},
    {"unplug", FaultSpec::Kind::Unplug, true},
    {"stuck-busy", FaultSpec::Kind::StuckBusy, false},
    {"worn", FaultSpec::Kind::Worn, false},
    {"no-flash-id", FaultSpec::Kind::NoFlashId, false},
    {"mutex-held", FaultSpec::Kind::MutexHeld, false},
};

}  // namespace

std::optional<FaultSpec> ParseFaultSpec(std::string_view text, std::string& error) {
  // With no colon, substr(0, npos) makes the whole text the name.
  const size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  for (const NamedKind& kind : kKinds) {
    if (name != kind.name) continue;
    if (!kind.numbered) {
      // A number is refused for these kinds even when empty, so "worn:" fails.
      if (colon == std::string_view::npos) return FaultSpec{kind.kind, 0};
      error = "\"" + std::string(text) + "\": " + std::string(name) + " takes no number";
      return std::nullopt;
    }
    size_t request = 0;
    const std::string_view digits =
        colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    // For example, "fail:3" gives 3. "fail:3x" fails the end check, "fail:" fails because no
    // digits follow, "fail:-1" fails from_chars, and "fail:0" is refused because requests count
    // from 1.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), request);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        request == 0) {
      error = "\"" + std::string(text) + "\": " + std::string(name) +
              " needs the number of a request, 1 or more (" + std::string(name) + ":N)";
      return std::nullopt;
    }
    return FaultSpec{kind.kind, request};
  }
  // No kind has this name.
  error = "\"" + std::string(text) + "\" is not a fault; the faults are " + kFaultSpecForms;
  return std::nullopt;
}

bool HoldsMutex(const std::vector<FaultSpec>& faults) {
  for (const FaultSpec& fault : faults) {
    if (fault.kind == FaultSpec::Kind::MutexHeld) return true;
  }
  return false;
}

void ApplyFaults(SimBench& bench, const std::vector<FaultSpec>& faults) {
  const std::shared_ptr<Camera> camera = bench.camera();
  // Without a camera, nothing is applied and no error is given.
  if (!camera) return;
  const bool hid = bench.face() == CameraFace::Hid;
  for (const FaultSpec& fault : faults) {
    switch (fault.kind) {
      case FaultSpec::Kind::Fail:
        // The HID face counts transfers on the HID side; every other face counts requests in the
        // video system.
        hid ? bench.hid().FailTransfer(fault.request) : bench.video().FailRequest(fault.request);
        break;
      case FaultSpec::Kind::Unplug:
        hid ? bench.hid().UnplugAt(fault.request) : bench.video().UnplugAt(fault.request);
        break;
      case FaultSpec::Kind::StuckBusy:
        camera->flash().SetStuckBusy(true);
        break;
      case FaultSpec::Kind::Worn:
        camera->flash().SetCorruptPrograms(true);
        break;
      case FaultSpec::Kind::NoFlashId: {
        const uint8_t none[3] = {0xFF, 0xFF, 0xFF};
        camera->flash().SetIdentification(none);
        break;
      }
      case FaultSpec::Kind::MutexHeld:
        break;  // chosen when the bench is made
    }
  }
}

}  // namespace sim
