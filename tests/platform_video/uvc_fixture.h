#pragma once
// USB video functions laid out as sysfs lays them out, under a fresh temporary directory:
// <root>/sys/bus/usb/devices/PORT (the USB device: ids, product, bus and address, the raw
// descriptors) and PORT:1.N (its interfaces: class, subclass, number), and
// <root>/sys/class/video4linux/videoN for video nodes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/guid.h"

namespace testing_support {

// A UVC function's configuration descriptors: an interface association, the VideoControl
// interface (number vcInterface) with a header, a camera input terminal (id 1), a processing
// unit (id 2), an extension unit of the given code (id 3, when given) and an output terminal
// (id 4), then a VideoStreaming interface. Preceded by an 18-byte device descriptor.
std::vector<uint8_t> UvcDescriptors(uint8_t vcInterface,
                                    const std::optional<platform::Guid>& extensionUnit);

struct SysfsUsbFunction {
  std::string port = "1-2";
  uint16_t vendorId = 0x3A5C;
  uint16_t productId = 0x0003;
  std::optional<std::string> product = "TAVELIN Q2";
  uint8_t bus = 1;
  uint8_t address = 5;
  uint8_t vcInterface = 0;
  std::optional<platform::Guid> extensionUnit;
  std::vector<uint8_t> descriptors;  // empty: UvcDescriptors(vcInterface, extensionUnit)
};

class SysfsUsbTree {
 public:
  SysfsUsbTree();  // throws std::runtime_error when the directory cannot be made
  ~SysfsUsbTree();
  SysfsUsbTree(const SysfsUsbTree&) = delete;
  SysfsUsbTree& operator=(const SysfsUsbTree&) = delete;

  std::string sysfs() const { return root_ + "/sys"; }

  // The USB device with its VideoControl interface and a VideoStreaming one.
  void Add(const SysfsUsbFunction& function);
  // Another interface of a device already added (a HID interface, say): class and number.
  void AddInterface(const std::string& port, uint8_t number, uint8_t interfaceClass,
                    uint8_t subclass);
  // A video node; usb: its device is a USB interface (so it belongs to a function above).
  void AddVideoNode(const std::string& name, const std::string& label, bool usb);

 private:
  std::string root_;
};

}  // namespace testing_support
