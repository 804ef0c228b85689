#include "sim/fault_spec.h"

#include <charconv>

#include "sim/sim_bench.h"
#include "sim/spi_flash.h"

namespace sim {
namespace {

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

// A number that fills the whole text; nothing for anything else.
std::optional<size_t> WholeNumber(std::string_view digits) {
  size_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<FaultSpec> ParseFaultSpec(std::string_view whole, std::string& error) {
  std::string_view text = whole;
  std::optional<int> camera;
  if (const size_t at = text.find('@'); at != std::string_view::npos) {
    const std::optional<size_t> index = WholeNumber(text.substr(at + 1));
    if (!index || *index > 23) {
      error = "\"" + std::string(whole) + "\": @ needs the number of a camera, 0 to 23";
      return std::nullopt;
    }
    camera = static_cast<int>(*index);
    text = text.substr(0, at);
  }
  const size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  for (const NamedKind& kind : kKinds) {
    if (name != kind.name) continue;
    if (kind.kind == FaultSpec::Kind::MutexHeld && camera) {
      error = "\"" + std::string(whole) + "\": the library mutex is the machine's, not a camera's";
      return std::nullopt;
    }
    if (!kind.numbered) {
      if (colon == std::string_view::npos) return FaultSpec{kind.kind, 0, camera};
      error = "\"" + std::string(whole) + "\": " + std::string(name) + " takes no number";
      return std::nullopt;
    }
    const std::optional<size_t> request =
        WholeNumber(colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1));
    if (!request || *request == 0) {
      error = "\"" + std::string(whole) + "\": " + std::string(name) +
              " needs the number of a request, 1 or more (" + std::string(name) + ":N)";
      return std::nullopt;
    }
    return FaultSpec{kind.kind, *request, camera};
  }
  error = "\"" + std::string(whole) + "\" is not a fault; the faults are " + kFaultSpecForms;
  return std::nullopt;
}

bool HoldsMutex(const std::vector<FaultSpec>& faults) {
  for (const FaultSpec& fault : faults) {
    if (fault.kind == FaultSpec::Kind::MutexHeld) return true;
  }
  return false;
}

namespace {

// A fault of the camera's flash itself.
void ApplyToFlash(FaultSpec::Kind kind, SpiFlash& flash) {
  const uint8_t none[3] = {0xFF, 0xFF, 0xFF};
  switch (kind) {
    case FaultSpec::Kind::StuckBusy:
      flash.SetStuckBusy(true);
      break;
    case FaultSpec::Kind::Worn:
      flash.SetCorruptPrograms(true);
      break;
    case FaultSpec::Kind::NoFlashId:
      flash.SetIdentification(none);
      break;
    default:
      break;
  }
}

// A fault of the requests: counted over all cameras, or over the one named.
void ApplyToRequests(SimBench& bench, const FaultSpec& fault) {
  const bool hid = bench.face() == CameraFace::Hid;
  const bool fail = fault.kind == FaultSpec::Kind::Fail;
  if (!fault.camera) {
    if (hid) {
      fail ? bench.hid().FailTransfer(fault.request) : bench.hid().UnplugAt(fault.request);
    } else {
      fail ? bench.video().FailRequest(fault.request) : bench.video().UnplugAt(fault.request);
    }
    return;
  }
  const std::string& path = bench.cameraPaths()[static_cast<size_t>(*fault.camera)];
  if (hid) {
    fail ? bench.hid().FailTransferOn(path, fault.request)
         : bench.hid().UnplugAtOn(path, fault.request);
  } else {
    fail ? bench.video().FailRequestOn(path, fault.request)
         : bench.video().UnplugAtOn(path, fault.request);
  }
}

}  // namespace

void ApplyFaults(SimBench& bench, const std::vector<FaultSpec>& faults) {
  const std::vector<std::shared_ptr<Camera>>& cameras = bench.cameras();
  for (const FaultSpec& fault : faults) {
    if (fault.camera && *fault.camera >= static_cast<int>(cameras.size())) continue;
    switch (fault.kind) {
      case FaultSpec::Kind::Fail:
      case FaultSpec::Kind::Unplug:
        ApplyToRequests(bench, fault);
        break;
      case FaultSpec::Kind::StuckBusy:
      case FaultSpec::Kind::Worn:
      case FaultSpec::Kind::NoFlashId:
        for (size_t k = 0; k < cameras.size(); ++k) {
          if (!fault.camera || static_cast<size_t>(*fault.camera) == k) {
            ApplyToFlash(fault.kind, cameras[k]->flash());
          }
        }
        break;
      case FaultSpec::Kind::MutexHeld:
        break;  // chosen when the bench is made
    }
  }
}

}  // namespace sim
