/*
 * Serves one imported device's USB/IP URB stream. Serve reads each URB header and dispatches
 * CMD_SUBMIT to Submit and CMD_UNLINK to Unlink. Both answer through Reply. Submit answers control
 * transfers on endpoint 0 at once, after catching the virtual clock up. Transfers on other
 * endpoints the device has are held as seqnums in pending_, which only Unlink removes. counts_
 * tallies what was served, and the Step each handler returns decides whether Serve loops or
 * returns a ConnectionEnd.
 */
#include "tests/kernel/usbip_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "tests/kernel/socket_io.h"
#include "tests/kernel/usb_control.h"

namespace kernel_bench {
namespace {

// ORed into the endpoint number of an IN transfer to form the address HasEndpoint is asked about,
// so endpoint 1 IN becomes 0x81.
constexpr uint8_t kDirectionIn = 0x80;  // of an endpoint address
// A transfer of more than this is no request of this camera's: the connection is out of step.
constexpr uint32_t kLargestTransfer = 64 * 1024;

// snprintf truncates the text at 95 characters rather than overflowing.
std::string Describe(const char* what, uint32_t value) {
  char text[96];
  std::snprintf(text, sizeof text, "%s %u", what, value);
  return text;
}

}  // namespace

UsbipConnection::UsbipConnection(int fd, CameraUsbDevice& device, WallClockFollower& clock,
                                 Options options)
    : fd_(fd), device_(device), clock_(clock), options_(std::move(options)) {}

ConnectionEnd UsbipConnection::Serve(std::string& detail) {
  for (;;) {
    uint8_t header[kUrbHeaderSize];
    // onWait runs before each blocking header read, and ReadExact runs it again after each signal
    // interruption, so a request for counts during a long idle wait is still answered.
    if (options_.onWait) options_.onWait();
    const ReadResult read = ReadExact(fd_, header, sizeof header, options_.onWait);
    // Both a clean close and a broken header end as PeerClosed; only the broken one sets detail.
    if (read == ReadResult::Closed) return ConnectionEnd::PeerClosed;
    if (read == ReadResult::Failed) {
      detail = "the connection broke in the middle of a URB header";
      return ConnectionEnd::PeerClosed;
    }
    const UrbRequest request = DecodeUrbRequest(header);
    Step step = Step::Next;
    if (request.command == kCmdSubmit) {
      step = Submit(request, detail);
    } else if (request.command == kCmdUnlink) {
      // An unlink reply that cannot be written means the host is gone.
      step = Unlink(request) ? Step::Next : Step::Closed;
    } else {
      // Any other command, including a reply code sent by the host, ends the connection.
      detail = Describe("unknown URB command", request.command);
      step = Step::ProtocolError;
    }
    switch (step) {
      case Step::Next:
        break;
      case Step::Closed:
        return ConnectionEnd::PeerClosed;
      case Step::Dropped:
        return ConnectionEnd::Dropped;
      case Step::ProtocolError:
        return ConnectionEnd::ProtocolError;
    }
  }
}

UsbipConnection::Step UsbipConnection::Submit(const UrbRequest& request, std::string& detail) {
  // Checked before any OUT data is read, so a bad length cannot make out.resize allocate without
  // bound; 65536 passes and 65537 fails.
  if (request.transferLength > kLargestTransfer) {
    detail = Describe("a transfer of", request.transferLength);
    return Step::ProtocolError;
  }
  // Both kNotIsochronous and 0 count as no isochronous packets.
  if (request.numberOfPackets != kNotIsochronous && request.numberOfPackets != 0) {
    detail = "an isochronous transfer, on a device without isochronous endpoints";
    return Step::ProtocolError;
  }
  std::vector<uint8_t> out;
  // OUT data follows the header on the stream and is read even when the transfer then stalls;
  // otherwise the next header read would start inside it.
  if (request.direction == kDirOut) {
    out.resize(request.transferLength);
    if (ReadExact(fd_, out.data(), out.size(), options_.onWait) != ReadResult::Done) {
      detail = "the connection broke in the middle of a transfer's data";
      return Step::Closed;
    }
  }

  UrbReply reply;
  reply.command = kRetSubmit;
  reply.seqnum = request.seqnum;
  reply.startFrame = request.startFrame;
  reply.numberOfPackets = request.numberOfPackets;

  // On a non-control endpoint, a transfer to an endpoint the device has is held without any reply.
  // One it lacks is answered with a stall at once.
  if (request.endpoint != 0) {
    const uint8_t address =
        static_cast<uint8_t>(request.endpoint) | (request.direction == kDirIn ? kDirectionIn : 0);
    if (device_.HasEndpoint(address)) {
      pending_.insert(request.seqnum);  // answered only by an unlink
      return Step::Next;
    }
    reply.status = -EPIPE;
    return Reply(reply) ? Step::Next : Step::Closed;
  }

  const SetupPacket setup = SetupPacket::From(request.setup);
  if (device_.IsCameraRequest(setup)) {
    // The drop check comes before the count. With dropAfter 2, the first two camera requests are
    // counted and answered, and the third returns Dropped with no reply. Other requests, such as
    // enumeration, never count.
    if (options_.dropAfter && counts_.cameraRequests == *options_.dropAfter) return Step::Dropped;
    ++counts_.cameraRequests;
  }
  // The virtual clock is brought up to wall time just before the device answers, so the answer
  // sees the time that passed since the last request.
  clock_.CatchUp();
  ControlOutcome outcome = device_.Control(setup, out);
  ++counts_.controls;
  if (outcome.stall) {
    ++counts_.stalls;
    reply.status = -EPIPE;
  } else if (request.direction == kDirIn) {
    // IN data is also clipped to the transfer's own length, and actualLength is set to exactly
    // what is sent.
    if (outcome.data.size() > request.transferLength) outcome.data.resize(request.transferLength);
    reply.actualLength = static_cast<uint32_t>(outcome.data.size());
  } else {
    // An OUT transfer reports all its bytes as taken, and no data follows its header.
    reply.actualLength = request.transferLength;
    outcome.data.clear();
  }
  return Reply(reply, outcome.data) ? Step::Next : Step::Closed;
}

bool UsbipConnection::Unlink(const UrbRequest& request) {
  // Every unlink is counted, whether or not it finds a held transfer.
  ++counts_.unlinks;
  UrbReply reply;
  reply.command = kRetUnlink;
  reply.seqnum = request.seqnum;
  // A held transfer is given back unlinked, and gets no RET_SUBMIT; one already answered
  // cannot be unlinked any more, which status 0 says.
  reply.status = pending_.erase(request.unlinkSeqnum) > 0 ? -ECONNRESET : 0;
  return Reply(reply);
}

bool UsbipConnection::Reply(const UrbReply& reply, const std::vector<uint8_t>& data) {
  // Header and data go out in one buffer through one WriteAll. A stall or an OUT reply has empty
  // data and sends the header alone.
  std::vector<uint8_t> message(kUrbHeaderSize + data.size());
  const auto header = EncodeUrbReply(reply);
  std::copy(header.begin(), header.end(), message.begin());
  std::copy(data.begin(), data.end(), message.begin() + kUrbHeaderSize);
  return WriteAll(fd_, message.data(), message.size());
}

}  // namespace kernel_bench
