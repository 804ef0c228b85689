/*
 * Walks sysfs to find video capture functions. It scans bus/usb/devices for interface entries of
 * class Video, subclass VideoControl, reading each interface's number and its parent device's ids,
 * bus and address from attribute files. It then scans class/video4linux for nodes whose device is
 * not on USB. The USB functions come first, ordered by port then interface, followed by the other
 * nodes ordered by path. ReadUsbDescriptors then reads a listed USB function's raw descriptor
 * bytes from its resolved device directory.
 */
#include "platform/linux/uvc_enumeration.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/linux/sysfs_text.h"
#include "platform/linux/uvc_descriptors.h"

namespace platform::linux_backend {
namespace {

namespace fs = std::filesystem;

std::optional<uint32_t> HexAttribute(const fs::path& file) {
  const std::optional<std::string> text = ReadFirstLine(file);
  uint32_t value = 0;
  if (!text || !ParseHex(*text, value)) return std::nullopt;
  return value;
}

// Nine digits at most keep the value below 1,000,000,000, so stoul cannot exceed uint32_t. A sign,
// a space or empty text gives nothing instead of reaching stoul.
std::optional<uint32_t> DecimalAttribute(const fs::path& file) {
  const std::optional<std::string> text = ReadFirstLine(file);
  if (!text || text->empty() || text->size() > 9 ||
      !std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(std::stoul(*text));
}

std::string UsbPath(uint16_t vendor, uint16_t product, uint8_t interface, const std::string& port) {
  char head[64];
  std::snprintf(head, sizeof head, "\\\\?\\usb#vid_%04x&pid_%04x&mi_%02x#", vendor, product,
                interface);
  return head + port;
}

// A USB interface entry "1-4.2:1.0" of class Video, subclass VideoControl.
std::optional<UvcFunction> VideoControlFunction(const fs::path& entry) {
  const std::string name = entry.filename().string();
  // Device entries such as 1-4.2 have no colon and are passed by; only interface entries carry
  // one.
  const size_t colon = name.find(':');
  if (colon == std::string::npos) return std::nullopt;
  if (HexAttribute(entry / "bInterfaceClass") != kVideoClass ||
      HexAttribute(entry / "bInterfaceSubClass") != kVideoControlSubclass) {
    return std::nullopt;
  }
  const std::optional<uint32_t> interface = HexAttribute(entry / "bInterfaceNumber");
  // The text before the colon names the owning device, which sysfs lists in the same directory:
  // 1-4.2:1.0 gives 1-4.2.
  const fs::path device = entry.parent_path() / name.substr(0, colon);
  const std::optional<uint32_t> vendor = HexAttribute(device / "idVendor");
  const std::optional<uint32_t> product = HexAttribute(device / "idProduct");
  const std::optional<uint32_t> bus = DecimalAttribute(device / "busnum");
  const std::optional<uint32_t> address = DecimalAttribute(device / "devnum");
  // Each value must fit the narrower field it is cast to below. Any missing or oversized one drops
  // the whole interface rather than keeping a truncated id.
  if (!interface || !vendor || !product || !bus || !address || *interface > 0xFF ||
      *vendor > 0xFFFF || *product > 0xFFFF || *bus > 0xFF || *address > 0xFF) {
    return std::nullopt;
  }
  UvcFunction function;
  function.usb = true;
  function.port = name.substr(0, colon);
  std::error_code ec;
  function.deviceSysfs = fs::canonical(device, ec).string();
  // A directory that cannot be resolved is kept unresolved, so its descriptors can still be read
  // through it.
  if (ec) function.deviceSysfs = device.string();
  function.interfaceNumber = static_cast<uint8_t>(*interface);
  function.vendorId = static_cast<uint16_t>(*vendor);
  function.productId = static_cast<uint16_t>(*product);
  function.busNumber = static_cast<uint8_t>(*bus);
  function.deviceAddress = static_cast<uint8_t>(*address);
  function.friendlyName = ReadFirstLine(device / "product").value_or("USB Video Device");
  function.path =
      UsbPath(function.vendorId, function.productId, function.interfaceNumber, function.port);
  return function;
}

// A video node whose device is not a USB interface.
std::optional<UvcFunction> OtherVideoNode(const fs::path& node) {
  std::error_code ec;
  const fs::path subsystem = fs::read_symlink(node / "device" / "subsystem", ec);
  // Only a node whose device's subsystem link names usb is dropped; a missing link counts as not
  // on USB.
  if (!ec && subsystem.filename() == "usb") return std::nullopt;
  UvcFunction function;
  function.friendlyName = ReadFirstLine(node / "name").value_or(node.filename().string());
  function.path = "/dev/" + node.filename().string();
  return function;
}

}  // namespace

bool ListUvcFunctions(const UvcRoots& roots, std::vector<UvcFunction>& functions,
                      std::string& error) {
  functions.clear();
  std::error_code ec;
  const fs::path usb = fs::path(roots.sysfs) / "bus" / "usb" / "devices";
  if (fs::exists(usb, ec)) {
    fs::directory_iterator entries(usb, ec);
    if (ec) {
      error = "cannot list " + usb.string() + ": " + ec.message();
      return false;
    }
    for (const fs::directory_entry& entry : entries) {
      if (std::optional<UvcFunction> function = VideoControlFunction(entry.path())) {
        functions.push_back(std::move(*function));
      }
    }
    // directory_iterator yields entries in no set order, so they are ordered here, port by
    // NaturalLess and then interface, to give stable listings.
    std::sort(functions.begin(), functions.end(), [](const UvcFunction& a, const UvcFunction& b) {
      if (a.port != b.port) return NaturalLess(a.port, b.port);
      return a.interfaceNumber < b.interfaceNumber;
    });
  }
  std::vector<UvcFunction> others;
  const fs::path video = fs::path(roots.sysfs) / "class" / "video4linux";
  if (fs::exists(video, ec)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(video, ec)) {
      if (std::optional<UvcFunction> function = OtherVideoNode(entry.path())) {
        others.push_back(std::move(*function));
      }
    }
  }
  // The other nodes are sorted on their own and appended after every USB function, so USB cameras
  // lead the list.
  std::sort(others.begin(), others.end(),
            [](const UvcFunction& a, const UvcFunction& b) { return NaturalLess(a.path, b.path); });
  functions.insert(functions.end(), std::make_move_iterator(others.begin()),
                   std::make_move_iterator(others.end()));
  return true;
}

bool ReadUsbDescriptors(const UvcFunction& function, std::vector<uint8_t>& out) {
  std::ifstream in(fs::path(function.deviceSysfs) / "descriptors", std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  // An empty file counts as failure, so callers never parse zero bytes.
  return !out.empty();
}

}  // namespace platform::linux_backend
