#pragma once
// How `list` and `watch` describe the open session and each of its cameras.

#include <string>

#include "device/vxVidHidCls.h"

namespace cli {

// The kind by name and number: "VideoClass (1)".
std::string KindText(DeviceKind kind);

// One slot: "chip generation 2", and on kind VideoClass first its extension unit,
// "subtype 0 (Vexor extension unit), chip generation 2". A camera that does not answer the
// live probe in time shows "chip generation unknown (camera busy)".
std::string SlotSummary(int dev);

}  // namespace cli
