#pragma once
// The server's side of a USB/IP connection's first message: a device list (answered, then
// the connection is done) or an import of the one device by its bus id (answered, then the
// connection carries that device's URBs).

#include <string>

#include "tests/kernel/usbip_protocol.h"

namespace kernel_bench {

enum class Handshake {
  Imported,  // the device is the client's: URBs follow
  Listed,    // the device list went out; the client closes
  Refused,   // an import of another bus id was refused; the client closes
  Failed,    // the connection closed, or the message was none of these (detail says)
};

Handshake ServeHandshake(int fd, const ExportedDevice& device, std::string& detail);

}  // namespace kernel_bench
