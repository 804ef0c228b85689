/*
 * Tests UsbipConnection and ServeHandshake by playing the host over a Unix socket pair. The
 * fixture builds a CameraUsbDevice from a faces name and runs Serve on a thread against one end.
 * The tests write encoded URB headers and data to the other end and decode the replies. Finish
 * closes the host end so Serve returns and the thread is joined before counts are read. The
 * WallClockFollower takes its time from the fixture's now_, so a test moves time by hand.
 * UsbipHandshakeTest reuses the pair for the import exchange.
 */
#include "tests/kernel/usbip_connection.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/camera.h"
#include "sim/virtual_clock.h"
#include "tests/kernel/socket_io.h"
#include "tests/kernel/usbip_handshake.h"

namespace kernel_bench {
namespace {

using Bytes = std::vector<uint8_t>;

// The host's side: URBs in, replies out, over one end of a socket pair; the device's
// connection serves the other end on a thread of its own.
class UsbipConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    // host_ plays the kernel's side and device_fd_ the server's.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    host_ = fds[0];
    device_fd_ = fds[1];
  }

  // host_ closes first so a Serve still running sees the end of the stream and returns. The thread
  // is joined before device_fd_ is closed under it.
  void TearDown() override {
    if (host_ >= 0) close(host_);
    if (server_.joinable()) server_.join();
    if (device_fd_ >= 0) close(device_fd_);
  }

  // Called at most once per test, since it assigns server_. The thread writes end_ and detail_,
  // which a test reads only after a join.
  void Serve(const char* faces = "hid-uvc", std::optional<size_t> dropAfter = std::nullopt) {
    device_ = std::make_unique<CameraUsbDevice>(*camera_, *CameraFacesNamed(faces));
    UsbipConnection::Options options;
    options.dropAfter = dropAfter;
    connection_ = std::make_unique<UsbipConnection>(device_fd_, *device_, follower_, options);
    server_ = std::thread([this] { end_ = connection_->Serve(detail_); });
  }

  // The host closes its end and the server's loop ends.
  ConnectionEnd Finish() {
    close(host_);
    host_ = -1;
    server_.join();
    return end_;
  }

  // transferLength is the OUT data's size, or inLength for an IN transfer, and the OUT bytes
  // follow the header just as Submit reads them. setup is copied into the 8-byte field, so it must
  // be no longer.
  void Send(uint32_t seqnum, uint32_t endpoint, uint32_t direction, const Bytes& setup,
            const Bytes& out = {}, uint32_t inLength = 0) {
    UrbRequest request;
    request.command = kCmdSubmit;
    request.seqnum = seqnum;
    request.devid = 0x10002;
    request.direction = direction;
    request.endpoint = endpoint;
    request.transferLength = direction == kDirOut ? static_cast<uint32_t>(out.size()) : inLength;
    std::copy(setup.begin(), setup.end(), request.setup.begin());
    const auto header = EncodeUrbRequest(request);
    ASSERT_TRUE(WriteAll(host_, header.data(), header.size()));
    if (!out.empty()) {
      ASSERT_TRUE(WriteAll(host_, out.data(), out.size()));
    }
  }

  // victim is the seqnum of the transfer to unlink; seqnum is the unlink's own, which the
  // RET_UNLINK carries back.
  void SendUnlink(uint32_t seqnum, uint32_t victim) {
    UrbRequest request;
    request.command = kCmdUnlink;
    request.seqnum = seqnum;
    request.unlinkSeqnum = victim;
    const auto header = EncodeUrbRequest(request);
    ASSERT_TRUE(WriteAll(host_, header.data(), header.size()));
  }

  // The next reply, with the data of a RET_SUBMIT of an IN transfer.
  UrbReply Receive(Bytes* data = nullptr, bool in = false) {
    uint8_t header[kUrbHeaderSize];
    EXPECT_EQ(ReadExact(host_, header, sizeof header), ReadResult::Done);
    const UrbReply reply = DecodeUrbReply(header);
    // Data is read only when the caller says the transfer was IN. An OUT RET_SUBMIT carries an
    // actualLength but no bytes, and reading them would block.
    if (in && reply.command == kRetSubmit && reply.actualLength > 0) {
      Bytes bytes(reply.actualLength);
      EXPECT_EQ(ReadExact(host_, bytes.data(), bytes.size()), ReadResult::Done);
      if (data != nullptr) *data = bytes;
    }
    return reply;
  }

  sim::VirtualClock clock_;
  std::shared_ptr<sim::Camera> camera_ = sim::MakeDefaultCamera(clock_);
  std::chrono::steady_clock::time_point now_{};
  // The follower reads now_ instead of the steady clock, so the virtual clock advances only when a
  // test moves now_.
  WallClockFollower follower_{clock_, [this] { return now_; }};
  std::unique_ptr<CameraUsbDevice> device_;
  std::unique_ptr<UsbipConnection> connection_;
  std::thread server_;
  ConnectionEnd end_ = ConnectionEnd::ProtocolError;
  std::string detail_;
  int host_ = -1;
  int device_fd_ = -1;
};

const Bytes kGetDeviceDescriptor = {0x80, 0x06, 0x00, 0x01, 0x00, 0x00, 0x12, 0x00};
const Bytes kSetRegisterRead = {0x21, 0x09, 0x87, 0x03, 0x02, 0x00, 0x05, 0x00};
const Bytes kRegisterReadCommand = {0x87, 0x08, 0x00, 0x00, 0x04};
const Bytes kGetAnswer = {0xA1, 0x01, 0x93, 0x03, 0x02, 0x00, 0x29, 0x00};

TEST_F(UsbipConnectionTest, AControlInComesBackWithItsSeqnumAndData) {
  Serve();
  // Asks for 18 bytes. The reply must bring seqnum 7 back with the device descriptor whole.
  Send(7, 0, kDirIn, kGetDeviceDescriptor, {}, 18);
  Bytes data;
  const UrbReply reply = Receive(&data, true);
  EXPECT_EQ(reply.command, kRetSubmit);
  EXPECT_EQ(reply.seqnum, 7u);
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(data, device_->descriptors().device);
  EXPECT_EQ(Finish(), ConnectionEnd::PeerClosed);
  EXPECT_EQ(connection_->counts().controls, 1u);
}

TEST_F(UsbipConnectionTest, AFeatureSetTakesItsDataAndAGetBringsTheAnswer) {
  Serve();
  Send(1, 0, kDirOut, kSetRegisterRead, kRegisterReadCommand);
  const UrbReply set = Receive();
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(set.actualLength, 5u);  // hidraw counts what went out
  // The get asks for 41 bytes and comes back with all 41.
  Send(2, 0, kDirIn, kGetAnswer, {}, 41);
  Bytes data;
  const UrbReply get = Receive(&data, true);
  EXPECT_EQ(get.seqnum, 2u);
  ASSERT_EQ(data.size(), 41u);
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 4), (Bytes{0xB2, 0x53, 0x01, 0x00}));
  Finish();
  // The set and the get are both feature reports, so both count as the camera's.
  EXPECT_EQ(connection_->counts().cameraRequests, 2u);
}

TEST_F(UsbipConnectionTest, ARefusedRequestIsAStall) {
  Serve();
  Send(4, 0, kDirOut, kSetRegisterRead, {0x87, 0x08, 0x00});  // cut short
  // The refusal reaches the host as -EPIPE in the RET_SUBMIT.
  EXPECT_EQ(Receive().status, -EPIPE);
  Finish();
  EXPECT_EQ(connection_->counts().stalls, 1u);
}

// usbhid keeps an interrupt IN transfer submitted while hidraw is open, and unlinks it at
// close; a transfer answered already cannot be unlinked any more.
TEST_F(UsbipConnectionTest, AnInterruptTransferWaitsUntilItIsUnlinked) {
  Serve();
  // The & 0x0F strips the direction bit, since the URB carries the endpoint number and the
  // direction in separate fields.
  Send(10, kHidInEndpoint & 0x0F, kDirIn, Bytes(8, 0), {}, 64);
  Send(11, 0, kDirIn, kGetDeviceDescriptor, {}, 18);
  EXPECT_EQ(Receive(nullptr, true).seqnum, 11u);  // the interrupt transfer got no answer
  SendUnlink(12, 10);
  const UrbReply unlinked = Receive();
  EXPECT_EQ(unlinked.command, kRetUnlink);
  EXPECT_EQ(unlinked.seqnum, 12u);
  // -ECONNRESET because seqnum 10 was still held.
  EXPECT_EQ(unlinked.status, -ECONNRESET);
  SendUnlink(13, 11);
  // 11 was answered already, so it is not held and the unlink gets status 0.
  EXPECT_EQ(Receive().status, 0);
  SendUnlink(14, 10);  // gone with the first unlink
  EXPECT_EQ(Receive().status, 0);
  EXPECT_EQ(Finish(), ConnectionEnd::PeerClosed);
}

TEST_F(UsbipConnectionTest, AnEndpointTheDeviceLacksStalls) {
  // The uvc faces have no HID interface, so the transfer to its IN endpoint stalls at once instead
  // of being held.
  Serve("uvc");
  Send(20, kHidInEndpoint & 0x0F, kDirIn, Bytes(8, 0), {}, 64);
  const UrbReply reply = Receive();
  EXPECT_EQ(reply.seqnum, 20u);
  EXPECT_EQ(reply.status, -EPIPE);
  Finish();
}

// The unplug: N of the camera's requests are answered, enumeration not counted, and the next
// one finds the connection closed.
TEST_F(UsbipConnectionTest, DropAfterClosesAtTheRequestAfterTheNth) {
  // The descriptor request does not count, so the first set and get are the two answered and the
  // second set is dropped.
  Serve("hid-uvc", 2);
  Send(1, 0, kDirIn, kGetDeviceDescriptor, {}, 18);
  Receive(nullptr, true);
  Send(2, 0, kDirOut, kSetRegisterRead, kRegisterReadCommand);
  Receive();
  Send(3, 0, kDirIn, kGetAnswer, {}, 41);
  Receive(nullptr, true);
  Send(4, 0, kDirOut, kSetRegisterRead, kRegisterReadCommand);
  // Serve returns without the host closing, so no Finish is needed before the join.
  server_.join();
  EXPECT_EQ(end_, ConnectionEnd::Dropped);
  close(device_fd_);  // as the server does
  device_fd_ = -1;
  uint8_t byte = 0;
  EXPECT_EQ(ReadExact(host_, &byte, 1), ReadResult::Closed);  // no answer came first
  EXPECT_EQ(connection_->counts().cameraRequests, 2u);
}

TEST_F(UsbipConnectionTest, TheVirtualClockFollowsTheTimeBetweenRequests) {
  Serve();
  const uint32_t start = clock_.TickCount();
  // The test expects TickCount to grow by exactly 30 once this request has been answered.
  now_ += std::chrono::milliseconds(30);
  Send(1, 0, kDirIn, kGetDeviceDescriptor, {}, 18);
  Receive(nullptr, true);
  EXPECT_EQ(clock_.TickCount() - start, 30u);
  Finish();
}

TEST_F(UsbipConnectionTest, AMessageOfNoKindEndsTheConnectionAsAProtocolError) {
  Serve();
  UrbRequest request;
  request.command = kRetSubmit;  // a reply, from the host
  const auto header = EncodeUrbRequest(request);
  ASSERT_TRUE(WriteAll(host_, header.data(), header.size()));
  // No reply is written for it; the server ends with detail set.
  server_.join();
  EXPECT_EQ(end_, ConnectionEnd::ProtocolError);
  EXPECT_NE(detail_.find("unknown URB command"), std::string::npos);
}

class UsbipHandshakeTest : public UsbipConnectionTest {
 protected:
  // ServeHandshake runs on its own thread because it blocks reading the request. replySize must
  // match what the server writes, or ReadExact waits for bytes that never come.
  Handshake Run(const Bytes& request, Bytes& reply, size_t replySize) {
    Handshake result = Handshake::Failed;
    std::string detail;
    std::thread server([&] { result = ServeHandshake(device_fd_, device_->Exported(), detail); });
    EXPECT_TRUE(WriteAll(host_, request.data(), request.size()));
    reply.resize(replySize);
    EXPECT_EQ(ReadExact(host_, reply.data(), reply.size()), ReadResult::Done);
    server.join();
    return result;
  }
};

TEST_F(UsbipHandshakeTest, AnImportOfTheBusIdHandsTheDeviceOver) {
  // Serve is never called here, so the test builds device_ itself, which Run needs for Exported().
  device_ = std::make_unique<CameraUsbDevice>(*camera_, *CameraFacesNamed("uvc"));
  Bytes reply;
  EXPECT_EQ(Run(EncodeImportRequest("1-1"), reply, kOpHeaderSize + kDeviceRecordSize),
            Handshake::Imported);
  EXPECT_EQ(DecodeOpHeader(reply.data()).status, 0u);
  const ExportedDevice device = DecodeDeviceRecord(reply.data() + kOpHeaderSize);
  EXPECT_EQ(device.idVendor, 0x3A5C);
  EXPECT_EQ(device.interfaces.size(), 2u);
}

TEST_F(UsbipHandshakeTest, AnImportOfAnotherBusIdIsRefused) {
  device_ = std::make_unique<CameraUsbDevice>(*camera_, *CameraFacesNamed("uvc"));
  Bytes reply;
  // A refusal is the operation header alone, with status 1 and no device record.
  EXPECT_EQ(Run(EncodeImportRequest("2-1"), reply, kOpHeaderSize), Handshake::Refused);
  EXPECT_EQ(DecodeOpHeader(reply.data()).status, 1u);
}

}  // namespace
}  // namespace kernel_bench
