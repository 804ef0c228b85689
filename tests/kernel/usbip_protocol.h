#pragma once
// The USB/IP wire format as the kernel's vhci-hcd speaks it (the kernel's own documentation,
// Documentation/usb/usbip_protocol.rst): an 8-byte operation header for the import, then
// 48-byte URB headers. Every field is big-endian, except the setup packet, which travels as
// the 8 bytes USB sends. Both sides are here: the camera server's, and the attach helper's and
// the tests' client side.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kernel_bench {

inline constexpr uint16_t kUsbipVersion = 0x0111;
inline constexpr uint16_t kOpReqDevlist = 0x8005;
inline constexpr uint16_t kOpRepDevlist = 0x0005;
inline constexpr uint16_t kOpReqImport = 0x8003;
inline constexpr uint16_t kOpRepImport = 0x0003;

inline constexpr size_t kOpHeaderSize = 8;
inline constexpr size_t kBusIdSize = 32;
inline constexpr size_t kPathSize = 256;
// The device record of OP_REP_IMPORT (and of each OP_REP_DEVLIST entry before its interfaces).
inline constexpr size_t kDeviceRecordSize = kPathSize + kBusIdSize + 24;
inline constexpr size_t kUrbHeaderSize = 48;

enum UrbCommand : uint32_t {
  kCmdSubmit = 1,
  kCmdUnlink = 2,
  kRetSubmit = 3,
  kRetUnlink = 4,
};

inline constexpr uint32_t kDirOut = 0;
inline constexpr uint32_t kDirIn = 1;
// number_of_packets of a transfer that is not isochronous.
inline constexpr uint32_t kNotIsochronous = 0xFFFFFFFF;
// The kernel's usb_device_speed for a high-speed device.
inline constexpr uint32_t kSpeedHigh = 3;

struct OpHeader {
  uint16_t version = kUsbipVersion;
  uint16_t code = 0;
  uint32_t status = 0;
};

struct InterfaceClass {
  uint8_t interfaceClass = 0;
  uint8_t subClass = 0;
  uint8_t protocol = 0;
};

// What the server tells about the device it exports.
struct ExportedDevice {
  std::string path;
  std::string busId;
  uint32_t busNum = 0;
  uint32_t devNum = 0;
  uint32_t speed = kSpeedHigh;
  uint16_t idVendor = 0;
  uint16_t idProduct = 0;
  uint16_t bcdDevice = 0;
  uint8_t deviceClass = 0;
  uint8_t deviceSubClass = 0;
  uint8_t deviceProtocol = 0;
  uint8_t configurationValue = 0;
  uint8_t numConfigurations = 0;
  std::vector<InterfaceClass> interfaces;

  // The devid the client puts into its URB headers.
  uint32_t devid() const { return busNum << 16 | devNum; }
};

std::array<uint8_t, kOpHeaderSize> EncodeOpHeader(const OpHeader& header);
OpHeader DecodeOpHeader(const uint8_t* bytes);

// OP_REP_DEVLIST with one device, and OP_REP_IMPORT: status 0 with the device, or an error
// status alone.
std::vector<uint8_t> EncodeDevlistReply(const ExportedDevice& device);
std::vector<uint8_t> EncodeImportReply(const ExportedDevice* device);
// The client side: OP_REQ_IMPORT, and the device record after an OP_REP_IMPORT header.
std::vector<uint8_t> EncodeImportRequest(const std::string& busId);
ExportedDevice DecodeDeviceRecord(const uint8_t* bytes);

// A URB header from the client.
struct UrbRequest {
  uint32_t command = 0;  // kCmdSubmit or kCmdUnlink
  uint32_t seqnum = 0;
  uint32_t devid = 0;
  uint32_t direction = 0;
  uint32_t endpoint = 0;
  // CMD_SUBMIT
  uint32_t transferFlags = 0;
  uint32_t transferLength = 0;
  uint32_t startFrame = 0;
  uint32_t numberOfPackets = kNotIsochronous;
  uint32_t interval = 0;
  std::array<uint8_t, 8> setup{};
  // CMD_UNLINK
  uint32_t unlinkSeqnum = 0;
};

// A URB header from the server.
struct UrbReply {
  uint32_t command = 0;  // kRetSubmit or kRetUnlink
  uint32_t seqnum = 0;
  int32_t status = 0;  // 0, or a negative errno as the kernel's URB status
  // RET_SUBMIT
  uint32_t actualLength = 0;
  uint32_t startFrame = 0;
  uint32_t numberOfPackets = kNotIsochronous;
  uint32_t errorCount = 0;
};

std::array<uint8_t, kUrbHeaderSize> EncodeUrbRequest(const UrbRequest& request);
UrbRequest DecodeUrbRequest(const uint8_t* bytes);
std::array<uint8_t, kUrbHeaderSize> EncodeUrbReply(const UrbReply& reply);
UrbReply DecodeUrbReply(const uint8_t* bytes);

}  // namespace kernel_bench
