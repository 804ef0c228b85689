#pragma once
// Finding the camera through the video stack: USB video capture devices (and BDA receiver
// components) that carry one of the vendor extension units or answer a vendor property set.
//
// A device is a candidate only when its path begins with "\\?\usb" (lower case, compared
// exactly); it is taken only when it answers its probe with a real request. No vendor id,
// product id or name is tested.

#include <memory>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/video.h"

// One listed device; the path is empty when the device has none.
struct DeviceListEntry {
  std::u16string friendlyName;
  std::u16string devicePath;
};

// The devices of a category with a readable name, in the system's order. S_OK; E_UNEXPECTED
// for an empty category; the system's failure when it cannot list, or when it stopped
// part-way (the devices listed before stay). Devices whose name cannot be read are left out.
platform::KsStatus ListDevicesInCategory(const platform::Guid& category,
                                         std::vector<DeviceListEntry>& list);

// Opens the device of the category whose path is path. E_FAIL without a look when the path
// does not begin with "\\?\usb"; otherwise the system's answer, filter null when no device
// has that path. Callers test the filter, not the status.
platform::KsStatus FindCaptureFilter(const platform::Guid& category, const std::u16string& path,
                                     std::unique_ptr<platform::VideoDevice>& filter);

// Whether the filter carries the extension unit on one of its device-specific topology nodes;
// the node's index goes to the unit's node-id field of the library state. The Vexor probe
// looks only at the first device-specific node, the others at all of them.
bool ProbeVexorXu(platform::VideoDevice& filter);
bool ProbeAveoXu(platform::VideoDevice& filter);
bool ProbeEtronXu(platform::VideoDevice& filter);

// The three video-stack discoveries, run by init after the HID discovery found nothing. Each
// fills the library state's slots as its kind, or leaves kind None and returns false.
bool EnumVideoDevice();
bool EnumSysDevice();
bool EnumBdaDevice();
