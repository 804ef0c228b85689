/*
 * Converts between the USB/IP structures and their big-endian wire bytes. Private helpers write
 * and read 16- and 32-bit fields with the most significant byte first, and write fixed-size text
 * fields padded with zeros. PutDeviceRecord lays out the record that both the device-list and
 * import replies carry, and DecodeDeviceRecord reads the same layout back. The URB header coders
 * share a 20-byte prefix, then branch on the command: an unlink carries one more word, while a
 * submit or its reply carries the rest of the header.
 */
#include "tests/kernel/usbip_protocol.h"

#include <algorithm>
#include <cstring>

namespace kernel_bench {
namespace {

void Put16(uint8_t* at, uint16_t value) {
  // Most significant byte first: 0x3A5C is written as 0x3A, then 0x5C.
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

void Put32(uint8_t* at, uint32_t value) {
  // The shifts run 24, 16, 8, 0, so 0x00000d05 becomes 00 00 0d 05.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint16_t Get16(const uint8_t* at) {
  // Both bytes promote to int before the shift, so the OR cannot overflow, and the cast narrows
  // the result back to 16 bits.
  return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

uint32_t Get32(const uint8_t* at) {
  // Each byte is widened to uint32_t before shifting, so the top byte shifted by 24 never passes
  // through a signed int.
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

// A string closed with a zero byte in a field of its own size, the rest zeros; a longer text
// is cut so that the zero still fits.
void PutText(uint8_t* at, size_t fieldSize, const std::string& text) {
  std::memset(at, 0, fieldSize);
  // fieldSize must be at least 1. With kBusIdSize 32, a 40-character text keeps its first 31
  // bytes, and the last byte stays zero from the memset.
  std::memcpy(at, text.data(), std::min(text.size(), fieldSize - 1));
}

std::string GetText(const uint8_t* at, size_t fieldSize) {
  // A field with no zero byte yields all fieldSize bytes as the string.
  const uint8_t* end = std::find(at, at + fieldSize, uint8_t{0});
  return std::string(at, end);
}

// The device record both replies share: path, bus id, numbers, ids and classes.
void PutDeviceRecord(uint8_t* at, const ExportedDevice& device) {
  PutText(at, kPathSize, device.path);
  at += kPathSize;
  PutText(at, kBusIdSize, device.busId);
  at += kBusIdSize;
  // From here the offsets count from the end of the bus id, 288 bytes into the record. The 24
  // bytes that follow end at 312, which is kDeviceRecordSize.
  Put32(at, device.busNum);
  Put32(at + 4, device.devNum);
  Put32(at + 8, device.speed);
  Put16(at + 12, device.idVendor);
  Put16(at + 14, device.idProduct);
  Put16(at + 16, device.bcdDevice);
  at[18] = device.deviceClass;
  at[19] = device.deviceSubClass;
  at[20] = device.deviceProtocol;
  at[21] = device.configurationValue;
  at[22] = device.numConfigurations;
  // Only the count goes into the record. The class triples follow the record in the device-list
  // reply alone, four bytes each.
  at[23] = static_cast<uint8_t>(device.interfaces.size());
}

}  // namespace

std::array<uint8_t, kOpHeaderSize> EncodeOpHeader(const OpHeader& header) {
  // Value-initialised, so the header holds no stray bytes.
  std::array<uint8_t, kOpHeaderSize> bytes{};
  Put16(&bytes[0], header.version);
  Put16(&bytes[2], header.code);
  Put32(&bytes[4], header.status);
  return bytes;
}

OpHeader DecodeOpHeader(const uint8_t* bytes) {
  return OpHeader{Get16(bytes), Get16(bytes + 2), Get32(bytes + 4)};
}

std::vector<uint8_t> EncodeDevlistReply(const ExportedDevice& device) {
  // The size is the 8-byte header, a 4-byte device count, the 312-byte record and four bytes per
  // interface. For three interfaces that is 8 + 4 + 312 + 12 = 336 bytes.
  std::vector<uint8_t> bytes(kOpHeaderSize + 4 + kDeviceRecordSize + 4 * device.interfaces.size());
  const auto header = EncodeOpHeader(OpHeader{kUsbipVersion, kOpRepDevlist, 0});
  std::copy(header.begin(), header.end(), bytes.begin());
  Put32(&bytes[kOpHeaderSize], 1);  // one exported device
  uint8_t* record = &bytes[kOpHeaderSize + 4];
  PutDeviceRecord(record, device);
  uint8_t* interface = record + kDeviceRecordSize;
  for (const InterfaceClass& entry : device.interfaces) {
    interface[0] = entry.interfaceClass;
    interface[1] = entry.subClass;
    interface[2] = entry.protocol;
    interface[3] = 0;  // padding
    interface += 4;
  }
  return bytes;
}

std::vector<uint8_t> EncodeImportReply(const ExportedDevice* device) {
  // A nonzero status marks the refusal. A refused reply is the 8-byte header alone, with no
  // record.
  const uint32_t status = device != nullptr ? 0 : 1;
  std::vector<uint8_t> bytes(kOpHeaderSize + (device != nullptr ? kDeviceRecordSize : 0));
  const auto header = EncodeOpHeader(OpHeader{kUsbipVersion, kOpRepImport, status});
  std::copy(header.begin(), header.end(), bytes.begin());
  if (device != nullptr) PutDeviceRecord(&bytes[kOpHeaderSize], *device);
  return bytes;
}

std::vector<uint8_t> EncodeImportRequest(const std::string& busId) {
  std::vector<uint8_t> bytes(kOpHeaderSize + kBusIdSize);
  const auto header = EncodeOpHeader(OpHeader{kUsbipVersion, kOpReqImport, 0});
  std::copy(header.begin(), header.end(), bytes.begin());
  PutText(&bytes[kOpHeaderSize], kBusIdSize, busId);
  return bytes;
}

ExportedDevice DecodeDeviceRecord(const uint8_t* bytes) {
  ExportedDevice device;
  device.path = GetText(bytes, kPathSize);
  bytes += kPathSize;
  device.busId = GetText(bytes, kBusIdSize);
  bytes += kBusIdSize;
  device.busNum = Get32(bytes);
  device.devNum = Get32(bytes + 4);
  device.speed = Get32(bytes + 8);
  device.idVendor = Get16(bytes + 12);
  device.idProduct = Get16(bytes + 14);
  device.bcdDevice = Get16(bytes + 16);
  device.deviceClass = bytes[18];
  device.deviceSubClass = bytes[19];
  device.deviceProtocol = bytes[20];
  device.configurationValue = bytes[21];
  device.numConfigurations = bytes[22];
  device.interfaces.resize(bytes[23]);  // the import reply lists no classes, only the count
  return device;
}

std::array<uint8_t, kUrbHeaderSize> EncodeUrbRequest(const UrbRequest& request) {
  // Zero-filled, so the words an unlink header leaves unused go out as zeros.
  std::array<uint8_t, kUrbHeaderSize> bytes{};
  Put32(&bytes[0], request.command);
  Put32(&bytes[4], request.seqnum);
  Put32(&bytes[8], request.devid);
  Put32(&bytes[12], request.direction);
  Put32(&bytes[16], request.endpoint);
  // An unlink carries only the seqnum of the submit it cancels, at offset 20. Nothing else is
  // written after the shared prefix.
  if (request.command == kCmdUnlink) {
    Put32(&bytes[20], request.unlinkSeqnum);
    return bytes;
  }
  Put32(&bytes[20], request.transferFlags);
  Put32(&bytes[24], request.transferLength);
  Put32(&bytes[28], request.startFrame);
  Put32(&bytes[32], request.numberOfPackets);
  Put32(&bytes[36], request.interval);
  // The setup packet fills bytes 40 to 47, copied in USB order with no byte swapping.
  std::copy(request.setup.begin(), request.setup.end(), bytes.begin() + 40);
  return bytes;
}

UrbRequest DecodeUrbRequest(const uint8_t* bytes) {
  UrbRequest request;
  request.command = Get32(bytes);
  request.seqnum = Get32(bytes + 4);
  request.devid = Get32(bytes + 8);
  request.direction = Get32(bytes + 12);
  request.endpoint = Get32(bytes + 16);
  if (request.command == kCmdUnlink) {
    request.unlinkSeqnum = Get32(bytes + 20);
    return request;
  }
  request.transferFlags = Get32(bytes + 20);
  request.transferLength = Get32(bytes + 24);
  request.startFrame = Get32(bytes + 28);
  request.numberOfPackets = Get32(bytes + 32);
  request.interval = Get32(bytes + 36);
  std::copy(bytes + 40, bytes + 48, request.setup.begin());
  return request;
}

std::array<uint8_t, kUrbHeaderSize> EncodeUrbReply(const UrbReply& reply) {
  // devid, direction and endpoint are the client's fields: a server leaves them 0.
  std::array<uint8_t, kUrbHeaderSize> bytes{};
  Put32(&bytes[0], reply.command);
  Put32(&bytes[4], reply.seqnum);
  // The negative status goes out as its two's-complement bit pattern, so -32 becomes 0xffffffe0.
  // DecodeUrbReply casts it back to the signed value.
  Put32(&bytes[20], static_cast<uint32_t>(reply.status));
  // A RET_UNLINK ends after its status; the remaining words stay zero.
  if (reply.command == kRetUnlink) return bytes;
  Put32(&bytes[24], reply.actualLength);
  Put32(&bytes[28], reply.startFrame);
  Put32(&bytes[32], reply.numberOfPackets);
  Put32(&bytes[36], reply.errorCount);
  return bytes;
}

UrbReply DecodeUrbReply(const uint8_t* bytes) {
  UrbReply reply;
  reply.command = Get32(bytes);
  reply.seqnum = Get32(bytes + 4);
  reply.status = static_cast<int32_t>(Get32(bytes + 20));
  if (reply.command == kRetUnlink) return reply;
  reply.actualLength = Get32(bytes + 24);
  reply.startFrame = Get32(bytes + 28);
  reply.numberOfPackets = Get32(bytes + 32);
  reply.errorCount = Get32(bytes + 36);
  return reply;
}

}  // namespace kernel_bench
