/*
 * Builds a throwaway sysfs tree for the video backend's tests. Each attribute is a small text
 * file, and the folders above it are created when it is written, so a device or interface folder
 * exists as soon as any of its attributes does. Add writes a USB device's attributes and raw
 * descriptors, then registers the two interfaces those descriptors declare. AddVideoNode marks a
 * node as USB or not through the bus folder its device/subsystem link points to. The destructor
 * removes the whole root and ignores any errors.
 */
#include "tests/platform_video/uvc_fixture.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // A newline follows each value.
  std::ofstream(file) << text << "\n";
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  // Prints lower-case hex padded with zeros to the given width, so Hex(0x3A5C, 4) gives "3a5c" and
  // Hex(0x0E, 2) gives "0e".
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

void Append(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) {
  out.insert(out.end(), bytes);
}

}  // namespace

std::vector<uint8_t> UvcDescriptors(uint8_t vcInterface,
                                    const std::optional<platform::Guid>& extensionUnit) {
  std::vector<uint8_t> d;
  // Device descriptor: USB 2.0, composite with an interface association, one configuration.
  Append(d,
         {18, 1, 0x00, 0x02, 0xEF, 0x02, 0x01, 64, 0x5C, 0x3A, 0x03, 0x00, 0x00, 0x01, 1, 2, 3, 1});
  std::vector<uint8_t> c;
  Append(c, {8, 0x0B, vcInterface, 2, 0x0E, 0x03, 0x00, 0});  // interface association
  Append(c, {9, 4, vcInterface, 0, 1, 0x0E, 0x01, 0x00, 0});  // VideoControl
  Append(c, {13, 0x24, 0x01, 0x10, 0x01, 0, 0, 0x00, 0x6C, 0xDC, 0x02, 1,
             static_cast<uint8_t>(vcInterface + 1)});                              // VC header
  Append(c, {18, 0x24, 0x02, 1, 0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0});  // camera IT
  Append(c, {11, 0x24, 0x05, 2, 1, 0, 0, 2, 0x00, 0x00, 0});                       // PU
  // This is the unit the output terminal takes as its source: the processing unit, or the
  // extension unit when one is added, which itself takes unit 2 as its source.
  uint8_t last = 2;
  if (extensionUnit) {
    const std::array<uint8_t, 16> code = platform::GuidBytes(*extensionUnit);
    // The length byte 26 is only a placeholder. It is replaced by the size actually built, 28
    // bytes (a 4-byte head, the 16-byte code and 8 trailing bytes).
    std::vector<uint8_t> xu = {26, 0x24, 0x06, 3};
    xu.insert(xu.end(), code.begin(), code.end());
    Append(xu, {27, 1, 2, 3, 0xFF, 0xFF, 0x0F, 0});  // controls, one source, 3-byte bitmap
    xu[0] = static_cast<uint8_t>(xu.size());
    c.insert(c.end(), xu.begin(), xu.end());
    last = 3;
  }
  Append(c, {9, 0x24, 0x03, 4, 0x01, 0x01, 0, last, 0});  // streaming OT
  Append(c, {7, 5, 0x83, 0x03, 16, 0, 8});                // interrupt endpoint
  Append(c, {9, 4, static_cast<uint8_t>(vcInterface + 1), 0, 0, 0x0E, 0x02, 0x00, 0});  // VS
  std::vector<uint8_t> config = {9, 2, 0, 0, 2, 1, 0, 0x80, 250};
  config.insert(config.end(), c.begin(), c.end());
  // The configuration's total length is filled in only after everything is appended, low byte
  // first. With an extension unit it is 9 + 112 = 121, so the two bytes are 121 and 0; without one
  // it is 93.
  config[2] = static_cast<uint8_t>(config.size() & 0xFF);
  config[3] = static_cast<uint8_t>(config.size() >> 8);
  d.insert(d.end(), config.begin(), config.end());
  return d;
}

SysfsUsbTree::SysfsUsbTree() {
  char pattern[] = "/tmp/tavelin-uvc-sysfs-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directories(sysfs() + "/bus/usb/devices");
}

SysfsUsbTree::~SysfsUsbTree() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void SysfsUsbTree::Add(const SysfsUsbFunction& function) {
  const fs::path device = fs::path(sysfs()) / "bus/usb/devices" / function.port;
  Write(device / "idVendor", Hex(function.vendorId, 4));
  Write(device / "idProduct", Hex(function.productId, 4));
  if (function.product) Write(device / "product", *function.product);
  Write(device / "busnum", std::to_string(function.bus));
  Write(device / "devnum", std::to_string(function.address));
  const std::vector<uint8_t> descriptors =
      function.descriptors.empty() ? UvcDescriptors(function.vcInterface, function.extensionUnit)
                                   : function.descriptors;
  std::ofstream(device / "descriptors", std::ios::binary)
      .write(reinterpret_cast<const char*>(descriptors.data()),
             static_cast<std::streamsize>(descriptors.size()));
  AddInterface(function.port, function.vcInterface, 0x0E, 0x01);
  AddInterface(function.port, static_cast<uint8_t>(function.vcInterface + 1), 0x0E, 0x02);
}

void SysfsUsbTree::AddInterface(const std::string& port, uint8_t number, uint8_t interfaceClass,
                                uint8_t subclass) {
  const fs::path interface =
      fs::path(sysfs()) / "bus/usb/devices" / (port + ":1." + std::to_string(number));
  Write(interface / "bInterfaceClass", Hex(interfaceClass, 2));
  Write(interface / "bInterfaceSubClass", Hex(subclass, 2));
  Write(interface / "bInterfaceNumber", Hex(number, 2));
}

void SysfsUsbTree::AddVideoNode(const std::string& name, const std::string& label, bool usb) {
  const fs::path node = fs::path(sysfs()) / "class/video4linux" / name;
  Write(node / "name", label);
  const fs::path subsystem = fs::path(sysfs()) / "bus" / (usb ? "usb" : "platform");
  // The bus folder is created first so that the symlink has an existing target. Where this link
  // points is what separates USB nodes from the others.
  fs::create_directories(subsystem);
  fs::create_directories(node / "device");
  fs::create_directory_symlink(subsystem, node / "device" / "subsystem");
}

}  // namespace testing_support
