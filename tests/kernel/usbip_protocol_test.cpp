/*
 * Checks the wire coders against byte layouts written out by hand. Words builds the expected bytes
 * from 32-bit words in big-endian order, and Camera supplies a device with three interfaces. The
 * tests decode fixed submit and unlink headers, round-trip a setup packet and a failing
 * RET_SUBMIT, and check the sizes and field offsets of the import reply, the refused import, the
 * device list and the import request.
 */
#include "tests/kernel/usbip_protocol.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace kernel_bench {
namespace {

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes;
  for (uint32_t word : words) {
    // Each word contributes four bytes, most significant first, the same order Put32 writes.
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<uint8_t>(word >> shift));
  }
  return bytes;
}

// The interrupt IN submit of the kernel documentation's wire capture.
TEST(UsbipProtocolTest, DecodesASubmitAsTheKernelSendsIt) {
  // Twelve words fill the 48-byte header. The last two words are the setup packet, all zeros here.
  const std::vector<uint8_t> bytes =
      Words({0x00000001, 0x00000d05, 0x0001000f, 0x00000001, 0x00000001, 0x00000200, 0x00000040,
             0xffffffff, 0x00000000, 0x00000004, 0x00000000, 0x00000000});
  const UrbRequest request = DecodeUrbRequest(bytes.data());
  EXPECT_EQ(request.command, kCmdSubmit);
  EXPECT_EQ(request.seqnum, 0xd05u);
  EXPECT_EQ(request.devid, 0x1000fu);
  EXPECT_EQ(request.direction, kDirIn);
  EXPECT_EQ(request.endpoint, 1u);
  EXPECT_EQ(request.transferFlags, 0x200u);
  EXPECT_EQ(request.transferLength, 0x40u);
  EXPECT_EQ(request.startFrame, 0xffffffffu);
  EXPECT_EQ(request.numberOfPackets, 0u);
  EXPECT_EQ(request.interval, 4u);
}

TEST(UsbipProtocolTest, TheSetupPacketTravelsAsUsbSendsIt) {
  UrbRequest request;
  request.command = kCmdSubmit;
  // The check is that these eight bytes keep this order at offsets 40 to 47 and come back
  // unchanged from decoding.
  request.setup = {0xA1, 0x01, 0x93, 0x03, 0x02, 0x00, 0x29, 0x00};
  const auto bytes = EncodeUrbRequest(request);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 40, bytes.end()),
            std::vector<uint8_t>(request.setup.begin(), request.setup.end()));
  EXPECT_EQ(DecodeUrbRequest(bytes.data()).setup, request.setup);
}

TEST(UsbipProtocolTest, AnUnlinkNamesTheSubmitItTakesBack) {
  const std::vector<uint8_t> bytes =
      Words({0x00000002, 0x00000d07, 0x0001000f, 0, 0, 0x00000d05, 0, 0, 0, 0, 0, 0});
  const UrbRequest request = DecodeUrbRequest(bytes.data());
  EXPECT_EQ(request.command, kCmdUnlink);
  EXPECT_EQ(request.seqnum, 0xd07u);
  EXPECT_EQ(request.unlinkSeqnum, 0xd05u);
}

TEST(UsbipProtocolTest, ARetSubmitCarriesANegativeStatusAndTheLength) {
  UrbReply reply;
  reply.command = kRetSubmit;
  reply.seqnum = 0xd05;
  reply.status = -EPIPE;
  reply.actualLength = 41;
  const auto bytes = EncodeUrbReply(reply);
  // The words at offsets 8, 12 and 16 (devid, direction, endpoint) are zero because the server
  // leaves them so. -EPIPE appears as 0xffffffe0, its bit pattern for -32. numberOfPackets keeps
  // its kNotIsochronous default.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40),
            Words({3, 0xd05, 0, 0, 0, 0xffffffe0, 41, 0, kNotIsochronous, 0}));
  const UrbReply back = DecodeUrbReply(bytes.data());
  EXPECT_EQ(back.status, -EPIPE);
  EXPECT_EQ(back.actualLength, 41u);
}

ExportedDevice Camera() {
  ExportedDevice device;
  device.path = "/sys/devices/tavelin-bench/usb1/1-1";
  device.busId = "1-1";
  device.busNum = 1;
  device.devNum = 2;
  device.idVendor = 0x3A5C;
  device.idProduct = 0x0003;
  device.bcdDevice = 0x0100;
  device.deviceClass = 0xEF;
  device.deviceSubClass = 0x02;
  device.deviceProtocol = 0x01;
  device.configurationValue = 1;
  device.numConfigurations = 1;
  device.interfaces = {{0x0E, 0x01, 0}, {0x0E, 0x02, 0}, {0x03, 0, 0}};
  return device;
}

// The offsets of OP_REP_IMPORT as the documentation lists them.
TEST(UsbipProtocolTest, TheImportReplyPutsEachFieldAtItsOffset) {
  const ExportedDevice camera = Camera();
  const std::vector<uint8_t> bytes = EncodeImportReply(&camera);
  // 0x140 is 320: the 8-byte header plus the 312-byte record.
  ASSERT_EQ(bytes.size(), 0x140u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), Words({0x01110003, 0}));
  // The bus id field starts at 8 + 256 = 0x108. "1-1" puts '1' at 0x108 and 0x10A, and its
  // terminating zero at 0x10B.
  EXPECT_EQ(bytes[0x108], '1');
  EXPECT_EQ(bytes[0x10A], '1');
  EXPECT_EQ(bytes[0x10B], 0);
  // The bus number, device number and speed start at 0x108 + 32 = 0x128, four bytes each.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 0x128, bytes.begin() + 0x134),
            Words({1, 2, kSpeedHigh}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 0x134, bytes.begin() + 0x13A),
            (std::vector<uint8_t>{0x3A, 0x5C, 0x00, 0x03, 0x01, 0x00}));
  EXPECT_EQ(bytes[0x13A], 0xEF);
  // 0x13F is the record's last byte, the interface count, which is 3 for Camera's three
  // interfaces.
  EXPECT_EQ(bytes[0x13F], 3);

  const ExportedDevice back = DecodeDeviceRecord(bytes.data() + kOpHeaderSize);
  EXPECT_EQ(back.busId, "1-1");
  EXPECT_EQ(back.path, camera.path);
  // devid is busNum << 16 | devNum, so 1 << 16 | 2 gives 0x10002.
  EXPECT_EQ(back.devid(), 0x10002u);
  EXPECT_EQ(back.speed, kSpeedHigh);
  EXPECT_EQ(back.idProduct, 0x0003);
}

TEST(UsbipProtocolTest, ARefusedImportEndsWithItsStatus) {
  EXPECT_EQ(EncodeImportReply(nullptr), Words({0x01110003, 1}));
}

TEST(UsbipProtocolTest, TheDeviceListCountsTheDeviceAndListsItsInterfaces) {
  const std::vector<uint8_t> bytes = EncodeDevlistReply(Camera());
  // 0x144 is 8 + 4 + 312 = 324 bytes, followed by four bytes for each of the three interfaces.
  ASSERT_EQ(bytes.size(), 0x144u + 3 * 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), Words({0x01110005, 0, 1}));
  // The 4-byte device count shifts the record by 4 compared with the import reply, so the bus id
  // begins at 0x10C and the interface count sits at 0x143.
  EXPECT_EQ(bytes[0x10C], '1');
  EXPECT_EQ(bytes[0x143], 3);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 0x144, bytes.end()),
            (std::vector<uint8_t>{0x0E, 0x01, 0, 0, 0x0E, 0x02, 0, 0, 0x03, 0, 0, 0}));
}

TEST(UsbipProtocolTest, TheImportRequestNamesTheBusId) {
  const std::vector<uint8_t> bytes = EncodeImportRequest("1-1");
  ASSERT_EQ(bytes.size(), kOpHeaderSize + kBusIdSize);
  EXPECT_EQ(DecodeOpHeader(bytes.data()).code, kOpReqImport);
  // The string constructor stops at the zero padding after "1-1".
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8])), "1-1");
}

}  // namespace
}  // namespace kernel_bench
