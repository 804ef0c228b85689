#pragma once
// The URB traffic of the imported camera over its connection, as vhci-hcd sends it: control
// transfers on endpoint 0 are answered at once; interrupt and bulk transfers on the device's
// endpoints stay pending (the camera never has a report or a frame to send) until the host
// unlinks them; an unlink of a transfer already answered is answered with status 0.
//
// The connection can be dropped on purpose: with dropAfter N, the device answers N of the
// camera's requests (IsCameraRequest), and the next one closes the connection unanswered, as
// a cable pulled out would. vhci-hcd then takes the device off its port.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/kernel/camera_usb_device.h"
#include "tests/kernel/usbip_protocol.h"
#include "tests/kernel/wall_clock_follower.h"

namespace kernel_bench {

struct ConnectionCounts {
  size_t controls = 0;        // control transfers answered
  size_t cameraRequests = 0;  // of them, the camera's own requests
  size_t stalls = 0;          // control transfers stalled
  size_t unlinks = 0;         // unlink requests answered
};

enum class ConnectionEnd {
  PeerClosed,     // the host let the device go (detach, or vhci-hcd gave up on it)
  Dropped,        // dropAfter was reached
  ProtocolError,  // a message the camera cannot take; detail says which
};

class UsbipConnection {
 public:
  struct Options {
    std::optional<size_t> dropAfter;
    // Called before each wait for the host's next message and whenever a signal interrupts a
    // wait (the server prints its counts when asked to).
    std::function<void()> onWait;
  };

  UsbipConnection(int fd, CameraUsbDevice& device, WallClockFollower& clock, Options options);

  // Serves until the connection ends; does not close fd.
  ConnectionEnd Serve(std::string& detail);

  const ConnectionCounts& counts() const { return counts_; }

 private:
  // What one message leads to.
  enum class Step { Next, Closed, Dropped, ProtocolError };

  // One CMD_SUBMIT whose header has been read.
  Step Submit(const UrbRequest& request, std::string& detail);
  // False when the reply cannot be sent.
  bool Unlink(const UrbRequest& request);
  bool Reply(const UrbReply& reply, const std::vector<uint8_t>& data = {});

  int fd_;
  CameraUsbDevice& device_;
  WallClockFollower& clock_;
  Options options_;
  ConnectionCounts counts_;
  std::set<uint32_t> pending_;  // seqnums of the interrupt and bulk transfers held
};

}  // namespace kernel_bench
