/*
 * Turns fault texts into InjectedFault values and puts them into a SimBench. ParseInjectedFault
 * splits off an optional @K camera index, then matches the name before any colon against kKinds,
 * whose numbered flag says whether a request number must follow. ApplyFaults then sends fail and
 * unplug to the HID system or the video stack, as the bench's face says, and the flash faults to
 * each chosen camera's SpiFlash. Mutex-held is read only through HoldsMutex, which must be asked
 * before the bench is made.
 */
#include "sim/injected_fault.h"

#include <charconv>

#include "sim/sim_bench.h"
#include "sim/spi_flash.h"

namespace sim {
namespace {

// One accepted fault name; a numbered one needs :N with N of 1 or more, and the others refuse any
// colon.
struct NamedKind {
  std::string_view name;
  InjectedFault::Kind kind;
  bool numbered;
};

constexpr NamedKind kKinds[] = {
    {"fail", InjectedFault::Kind::Fail, true},
    {"unplug", InjectedFault::Kind::Unplug, true},
    {"stuck-busy", InjectedFault::Kind::StuckBusy, false},
    {"worn", InjectedFault::Kind::Worn, false},
    {"no-flash-id", InjectedFault::Kind::NoFlashId, false},
    {"mutex-held", InjectedFault::Kind::MutexHeld, false},
};

// A number that fills the whole text; nothing for anything else.
std::optional<size_t> WholeNumber(std::string_view digits) {
  size_t value = 0;
  // from_chars stops at the first non-digit and reports overflow, so "12" gives 12, while "12x",
  // "", "+1" and a number past size_t's range all give nothing.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<InjectedFault> ParseInjectedFault(std::string_view whole, std::string& error) {
  std::string_view text = whole;
  std::optional<int> camera;
  // Only the first '@' splits the text: in "fail:2@1@3" the index text "1@3" is no whole number,
  // so the text is refused.
  if (const size_t at = text.find('@'); at != std::string_view::npos) {
    const std::optional<size_t> index = WholeNumber(text.substr(at + 1));
    // Only the 0..23 range is checked here; whether the bench has that camera is left to
    // ApplyFaults, which skips it.
    if (!index || *index > 23) {
      error = "\"" + std::string(whole) + "\": @ needs the number of a camera, 0 to 23";
      return std::nullopt;
    }
    camera = static_cast<int>(*index);
    text = text.substr(0, at);
  }
  const size_t colon = text.find(':');
  // With no colon, substr(0, npos) keeps the whole remaining text as the name.
  const std::string_view name = text.substr(0, colon);
  for (const NamedKind& kind : kKinds) {
    if (name != kind.name) continue;
    // Checked before the number, so "mutex-held@0" is refused for its camera index and not for
    // anything else.
    if (kind.kind == InjectedFault::Kind::MutexHeld && camera) {
      error = "\"" + std::string(whole) + "\": the library mutex is the machine's, not a camera's";
      return std::nullopt;
    }
    if (!kind.numbered) {
      // For example "worn@1" gives {Worn, 0, camera 1}, while "worn:1" falls to the error below.
      if (colon == std::string_view::npos) return InjectedFault{kind.kind, 0, camera};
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
    return InjectedFault{kind.kind, *request, camera};
  }
  // Reached when no entry of kKinds matches, including a name that differs only in case or
  // spacing.
  error = "\"" + std::string(whole) + "\" is not a fault; the faults are " + kInjectedFaultForms;
  return std::nullopt;
}

bool HoldsMutex(const std::vector<InjectedFault>& faults) {
  for (const InjectedFault& fault : faults) {
    if (fault.kind == InjectedFault::Kind::MutexHeld) return true;
  }
  return false;
}

namespace {

// A fault of the camera's flash itself.
void ApplyToFlash(InjectedFault::Kind kind, SpiFlash& flash) {
  // The three bytes SetIdentification is given as the flash's id.
  const uint8_t none[3] = {0xFF, 0xFF, 0xFF};
  switch (kind) {
    case InjectedFault::Kind::StuckBusy:
      flash.SetStuckBusy(true);
      break;
    case InjectedFault::Kind::Worn:
      flash.SetCorruptPrograms(true);
      break;
    case InjectedFault::Kind::NoFlashId:
      flash.SetIdentification(none);
      break;
    // Fail, Unplug and MutexHeld leave the flash as it is.
    default:
      break;
  }
}

// A fault of the requests: counted over all cameras, or over the one named.
void ApplyToRequests(SimBench& bench, const InjectedFault& fault) {
  const bool hid = bench.face() == CameraFace::Hid;
  const bool fail = fault.kind == InjectedFault::Kind::Fail;
  // Without @K the fault goes to the system-wide count, so fail:5 fails the fifth request of any
  // camera.
  if (!fault.camera) {
    if (hid) {
      fail ? bench.hid().FailTransfer(fault.request) : bench.hid().UnplugAt(fault.request);
    } else {
      fail ? bench.video().FailRequest(fault.request) : bench.video().UnplugAt(fault.request);
    }
    return;
  }
  // ApplyFaults has already skipped indexes past the camera list, and paths are stored at the same
  // index as their cameras.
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

void ApplyFaults(SimBench& bench, const std::vector<InjectedFault>& faults) {
  const std::vector<std::shared_ptr<Camera>>& cameras = bench.cameras();
  for (const InjectedFault& fault : faults) {
    // A fault of a camera the bench lacks changes nothing; with no default cameras every @K fault
    // stops here.
    if (fault.camera && *fault.camera >= static_cast<int>(cameras.size())) continue;
    switch (fault.kind) {
      case InjectedFault::Kind::Fail:
      case InjectedFault::Kind::Unplug:
        ApplyToRequests(bench, fault);
        break;
      case InjectedFault::Kind::StuckBusy:
      case InjectedFault::Kind::Worn:
      case InjectedFault::Kind::NoFlashId:
        // Without @K every camera's flash gets the fault; with @K only camera K's does.
        for (size_t k = 0; k < cameras.size(); ++k) {
          if (!fault.camera || static_cast<size_t>(*fault.camera) == k) {
            ApplyToFlash(fault.kind, cameras[k]->flash());
          }
        }
        break;
      case InjectedFault::Kind::MutexHeld:
        break;  // chosen when the bench is made
    }
  }
}

}  // namespace sim
