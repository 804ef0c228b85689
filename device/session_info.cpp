// Descriptions of the open session for the tools.

#include "device/session_info.h"

#include <algorithm>

#include "device/library_state.h"
#include "platform/utf16.h"

namespace {

const DeviceSlot* FilledSlot(int dev) {
  // A slot counts as filled only when its index is in range and it holds a device, so every query
  // below gives its empty answer for other indices.
  if (SlotDevice(dev) == nullptr) return nullptr;
  return &Library().slots[static_cast<size_t>(dev)];
}

}  // namespace

DeviceKind CurrentDeviceKind() {
  return Library().kind;
}

const char* DeviceKindName(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::None:
      return "None";
    case DeviceKind::VideoClass:
      return "VideoClass";
    case DeviceKind::Hid:
      return "Hid";
    case DeviceKind::VendorVideo:
      return "VendorVideo";
    case DeviceKind::BdaVendor:
      return "BdaVendor";
  }
  // Reached only for a value outside the enumeration.
  return "?";
}

const char* SlotTransportName(int dev) {
  const DeviceSlot* slot = FilledSlot(dev);
  if (slot == nullptr) return "no camera";
  switch (Library().kind) {
    case DeviceKind::Hid:
      return "HID feature reports";
    case DeviceKind::VideoClass:
      // Any subtype other than Vexor or Aveo is named Etron here.
      return slot->subtype == kSubtypeVexor  ? "Vexor extension unit"
             : slot->subtype == kSubtypeAveo ? "Aveo extension unit"
                                             : "Etron extension unit";
    case DeviceKind::VendorVideo:
      return "SYS property set";
    case DeviceKind::BdaVendor:
      return "BDA property set";
    case DeviceKind::None:
      break;
  }
  return "no camera";
}

bool SlotTransportReachesFlash(int dev) {
  const DeviceSlot* slot = FilledSlot(dev);
  if (slot == nullptr) return false;
  switch (Library().kind) {
    case DeviceKind::Hid:
    case DeviceKind::VendorVideo:
      return true;
    case DeviceKind::VideoClass:
      // Among the extension units only the Vexor one is reported to reach flash, and the BDA
      // property set never does.
      return slot->subtype == kSubtypeVexor;
    case DeviceKind::BdaVendor:
    case DeviceKind::None:
      break;
  }
  return false;
}

uint32_t SlotSubtype(int dev) {
  const DeviceSlot* slot = FilledSlot(dev);
  return slot != nullptr ? slot->subtype : 0;
}

std::string SlotDevicePath(int dev) {
  const DeviceSlot* slot = FilledSlot(dev);
  // Only the extension-unit discovery keeps paths; the others leave an earlier one in place.
  if (slot == nullptr || Library().kind != DeviceKind::VideoClass) return {};
  // The path ends at the first null unit, or after all 256 units when none is present.
  const auto* end = std::find(std::begin(slot->devicePath), std::end(slot->devicePath), u'\0');
  return platform::Utf8FromUtf16(std::u16string_view(slot->devicePath, end - slot->devicePath));
}

// Lets a tool tell a failed init that saw a camera but could not take the library mutex from one
// that found nothing.
bool InitFoundMutexHeld() {
  return Library().initFoundMutexHeld;
}
