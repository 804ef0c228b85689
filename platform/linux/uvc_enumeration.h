#pragma once
// The machine's video capture devices as sysfs describes them, for the video input category:
// every USB interface of class Video, subclass VideoControl, whether or not uvcvideo is bound
// to it (the backend unbinds it while the library holds the camera), and the video nodes that
// are not on USB (a platform camera, a loopback device). Nothing here opens a device node.
//
// A USB function's path is written the way the discovery expects a USB video device's path,
// "\\?\usb#vid_VVVV&pid_PPPP&mi_II#PORT" with PORT the device's place in the USB tree (such as
// 1-4.2), so the same camera in the same port keeps its path. A video node not on USB is
// "/dev/videoN": without the USB prefix, the discovery passes it by.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::linux_backend {

struct UvcRoots {
  std::string sysfs = "/sys";
};

struct UvcFunction {
  std::string path;          // as above
  std::string friendlyName;  // the USB product string; for a node not on USB, its name
  bool usb = false;
  // USB functions only:
  std::string port;         // "1-4.2"
  std::string deviceSysfs;  // the USB device's directory, resolved
  uint8_t interfaceNumber = 0;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint8_t busNumber = 0;
  uint8_t deviceAddress = 0;
};

// The USB VideoControl interfaces ordered by port and interface, then the other video nodes
// ordered by number. False, with the reason, when sysfs cannot be read at all.
bool ListUvcFunctions(const UvcRoots& roots, std::vector<UvcFunction>& functions,
                      std::string& error);

// The raw descriptors of the function's USB device (its sysfs "descriptors" file).
bool ReadUsbDescriptors(const UvcFunction& function, std::vector<uint8_t>& out);

}  // namespace platform::linux_backend
