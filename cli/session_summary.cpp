/*
 * Formats the device kind, and a one-slot summary that probes the chip generation live on every
 * call.
 */
#include "cli/session_summary.h"

#include "device/session_info.h"

namespace cli {

std::string KindText(DeviceKind kind) {
  return std::string(DeviceKindName(kind)) + " (" + std::to_string(static_cast<int>(kind)) + ")";
}

std::string SlotSummary(int dev) {
  std::string summary;
  if (CurrentDeviceKind() == DeviceKind::VideoClass) {
    summary = "subtype " + std::to_string(SlotSubtype(dev)) + " (" + SlotTransportName(dev) + "), ";
  }
  uint8_t chipGen = 0;
  // A false return from the probe gives the busy wording instead of a number.
  summary += vxVidHidCls_GetDevChipGen(dev, &chipGen)
                 ? "chip generation " + std::to_string(chipGen)
                 : std::string("chip generation unknown (camera busy)");
  return summary;
}

}  // namespace cli
