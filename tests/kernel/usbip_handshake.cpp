/*
 * Reads one 8-byte operation header from the socket and answers it. A device-list request gets the
 * one-device list. An import request has its 32-byte bus id read and compared with the exported
 * device's bus id. Any other code fails with a detail message. The returned Handshake tells the
 * caller whether URB traffic follows on the same socket.
 */
#include "tests/kernel/usbip_handshake.h"

#include <cstdio>

#include "tests/kernel/socket_io.h"

namespace kernel_bench {

Handshake ServeHandshake(int fd, const ExportedDevice& device, std::string& detail) {
  uint8_t bytes[kOpHeaderSize];
  if (ReadExact(fd, bytes, sizeof bytes) != ReadResult::Done) {
    detail = "the connection closed before its first message";
    return Handshake::Failed;
  }
  const OpHeader header = DecodeOpHeader(bytes);
  if (header.code == kOpReqDevlist) {
    const std::vector<uint8_t> reply = EncodeDevlistReply(device);
    return WriteAll(fd, reply.data(), reply.size()) ? Handshake::Listed : Handshake::Failed;
  }
  if (header.code != kOpReqImport) {
    char text[64];
    std::snprintf(text, sizeof text, "unknown operation 0x%04x", header.code);
    detail = text;
    return Handshake::Failed;
  }
  // The extra zeroed byte leaves a terminating zero even when the client fills all 32 bytes, so
  // the comparison and the detail string stop inside the buffer.
  uint8_t busId[kBusIdSize + 1] = {};
  if (ReadExact(fd, busId, kBusIdSize) != ReadResult::Done) {
    detail = "the connection closed in the middle of an import request";
    return Handshake::Failed;
  }
  // The comparison reads up to the first zero byte: "1-1" followed by 29 zeros matches a busId of
  // "1-1", while any other text, or that text with extra bytes, gets the refusal reply.
  const bool ours = device.busId == reinterpret_cast<const char*>(busId);
  const std::vector<uint8_t> reply = EncodeImportReply(ours ? &device : nullptr);
  if (!WriteAll(fd, reply.data(), reply.size())) {
    detail = "the import reply could not be sent";
    return Handshake::Failed;
  }
  if (!ours) detail = std::string("an import of bus id ") + reinterpret_cast<char*>(busId);
  return ours ? Handshake::Imported : Handshake::Refused;
}

}  // namespace kernel_bench
